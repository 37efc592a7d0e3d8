/*
 * Plays the coin burst of a payout. Each pooled coin goes into the top layer and gets its own
 * sequence of spreading, waiting and flying, whose completion returns it to the pool with a sound
 * and a vibration. The sequences start together, and random flight times set the landings apart.
 */
#include "ui/UIHelper.h"

#include "core/assets/Pools.h"
#include "core/audio/AudioManager.h"
#include "core/audio/Sounds.h"
#include "core/audio/VibrationManager.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"

namespace cw {

void UIHelper::SpawnBreakUpUICoin(const engine::Vector3& startWorldPoint, const engine::Vector3& end, int count,
                                  std::function<void()> endCall) {
  UIManager* manager = UIManager::Instance;
  if (!manager || count <= 0) return;
  // Index 3 is "UILayer4"; UIManager::OnInit fills it.
  engine::RectTransform* layer = manager->UILayerRects[3].Get();
  if (!layer) {
    engine::Log::Error("UIHelper: no UILayer4 for the coin burst");
    return;
  }
  const engine::Vector3 s{startWorldPoint.x, startWorldPoint.y, 0};
  for (int i = 0; i < count; ++i) {
    engine::GameObject* coin = Pools::Spawn("UIDiamond", startWorldPoint, engine::math::Identity());
    if (!coin) continue;
    // The ring: straight up, then turned by equal steps about the screen normal.
    const float angle = 360.0f / static_cast<float>(count) * static_cast<float>(i);
    // With 4 coins the angles are 0, 90, 180 and 270 degrees.
    const engine::Vector3 dir = engine::math::Euler({0, 0, angle}) * engine::Vector3{0, 1, 0};
    const engine::Vector3 scatter = s + dir * engine::Random::Range(65.0f, 155.0f);
    const float flight = engine::Random::Range(0.3f, 0.6f);

    engine::Transform& tr = coin->transform();
    tr.SetParent(&layer->transform(), false);
    // Beneath the loading panel of the same layer: a coin still in flight when "Next" is tapped
    // stays behind the loading screen instead of crossing it.
    if (UILoadingPanel* loading = UILoadingPanel::Ins; loading && loading->transform().parent() == &layer->transform())
      tr.SetSiblingIndex(loading->transform().GetSiblingIndex());
    tr.set_localScale({1, 1, 1});
    // A pooled coin may still have the pose of its last flight, so scale, position and rotation
    // are all set anew.
    tr.set_localPosition(s);
    tr.set_localRotation(engine::math::Identity());

    engine::ObjectRef<engine::GameObject> coinRef(coin);
    // Last by index, not by landing: a coin lands 1.1 to 1.4 s after the start, so others may
    // still be flying when endCall runs.
    const bool last = i == count - 1;
    engine::Sequence seq = engine::DOTween::Sequence();
    seq.Append(engine::DOLocalMove(tr, scatter, 0.2f));
    seq.AppendInterval(0.6f);
    // A world move, since end is a world position; the scatter point before it is local to the
    // layer.
    seq.Append(engine::DOMove(tr, end, flight));
    seq.SetTarget(&tr);
    seq.OnComplete([coinRef, last, endCall] {
      Pools::Despawn(coinRef.Get());
      AudioManager::Play(Sounds::Coin);
      VibrationManager::Vibrate(100);
      if (last && endCall) endCall();
    });
  }
}

}  // namespace cw
