// NpcController: a character standing on the track at a man's, a couple's or the queen's spot.
// It holds an idle pose until the player comes, turns to her, follows her once kissed, duels by
// throwing hearts, lies down as a plank or a step, walks away when she loses and, as the winning
// rival, kisses her followers away. Files by concern: poses (NpcControllerPoses.cpp), following,
// the duel, crossings.
#pragma once

#include <string>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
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
};

}  // namespace cw
