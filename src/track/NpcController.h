// NpcController: a character standing on the track at a man's, a couple's or the queen's spot.
// It holds an idle pose until the player comes, turns to her, follows her once kissed, duels by
// throwing hearts, lies down as a plank or a step, walks away when she loses and, as the winning
// rival, kisses her followers away. Files by concern: poses (NpcControllerPoses.cpp), following,
// the duel, crossings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/resources/Prefab.h"
#include "platform/routine/Routine.h"
#include "track/PlayerBase.h"
#include "ui/UIText.h"

namespace cw {

class ColliderEntity;
class PlayerController;

class NpcController : public PlayerBase {
 public:
  bool IsWoman = false;  // the female model, with duel, victory and anger clips
  int NpcHearts = 1;     // hearts for a duel, shown on the counter
  std::vector<engine::ObjectRef<NpcController>> NpcTrs;  // companions: a couple's partner, the queen's entourage
  engine::ObjectRef<engine::GameObject> CanvasGo;       // found: child "Canvas" (IsWoman only)
  engine::ObjectRef<UIText> Text;                       // found: "UIText" under it
  int FollowIndex = 0;
  bool IsFollow = false;
  engine::ObjectRef<PlayerController> Player;
  float MoveSpeed = 15;
  engine::ObjectRef<engine::Transform> handTrR;  // found (IsWoman only)

  static void Register();

  void Awake() override;
  void Update() override;

  // Poses (NpcControllerPoses.cpp)
  void InitAni(ColliderEntity* entity);
  void PlayAni(const std::string& aniName, engine::Vector3 p, engine::Vector3 a);
  void ResetAniPos();
  void LookAt(PlayerController* p);
  void PlayAngry();
  void OnAddAniEvt();

  // Following (NpcControllerFollowing.cpp)
  void SetFollowIndex(PlayerController* p, int index);
  void OnLoseMove();
  void UpdateFollow();  // the per-frame follow step while IsFollow

  // The duel (NpcControllerDuel.cpp)
  bool IsLose() const { return NpcHearts <= 0 && !isLose; }
  void OnLose();
  void Bullet();
  engine::Routine PlayBullet();
  void OnBulletMoveEnd(engine::Vector3 p, engine::Vector3 a);
  void OnNpcWin();
  void OnNpcKiss();

  // Crossings (NpcControllerCrossings.cpp)
  void StartBridage(engine::Vector3 p, int bridage);

  bool isLose = false;
  float followDis = 0;
  engine::Vector3 initPos{0, 0, 0};
  engine::Vector3 initAngle{0, 0, 0};
  engine::ObjectRef<ColliderEntity> curEntity;
  engine::ObjectRef<engine::GameObject> followFogEft;

 private:
  // A couple's poses (idle, cheering): the character and its partner face to face.
  static inline const engine::Vector3 kCouplePos{-1.05f, 1, 0.0399f};
  static inline const engine::Vector3 kCoupleAngle{0, 79.1f, 0};
  static inline const engine::Vector3 kPartnerPos{-0.1f, 1, 0.25f};
  static inline const engine::Vector3 kPartnerAngle{0, 257.8f, 0};
  // Walking away ends facing back down the track.
  static inline const engine::Vector3 kTurnedAway{0, 180, 0};
  static constexpr float kTurnAwayTime = 0.5f;

  // What a character can find missing in level data; each is said once per character.
  enum Missing : std::uint32_t {
    kMissingHand = 1u << 0,
    kMissingCanvas = 1u << 1,
    kMissingHeartGo = 1u << 2,
    kMissingHeartEffectGo = 1u << 3,
    kMissingHeartMoveEffectGo = 1u << 4,
    kMissingFollowEftGo = 1u << 5,
    kMissingMovePart = 1u << 6,
    kMissingController = 1u << 7,
  };
  void LogMissingOnce(Missing what, std::string_view text);
  // A copy of one of the player's effect templates at a world position, or null (logged once)
  // when the level gave none.
  engine::GameObject* SpawnEffect(const std::shared_ptr<engine::Prefab>& prefab, Missing what, std::string_view name,
                                  engine::Vector3 position);
  // Plays a state of the own animator, if there is one.
  void PlayState(std::string_view state);
  void SetAnimInt(std::string_view name, int value);
  void SetAnimTrigger(std::string_view name);
  // The counter shows NpcHearts.
  void ShowHearts();
  // Where hearts start: the right hand, or the character itself without one.
  engine::Vector3 HandPosition() const;
  void SetFollowEffectActive(bool active);

  std::uint32_t _missingLogged = 0;
};

}  // namespace cw
