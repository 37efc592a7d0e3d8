// NpcController: registration, waking, the idle poses and the reactions to its own clips.
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerController.h"
#include "player/animation/AnimationCallback.h"
#include "player/animation/EventExtension.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace cw {

using engine::Vector3;

namespace {

constexpr float kPoseTime = 0.1f;
constexpr float kResetTime = 0.25f;
constexpr float kTurnTime = 0.25f;

}  // namespace

// The quoted strings are the keys data uses, separate from the member names, so a member can be
// renamed freely as long as its string stays. State that changes in play, such as isLose or
// initPos, is registered too.
void NpcController::Register() {
  engine::ComponentRegistry::Register<NpcController>("NpcController")
      .Field("PAnimator", &NpcController::PAnimator)
      .Field("IsWoman", &NpcController::IsWoman)
      .Field("NpcHearts", &NpcController::NpcHearts, 0, 1000)  // one throw each; levels give 16 at most
      .Field("NpcTrs", &NpcController::NpcTrs)
      .Field("CanvasGo", &NpcController::CanvasGo)
      .Field("Text", &NpcController::Text)
      .Field("FollowIndex", &NpcController::FollowIndex)
      .Field("IsFollow", &NpcController::IsFollow)
      .Field("Player", &NpcController::Player)
      .Field("MoveSpeed", &NpcController::MoveSpeed)
      .Field("handTrR", &NpcController::handTrR)
      .Field("isLose", &NpcController::isLose)
      .Field("followDis", &NpcController::followDis)
      .Field("initPos", &NpcController::initPos)
      .Field("initAngle", &NpcController::initAngle)
      .Field("curEntity", &NpcController::curEntity)
      .Field("followFogEft", &NpcController::followFogEft);
}

void NpcController::Awake() {
  // Has to come first: it finds PAnimator, which the clip hooks and the hand lookup below read.
  PlayerBase::Awake();
  OnAddAniEvt();
  if (!IsWoman) return;
  // Only the female model duels: she has the hand hearts start from and the counter above her.
  if (PAnimator) handTrR = PAnimator->transform().Find(PlayerController::handPathR);
  if (!handTrR) LogMissingOnce(kMissingHand, "has no right hand bone; hearts start from her body");
  if (engine::Transform* canvas = transform().Find("Canvas")) {
    CanvasGo = &canvas->gameObject();
    // The first label named "UIText" becomes the counter; without a match Text keeps the value it
    // had.
    for (UIText* label : canvas->gameObject().GetComponentsInChildren<UIText>(true)) {
      if (label->gameObject().name() == "UIText") {
        Text = label;
        break;
      }
    }
  }
  if (!CanvasGo || !Text) LogMissingOnce(kMissingCanvas, "has no counter (\"Canvas\" with a \"UIText\")");
  ShowHearts();
}

void NpcController::Update() {
  // UpdateFollow writes position and heading every frame, so StartBridage, OnLoseMove and the kiss
  // in OnNpcKiss clear IsFollow before they move the character by tween.
  if (IsFollow) UpdateFollow();
}

void NpcController::InitAni(ColliderEntity* entity) {
  // Kept for the end of the duel: OnNpcWin picks the couple's cheer or the queen's kiss by it and
  // does nothing when it is null.
  curEntity = entity;
  if (!entity) return;
  if (entity->IsLoversNpc()) {
    // Drawn once, so both partners kiss or both hug.
    const std::string ani = engine::Random::Range(0, 2) == 0 ? "kiss" : "hug";
    PlayAni(ani, kCouplePos, kCoupleAngle);
    // The partner's yaw is 257.8 against 79.1, a difference of 178.7 degrees, so under a common
    // parent the two stand almost exactly opposed.
    for (const auto& companion : NpcTrs)
      if (NpcController* c = companion.Get()) c->PlayAni(ani, kPartnerPos, kPartnerAngle);
  } else if (entity->IsWomanNpc()) {
    // She takes no PlayAni pose, so no place is saved, and ResetAniPos leaves her where she stands
    // while initPos is zero.
    PlayState("idle2");
  }
}

void NpcController::PlayAni(const std::string& aniName, Vector3 p, Vector3 a) {
  SetAnimTrigger(aniName);
  engine::Transform& tr = transform();
  // Read before the tweens move the transform. A later call overwrites the saved place, so
  // ResetAniPos returns to where the latest pose began, not the first.
  initPos = tr.localPosition();
  initAngle = tr.localEulerAngles();
  engine::DOLocalMove(tr, p, kPoseTime);
  engine::DOLocalRotate(tr, a, kPoseTime);
}

void NpcController::ResetAniPos() {
  // A zero position or angle means no pose was ever taken.
  if (initPos == Vector3(0, 0, 0) || initAngle == Vector3(0, 0, 0)) return;
  engine::Transform& tr = transform();
  engine::DOLocalMove(tr, initPos, kResetTime);
  engine::DOLocalRotate(tr, initAngle, kResetTime);
  for (const auto& companion : NpcTrs) {
    NpcController* c = companion.Get();
    if (!c) continue;
    // The saved place is not cleared, so NpcTrs must not lead back to this character, or two posed
    // characters would call each other without end.
    c->ResetAniPos();
    c->PlayState("idle");
  }
}

