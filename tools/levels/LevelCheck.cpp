#include "LevelCheck.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <system_error>

#include "Track.h"
#include "app/App.h"
#include "app/AutoPlanner.h"
#include "app/AutoPlayer.h"
#include "core/level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "rules/Crossing.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace cw::levels {

namespace {

using Kind = AutoPlanner::Kind;
using Item = AutoPlanner::Item;
using State = AutoPlanner::State;

// A fresh data folder for one run, gone with it: no run sees what another stored.
class DataDir {
 public:
  // mkdtemp writes the real name over the X's in pattern. When it fails path_ stays empty, and the
  // destructor then has nothing to remove.
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "charmwalk-levels-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~DataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Both runs: the bot plays from the start-up scene into this level, muted, in a data folder of its own.
AppDesc RunDesc(const std::filesystem::path& package, const std::filesystem::path& data, unsigned seed, int level) {
  AppDesc desc;
  desc.packageDir = package;
  desc.dataDir = data;
  desc.mute = true;
  desc.seed = seed;
  desc.level = level;
  desc.autoplay = true;
  return desc;
}

// The run's end as the game reported it; its time counts from her first step when that was seen.
void TakeOutcome(const App& app, long long startFrame, LevelCheckResult::Run& run) {
  // Without an outcome the run keeps its default values; Play has then already put the reason in
  // the run's problem.
  const auto& o = app.outcome();
  if (!o) return;
  run.won = o->won;
  run.payout = o->payout;
  run.multiplier = o->multiplier;
  run.hearts = o->score;
  // With a first step at frame 300 and the end at frame 1500 this is 1200; with startFrame still
  // -1 it is the full 1500.
  run.walkFrames = static_cast<int>(startFrame >= 0 ? o->frame - startFrame : o->frame);
}

// The error lines the game logs while it lives.
class ErrorLog {
 public:
  // The sink keeps a reference to the caller's vector, so the vector must outlive this object.
  // Lines after the hundredth are dropped, and each is cut to 400 characters.
  explicit ErrorLog(std::vector<std::string>& into)
      : handle_(engine::Log::AddSink([&into](engine::LogLevel level, std::string_view line) {
          // Enough to tell what went wrong, bounded for a level that logs every frame.
          if (level == engine::LogLevel::Error && into.size() < 100) into.emplace_back(line.substr(0, 400));
        })) {}
  ~ErrorLog() { engine::Log::RemoveSink(handle_); }

 private:
  int handle_;
};

// Null until both the manager and its player exist, as during start-up, so the watch functions ask
// again after every frame.
PlayerController* LevelPlayer() {
  LevelManager* manager = LevelManager::Ins.Get();
  return manager ? manager->Player.Get() : nullptr;
}

// A reference in the list can have lost its object; counting only those that still resolve gives
// the followers she really has.
int Live(const std::vector<engine::ObjectRef<NpcController>>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& ref) { return ref.Get() != nullptr; }));
}

// " left" or " right" of the lane's middle; nothing on it.
std::string Side(const Item& item, const AutoPlanner::Lane& lane) {
  // In a lane from -3 to 3 the middle is 0: an item from -2.5 to -0.5 has its centre at -1.5 and
  // is " left", one centred at 0.5 gets no side.
  const float middle = (lane.minX + lane.maxX) / 2, at = (item.minX + item.maxX) / 2;
  if (at < middle - 0.75f) return " left";
  if (at > middle + 0.75f) return " right";
  return "";
}

// A gate's sign as the player reads it on the gate.
std::string GateLabel(int id) {
  const auto* gate = dynamic_cast<const ColliderEntity*>(engine::Object::FindById(id));
  if (!gate) return "?";
  return gate->GetStr();
}

std::string Name(const Item& item, const AutoPlanner::Lane& lane) {
  switch (item.kind) {
    case Kind::Gate: return "gate" + Side(item, lane) + " " + GateLabel(item.id);
    case Kind::Man: return "man" + Side(item, lane);
    case Kind::Couple: return "couple" + Side(item, lane);
    case Kind::Rival: return "rival" + Side(item, lane);
    case Kind::BrokenRoad: return "gap";
    case Kind::HighRoad: return "high road";
    case Kind::Finish: return "finish";
  }
  return "?";
}

