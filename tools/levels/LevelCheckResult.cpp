/*
 * Turns a check's result into JSON and back, for the trip between processes. ToJson and FromJson
 * have to name the same keys: reading uses at(), which throws on a missing key, so a field added
 * to one side alone is either refused or lost. RunJson and RunFrom are the same pair for the three
 * runs. What ok() and seconds() give is not sent, as both are worked out from fields that are.
 */
#include "LevelCheckResult.h"

namespace cw::levels {

namespace {

nlohmann::json RunJson(const LevelCheckResult::Run& r) {
  return {{"ran", r.ran},           {"won", r.won},         {"payout", r.payout},
          {"multiplier", r.multiplier}, {"hearts", r.hearts}, {"walkFrames", r.walkFrames},
          {"replans", r.replans},   {"problem", r.problem}};
}

// Throws on a missing key or a wrong type; FromJson, its caller, turns that into an error text.
void RunFrom(const nlohmann::json& j, LevelCheckResult::Run& r) {
  r.ran = j.at("ran").get<bool>();
  r.won = j.at("won").get<bool>();
  r.payout = j.at("payout").get<long long>();
  r.multiplier = j.at("multiplier").get<int>();
  r.hearts = j.at("hearts").get<int>();
  r.walkFrames = j.at("walkFrames").get<int>();
  r.replans = j.at("replans").get<int>();
  r.problem = j.at("problem").get<std::string>();
}

}  // namespace

nlohmann::json LevelCheckResult::ToJson() const {
  // Made an array from the start, so an empty path is written as [] and not as null.
  nlohmann::json rows = nlohmann::json::array();
  for (const Row& r : path)
    rows.push_back({{"z", r.z}, {"taken", r.taken}, {"others", r.others}, {"hearts", r.hearts},
                    {"followers", r.followers}, {"balance", r.balance}});
  return {{"level", level},
          {"index", index},
          {"source", source},
          {"startHearts", startHearts},
          {"searchWins", searchWins},
          {"best", best},
          {"bestHearts", bestHearts},
          {"bestMultiplier", bestMultiplier},
          {"path", rows},
          {"lineFollowers", lineFollowers},
          {"lineMultipliers", lineMultipliers},
          {"men", men},
          {"noMenWins", noMenWins},
          {"noMen", noMen},
          {"handsOff", handsOff},
          {"followersNeverLower", followersNeverLower},
          {"bot", RunJson(bot)},
          {"noSteer", RunJson(noSteer)},
          {"fewer", RunJson(fewer)},
          {"errors", errors},
          {"failures", failures}};
}

bool LevelCheckResult::FromJson(const nlohmann::json& j, LevelCheckResult& out, std::string& error) {
  try {
    // Filled on the side and moved out at the end, so a line that fails halfway leaves the
    // caller's result untouched.
    LevelCheckResult r;
    r.level = j.at("level").get<std::string>();
    r.index = j.at("index").get<int>();
    r.source = j.at("source").get<std::string>();
    r.startHearts = j.at("startHearts").get<int>();
    r.searchWins = j.at("searchWins").get<bool>();
    r.best = j.at("best").get<long long>();
    r.bestHearts = j.at("bestHearts").get<int>();
    r.bestMultiplier = j.at("bestMultiplier").get<int>();
    // The rows are appended in the order ToJson wrote them, and a row that lacks one of its keys
    // fails the whole result.
    for (const auto& row : j.at("path")) {
      Row x;
      x.z = row.at("z").get<double>();
      x.taken = row.at("taken").get<std::string>();
      x.others = row.at("others").get<std::string>();
      x.hearts = row.at("hearts").get<int>();
      x.followers = row.at("followers").get<int>();
      x.balance = row.at("balance").get<std::string>();
      r.path.push_back(std::move(x));
    }
    r.lineFollowers = j.at("lineFollowers").get<int>();
    r.lineMultipliers = j.at("lineMultipliers").get<std::vector<int>>();
    r.men = j.at("men").get<int>();
    r.noMenWins = j.at("noMenWins").get<bool>();
    r.noMen = j.at("noMen").get<long long>();
    r.handsOff = j.at("handsOff").get<bool>();
    r.followersNeverLower = j.at("followersNeverLower").get<bool>();
    RunFrom(j.at("bot"), r.bot);
    RunFrom(j.at("noSteer"), r.noSteer);
    RunFrom(j.at("fewer"), r.fewer);
    r.errors = j.at("errors").get<std::vector<std::string>>();
    r.failures = j.at("failures").get<std::vector<std::string>>();
    out = std::move(r);
    return true;
  } catch (const nlohmann::json::exception& e) {
    // This covers both a missing key and a value of the wrong type; other exceptions, such as
    // running out of memory, pass through.
    error = e.what();
    return false;
  }
}

}  // namespace cw::levels
