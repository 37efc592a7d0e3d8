// PlayerController: the heroine's state on the track. One class, a file per concern:
//   PlayerControllerState.cpp       creation, heart value, titles and outfits, the walk (stages, kisses)
//   PlayerControllerEncounters.cpp  kisses, followers, duels, crossings, losing and winning
//   PlayerControllerFinish.cpp      the finish: the followers' stair, the dance or sit-down, the multiplier
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/math/MathUtil.h"
#include "platform/object/GameObject.h"
#include "platform/object/ObjectRef.h"
#include "platform/object/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Prefab.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Image.h"
#include "track/PlayerBase.h"
#include "track/PlayerClothInfo.h"
#include "ui/UIText.h"

namespace cw {

class ColliderEntity;
class NpcController;
class PlayerCamera;
class PlayerMovePart;
class PlayerShowUI;

class PlayerController : public PlayerBase {
 public:
  // The player created last; written, not read.
  static engine::ObjectRef<PlayerController> ins;
  static constexpr const char* handPathR =
      "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm/Bip001 R Hand";
  static constexpr const char* handPathL =
      "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm/Bip001 L Hand";

  engine::ObjectRef<engine::Rigidbody> Rb;
  bool CanInput = false;
  engine::ObjectRef<PlayerCamera> PCamera;
  engine::ObjectRef<engine::Camera> EndCamera;
  engine::ObjectRef<engine::Camera> EndCamera_1;  // not used
  engine::ObjectRef<engine::MeshRenderer> MeshRenderer;
  engine::ObjectRef<PlayerMovePart> MovePart;
  bool IsRun = false;
  engine::ObjectRef<engine::GameObject> CanvasGo;
  engine::ObjectRef<engine::Image> FillImg;
  engine::ObjectRef<UIText> TextVal;
  engine::ObjectRef<engine::Image> Img;
  engine::ObjectRef<engine::Image> TitleImg;
  engine::ObjectRef<PlayerShowUI> ShowUi;
  engine::Vector2Int Ordinary{0, 0};
  engine::Vector2Int Striking{0, 0};
  engine::Vector2Int Attractive{0, 0};
  engine::Vector2Int Heartbeat{0, 0};
  engine::Vector2Int Popular{0, 0};
  int Heartthrob = 0;
  int MaxHeartVal = 20;
  int InitHeartVal = 1;
  std::shared_ptr<engine::Prefab> HeartGo;
  std::shared_ptr<engine::Prefab> HeartEffectGo;
  std::shared_ptr<engine::Prefab> HeartMoveEffectGo;
  std::vector<PlayerClothInfo> Cloths;
  float HeartTime = 0.1f;
  bool IsUpdateTitle = false;
  bool IsUpdateCloth = false;
  int ClothId = 0;
  std::vector<engine::ObjectRef<NpcController>> FollowNps;
  float SpaceX = 4;
  float SpaceY = 4;
  std::shared_ptr<engine::Prefab> FollowEftGo;
  engine::ObjectRef<engine::GameObject> LevelupEftGo;
  std::vector<engine::ObjectRef<engine::ParticleSystem>> levelupSystems;

  static void Register();

  // State (PlayerControllerState.cpp)
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  int HeartVal() const { return heartVal; }
  void UpdateHeartVal(int val);
  void OnStartMove();
  void OnStopMove();
  void StopMove();
  void OnLogicInit();
  void UpdateTitle(int val);
  void UpdateAni();
  int GetWalkId() const;
  int GetKissId(bool isleft) const;
  int GetCurWalkId() const;
  void OnAddAniEvt(engine::Animator* animator);
  void OnColliderEntity(ColliderEntity& entity);  // the reaction to a trigger entered

  // Encounters (PlayerControllerEncounters.cpp)
  void OnNpcEncounter(ColliderEntity& entity);
  // True when entity is a character's spot met while a kiss is pending: it is kept for later.
  bool SpotWaits(ColliderEntity& entity);
  void OnKissFollow(bool isleft);
  void Follow(NpcController* npc);
  engine::Vector3 GetFollowVec(int index) const;
  float GetFollowDis(int index) const;
  // Where her feet have been along the road (a point each kTrailStep of z): the road's height
  // behind her, which the follow slots stand on.
  void RecordTrail();
  bool TrailHeight(float z, float& y) const;
  void Bullet();
  engine::Routine PlayBullet();
  // A duel with npc is under way: not yet won, lost or walked away from.
  bool DuelOn(const NpcController* npc) const;
  void OnBulletMoveEnd(engine::Vector3 p, engine::Vector3 a);
  void OnBridage(ColliderEntity& entity);
  void UpdatePos();
  void OnCrossingExit(engine::GameObject& left);  // the end-of-crossing test
  void OnLose();
  void SetLose() { OnLose(); }
  void OnWin(int score, int mul);

  // The finish (PlayerControllerFinish.cpp)
  void OnInEnd(ColliderEntity& entity);
  void SetWin(bool isEnd);
  // The multiplier SetWin reports: the largest block's for a sit-down (isEnd), the block under
  // her for a dance; 1 without one.
  int GetWinMultiple(bool isEnd) const;

  int heartVal = 0;
  engine::ObjectRef<engine::Transform> handTrR;
  engine::ObjectRef<engine::Transform> handTrL;
  engine::ObjectRef<NpcController> curLookNpc;
  engine::ObjectRef<ColliderEntity> curColliderEntity;
  bool isUpdateY = false;
  bool isSucessBridage = false;
  engine::Vector3 lastNpcPos{0, 0, 0};
  // Where she stood when the level began: a fall this far below it cannot end on road, so it
  // ends the level (off the end of the road, or into a gap too long for the near-end rule).
  static constexpr float kFallOutDepth = 20;
  float startY = 0;
  bool fellOut = false;
  // The rival of the duel under way (none once it is decided or she walks), and her hearts still
  // flying at it: the duel's throws listen to these, not to the loop clip alone.
  engine::ObjectRef<NpcController> duelRival;
  int duelHeartsFlying = 0;
  // The character a flying kiss is for, until the kiss clip blows it; a character's spot she
  // touches meanwhile waits, whole, for that kiss to go, and is taken then.
  engine::ObjectRef<NpcController> kissPending;
  engine::ObjectRef<ColliderEntity> spotWaiting;
  // The finish line has been crossed: nothing sets her walking again.
  bool finishing = false;

 private:
  // Level data that is missing or wrong is said once per player and the effect it feeds skipped.
  void LogOnce(const std::string& key, const std::string& message);
  // MaxHeartVal as a divisor: 1 (said once) when the level sets 0 or less.
  int HeartsPerBar();
  void TweenFill();
  // Followers that have gone (destroyed with their objects) leave the list.
  void PruneFollowers();
  // Finish stages (PlayerControllerFinish.cpp).
  void MoveCameraToEnd(const ColliderEntity* finish);
  void LookOverTheArch(engine::Transform& view, const ColliderEntity& finish) const;
  void OnDance();
  void OnSitDown();
  void FanOutFollowers();

  std::set<std::string> loggedOnce_;
  std::deque<engine::Vector3> trail_;
};

}  // namespace cw