// What she meets at an item she touches against what she brings to it.
std::string Balance(const Item& item, State before, State after) {
  const std::string f = std::to_string(before.followers);
  switch (item.kind) {
    case Kind::Gate: return "hearts " + std::to_string(before.hearts) + " -> " + std::to_string(after.hearts);
    case Kind::Man: return "kiss";
    case Kind::Couple:
      if (item.npcHearts <= 0) return "kiss";
      [[fallthrough]];
    case Kind::Rival:
      return "rival " + std::to_string(item.npcHearts) + " vs her " + std::to_string(before.hearts) +
             (item.companions > 0 ? ", +" + std::to_string(item.companions) + " to win" : "");
    case Kind::BrokenRoad: return "needs " + std::to_string(item.npcCount) + ", has " + f;
    case Kind::HighRoad: {
      const int takes = rules::Crossing::HighRoadTakes(item.npcCount);
      return "needs " + std::to_string(takes) + (takes != item.npcCount ? " (for " + std::to_string(item.npcCount) + ")" : "") +
             ", has " + f;
    }
    case Kind::Finish:
      return "stair " + std::to_string(item.stairCount) + ", followers " + f + ": x" +
             std::to_string(AutoPlanner::FinishMultiplier(item, before.followers));
  }
  return {};
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  // The separator is added only once out holds something, so "a" and "b" give "a + b" and an empty
  // list gives an empty string.
  for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
  return out;
}

// The best path through what she has ahead, searched by the bot's planner, into r.
void Search(const AutoPlanner::State start, const std::vector<Item>& ahead, const AutoPlanner::Lane& lane,
            LevelCheckResult& r) {
  const AutoPlanner planner;
  const AutoPlanner::Plan plan = planner.Search(start, ahead, lane);
  r.startHearts = start.hearts;
  r.searchWins = plan.wins;
  r.best = plan.wins ? plan.payout : 0;
  r.bestHearts = plan.end.hearts;
  r.bestMultiplier = plan.multiplier;
  const AutoPlanner reckoner;
  const auto rows = AutoPlanner::Rows(ahead, AutoPlanner::RowApart(lane));
  State s = start;
  for (size_t i = 0; i < plan.rows.size() && i < rows.size(); ++i) {
    const AutoPlanner::Choice& choice = plan.rows[i];
    std::vector<const Item*> touched, passed;
    for (const Item* item : rows[i])
      (std::find(choice.ids.begin(), choice.ids.end(), item->id) != choice.ids.end() ? touched : passed).push_back(item);
    LevelCheckResult::Row row;
    row.z = rows[i].front()->minZ;
    std::vector<std::string> taken, others, balance;
    for (const Item* item : touched) {
      const State before = s;
      reckoner.Apply(*item, s);
      taken.push_back(Name(*item, lane));
      balance.push_back(Balance(*item, before, s));
      if (item->kind == Kind::Finish) {
        r.lineFollowers = before.followers;
        r.lineMultipliers.clear();
        for (int f = 0; f <= std::max(item->stairCount, 1); ++f) r.lineMultipliers.push_back(AutoPlanner::FinishMultiplier(*item, f));
      }
    }
    for (const Item* item : passed) others.push_back(Name(*item, lane));
    row.taken = taken.empty() ? "passes by" : Join(taken, " + ");
    row.others = Join(others, ", ");
    row.balance = Join(balance, "; ");
    const State after = i < plan.after.size() ? plan.after[i] : s;
    row.hearts = after.hearts;
    row.followers = after.followers;
    r.path.push_back(std::move(row));
  }
  // The same search with every man and couple beside the road left standing.
  std::vector<Item> noMen;
  for (const Item& item : ahead)
    if (item.kind == Kind::Man || item.kind == Kind::Couple) ++r.men;
    else noMen.push_back(item);
  if (r.men > 0) {
    const AutoPlanner::Plan skipping = planner.Search(start, noMen, lane);
    r.noMenWins = skipping.wins;
    r.noMen = skipping.wins ? skipping.payout : 0;
  }
}

// The level's scene carries the marker of a track that may be won hands-off.
bool HandsOffLevel(int buildIndex) {
  const engine::Scene* active = engine::Engine::Current().activeScene();
  if (!active || active->buildIndex() != buildIndex) return false;
  for (engine::GameObject* root : active->GetRootGameObjects())
    if (root->name() == Track::kHandsOffMarker) return true;
  return false;
}

