/*
 * Lays out check results as plain text. Block writes one level in full, leaving out the parts the
 * result has no data for; Summary writes a row per level under a shared header and ends with the
 * verdict. Both take a run's outcome from RunText, so a loss reads the same in the two, and both
 * return the text for the caller to print.
 */
#include "LevelCheckTable.h"

#include <cstdio>

namespace cw::levels {

namespace {

// The arguments go to snprintf as they are, so strings must be passed with c_str(). A result past
// 511 characters is cut there.
std::string Format(const char* fmt, auto... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// A run that did not reach the end gives "none", whatever its payout; a finished one gives its
// payout or "loss".
std::string RunText(const LevelCheckResult::Run& run) {
  if (!run.ran) return "none";
  return run.won ? std::to_string(run.payout) : "loss";
}

// A reason cut to fit the summary's line; the level's block has it whole.
std::string Shortened(const std::string& why) {
  constexpr size_t kMost = 90;
  if (why.size() <= kMost) return why;
  // 87 characters and the three dots make 90, so a reason of 91 comes out at exactly the limit.
  std::string cut = why.substr(0, kMost - 3);
  cut += "...";
  return cut;
}

}  // namespace

std::string LevelCheckTable::Block(const LevelCheckResult& r) {
  std::string out = r.level + " (build index " + std::to_string(r.index) + (r.source.empty() ? "" : ", " + r.source) +
                    (r.bot.replans > 0 ? "): starts with " + std::to_string(r.startHearts) + (r.startHearts == 1 ? " heart\n" : " hearts\n") : "): not read\n");
  if (!r.path.empty()) {
    out += Format("  %7s  %-34s %6s %9s  %s\n", "z", "she takes", "hearts", "followers", "against what she has");
    for (const LevelCheckResult::Row& row : r.path) {
      std::string line = Format("  %7.1f  %-34s %6d %9d  %s", row.z, row.taken.c_str(), row.hearts, row.followers, row.balance.c_str());
      // An empty balance would leave the padding spaces at the line's end.
      line.erase(line.find_last_not_of(' ') + 1);
      out += line + "\n";
      if (!row.others.empty())
        out += Format("  %7s    (%s %s)\n", "", row.taken == "passes by" ? "by" : "not", row.others.c_str());
    }
  }
  if (r.searchWins)
    out += Format("  best %lld = %d hearts x%d\n", r.best, r.bestHearts, r.bestMultiplier);
  else
    out += "  best: no way to win\n";
  const std::string bot = r.bot.ran ? Format("bot %s (%d hearts x%d, %.2f s, %d plan%s)", RunText(r.bot).c_str(), r.bot.hearts,
                                             r.bot.multiplier, r.seconds(), r.bot.replans, r.bot.replans == 1 ? "" : "s")
                                    : std::string("bot: no end");
  out += "  " + bot + "; no steering " + (r.noSteer.ran ? RunText(r.noSteer) : "no end") +
         (r.handsOff ? " (a hands-off track: it may win by itself)" : "") + "\n";
  if (!r.lineMultipliers.empty()) {
    std::string muls;
    for (int m : r.lineMultipliers) muls += " x" + std::to_string(m);
    // The index in the list is the number of followers: four entries read "0..3".
    out += "  the finish with 0.." + std::to_string(r.lineMultipliers.size() - 1) + " followers:" + muls + "\n";
  }
  if (r.lineFollowers > 0 && r.fewer.ran)
    out += Format("  one follower fewer at the line (%d): %s (%d hearts x%d)\n", r.lineFollowers - 1, RunText(r.fewer).c_str(),
                  r.fewer.hearts, r.fewer.multiplier);
  if (r.followersNeverLower) out += "  a follower never lowers the payout\n";
  // Without a winning best path there is no payout to compare with, so the men are left out.
  if (r.men > 0 && r.searchWins) {
    const std::string men = r.men == 1 ? "the one man or couple" : "all " + std::to_string(r.men) + " men and couples";
    if (!r.noMenWins)
      out += "  skipping " + men + " beside the road: no way to win\n";
    else if (r.noMen < r.best)
      out += Format("  skipping %s beside the road: %lld; the best gains %lld\n", men.c_str(), r.noMen, r.best - r.noMen);
    else
      out += Format("  skipping %s beside the road: %lld, as much as the best: the men add nothing\n", men.c_str(), r.noMen);
  }
  for (const std::string& why : r.failures) out += "  FAIL: " + why + "\n";
  return out;
}

std::string LevelCheckTable::Summary(const std::vector<LevelCheckResult>& results) {
  std::string out = Format("%-12s %8s %8s %10s %8s %8s %9s  %s\n", "level", "best", "bot", "no-steer", "one-less", "men-gain", "time",
                           "verdict");
  int failed = 0;
  for (const LevelCheckResult& r : results) {
    if (!r.ok()) ++failed;
    // One follower fewer at the line: what the game paid then ("-": none came to the line).
    const std::string fewer = r.lineFollowers > 0 ? (r.fewer.ran ? RunText(r.fewer) : "none") : "-";
    // What the men beside the road add to the best: "all" when there is no win without them, "-"
    // when the level has none.
    const std::string noMen = r.men == 0 || !r.searchWins ? "-" : r.noMenWins ? std::to_string(r.best - r.noMen) : "all";
    // The temporaries behind these c_str() calls live until Format returns. The time takes a width
    // of 7 plus " s", which fills the header's 9 columns. front() is reached just when failures is
    // not empty.
    out += Format("%-12s %8s %8s %10s %8s %8s %7.2f s  %s\n", r.level.c_str(), r.searchWins ? std::to_string(r.best).c_str() : "-",
                  RunText(r.bot).c_str(), RunText(r.noSteer).c_str(), fewer.c_str(), noMen.c_str(), r.seconds(),
                  r.ok() ? "ok" : ("FAIL: " + Shortened(r.failures.front())).c_str());
  }
  // An empty list has no failure and reads "0 levels sound".
  if (failed == 0)
    out += Format("%zu level%s sound\n", results.size(), results.size() == 1 ? "" : "s");
  else
    out += Format("%d of %zu level%s FAIL\n", failed, results.size(), results.size() == 1 ? "" : "s");
  return out;
}

}  // namespace cw::levels
