// PlayerController, its state: creation, the heart value and what follows from it (title, outfit,
// walk stage, the overhead counter), the walk's start and stop, the animation events and the
// reaction to a track trigger. Encounters and the finish are in the two files beside this one.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/audio/Sounds.h"
#include "core/audio/VibrationManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorControllerParameter.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerControllerInternal.h"
#include "player/PlayerMovePart.h"
#include "player/PlayerShowUI.h"
#include "player/animation/EventExtension.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"
#include "util/StaticTarvekHelperFunc.h"

namespace cw {

using engine::Vector3;

// Refers to the player whose OnLogicInit ran last, so a second player takes the place of the
// first.
engine::ObjectRef<PlayerController> PlayerController::ins;

namespace {

constexpr const char* kShowUiTemplate = "UI/Prefab/Canvas_UI";
constexpr float kFillTime = 0.2f;
constexpr int kGateVibrationMs = 100;
// The tip appears beside her head, to the right of the counter.
const Vector3 kTipOffset{2, 5.5f, 0};

// GetCurWalkId compares the playing clip with this list and returns the index plus one, so the
// order is that of the walk stages and the spelling must match the clip names exactly.
constexpr const char* kWalkClips[] = {"一阶段走", "二阶段走", "三阶段走", "四阶段走"};
// Stage by stage, left before right.
constexpr const char* kKissClips[] = {"一阶段左飞吻", "一阶段右飞吻", "二阶段左飞吻", "二阶段右飞吻",
                                      "三阶段左飞吻", "三阶段右飞吻", "四阶段左飞吻", "四阶段右飞吻"};
constexpr int kKissFollowFrame = 18;

// The clamp runs in 64 bits before the cast, so a difference beyond the int range saturates:
// 3,000,000,000 becomes INT_MAX instead of wrapping to a negative number.
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

namespace player_detail {

// The parameter list is searched on each call, so the kind is that of the controller in use at
// that moment. A name with no matching trigger falls through to SetInteger, even when the
// controller has no such parameter.
void SetAnimatorValue(engine::Animator* animator, std::string_view name, int value) {
  if (!animator || !animator->runtimeAnimatorController()) return;
  for (const auto& p : animator->runtimeAnimatorController()->parameters()) {
    if (p.name != name || p.type != engine::AnimatorControllerParameterType::Trigger) continue;
    if (value != 0) animator->SetTrigger(name);
    else animator->ResetTrigger(name);
    return;
  }
  animator->SetInteger(name, value);
}

void SetAnimatorInteger(engine::Animator* animator, std::string_view name, int value) {
  if (!animator || !animator->runtimeAnimatorController()) return;
  for (const auto& p : animator->runtimeAnimatorController()->parameters())
    if (p.name == name && p.type == engine::AnimatorControllerParameterType::Trigger) return;
  animator->SetInteger(name, value);
}

void SetAnimatorTrigger(engine::Animator* animator, std::string_view name) {
  if (animator && animator->runtimeAnimatorController()) animator->SetTrigger(name);
}

void PlayAnimatorState(engine::Animator* animator, std::string_view state) {
  if (animator && animator->runtimeAnimatorController()) animator->Play(state);
}

}  // namespace player_detail

// Ties field names to members. Several of these are assigned again at creation, for example Rb,
// PCamera, MovePart and heartVal, so a stored value for them does not last. MaxHeartVal,
// InitHeartVal, the title ranges and Cloths are used as stored.
void PlayerController::Register() {
  engine::ComponentRegistry::Register<PlayerController>("PlayerController")
      .Field("PAnimator", &PlayerBase::PAnimator)
      .Field("Rb", &PlayerController::Rb)
      .Field("CanInput", &PlayerController::CanInput)
      .Field("PCamera", &PlayerController::PCamera)
      .Field("EndCamera", &PlayerController::EndCamera)
      .Field("EndCamera_1", &PlayerController::EndCamera_1)
      .Field("MeshRenderer", &PlayerController::MeshRenderer)
      .Field("MovePart", &PlayerController::MovePart)
      .Field("IsRun", &PlayerController::IsRun)
      .Field("CanvasGo", &PlayerController::CanvasGo)
      .Field("FillImg", &PlayerController::FillImg)
      .Field("TextVal", &PlayerController::TextVal)
      .Field("Img", &PlayerController::Img)
      .Field("TitleImg", &PlayerController::TitleImg)
      .Field("ShowUi", &PlayerController::ShowUi)
      .Field("Ordinary", &PlayerController::Ordinary)
      .Field("Striking", &PlayerController::Striking)
      .Field("Attractive", &PlayerController::Attractive)
      .Field("Heartbeat", &PlayerController::Heartbeat)
      .Field("Popular", &PlayerController::Popular)
      .Field("Heartthrob", &PlayerController::Heartthrob)
      .Field("MaxHeartVal", &PlayerController::MaxHeartVal)
      .Field("InitHeartVal", &PlayerController::InitHeartVal)
      .Field("HeartGo", &PlayerController::HeartGo)
      .Field("HeartEffectGo", &PlayerController::HeartEffectGo)
      .Field("HeartMoveEffectGo", &PlayerController::HeartMoveEffectGo)
      .Field("Cloths", &PlayerController::Cloths)
      .Field("HeartTime", &PlayerController::HeartTime)
      .Field("IsUpdateTitle", &PlayerController::IsUpdateTitle)
      .Field("IsUpdateCloth", &PlayerController::IsUpdateCloth)
      .Field("ClothId", &PlayerController::ClothId)
      .Field("FollowNps", &PlayerController::FollowNps)
      .Field("SpaceX", &PlayerController::SpaceX)
      .Field("SpaceY", &PlayerController::SpaceY)
      .Field("FollowEftGo", &PlayerController::FollowEftGo)
      .Field("LevelupEftGo", &PlayerController::LevelupEftGo)
      .Field("levelupSystems", &PlayerController::levelupSystems)
      .Field("heartVal", &PlayerController::heartVal)
      .Field("handTrR", &PlayerController::handTrR)
      .Field("handTrL", &PlayerController::handTrL)
      .Field("curLookNpc", &PlayerController::curLookNpc)
      .Field("curColliderEntity", &PlayerController::curColliderEntity)
      .Field("isUpdateY", &PlayerController::isUpdateY)
      .Field("isSucessBridage", &PlayerController::isSucessBridage)
      .Field("lastNpcPos", &PlayerController::lastNpcPos)
      // The game counts a bar of 0 or less as 1 (HeartsPerBar); the level checker refuses it.
      .Rule([](const PlayerController& p) -> std::optional<engine::DesignIssue> {
        if (p.MaxHeartVal <= 0) return engine::DesignIssue{"MaxHeartVal", "a MaxHeartVal above 0 (the hearts that fill the bar)"};
        return std::nullopt;
      });
}

// The key, not the message, decides what counts as a repeat: a second message under a used key is
// dropped even if its text differs. Callers that run often can therefore report without flooding
// the log.
void PlayerController::LogOnce(const std::string& key, const std::string& message) {
  if (!loggedOnce_.insert(key).second) return;
  engine::Log::Error("PlayerController \"" + gameObject().name() + "\": " + message);
}

// The result is above 0 in every case, which lets TweenFill use it for both the remainder and the
// division without a zero check.
int PlayerController::HeartsPerBar() {
  if (MaxHeartVal > 0) return MaxHeartVal;
  LogOnce("MaxHeartVal", "MaxHeartVal " + std::to_string(MaxHeartVal) + " is not above 0; the bar counts 1 heart");
  return 1;
}

// The bar shows the hearts since the last full bar, not the total. With 100 hearts per bar, 250
// hearts fill it to 0.5 and exactly 200 empty it to 0.
void PlayerController::TweenFill() {
  engine::Image* fill = FillImg.Get();
  if (!fill) return;
  const int perBar = HeartsPerBar();
  engine::DOTween::Kill(fill);  // a newer change decides where the bar goes
  engine::DOFillAmount(*fill, static_cast<float>(heartVal % perBar) / static_cast<float>(perBar), kFillTime);
}

// The lookups come before OnLogicInit because that call uses them: PCamera turns the panel and
// supplies the finish camera, and UpdateTitle reaches MovePart through UpdateAni. A missing part
// is logged and creation goes on, so later code has to test these references.
void PlayerController::Awake() {
  PlayerBase::Awake();
  Rb = GetComponent<engine::Rigidbody>();
  if (!Rb) LogOnce("Rb", "no Rigidbody on the player; crossings and the finish leave gravity alone");
  if (!PAnimator) LogOnce("PAnimator", "no Animator on the player or below it; she will not animate");
  PCamera = player_detail::FindFirstInScenes<PlayerCamera>();
  MeshRenderer = gameObject().GetComponentInChildren<engine::MeshRenderer>();
  MovePart = GetComponent<PlayerMovePart>();
  if (PlayerMovePart* move = MovePart.Get()) {
    // The callbacks hold a reference that is tested at each call instead of a bare this, so a move
    // part that outlives her calls nothing.
    engine::ObjectRef<PlayerController> self(this);
    move->StartMove = [self] {
      if (PlayerController* p = self.Get()) p->OnStartMove();
    };
    move->StopMove = [self] {
      if (PlayerController* p = self.Get()) p->OnStopMove();
    };
  } else {
    LogOnce("MovePart", "no PlayerMovePart on the player; she cannot walk");
  }
  CanInput = true;
  OnLogicInit();
}

// The starting height is the reference for the fall test in Update, so the permitted drop is
// measured from where she begins and not from world zero.
void PlayerController::Start() { startY = transform().position().y; }

void PlayerController::Update() {
  UpdatePos();
  RecordTrail();
  // fellOut latches the first time she is more than kFallOutDepth below her starting height.
  // Without it, OnLose would run again on every frame of the fall. Clearing isUpdateY also ends a
  // crossing under way.
  if (!fellOut && transform().position().y < startY - kFallOutDepth) {
    fellOut = true;
    isUpdateY = false;
    OnLose();
  }
}

// The order matters: the panel parts, the level-up systems and heartVal have to be in place before
// UpdateTitle uses them, and the closing state choice reads the ClothId that UpdateTitle has set.
void PlayerController::OnLogicInit() {
  ins = this;

  CanvasGo = StaticTarvekHelperFunc::FindGo(&transform(), "Canvas");  // says so when missing
  if (engine::GameObject* canvas = CanvasGo.Get()) {
    FillImg = StaticTarvekHelperFunc::FindImage(canvas, "Fill");
    TextVal = StaticTarvekHelperFunc::FindComponent<UIText>(canvas, "UIText");
    Img = StaticTarvekHelperFunc::FindImage(canvas, "Image");
    TitleImg = StaticTarvekHelperFunc::FindImage(canvas, "Title");
    if (UIText* text = TextVal.Get()) text->SetEmpty();
    else if (canvas->transform().Find("UIText"))
      LogOnce("TextVal", "\"Canvas/UIText\" carries no UIText (a plain Text?); the heart number is not shown");
    // The panel faces the camera that looks at her.
    if (PlayerCamera* cam = PCamera.Get()) canvas->transform().set_eulerAngles(cam->transform().eulerAngles());
  }

  if (auto tipTemplate = engine::Resources::Load<engine::Prefab>(kShowUiTemplate)) {
    engine::GameObject* copy = engine::GameObject::Instantiate(*tipTemplate);
    // The search includes inactive objects, so a template whose tip starts hidden is still found.
    ShowUi = copy ? copy->GetComponentInChildren<PlayerShowUI>(true) : nullptr;
    if (!ShowUi) LogOnce("ShowUi", std::string("the template \"") + kShowUiTemplate + "\" has no PlayerShowUI; no heart tips");
  } else {
    LogOnce("ShowUi", std::string("no template \"") + kShowUiTemplate + "\"; no heart tips");
  }

  if (engine::Animator* animator = PAnimator.Get()) {
    handTrL = animator->transform().Find(handPathL);
    handTrR = animator->transform().Find(handPathR);
    if (!handTrL || !handTrR) LogOnce("hands", "the hand bones are missing under the model; hearts start from her position");
  }

  if (engine::GameObject* levelup = LevelupEftGo.Get()) {
    // The list is rebuilt from the objects below LevelupEftGo, which replaces any stored entries.
    // UpdateTitle plays just the first one, together with its children.
    levelupSystems.clear();
    for (engine::ParticleSystem* ps : levelup->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      ps->playOnAwake = false;
      // One that woke before her has already started: the effect belongs to a title change.
      if (ps->isPlaying()) ps->Stop(false, true);
      levelupSystems.emplace_back(ps);
    }
  }

  heartVal = InitHeartVal;
  // The 1 adds no heart; it only counts as a gain, so outfit and badge are set whatever
  // IsUpdateCloth and IsUpdateTitle say. If the stored ClothId differs from the title that
  // InitHeartVal gives, the level-up effect plays here too.
  UpdateTitle(1);
  OnAddAniEvt(PAnimator.Get());
  if (UIText* text = TextVal.Get()) text->SetNumText(heartVal);
  TweenFill();

  if (PlayerCamera* cam = PCamera.Get()) {
    engine::Transform* end = cam->transform().Find("EndCamera");
    EndCamera = end ? end->gameObject().GetComponent<engine::Camera>() : nullptr;
    if (engine::Camera* endCam = EndCamera.Get()) {
      // The finish camera moves from the follow camera to her and keeps its world pose, so from
      // here on it travels with her. The lookup by name above finds it only before this step,
      // since it is then no longer a child of the follow camera.
      endCam->transform().SetParent(&transform(), true);
      endCam->gameObject().SetActive(false);
    } else {
      LogOnce("EndCamera", "the player camera has no child \"EndCamera\" with a Camera; the finish keeps the follow view");
    }
  } else {
    LogOnce("PCamera", "no PlayerCamera in the scene; no heart tips, no finish view");
  }

  // Title 0 starts in the dejected standing state, and the others start in the plain idle.
  player_detail::PlayAnimatorState(PAnimator.Get(), ClothId != 0 ? "idle" : "垂头丧气待机");
}

void PlayerController::UpdateHeartVal(int val) {
  // The sum is formed in 64 bits and held between 0 and INT_MAX. With 5 hearts and a change of -8
  // the value becomes 0, while the tip below still receives -8, the change asked for and not the
  // one applied.
  heartVal = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(heartVal) + val, 0, INT_MAX));
  if (UIText* text = TextVal.Get()) text->SetNumText(heartVal);
  TweenFill();