// Runs an app to the end of its level, calling watch after every frame; false with the problem
// when it does not get there.
bool Play(App& app, int buildIndex, const std::function<void()>& watch, std::string& problem) {
  // An app that did not start is never stepped. After that there are four ways out: the outcome,
  // the bot's failure, the loading limit and the frame limit.
  if (!app.started()) {
    problem = "did not start";
    return false;
  }
  bool loaded = false;
  for (int i = 0; i < LevelCheck::kFrameLimit && !app.outcome(); ++i) {
    if (!loaded) {
      const engine::Scene* active = engine::Engine::Current().activeScene();
      // Once true this is not looked at again, so a later change of scene does not bring the
      // loading limit back.
      loaded = active && active->buildIndex() == buildIndex;
      if (!loaded && i >= LevelCheck::kLoadFrameLimit) {
        problem = "never got the level's scene loaded (in " + std::to_string(i) + " frames)";
        return false;
      }
    }
    // Looked at before each frame, so a bot that has given up ends the run at once with its own
    // reason instead of using up the frame limit.
    if (AutoPlayer* bot = app.autoPlayer(); bot && !bot->failure().empty()) {
      problem = "stopped: " + bot->failure();
      return false;
    }
    app.Frame();
    // As the headless loop does: a request sent in a frame is answered by the next one.
    engine::WebRequest::WaitForNetworkIdle(std::chrono::seconds(engine::WebRequest::kDefaultTimeoutSeconds + 1));
    // Also called after the frame that brings the outcome, since the loop tests for that only on
    // its next turn.
    watch();
  }
  if (!app.outcome()) {
    problem = "did not reach the end of the level in " + std::to_string(LevelCheck::kFrameLimit) + " frames";
    return false;
  }
  return true;
}

}  // namespace

LevelCheck::LevelCheck(std::filesystem::path packageDir, unsigned seed) : packageDir_(std::move(packageDir)), seed_(seed) {}

LevelCheckResult LevelCheck::Check(int buildIndex, const std::string& scene) const {
  LevelCheckResult r;
  r.level = scene;
  r.index = buildIndex;
  {
    ErrorLog errors(r.errors);
    BotRun(r);
    NoSteerRun(r);
    FewerRun(r);
  }
  Judge(r);
  return r;
}

void LevelCheck::BotRun(LevelCheckResult& r) const {
  DataDir data;
  App app(RunDesc(packageDir_, data.path(), seed_, r.index));
  bool searched = false;
  long long startFrame = -1;
  auto watch = [&] {
    PlayerController* player = LevelPlayer();
    AutoPlayer* bot = app.autoPlayer();
    if (!player || !bot) return;
    if (startFrame < 0 && player->MovePart.Get() && player->MovePart->CanMove) startFrame = engine::Time::frameCount();
    if (searched || bot->replans() < 1) return;
    // The bot has just read the level and made its first plan from where she starts.
    searched = true;
    r.handsOff = HandsOffLevel(r.index);
    bool holding = false;
    const std::vector<Item> ahead = bot->ReadTrack(*player, holding);
    Search({player->HeartVal(), Live(player->FollowNps)}, ahead, bot->ReadLane(*player), r);
  };
  r.bot.ran = Play(app, r.index, watch, r.bot.problem);
  TakeOutcome(app, startFrame, r.bot);
  if (app.autoPlayer()) r.bot.replans = app.autoPlayer()->replans();
}

void LevelCheck::NoSteerRun(LevelCheckResult& r) const {
  DataDir data;
  App app(RunDesc(packageDir_, data.path(), seed_, r.index));
  // Switched off before the first frame, so that no frame of this run is steered.
  if (app.autoPlayer()) app.autoPlayer()->steers = false;
  long long startFrame = -1;
  auto watch = [&] {
    PlayerController* player = LevelPlayer();
    if (startFrame < 0 && player && player->MovePart.Get() && player->MovePart->CanMove)
      startFrame = engine::Time::frameCount();
  };
  r.noSteer.ran = Play(app, r.index, watch, r.noSteer.problem);
  TakeOutcome(app, startFrame, r.noSteer);
}