void NpcController::LookAt(PlayerController* p) {
  Player = p;
  ResetAniPos();
  engine::ObjectRef<NpcController> self(this);
  // Runs when the turn ends, so the duel stance waits until she faces the player. The reference is
  // checked again because the character may be gone by then.
  auto ready = [self] {
    if (NpcController* npc = self.Get()) npc->SetAnimInt("battle", 2);
  };
  if (!p) return;
  const Vector3 toPlayer = p->transform().position() - transform().position();
  // A zero vector has no direction, and normalizing it would divide by zero.
  if (glm::length(toPlayer) <= engine::math::kEpsilon) {
    ready();  // nothing to turn to
    return;
  }
  engine::DORotateQuaternion(transform(), engine::math::LookRotation(glm::normalize(toPlayer)), kTurnTime).OnComplete(ready);
}

void NpcController::PlayAngry() { SetAnimTrigger("angry"); }

void NpcController::OnAddAniEvt() {
  engine::Animator* animator = PAnimator.Get();
  if (!animator) return;
  if (!animator->runtimeAnimatorController()) {
    // Said once here rather than once per clip by the event registry.
    LogMissingOnce(kMissingController, "has an Animator without a controller; it stands still");
    return;
  }
  // The callback outlives this call, so it holds its own copy of the trigger name and looks
  // PAnimator up again when the clip starts.
  auto resetOnStart = [this, animator](std::string_view clip, std::string trigger) {
    EventExtension::SetTarget(animator, clip)->OnStart(AnimationCallback::Bind(this, "ResetTrigger", [this, trigger] {
      if (PAnimator) PAnimator->ResetTrigger(trigger);
    }));
  };
  // An integer parameter keeps its value until written: "walk" set to 2 by OnLoseMove, or "battle"
  // by LookAt, would go on asking for its clip if the clip's start did not put it back to 0.
  auto zeroOnStart = [this, animator](std::string_view clip, std::string parameter) {
    EventExtension::SetTarget(animator, clip)->OnStart(AnimationCallback::Bind(this, "SetInteger", [this, parameter] {
      SetAnimInt(parameter, 0);
    }));
  };

  resetOnStart("接吻", "kiss");
  resetOnStart("拥抱", "hug");
  resetOnStart("情侣抱在一起欢呼", "hug1");
  if (IsWoman) {
    for (const char* clip : {"一阶段走", "二阶段走", "三阶段走", "四阶段走"}) zeroOnStart(clip, "walk");
    for (const char* clip : {"对决1", "对决2"}) zeroOnStart(clip, "battle");
    resetOnStart("生气跺脚", "angry");
    resetOnStart("失败", "lose");
    // Every pass of the duel loop throws once more; the loops end by themselves.
    EventExtension::SetTarget(animator, "对决2循环", 19)->OnProcess(AnimationCallback::Of<&NpcController::Bullet>(this, "Bullet"));
    resetOnStart("女王胜利飞吻", "npcwin");
    // OnNpcWin only sets the trigger; this hook at frame 10 is what sends the followers away.
    EventExtension::SetTarget(animator, "女王胜利飞吻", 10)->OnProcess(AnimationCallback::Of<&NpcController::OnNpcKiss>(this, "OnNpcKiss"));
  } else {
    // The other model has its own clip names, and a hook must name the clip exactly as the
    // animator does.
    for (const char* clip : {"walk", "walk2"}) zeroOnStart(clip, "walk");
    for (const char* clip : {"终点动画1（女王npc胜利）", "终点动画2", "终点动画3"}) zeroOnStart(clip, "end");
  }
}

void NpcController::LogMissingOnce(Missing what, std::string_view text) {
  // Each kind is one bit: after kMissingHand (1) and kMissingCanvas (2) the mask is 3, so a second
  // kMissingCanvas finds 3 & 2 = 2 and stays silent.
  if (_missingLogged & what) return;
  _missingLogged |= what;
  engine::Log::Warning("NpcController \"" + gameObject().name() + "\" " + std::string(text));
}

void NpcController::PlayState(std::string_view state) {
  // Goes straight to the state, whereas the two setters below leave the change to the controller's
  // transitions.
  if (PAnimator) PAnimator->Play(state);
}

void NpcController::SetAnimInt(std::string_view name, int value) {
  if (PAnimator) PAnimator->SetInteger(name, value);
}

void NpcController::SetAnimTrigger(std::string_view name) {
  if (PAnimator) PAnimator->SetTrigger(name);
}

void NpcController::ShowHearts() {
  if (Text) Text->SetText(std::to_string(NpcHearts));
}

Vector3 NpcController::HandPosition() const {
  // PlayBullet asks again for each throw, so every heart starts where the moving hand is at that
  // moment.
  return handTrR ? handTrR->position() : transform().position();
}

}  // namespace cw
