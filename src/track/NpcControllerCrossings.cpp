// NpcController: lying down as a plank over a broken road, a step up a high road or a stair
// step at the finish.
#include <string>

#include "core/audio/AudioManager.h"
#include "core/audio/Sounds.h"
#include "platform/tween/TransformTweens.h"
#include "track/NpcController.h"

namespace cw {

namespace {
constexpr float kLayDownTime = 0.2f;
}  // namespace

void NpcController::StartBridage(engine::Vector3 p, int bridage) {
  IsFollow = false;
  engine::Transform& tr = transform();
  engine::ObjectRef<NpcController> self(this);
  engine::DORotateQuaternion(tr, engine::math::Identity(), kLayDownTime);
  engine::DOMove(tr, p, kLayDownTime).OnComplete([self, bridage] {
    if (NpcController* npc = self.Get()) npc->SetAnimInt("bridge", bridage);
  });
  // Marked at once, so a laid follower can be told from one still walking.
  gameObject().set_name(gameObject().name() + "_Bridage_" + std::to_string(bridage));
  AudioManager::Play(bridage == 2 ? Sounds::Plank : Sounds::Step);  // 2: a plank; 1, 3: steps
  SetFollowEffectActive(false);
}

}  // namespace cw