void LevelCheck::FewerRun(LevelCheckResult& r) const {
  // Nothing to take from a best path that brings no follower to the line.
  if (r.lineFollowers <= 0 || !r.bot.won) return;
  DataDir data;
  App app(RunDesc(packageDir_, data.path(), seed_, r.index));
  long long startFrame = -1;
  bool read = false, taken = false;
  float clearZ = -1e9f, lineZ = 1e9f, radius = 0.5f;
  auto watch = [&] {
    PlayerController* player = LevelPlayer();
    AutoPlayer* bot = app.autoPlayer();
    if (!player || !bot) return;
    if (startFrame < 0 && player->MovePart.Get() && player->MovePart->CanMove) startFrame = engine::Time::frameCount();
    if (!read) {
      if (bot->replans() < 1) return;
      read = true;
      bool holding = false;
      radius = bot->ReadLane(*player).bodyRadius;
      for (const Item& item : bot->ReadTrack(*player, holding)) {
        // Past the last character and crossing the followers are settled; the gates after them
        // ask nothing of followers, and a follower taken before them is taken with room to spare.
        // A crossing takes its followers as she enters it (its item reaches on to its end).
        if (item.kind == Kind::Finish) lineZ = std::min(lineZ, item.minZ);
        else if (item.kind == Kind::BrokenRoad || item.kind == Kind::HighRoad) clearZ = std::max(clearZ, item.minZ + 1.0f);
        else if (item.kind != Kind::Gate) clearZ = std::max(clearZ, item.maxZ);
      }
    }
    const float z = player->transform().position().z;
    if (taken || z - radius <= clearZ) return;
    // A kissed man joins a while after the kiss: wait for the followers the plan brings to the
    // line, while there is room (a level that gives fewer is the bot's run's to fail).
    if (Live(player->FollowNps) < r.lineFollowers && z + radius + 1.0f < lineZ) return;
    // Past every character and crossing: the last to join leaves her, the hearts stay as they are.
    taken = true;
    if (z + radius + 0.5f >= lineZ) {
      r.fewer.problem = "found no room between the last row and the line to take a follower";
      return;
    }
    for (auto it = player->FollowNps.rbegin(); it != player->FollowNps.rend(); ++it) {
      if (NpcController* f = it->Get()) {
        player->FollowNps.erase(std::next(it).base());
        engine::GameObject::Destroy(&f->gameObject());
        break;
      }
    }
  };
  r.fewer.ran = Play(app, r.index, watch, r.fewer.problem) && r.fewer.problem.empty();
  TakeOutcome(app, startFrame, r.fewer);
  if (app.autoPlayer()) r.fewer.replans = app.autoPlayer()->replans();
}

void LevelCheck::Judge(LevelCheckResult& r) {
  auto fail = [&](const std::string& why) { r.failures.push_back(why); };
  // What the game logged comes first: it is most often the cause of the rest.
  if (!r.errors.empty())
    fail("the game logged " + std::to_string(r.errors.size()) + (r.errors.size() == 1 ? " error: " : " errors, the first: ") +
         r.errors.front());
  if (r.bot.replans == 0)
    fail("the bot never read the level to plan it");
  else if (!r.searchWins)
    fail("the search finds no way to win");
  if (!r.bot.ran)
    fail("the bot's run " + r.bot.problem);
  else if (!r.bot.won)
    fail("the bot lost");
  else if (r.searchWins && r.bot.payout != r.best)
    fail("the game paid " + std::to_string(r.bot.payout) + ", the search expected " + std::to_string(r.best));
  bool climbs = true;
  for (size_t f = 1; f < r.lineMultipliers.size() && climbs; ++f)
    if (r.lineMultipliers[f] < r.lineMultipliers[f - 1]) {
      climbs = false;
      fail("a follower lowers the finish: " + std::to_string(f - 1) + " at the line pay x" + std::to_string(r.lineMultipliers[f - 1]) +
           ", " + std::to_string(f) + " pay x" + std::to_string(r.lineMultipliers[f]));
    }
  bool fewerSound = true;
  if (r.lineFollowers > 0 && r.bot.won) {
    fewerSound = false;
    if (!r.fewer.ran)
      fail("the run with one follower fewer at the line " + r.fewer.problem);
    else if (!r.fewer.won)
      fail("with one follower fewer at the line she lost");
    else if (r.fewer.hearts != r.bot.hearts)
      fail("the run with one follower fewer ended with " + std::to_string(r.fewer.hearts) + " hearts, the bot's with " +
           std::to_string(r.bot.hearts));
    else if (r.fewer.payout > r.bot.payout)
      fail("a follower lowers the payout: one fewer at the line pays " + std::to_string(r.fewer.payout) + ", the best " +
           std::to_string(r.bot.payout));
    else
      fewerSound = true;
  }
  r.followersNeverLower = !r.lineMultipliers.empty() && climbs && fewerSound;
  if (!r.noSteer.ran)
    fail("the hands-off run " + r.noSteer.problem);
  else if (r.noSteer.won && r.noSteer.payout * 3 > r.best && !r.handsOff)
    fail("it plays itself: with no steering it pays " + std::to_string(r.noSteer.payout) + ", more than a third of " +
         std::to_string(r.best));
}

}  // namespace cw::levels