  PlayerCamera* cam = PCamera.Get();
  engine::Camera* view = cam ? cam->CurCam.Get() : nullptr;
  if (PlayerShowUI* tip = ShowUi.Get(); tip && view) {
    tip->UpdateTextTip(view->WorldToScreenPoint(transform().position() + kTipOffset), val);
  } else if (tip && !view) {
    LogOnce("CurCam", "the player camera has no current camera; the heart tip is not shown");
  }

  UpdateTitle(val);

  // This tests the value and not the change, so a call that leaves the hearts at 0 runs the loss
  // again.
  if (heartVal == 0) {
    OnLose();
    const auto followers = FollowNps;  // a follower walking away may change the list
    for (const auto& f : followers)
      if (NpcController* npc = f.Get()) npc->OnLoseMove();
  }
}

// val only tells a gain from a loss; the title comes from heartVal, which must already be updated.
// Range ends are inclusive and a value outside all of them gives title 0. If Attractive is 50 to
// 100 and Heartbeat 100 to 150, 100 hearts give title 3. Reaching Heartthrob gives 5 whatever the
// ranges say.
void PlayerController::UpdateTitle(int val) {
  if (Cloths.empty()) return;
  const int h = heartVal;
  int t = 0;
  const engine::Vector2Int ranges[] = {Striking, Attractive, Heartbeat, Popular};
  for (int k = 0; k < 4; ++k)
    if (ranges[k].x <= h && h <= ranges[k].y) t = k + 1;  // a later range wins
  if (h >= Heartthrob) t = 5;

  const bool hasEntry = t < static_cast<int>(Cloths.size());
  if (!hasEntry) LogOnce("Cloths" + std::to_string(t), "Cloths has no entry " + std::to_string(t) + "; that title keeps the current outfit and badge");

  // A gain passes both this test and the one below, while a loss needs the flags. The comparison
  // with ClothId has to precede its assignment, or no change would be seen and the effect would
  // never play.
  if (val > 0 || IsUpdateCloth) {
    if (t != ClothId) {
      if (engine::ParticleSystem* ps = levelupSystems.empty() ? nullptr : levelupSystems.front().Get()) ps->Play(true);
      else LogOnce("levelup", "no level-up particle system (LevelupEftGo); a title change plays no effect");
    }
    ClothId = t;
    if (hasEntry)
      for (int i = 0; i < static_cast<int>(Cloths.size()); ++i)
        if (engine::GameObject* cloth = Cloths[i].ClothGo.Get()) cloth->SetActive(i == t);
    UpdateAni();
  }
  // On a loss with only IsUpdateTitle set, the badge and ClothId move while the outfit stays. The
  // walk stage follows ClothId, so it changes as well.
  if (val > 0 || IsUpdateTitle) {
    ClothId = t;
    if (engine::Image* title = TitleImg.Get(); title && hasEntry) {
      title->sprite = Cloths[t].TitleSp;
      title->SetNativeSize();
    }
    UpdateAni();
  }
}

