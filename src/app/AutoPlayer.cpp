#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/level/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "rules/Finish.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"
#include "track/StageEndMultiple.h"
#include "ui/UIAniCommon.h"
#include "ui/UIManager.h"

namespace cw {

namespace {

using Kind = AutoPlanner::Kind;

template <class T>
std::vector<T*> AllInLoadedScenes() {
  std::vector<T*> out;
  for (const auto& scene : engine::Engine::Current().sceneManager().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      for (T* found : root->GetComponentsInChildren<T>(true)) out.push_back(found);
  return out;
}

// The world box of an object's trigger volumes; false when it has none.
bool TriggerBounds(const engine::GameObject& go, engine::Bounds& out) {
  bool any = false;
  for (engine::Collider* c : go.GetComponents<engine::Collider>()) {
    if (!c->isTrigger) continue;
    const engine::Bounds b = c->bounds();
    if (!any) {
      out = b;
    } else {
      out.Encapsulate(b.min());
      out.Encapsulate(b.max());
    }
    any = true;
  }
  return any;
}

NpcController* NpcOf(const ColliderEntity& e) { return dynamic_cast<NpcController*>(e.NpcTr.Get()); }

// The character a kiss at this spot wins: the man himself, or a couple's partner.
NpcController* KissTarget(const ColliderEntity& e) {
  NpcController* npc = NpcOf(e);
  if (!npc) return nullptr;
  if (e.IsManNpc()) return npc;
  if (e.IsLoversNpc() && npc->NpcHearts <= 0 && !npc->NpcTrs.empty()) return npc->NpcTrs.front().Get();
  return nullptr;
}

int LiveCount(const std::vector<engine::ObjectRef<NpcController>>& list) {
  int n = 0;
  for (const auto& ref : list)
    if (ref.Get()) ++n;
  return n;
}

// The multiplier of the block under a point, as the finish's dance finds it: a ray from above,
// the first hit whose object's parent carries a block.
int MultiplierBelow(engine::Vector3 p) {
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(p + engine::Vector3(0, 15, 0), {0, -1, 0})) {
    engine::Transform* t = hit.transform();
    engine::Transform* parent = t ? t->parent() : nullptr;
    if (!parent) continue;
    if (auto* block = parent->gameObject().GetComponent<StageEndMultiple>()) return block->Multiple;
  }
  return 1;
}

// The start-up scene's interface has panels (a start panel) for the bot to tap.
bool HavePanels() {
  UIManager* ui = UIManager::Instance.Get();
  return ui && ui->AllPanels.count(UIPanelEnum::UIStartPanel) > 0;
}

// A panel the manager holds and shows, or null.
UIBase* ShownPanel(UIPanelEnum panel) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui || !ui->IsPanelActive(panel)) return nullptr;
  return ui->GetPanelTrans(panel);
}

// Its entrance animation has played (or it has none).
bool Settled(const UIBase& panel) {
  const UIAniCommon* ani = panel.GetComponent<UIAniCommon>();
  return !ani || !ani->isInAni;
}

}  // namespace

std::optional<engine::Vector2> AutoPlayer::FreePoint() {
  static constexpr float kSpots[][2] = {{0.5f, 0.3f}, {0.5f, 0.4f}, {0.35f, 0.3f}, {0.65f, 0.3f},
                                        {0.5f, 0.2f}, {0.5f, 0.5f}, {0.3f, 0.45f}, {0.7f, 0.45f}};
  for (const auto& spot : kSpots) {
    const engine::Vector2 at(engine::Screen::width() * spot[0], engine::Screen::height() * spot[1]);
    if (engine::EventSystem::RaycastAll(at).empty()) return at;
  }
  return std::nullopt;
}

