/*
 * Keeps a camera in a fixed pose relative to the player, then hands it over to tweens. Start finds
 * the player, chooses the transform to follow and has Initi store the camera's pose in that
 * transform's axes. LateUpdate turns the stored pose back into world space, springing the position
 * but setting the rotation at once. MoveRotateTarget clears Isfollow, so that the follow and the
 * tweens do not both write the transform.
 */
#include "player/PlayerCamera.h"

#include <limits>

#include "platform/app/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "player/CameraDepthTexture.h"
#include "player/PlayerMovePart.h"

namespace cw {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The first object below `go` (itself included) carrying a component of that registered type.
GameObject* FirstWith(GameObject& go, const engine::ComponentType& type) {
  // An object is tested before its children, and one child's whole branch is searched before the
  // next child.
  for (const auto& c : go.components())
    if (type.isInstance(*c)) return &go;
  for (GameObject* child : go.ChildObjects())
    if (GameObject* found = FirstWith(*child, type)) return found;
  return nullptr;
}

// The player: the object named "Player", or else the first one with a PlayerController. The
// controller is looked up by its registered name, so the camera needs nothing else of it.
Transform* FindPlayer() {
  // The name alone decides here; the object is not tested for a PlayerController.
  if (GameObject* named = GameObject::Find("Player")) return &named->transform();
  // A type that is not registered cannot be searched for, so the result is null, as when no object
  // carries it.
  const engine::ComponentType* controller = engine::ComponentRegistry::Find("PlayerController");
  if (!controller) return nullptr;
  for (const auto& scene : engine::Engine::Current().sceneManager().loadedScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      if (GameObject* found = FirstWith(*root, *controller)) return &found->transform();
  return nullptr;
}

}  // namespace

void PlayerCamera::Register() {
  engine::ComponentRegistry::Register<PlayerCamera>("PlayerCamera")
      .Field("PlayerTr", &PlayerCamera::PlayerTr)
      .Field("smoothSpeed", &PlayerCamera::smoothSpeed)
      .Field("Velocity", &PlayerCamera::Velocity)
      .Field("offset", &PlayerCamera::offset)
      .Field("IsHorFollow", &PlayerCamera::IsHorFollow)
      .Field("Isfollow", &PlayerCamera::Isfollow)
      .Field("CurCam", &PlayerCamera::CurCam)
      .Field("_targeTransform", &PlayerCamera::_targeTransform)
      .Field("_fllowTransform", &PlayerCamera::_fllowTransform)
      .Field("_targetForward", &PlayerCamera::_targetForward)
      .Field("_targetUp", &PlayerCamera::_targetUp)
      .Field("_targetPos", &PlayerCamera::_targetPos);
}

void PlayerCamera::Start() {
  // A player found here replaces a PlayerTr loaded from file. When none is found the loaded one is
  // kept, and the warning comes only if that is unset too.
  if (Transform* player = FindPlayer()) PlayerTr = player;
  if (!PlayerTr) {
    engine::Log::Warning("PlayerCamera on \"" + gameObject().name() + "\": no \"Player\" in the scene; the camera stays put");
    return;
  }
  // Measured from the player's own transform, before PlayerTr may be switched to HorMoveTr below.
  offset = transform().position() - PlayerTr->position();
  if (auto* listener = gameObject().GetComponent<engine::AudioListener>()) listener->set_enabled(false);
  CurCam = gameObject().GetComponent<engine::Camera>();
  Transform* target = PlayerTr.Get();
  if (IsHorFollow) {
    // Without a PlayerMovePart, or with its HorMoveTr unset, the player's own transform stays the
    // target. PlayerTr is switched along with target so that the check in LateUpdate watches the
    // transform being followed.
    if (auto* move = PlayerTr->gameObject().GetComponent<PlayerMovePart>(); move && move->HorMoveTr) {
      target = move->HorMoveTr.Get();
      PlayerTr = target;
    }
  }
  // Has to come after the choice of target, because the pose is measured once, in the axes of the
  // transform passed here.
  Initi(target, &transform(), 10);
  // A depth component already on the object is kept, so there is no second one.
  if (!gameObject().GetComponent<CameraDepthTexture>()) gameObject().AddComponent<CameraDepthTexture>();
}

void PlayerCamera::Initi(Transform* target, Transform* fllow, float) {
  _targeTransform = target;
  _fllowTransform = fllow;
  // The references are stored before this test, so a null argument also stops LateUpdate; the
  // stored pose keeps its earlier values.
  if (!target || !fllow) return;
  // The camera's pose in the target's own axes, so that it turns with her.
  _targetForward = target->InverseTransformDirection(fllow->forward());
  _targetUp = target->InverseTransformDirection(fllow->up());
  // With an unturned, unscaled target at (0, 0, 10) and the camera at (0, 3, 6) this is (0, 3,
  // -4). Once the target stands at (0, 0, 20), LateUpdate aims for (0, 3, 16).
  _targetPos = target->InverseTransformPoint(fllow->position());
}

void PlayerCamera::LateUpdate() {
  if (!Isfollow || !PlayerTr) return;
  Transform* target = _targeTransform.Get();
  Transform* follower = _fllowTransform.Get();
  if (!target || !follower) return;
  const Vector3 desired = target->TransformPoint(_targetPos);
  // The position trails the target by about smoothSpeed, which is a time: a larger value makes the
  // camera slower. Velocity carries the spring's state between frames.
  follower->set_position(engine::math::SmoothDamp(follower->position(), desired, Velocity, smoothSpeed,
                                                  std::numeric_limits<float>::infinity(), engine::Time::deltaTime()));
  // Both directions go through the target's present rotation, so the camera turns and tilts with
  // it in the same frame, without smoothing.
  follower->set_rotation(
      engine::math::LookRotation(target->TransformDirection(_targetForward), target->TransformDirection(_targetUp)));
}

void PlayerCamera::MoveRotateTarget(engine::Camera* targetCam, std::function<void()> end, float time) {
  // Cleared before the null test, so the follow stops even without a camera to move to; end is not
  // called in that case.
  Isfollow = false;
  if (!targetCam) {
    engine::Log::Warning("PlayerCamera.MoveRotateTarget: no camera to move to; the camera stays where it is");
    return;
  }
  const Transform& to = targetCam->transform();
  engine::DOMove(transform(), to.position(), time);
  // Both tweens last the same time and only this one carries the callback, so end is not run
  // twice. An empty std::function throws when called, hence the test.
  engine::DORotate(transform(), to.eulerAngles(), time).OnComplete([end = std::move(end)] {
    if (end) end();
  });
}

}  // namespace cw