// Folds the six titles into four walk stages: 0 gives 1, 1 and 2 give 2, 3 and 4 give 3, and 5
// gives 4. A negative ClothId gives 0, the value that StopMove uses for no walk.
int PlayerController::GetWalkId() const {
  if (ClothId < 0) return 0;
  if (ClothId == 0) return 1;
  if (ClothId <= 2) return 2;
  if (ClothId <= 4) return 3;
  return 4;
}

// Each stage takes two consecutive numbers, the right kiss first: stage 3 gives 5 for right and 6
// for left. This is the reverse of the order in kKissClips, so the result is not an index into
// that array.
int PlayerController::GetKissId(bool isleft) const {
  const int stage = GetWalkId();
  if (stage == 0) return 0;
  return isleft ? 2 * stage : 2 * stage - 1;
}

// Reads the stage from the clip that is playing, since the "walk" parameter is set back to 0 as
// soon as a walk clip starts. Only the first clip of layer 0 counts; anything but a walk clip
// gives 0.
int PlayerController::GetCurWalkId() const {
  const engine::Animator* animator = PAnimator.Get();
  if (!animator) return 0;
  const auto& clips = animator->GetCurrentAnimatorClipInfo(0);
  if (clips.empty() || !clips.front().clip) return 0;
  const std::string& name = clips.front().clip->name();
  for (int i = 0; i < 4; ++i)
    if (name == kWalkClips[i]) return i + 1;
  return 0;
}