engine::GameObject* AutoPlayer::FindNamed(engine::GameObject& go, const std::string& name) {
  if (go.name() == name) return &go;
  for (engine::GameObject* child : go.ChildObjects())
    if (engine::GameObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}

engine::Vector2 AutoPlayer::ScreenCentre(const engine::GameObject& go) {
  auto* rect = go.GetComponent<engine::RectTransform>();
  if (!rect) {
    const engine::Vector3 p = go.transform().position();
    return {p.x, p.y};
  }
  rect->SyncChain();
  // World space of a screen-space canvas is screen pixels.
  const auto corners = rect->GetWorldCorners();
  engine::Vector3 sum(0, 0, 0);
  for (const engine::Vector3& c : corners) sum += c;
  return {sum.x / 4, sum.y / 4};
}

PlayerController* AutoPlayer::FindPlayer() {
  if (PlayerController* p = player_.Get()) return p;
  PlayerController* found = nullptr;
  if (LevelManager* manager = LevelManager::Ins.Get()) found = manager->Player.Get();
  if (engine::GameObject* named = found ? nullptr : engine::GameObject::Find("Player"))
    found = named->GetComponent<PlayerController>();
  if (found) {
    player_ = found;
    ForgetLevel();
  }
  return found;
}

void AutoPlayer::ForgetLevel() {
  bodyRadius_ = -1;  // her size is read again
  triggers_.clear();
  triggersScene_ = -1;
  finger_ = Finger{};
  plan_ = AutoPlanner::Plan{};
  planned_ = false;
  seen_ = AutoPlanner::State{-1, -1};
  steadyFrames_ = 0;
  pendingKisses_.clear();
  kissesSeen_.clear();
  finishes_.clear();
  framesWithoutPlayer_ = 0;
  if (phase_ != Phase::Done) phase_ = Phase::Start;
}

void AutoPlayer::OnLevelEnded(const LevelOutcome& outcome, int roundsLeft) {
  ended_ = outcome;
  roundsLeft_ = roundsLeft;
  endFrames_ = 0;
  taps_ = 0;
  endPanel_ = nullptr;
  // With no panels there is nothing to tap on: the round ends with the level.
  roundOpen_ = HavePanels();
  if (roundOpen_) {
    phase_ = Phase::Ended;
  } else {
    phase_ = roundsLeft > 0 ? Phase::Start : Phase::Done;
    if (roundsLeft > 0) failure_ = "the level ended and there is no panel to move on from (the start scene has no panels)";
  }
}

bool AutoPlayer::StartPanelReady() {
  if (!HavePanels()) return true;
  const UIBase* start = ShownPanel(UIPanelEnum::UIStartPanel);
  // A player waits for the start-up logo to fade before tapping, as for the loading bar.
  const UIManager* ui = UIManager::Instance.Get();
  const bool logoShown = ui && ui->LogoGroup.Get() && ui->LogoGroup->gameObject().activeInHierarchy();
  return start && Settled(*start) && !ShownPanel(UIPanelEnum::UILoadingPanel) && !logoShown && FreePoint().has_value();
}

void AutoPlayer::EndPanel() {
  ++endFrames_;
  if (endFrames_ > kEndPanelFrames) {
    failure_ = std::string(ended_.won ? "the result panel" : "the lose panel") + " did not take the bot on in " +
               std::to_string(kEndPanelFrames) + " frames after the level ended";
    return;
  }
  if (phase_ == Phase::TappingOn) {
    if (finger_.held) {
      if (++tapFrames_ < kTapFrames) return;
      engine::Input::InjectPointerUp(tapAt_);
      finger_.held = false;
      tapFrames_ = 0;
      return;
    }
    engine::GameObject* panel = endPanel_.Get();
    if (!panel || panel->IsDestroying() || !panel->activeInHierarchy()) {
      // Tapped on: the next level (or the replay) loads behind the loading panel.
      roundOpen_ = false;
      phase_ = roundsLeft_ > 0 ? Phase::Start : Phase::Done;
      return;
    }
    if (++tapFrames_ < 50) return;
    phase_ = Phase::Ended;  // the tap was not taken: tap again
  }
  const UIPanelEnum which = ended_.won ? UIPanelEnum::UIResultPanel : UIPanelEnum::UILosePanel;
  UIBase* panel = ShownPanel(which);
  if (!panel || !Settled(*panel)) return;
  if (ended_.won) {
    // A player reads the payout counted up before moving on.
    engine::GameObject* getCoin = FindNamed(panel->gameObject(), "GetCoin");
    engine::GameObject* counter = getCoin ? FindNamed(*getCoin, "UIText") : nullptr;
    const auto* text = counter ? counter->GetComponent<engine::Text>() : nullptr;
    if (text && text->text != std::to_string(ended_.payout)) return;
  }
  engine::GameObject* button = FindNamed(panel->gameObject(), ended_.won ? "NextButton" : "Button");
  if (!button) {
    failure_ = std::string("no \"") + (ended_.won ? "NextButton" : "Button") + "\" on " + panel->gameObject().name();
    return;
  }
  const engine::Vector2 at = ScreenCentre(*button);
  // Only a button that is on top there takes the tap.
  engine::GameObject* top = engine::EventSystem::RaycastTop(at);
  if (!top || !(top == button || top->transform().IsChildOf(&button->transform()))) return;
  if (++taps_ > 3) {
    failure_ = "the tap on " + button->name() + " was not taken";
    return;
  }
  engine::Input::InjectPointerDown(at);
  finger_.held = true;
  finger_.at = at;
  tapAt_ = at;
  tapFrames_ = 0;
  endPanel_ = &panel->gameObject();
  phase_ = Phase::TappingOn;
}

const std::vector<engine::ObjectRef<ColliderEntity>>& AutoPlayer::Triggers() {
  engine::Scene* active = engine::Engine::Current().activeScene();
  const int handle = active ? active->handle() : -1;
  if (handle != triggersScene_) {
    triggersScene_ = handle;
    triggers_.clear();
    for (ColliderEntity* e : AllInLoadedScenes<ColliderEntity>()) triggers_.emplace_back(e);
  }
  return triggers_;
}

AutoPlanner::Lane AutoPlayer::ReadLane(const PlayerController& player) const {
  AutoPlanner::Lane lane;
  if (PlayerMovePart* move = player.MovePart.Get()) {
    engine::Transform* tr = move->HorMoveTr.Get() ? move->HorMoveTr.Get() : &player.transform();
    const float base = tr->parent() ? tr->parent()->position().x : 0.0f;
    lane.minX = base + move->MinX;
    lane.maxX = base + move->MaxX;
  }
  if (bodyRadius_ > 0) lane.bodyRadius = bodyRadius_;
  return lane;
}

AutoPlanner::Item AutoPlayer::ReadFinish(const ColliderEntity& finish, const PlayerController& player, float bodyRadius) {
  AutoPlanner::Item item;
  item.kind = Kind::Finish;
  // The complete stair: the largest block of the scene.
  int largest = 0;
  for (StageEndMultiple* block : AllInLoadedScenes<StageEndMultiple>()) largest = std::max(largest, block->Multiple);
  item.maxMultiplier = largest > 0 ? largest : 1;
  engine::Bounds b;
  TriggerBounds(finish.gameObject(), b);
  // With no follower she walks on from where she meets the line.
  item.noFollowerMultiplier = MultiplierBelow(
      {player.transform().position().x, b.center.y, b.min().z - bodyRadius + static_cast<float>(rules::Finish::kAloneWalk)});
  const engine::Transform* foot = finish.EndStartTr.Get();
  const engine::Transform* top = finish.EndEndTr.Get();
  if (!foot || !top) return item;
  const engine::Vector3 start = foot->position(), end = top->position();
  const float length = glm::distance(start, end);
  engine::Vector3 dir = engine::Vector3(end.x, start.y, end.z) - start;
  if (glm::length(dir) > 0) dir = glm::normalize(dir);
  item.stairCount = rules::Finish::StairSteps(length);
  engine::Vector3 pos = start;
  for (int i = 0; i < std::max(item.stairCount, 1); ++i) {
    pos += dir * rules::Finish::StepGap<float>(i);
    item.stairMultipliers.push_back(MultiplierBelow(pos));
  }
  return item;
}

std::vector<AutoPlanner::Item> AutoPlayer::ReadTrack(const PlayerController& player, bool& holding) {
  holding = false;
  const AutoPlanner::Lane lane = ReadLane(player);
  const float z = player.transform().position().z;
  struct Seen {
    ColliderEntity* entity;
    engine::Bounds bounds;
    bool entered;
  };
  std::vector<Seen> seen;
  for (const auto& ref : Triggers()) {
    ColliderEntity* e = ref.Get();
    if (!e) continue;
    engine::Bounds b;
    if (!TriggerBounds(e->gameObject(), b)) continue;
    if (b.max().z < z - lane.bodyRadius) continue;  // behind her
    // A trigger she entered switches itself off; the finish line stays on but stops her.
    const bool entered = !e->gameObject().activeInHierarchy();
    seen.push_back({e, b, entered});
  }
  std::vector<AutoPlanner::Item> items;
  for (const Seen& s : seen) {
    if (s.entered) continue;
    // A neighbour of a trigger she is passing through belongs to a row already decided.
    bool decided = false;
    for (const Seen& other : seen)
      if (other.entered && other.bounds.min().z <= s.bounds.max().z && s.bounds.min().z <= other.bounds.max().z)
        decided = true;
    if (decided) {
      holding = true;
      continue;
    }
    const ColliderEntity& e = *s.entity;
    AutoPlanner::Item item;
    if (e.IsEnd()) {
      auto it = finishes_.find(e.GetInstanceID());
      if (it == finishes_.end()) it = finishes_.emplace(e.GetInstanceID(), ReadFinish(e, player, lane.bodyRadius)).first;
      item = it->second;
    } else if (e.IsItem()) {
      item.kind = Kind::Gate;
      ColliderEntity* gate = s.entity;
      item.gate = [gate](int v) { return gate->GetValue(v); };
    } else if (e.IsNpc()) {
      NpcController* npc = NpcOf(e);
      item.kind = e.IsManNpc() ? Kind::Man : e.IsLoversNpc() ? Kind::Couple : Kind::Rival;
      if (npc) {
        item.npcHearts = npc->NpcHearts;
        item.companions = LiveCount(npc->NpcTrs);
      }
    } else if (e.IsNeedNpc()) {
      item.kind = e.IsBreakRoad() ? Kind::BrokenRoad : Kind::HighRoad;
      item.npcCount = e.NpcCount;
    } else {
      continue;
    }
    item.id = e.GetInstanceID();
    item.minX = s.bounds.min().x;
    item.maxX = s.bounds.max().x;
    item.minZ = s.bounds.min().z;
    item.maxZ = s.bounds.max().z;
    // A crossing holds her line (no steering) until she leaves its end: it reaches that far.
    if (e.IsNeedNpc() && e.EndTr) {
      engine::Bounds end;
      const float endZ = TriggerBounds(e.EndTr->gameObject(), end) ? end.max().z : e.EndTr->position().z;
      item.maxZ = std::max(item.maxZ, endZ);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void AutoPlayer::Replan(const PlayerController& player, const std::vector<AutoPlanner::Item>& ahead) {
  const AutoPlanner::State now{player.HeartVal(), LiveCount(player.FollowNps)};
  const AutoPlanner::Lane lane = ReadLane(player);
  plan_ = planner_.Search(now, ahead, lane);
  plan_.after.insert(plan_.after.begin(), now);  // after[0]: before the first row
  planned_ = true;
  ++replans_;
  // One line a plan, for designers: where the bot thinks the level goes from here.
  char head[160];
  std::snprintf(head, sizeof head, "Autoplay: at z %.1f with %d hearts and %d followers, %zu rows ahead: ",
                player.transform().position().z, now.hearts, now.followers, plan_.rows.size());
  std::string line = head;
  if (plan_.wins)
    line += "a win, " + std::to_string(plan_.end.hearts) + " hearts x" + std::to_string(plan_.multiplier) + " = " +
            std::to_string(plan_.payout);
  else
    line += "no way to win found";
  line += "; x@row end z:";
  for (size_t i = 0; i < plan_.rows.size(); ++i) {
    char x[48];
    std::snprintf(x, sizeof x, " %.2f%s@%.2f", plan_.rows[i].x, plan_.rows[i].ids.empty() ? "(by)" : "", plan_.rowEndZ[i]);
    line += x;
  }
  engine::Log::Info(line);
}

float AutoPlayer::TargetX(float z, float bodyRadius) const {
  for (size_t i = 0; i < plan_.rows.size(); ++i)
    if (plan_.rowEndZ[i] + bodyRadius >= z) return plan_.rows[i].x;
  return plan_.rows.empty() ? 0.0f : plan_.rows.back().x;
}

void AutoPlayer::Press() {
  const engine::Vector2 at = FreePoint().value_or(engine::Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f));
  engine::Input::InjectPointerDown(at);
  finger_.held = true;
  finger_.at = at;
}

void AutoPlayer::Lift() {
  if (!finger_.held) return;
  engine::Input::InjectPointerUp(finger_.at);
  finger_.held = false;
}

void AutoPlayer::Steer(const PlayerController& player, float targetX, float frameTime) {
  PlayerMovePart* move = player.MovePart.Get();
  engine::Transform* tr = move->HorMoveTr.Get() ? move->HorMoveTr.Get() : &player.transform();
  const float err = targetX - tr->position().x;
  const float dt = std::clamp(frameTime, 0.0f, engine::Time::maximumDeltaTime()) * engine::Time::timeScale();
  if (std::abs(err) < 0.02f || dt <= 0) return;  // a finger held still makes no step
  // A drag of dx pixels in a frame moves her at HorMinMoveSpeed + |dx| / HorFingerMoveDis x
  // HorMoveSpeedVal, times the drag's cosine to the horizontal.
  const float minSpeed = move->HorMinMoveSpeed;
  const float perPixel = move->HorFingerMoveDis > 0 ? move->HorMoveSpeedVal / move->HorFingerMoveDis : 1.0f;
  const float sign = err > 0 ? 1.0f : -1.0f;
  engine::Vector2 d(0, 0);
  if (std::abs(err) >= (minSpeed + perPixel) * dt) {
    d.x = sign * std::min(400.0f, (std::abs(err) / dt - minSpeed) / perPixel);
  } else {
    // Shorter than the smallest sideways drag: slant it, so only its cosine counts.
    const float speed = minSpeed + perPixel;
    const float cosine = std::abs(err) / (speed * dt);
    d.x = sign;
    d.y = finger_.ySign * std::sqrt(std::max(0.0f, 1.0f / (cosine * cosine) - 1.0f));
    finger_.ySign = -finger_.ySign;
  }
  // Keep the finger on the glass: a drag is cut short at the edge; with no room left it lifts,
  // and comes down again in the middle next frame.
  const float margin = 20;
  const float left = margin, right = engine::Screen::width() - margin;
  const float bottom = margin, top = engine::Screen::height() - margin;
  if (finger_.at.y + d.y < bottom || finger_.at.y + d.y > top) d.y = -d.y;
  d.x = std::clamp(finger_.at.x + d.x, left, right) - finger_.at.x;
  const engine::Vector2 to = finger_.at + d;
  if (std::abs(d.x) < 1 || to.y < bottom || to.y > top) {
    Lift();
    finger_.lifting = true;
    return;
  }
  engine::Input::InjectPointerMove(to);
  finger_.at = to;
}

void AutoPlayer::BeforeFrame(float frameTime) {
  if (!failure_.empty() || phase_ == Phase::Done) return;
  if (phase_ == Phase::Ended || phase_ == Phase::TappingOn) {
    if (phase_ == Phase::Ended) Lift();  // the steering finger; the tap's lifts by itself
    EndPanel();
    return;
  }
  PlayerController* player = FindPlayer();
  LevelManager* manager = LevelManager::Ins.Get();
  if (!player) {
    // Start-up takes a few frames; a level scene without a player cannot be played.
    engine::Scene* active = engine::Engine::Current().activeScene();
    if (manager && active && active->buildIndex() >= 1 && ++framesWithoutPlayer_ > kNoPlayerFrames)
      failure_ = "no PlayerController in scene \"" + active->name() + "\"";
    return;
  }
  if (bodyRadius_ < 0) {
    bodyRadius_ = 0;
    for (engine::Collider* c : player->gameObject().GetComponentsInChildren<engine::Collider>())
      if (!c->isTrigger) bodyRadius_ = std::max(bodyRadius_, c->bounds().extents.x);
  }
  PlayerMovePart* move = player->MovePart.Get();
  if (!move || !player->CanInput || (manager && manager->IsComplete())) {
    Lift();
    return;
  }
  if (phase_ == Phase::Playing && !move->CanMove && ShownPanel(UIPanelEnum::UIStartPanel)) {
    // The tap was not taken (it landed under a cover): lift and tap again.
    Lift();
    phase_ = Phase::Start;
    return;
  }
  if (phase_ == Phase::Start) {
    // The level's set-up has run for her, and the start panel is there to be tapped.
    if (manager && manager->Player.Get() != player) return;
    if (!StartPanelReady()) return;
    phase_ = Phase::Playing;
    if (HavePanels() || !steers) {
      Press();
      tapFrames_ = 0;
      phase_ = Phase::Tapping;
      return;
    }
  }
  if (phase_ == Phase::Tapping) {
    if (++tapFrames_ >= kTapFrames) {
      Lift();
      phase_ = Phase::Playing;
    }
    return;
  }
  if (!steers) return;
  if (!finger_.held) {
    // The first press starts the walk; later ones put the finger back after a lift.
    Press();
    finger_.lifting = false;
    return;
  }

  // What she has: a kiss pays its heart and brings its follower a little after the contact.
  const long long frame = engine::Time::frameCount();
  for (const auto& ref : Triggers()) {
    ColliderEntity* e = ref.Get();
    if (!e || e->gameObject().activeInHierarchy() || kissesSeen_.count(e->GetInstanceID())) continue;
    kissesSeen_.insert(e->GetInstanceID());
    if (NpcController* target = KissTarget(*e)) pendingKisses_[target->GetInstanceID()] = frame;
  }
  for (auto it = pendingKisses_.begin(); it != pendingKisses_.end();) {
    auto* npc = dynamic_cast<NpcController*>(engine::Object::FindById(it->first));
    const bool joined = !npc || npc->IsFollow || npc->gameObject().name().find("_Bridage_") != std::string::npos;
    it = joined || frame - it->second > 400 ? pendingKisses_.erase(it) : std::next(it);
  }
  const AutoPlanner::State now{player->HeartVal(), LiveCount(player->FollowNps)};
  if (now.hearts == seen_.hearts && now.followers == seen_.followers) {
    ++steadyFrames_;
  } else {
    seen_ = now;
    steadyFrames_ = 0;
  }

  bool holding = false;
  const std::vector<AutoPlanner::Item> ahead = ReadTrack(*player, holding);
  const AutoPlanner::Lane lane = ReadLane(*player);
  const float z = player->transform().position().z;
  const bool settled = move->CanMove && !player->isUpdateY && pendingKisses_.empty() && steadyFrames_ >= kSettleFrames;
  if (!planned_) {
    Replan(*player, ahead);
  } else if (settled && !holding) {
    // Check the reckoning against what she has; a duel or a kiss that went otherwise re-plans.
    // A row is behind her once she is past its end, or once she has entered every trigger she
    // chose there (a duel won before the queen's entourage is passed).
    auto entered = [](int id) {
      const auto* e = dynamic_cast<const ColliderEntity*>(engine::Object::FindById(id));
      return e && !e->gameObject().activeInHierarchy();
    };
    AutoPlanner::State expected = plan_.after.front();
    for (size_t i = 0; i < plan_.rows.size(); ++i) {
      const auto& ids = plan_.rows[i].ids;
      const bool behind = plan_.rowEndZ[i] + lane.bodyRadius < z || (!ids.empty() && std::all_of(ids.begin(), ids.end(), entered));
      if (behind && i + 1 < plan_.after.size()) expected = plan_.after[i + 1];
    }
    if (expected.hearts != now.hearts || expected.followers != now.followers) Replan(*player, ahead);
  }
  if (!move->CanMove || holding) return;
  Steer(*player, TargetX(z, lane.bodyRadius), frameTime);
}

}  // namespace cw
