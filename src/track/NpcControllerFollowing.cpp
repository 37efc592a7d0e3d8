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

}  // namespace

void NpcController::SetFollowIndex(PlayerController* p, int index) {
  Player = p;
  FollowIndex = index;
  PlayState("walk");
  if (!p) return;  // no one to follow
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

// The step behind the player comes with the player's follow slots.
void NpcController::UpdateFollow() {}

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