// CanMove keeps a title change from setting a standing player walking. Comparing with the playing
// clip avoids asking again for a walk that already runs.
void PlayerController::UpdateAni() {
  const PlayerMovePart* move = MovePart.Get();
  if (move && move->CanMove && GetCurWalkId() != GetWalkId())
    player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
}

void PlayerController::OnStartMove() {
  if (!CanInput) return;
  IsRun = true;
  player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
}

// Jumps straight to the idle state, and only while input is allowed. StopMove below ignores
// CanInput and just sets "walk" to 0, leaving the change of state to the controller.
void PlayerController::OnStopMove() {
  if (!CanInput) return;
  IsRun = false;
  player_detail::PlayAnimatorState(PAnimator.Get(), "idle");
}

void PlayerController::StopMove() {
  IsRun = false;
  player_detail::SetAnimatorValue(PAnimator.Get(), "walk", 0);
}

void PlayerController::OnAddAniEvt(engine::Animator* animator) {
  if (!animator) return;
  if (!animator->runtimeAnimatorController()) {
    // Each registration would say the same; once is enough.
    LogOnce("controller", "her Animator has no controller; no clip calls her back");
    return;
  }
  // The returned callback keeps name as a bare pointer, so pass string literals, which outlive it.
  // The value is fixed at registration, but the animator is looked up at each call.
  auto set = [this](const char* name, int value) {
    return [this, name, value] { player_detail::SetAnimatorValue(PAnimator.Get(), name, value); };
  };
  // Clearing the parameter when its clip starts makes each value a single request: it has been
  // answered by then and does not linger to ask for the same clip again. The battle and kiss
  // parameters below work the same way.
  for (const char* clip : kWalkClips)
    EventExtension::SetTarget(animator, clip)->OnStart(AnimationCallback::Bind(this, "ResetWalk", set("walk", 0)));
  for (const char* clip : {"对决1", "对决2"})
    EventExtension::SetTarget(animator, clip)->OnStart(AnimationCallback::Bind(this, "ResetBattle", set("battle", 0)));
  for (const char* clip : kKissClips)
    EventExtension::SetTarget(animator, clip)->OnStart(AnimationCallback::Bind(this, "ResetBattleKiss", set("battlekiss", 0)));
  // The stage is worked out when the kiss ends, not at registration, so a title change during the
  // kiss leads into the new walk.
  for (const char* clip : kKissClips)
    EventExtension::SetTarget(animator, clip)->OnCompleted(AnimationCallback::Bind(this, "BackToWalk", [this] {
      player_detail::SetAnimatorValue(PAnimator.Get(), "walk", GetWalkId());
    }));
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    // The index runs through both sides of each stage: stage 2 with side 1 gives 5, the right kiss
    // of the third stage. Each clip calls OnKissFollow at frame 18 with its own side.
    for (int stage = 0; stage < 4; ++stage) {
      // kKissClips holds each stage's left kiss first.
      EventExtension::SetTarget(animator, kKissClips[2 * stage + side], kKissFollowFrame)
          ->OnProcess(left ? AnimationCallback::Bind(this, "OnKissFollow", [this] { OnKissFollow(true); })
                           : AnimationCallback::Bind(this, "OnKissFollow", [this] { OnKissFollow(false); }));
    }
  }
  EventExtension::SetTarget(animator, "对决1循环", 19)->OnProcess(AnimationCallback::Of<&PlayerController::Bullet>(this, "Bullet"));
  EventExtension::SetTarget(animator, "对决2循环", 13)->OnProcess(AnimationCallback::Of<&PlayerController::Bullet>(this, "Bullet"));
  EventExtension::SetTarget(animator, "失败")->OnStart(AnimationCallback::Bind(this, "ResetLose", [this] {
    if (engine::Animator* a = PAnimator.Get()) a->ResetTrigger("lose");
  }));
  EventExtension::SetTarget(animator, "跳舞")->OnStart(AnimationCallback::Bind(this, "ResetDance", [this] {
    if (engine::Animator* a = PAnimator.Get()) a->ResetTrigger("dance");
  }));
}

