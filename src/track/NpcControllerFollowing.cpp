// NpcController: joining the player's followers, walking in formation behind her, and walking
// away when she loses.
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "track/NpcController.h"

namespace cw {

using engine::Vector3;

namespace {

// The follow effect floats above the character's head, a little ahead of it.
const Vector3 kFollowEffectOffset{0, 7.2f, 1};
// Walking away, after the turn: off along world -z.
constexpr float kWalkAwayDistance = 20;
// Without this slack a follower standing in its slot would stop dead.
constexpr float kSpeedSlack = 2;

// The name of the first clip an animator plays on its base layer, or nothing.
std::string_view CurrentClipName(const engine::Animator* animator) {
  if (!animator) return {};
  const auto& clips = animator->GetCurrentAnimatorClipInfo(0);
  if (clips.empty() || !clips.front().clip) return {};
  return clips.front().clip->name();
}

Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxStep) {
  const Vector3 delta = to - from;
  const float length = glm::length(delta);
  if (length <= maxStep || length <= engine::math::kEpsilon) return to;
  return from + delta / length * maxStep;
}

}  // namespace

void NpcController::SetFollowIndex(PlayerController* p, int index) {
  Player = p;
  FollowIndex = index;
  PlayState("walk");
  if (!p) return;  // no one to follow
  followDis = p->GetFollowDis(index);
  if (!followFogEft) {
    if (p->FollowEftGo) {
      if (engine::GameObject* eft = engine::GameObject::Instantiate(*p->FollowEftGo, &transform())) {
        eft->transform().ResetLocal();
        eft->transform().set_localPosition(kFollowEffectOffset);
        followFogEft = eft;
      }
    } else {
      LogMissingOnce(kMissingFollowEftGo, "follows without an effect: the player has no FollowEftGo");
    }
  }
  IsFollow = true;
}

void NpcController::UpdateFollow() {
  PlayerController* p = Player.Get();
  if (!p) return;
  engine::Transform& tr = transform();
  const Vector3 slot = p->GetFollowVec(FollowIndex);
  const Vector3 pos = MoveTowards(tr.position(), slot, MoveSpeed * engine::Time::deltaTime());
  tr.set_position(pos);
  if (glm::length(slot - pos) > engine::math::kEpsilon) tr.LookAt(slot, tr.up());
  // Only the heading counts: followers stay upright on slopes.
  tr.set_localEulerAngles({0, tr.localEulerAngles().y, 0});

  const float d = glm::distance(pos, p->transform().position());
  if (d <= followDis) {
    if (CurrentClipName(p->PAnimator.Get()) == "idle") {
      PlayState("idle");
      SetFollowEffectActive(false);
    }
  } else if (CurrentClipName(PAnimator.Get()) != "walk") {
    PlayState("walk");
    SetFollowEffectActive(true);
  }

  // A follower that has fallen behind walks faster than the player, one in its slot slower.
  float playerSpeed = 0;
  if (PlayerMovePart* move = p->MovePart.Get())
    playerSpeed = move->MoveSpeed;
  else
    LogMissingOnce(kMissingMovePart, "cannot keep pace: the player has no MovePart");
  MoveSpeed = d / (followDis + kSpeedSlack) * playerSpeed;
}

void NpcController::OnLoseMove() {
  IsFollow = false;
  SetAnimInt("walk", 2);
  engine::Transform& tr = transform();
  // Straight through the Euler angles, so the turn may be longer than half a turn.
  engine::DOLocalRotate(tr, kTurnedAway, kTurnAwayTime, engine::RotateMode::FastBeyond360);
  const float duration = MoveSpeed > engine::math::kEpsilon ? kWalkAwayDistance / MoveSpeed : 0;
  engine::DOMove(tr, {0, 0, -kWalkAwayDistance}, duration).SetRelative().SetDelay(kTurnAwayTime);
}

void NpcController::SetFollowEffectActive(bool active) {
  if (engine::GameObject* eft = followFogEft.Get()) eft->SetActive(active);
}

}  // namespace cw
