// PlayerController, the finish: her followers build a stair over the multiplier blocks, she walks
// up it, the view moves to the finish camera, and she sits down among the followers left (a whole
// stair) or dances on the last step she reached; the win carries the multiplier of the blocks.
// Each stage starts when the tween of the one before completes.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerControllerInternal.h"
#include "player/PlayerMovePart.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"
#include "track/StageEndMultiple.h"

namespace cw {

using engine::Vector3;

namespace {

constexpr int kStairCode = 3;
constexpr float kFirstStep = 1.6f;
constexpr float kStep = 3;
constexpr float kBeyondTop = 5;
constexpr float kAloneWalk = 12;
constexpr float kAloneWalkTime = 1;
constexpr float kStairPop = 1.2f;
constexpr float kStairPopTime = 0.1f;
constexpr float kAsideDelay = 0.2f;
constexpr float kAsideTime = 0.1f;
constexpr float kAsideX = -1.4f;
constexpr float kTurnTime = 0.5f;
constexpr float kCameraMoveTime = 1;
constexpr float kGatherTime = 0.2f;
constexpr float kFaceTime = 0.1f;
constexpr float kRayLift = 15;

// The row of blocks: the StageEndMultiple siblings of the first one found, in child order.
std::vector<StageEndMultiple*> BlockRow() {
  std::vector<StageEndMultiple*> row;
  StageEndMultiple* first = player_detail::FindFirstInScenes<StageEndMultiple>();
  if (!first) return row;
  const engine::Transform* parent = first->transform().parent();
  if (!parent) return {first};
  for (engine::Transform* child : parent->children())
    if (auto* block = child->gameObject().GetComponent<StageEndMultiple>()) row.push_back(block);
  return row;
}

}  // namespace

void PlayerController::OnInEnd(ColliderEntity& entity) {
  if (PlayerMovePart* move = MovePart.Get()) move->CanMove = false;
  if (engine::GameObject* canvas = CanvasGo.Get()) canvas->SetActive(false);
  OnStopMove();
  PruneFollowers();

  engine::ObjectRef<PlayerController> self(this);
  const engine::Transform* foot = entity.EndStartTr.Get();
  const engine::Transform* top = entity.EndEndTr.Get();
  if (!FollowNps.empty() && (!foot || !top))
    LogOnce("stair ends", "the finish \"" + entity.gameObject().name() + "\" lacks EndStartTr or EndEndTr; no stair, she dances");
  if (FollowNps.empty() || !foot || !top) {
    player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
    engine::DOMoveZ(transform(), transform().position().z + kAloneWalk, kAloneWalkTime).OnComplete([self] {
      if (PlayerController* p = self.Get()) p->OnDance();
    });
    return;
  }

  const Vector3 start = foot->position();
  const Vector3 end = top->position();
  const float length = glm::distance(start, end);
  const Vector3 level = Vector3(end.x, start.y, end.z) - start;
  const Vector3 dir = glm::length(level) > engine::math::kEpsilon ? glm::normalize(level) : transform().forward();
  const int count = static_cast<int>(engine::math::RoundHalfToEven(length / kStep));
  const std::vector<StageEndMultiple*> blocks = BlockRow();

  Vector3 pos = start;
  bool flip = false;
  int i = 0;
  // At least one follower stands on the stair, however short it is.
  while (!FollowNps.empty()) {
    float y = start.y;
    if (i < static_cast<int>(blocks.size()))
      if (const engine::Transform* cube = blocks[i]->CubeTr.Get()) y += cube->localScale().y;
    pos += dir * (i == 0 ? kFirstStep : kStep);
    pos.y = y;

    NpcController* f = FollowNps.back().Get();
    FollowNps.pop_back();
    f->StartBridage(pos, kStairCode);
    engine::Transform& ft = f->transform();
    engine::DOScale(ft, Vector3(kStairPop), kStairPopTime);
    // Every second follower turns about and steps aside, so the stair reads as two files.
    if (flip) {
      engine::DOLocalRotate(ft, Vector3(0, 180, 0), kAsideTime, engine::RotateMode::LocalAxisAdd).SetDelay(kAsideDelay);
      engine::DOLocalMoveX(ft, kAsideX, kAsideTime).SetDelay(kAsideDelay);
    }
    flip = !flip;
    ++i;
    if (i >= count) break;
  }

  const bool complete = i >= count;
  Vector3 target = pos;
  if (complete) {
    // The finish row is centred on world x 0.
    const Vector3 beyond = end + transform().forward() * kBeyondTop;
    target = Vector3(0, beyond.y, beyond.z);
  }
  player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
  if (engine::Rigidbody* rb = Rb.Get()) rb->useGravity = false;
  const PlayerMovePart* move = MovePart.Get();
  const float speed = move && move->MoveSpeed > 0 ? move->MoveSpeed : 0;
  if (speed <= 0) LogOnce("MoveSpeed", "no forward speed (PlayerMovePart.MoveSpeed); she is put at the top at once");
  const float time = speed > 0 ? glm::distance(transform().position(), target) / speed : 0;
  engine::DOMove(transform(), target, time).OnComplete([self, complete] {
    PlayerController* p = self.Get();
    if (!p) return;
    p->MoveCameraToEnd();
    if (complete) p->OnSitDown();
    else p->OnDance();
  });
}

void PlayerController::MoveCameraToEnd() {
  engine::Camera* endCam = EndCamera.Get();
  PlayerCamera* cam = PCamera.Get();
  if (!endCam || !cam) {
    LogOnce("finish view", "no finish camera or player camera; the view stays where it is");
    return;
  }
  endCam->transform().SetParent(nullptr, true);
  cam->MoveRotateTarget(endCam, nullptr, kCameraMoveTime);
}

void PlayerController::OnDance() {
  engine::ObjectRef<PlayerController> self(this);
  auto dance = [self] {
    PlayerController* p = self.Get();
    if (!p) return;
    if (engine::Rigidbody* rb = p->Rb.Get()) rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    player_detail::SetAnimatorTrigger(p->PAnimator.Get(), "dance");
    p->SetWin(false);
  };
  // She turns back toward the camera first.
  if (engine::Animator* animator = PAnimator.Get())
    engine::DOLocalRotate(animator->transform(), Vector3(0, 180, 0), kTurnTime).OnComplete(dance);
  else
    dance();
}

void PlayerController::OnSitDown() {
  engine::ObjectRef<PlayerController> self(this);
  auto sit = [self] {
    PlayerController* p = self.Get();
    if (!p) return;
    if (engine::Rigidbody* rb = p->Rb.Get()) rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    player_detail::SetAnimatorTrigger(p->PAnimator.Get(), "win");
    p->FanOutFollowers();
    p->SetWin(true);
  };
  if (engine::Animator* animator = PAnimator.Get())
    engine::DOLocalRotate(animator->transform(), Vector3(0, 180, 0), kTurnTime).OnComplete(sit);
  else
    sit();
}

void PlayerController::FanOutFollowers() {
  PruneFollowers();
  const Vector3 centre = transform().position();
  int right = 0;
  int left = 0;
  float radius = 5;
  for (std::size_t k = 0; k < FollowNps.size(); ++k) {
    NpcController* f = FollowNps[k].Get();
    float angle = 0;
    if (k % 2 == 0) {
      angle = 50 + 15 * static_cast<float>(right++);
    } else {
      angle = -90 + 15 * static_cast<float>(left++);
      radius = engine::Random::Range(5.0f, 5.6f);  // kept for the next ones until the next odd place
    }
    const Vector3 spot = centre + engine::math::AngleAxis(angle, engine::math::kUp) * engine::math::kForward * radius + Vector3(0, 1, 0);
    f->IsFollow = false;
    engine::Transform& ft = f->transform();
    ft.LookAt(spot);
    engine::ObjectRef<NpcController> ref(f);
    engine::DOMove(ft, spot, kGatherTime).OnComplete([ref, centre] {
      NpcController* n = ref.Get();
      if (!n) return;
      engine::Transform& t = n->transform();
      const Vector3 look = Vector3(centre.x, t.position().y, centre.z) - t.position();
      auto cheer = [ref] {
        if (NpcController* m = ref.Get())
          if (engine::Animator* a = m->PAnimator.Get()) a->SetInteger("end", engine::Random::Range(1, 4));
      };
      if (glm::length(look) > engine::math::kEpsilon)
        engine::DORotateQuaternion(t, engine::math::LookRotation(glm::normalize(look)), kFaceTime).OnComplete(cheer);
      else
        cheer();
    });
  }
}

void PlayerController::SetWin(bool isEnd) { OnWin(heartVal, GetWinMultiple(isEnd)); }

int PlayerController::GetWinMultiple(bool isEnd) const {
  int mul = 1;
  if (isEnd) {
    bool any = false;
    for (const StageEndMultiple* block : player_detail::FindAllInScenes<StageEndMultiple>()) {
      mul = any ? std::max(mul, block->Multiple) : block->Multiple;
      any = true;
    }
  } else {
    // Every hit, in the order the physics answers; the first one on a block counts.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(transform().position() + Vector3(0, kRayLift, 0), Vector3(0, -1, 0))) {
      const engine::Transform* t = hit.transform();
      const engine::Transform* parent = t ? t->parent() : nullptr;
      if (const auto* block = parent ? parent->gameObject().GetComponent<StageEndMultiple>() : nullptr) {
        mul = block->Multiple;
        break;
      }
    }
  }
  return mul;
}

}  // namespace cw