// Only a ColliderEntity on the very object that carries the collider counts; one on a parent is
// not found. OnTriggerExit has no such filter and passes each object on to OnCrossingExit.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
  if (ColliderEntity* entity = other.gameObject().GetComponent<ColliderEntity>()) OnColliderEntity(*entity);
}

void PlayerController::OnTriggerExit(engine::Collider& other) { OnCrossingExit(other.gameObject()); }

void PlayerController::OnColliderEntity(ColliderEntity& entity) {
  // A waiting spot returns before OnDelete, so it is not used up and can be met again later.
  if (SpotWaits(entity)) return;
  // The entity is still read and passed on after this call, so OnDelete must leave the object
  // usable until this method returns.
  entity.OnDelete();
  // A crossing under way keeps hold until she leaves its end: a trigger met before that (a
  // queen just beyond a step) must not leave it running, carrying her on through the duel and
  // up the finish stair.
  if (!isUpdateY || entity.IsNeedNpc()) curColliderEntity = &entity;
  // GetValue returns the total after the gate, not the change. With 10 hearts and a result of 20,
  // the call below adds 10. The sound is chosen first because it compares with the old total; an
  // equal result plays the gain sound.
  if (entity.IsItem()) {
    // In 64 bits: a saturated gate result minus the hearts may leave the 32-bit range.
    AudioManager::Play(entity.GetValue(heartVal) < heartVal ? Sounds::GateLoss : Sounds::GateGain);
    UpdateHeartVal(ClampToInt(static_cast<std::int64_t>(entity.GetValue(heartVal)) - heartVal));
    VibrationManager::Vibrate(kGateVibrationMs);
  }
  // The kinds are tested one by one without else, so an entity that answers yes to several runs
  // each matching step in this order, after its gate value has been applied.
  if (entity.IsNpc()) OnNpcEncounter(entity);
  if (entity.IsNeedNpc()) OnBridage(entity);
  if (entity.IsEnd()) OnInEnd(entity);
}

}  // namespace cw
