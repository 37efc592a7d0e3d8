// The character gallery, headless: every item can be picked by its name and plays its state,
// items follow one another, and missing or broken characters never stop it.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "app/Gallery.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "support/RunProgram.h"
#include "support/TestEngine.h"

namespace {

using cw::Gallery;
using engine::LogLevel;

// Steps a Gallery by hand inside a TestEngine, and at the end runs the built program with its
// gallery options. The in-process tests create the engine first, then the gallery, call Show or
// inject keys, step frames and read back the current item and the scene objects. Items go by
// index, or by a name made of character, outfit and state joined with colons, which Find turns
// back into an index. Errors and Outfits gather what is compared: logged error lines and which
// outfit objects are on.
std::string Errors(const engine::LogCapture& log) {
  std::string out;
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error) out += line.text + "\n";
  return out;
}

// The outfit objects ("Cloth<k>") under a character, with whether each is switched on.
void Outfits(engine::Transform& t, std::vector<std::pair<int, bool>>& out) {
  // Compiled once and shared by the recursive calls. The whole name has to match, so "Cloth12"
  // yields 12 while "Cloth1_a" is not taken as an outfit.
  static const std::regex pattern("Cloth([0-9]+)");
  for (engine::Transform* child : t.children()) {
    std::smatch m;
    const std::string name = child->gameObject().name();
    if (std::regex_match(name, m, pattern)) out.emplace_back(std::stoi(m[1].str()), child->gameObject().activeSelf());
    // Descends below matching objects too, so depth does not matter. Results are appended and
    // never cleared, so callers pass an empty vector.
    Outfits(*child, out);
  }
}

// One gallery walks through all its items, so an outfit or character left on by the previous item
// makes the next one fail.
TEST(Gallery, EveryItemIsFoundByItsNameAndShowsItsCharacterOutfitAndState) {
  cw::test::TestEngine te;
  std::string error;
  Gallery* g = Gallery::Create({}, error);
  ASSERT_TRUE(g) << error;
  ASSERT_FALSE(g->items().empty());
  std::set<std::pair<int, int>> outfitsShown;
  for (int i = 0; i < static_cast<int>(g->items().size()); ++i) {
    const Gallery::Item item = g->items()[i];
    const std::string itemName = g->ItemName(item);
    SCOPED_TRACE(itemName);
    // Getting the same index back also proves the names unique: of two items sharing a name, one
    // would fail here.
    EXPECT_EQ(g->Find(itemName), i);
    EXPECT_GE(item.duration, Gallery::kMinimumItemSeconds);
    g->Show(i);
    te.Step(1);
    ASSERT_EQ(g->currentIndex(), i);
    outfitsShown.insert({item.character, item.outfit});
    for (int c = 0; c < static_cast<int>(g->characterNames().size()); ++c)
      ASSERT_EQ(g->characterRoot(c)->activeSelf(), c == item.character) << g->characterNames()[c];
    engine::GameObject* root = g->characterRoot(item.character);
    std::vector<std::pair<int, bool>> outfits;
    Outfits(root->transform(), outfits);
    // If the character has no outfit objects the list is empty and nothing is compared.
    for (const auto& [k, on] : outfits) EXPECT_EQ(on, k == item.outfit) << "Cloth" << k;
    for (engine::Animator* a : root->GetComponentsInChildren<engine::Animator>()) {
      // FindState is negative for a state the controller lacks. Such animators, and those without
      // a controller, are passed over, since not each animator under a character has to know the
      // item's state.
      if (!a->runtimeAnimatorController() || a->runtimeAnimatorController()->FindState(item.state) < 0) continue;
      // During a transition the state being entered is the one of interest; the check below also
      // accepts the state still being left.
      const engine::AnimatorStateInfo info =
          a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0) : a->GetCurrentAnimatorStateInfo(0);
      EXPECT_TRUE(info.IsName(item.state) || a->GetCurrentAnimatorStateInfo(0).IsName(item.state))
          << "animator on " << a->gameObject().name();
    }
  }
  // Every outfit of every character is shown at least once.
  for (int c = 0; c < static_cast<int>(g->characterNames().size()); ++c) {
    std::vector<std::pair<int, bool>> outfits;
    // Collects the outfits again from the scene rather than from the items, so an outfit object
    // that no item names is caught.
    Outfits(g->characterRoot(c)->transform(), outfits);
    for (const auto& [k, on] : outfits)
      EXPECT_TRUE(outfitsShown.count({c, k})) << g->characterNames()[c] << " Cloth" << k;
  }
  EXPECT_EQ(Errors(te.log()), "");
}

TEST(Gallery, TheNextItemFollowsOnceTheClipHasPlayed) {
  cw::test::TestEngine te;
  std::string error;
  Gallery* g = Gallery::Create({}, error);
  ASSERT_TRUE(g) << error;
  const float duration = g->currentItem().duration;
  // Rounded up to whole frames. With a frame time of 0.02 s, an item of 1.01 s would give 51
  // frames: it must still show after 49 and have given way after 52.
  const int frames = static_cast<int>(std::ceil(duration / engine::Engine::DefaultFrameTime()));
  // Asked before stepping, because the answer depends on the item showing now.
  const int next = g->NextInRound();
  EXPECT_TRUE(g->items()[next].inRound);
  te.Step(frames - 2);
  EXPECT_EQ(g->currentIndex(), 0);
  te.Step(3);
  EXPECT_EQ(g->currentIndex(), next);
  // The round covers every character and every outfit.
  std::set<std::pair<int, int>> shown, all;
  for (const Gallery::Item& item : g->items()) all.insert({item.character, item.outfit});
  // The round may leave out items, but not a combination of character and outfit, so the two sets
  // of pairs must be equal.
  for (const Gallery::Item* item : g->round()) shown.insert({item->character, item->outfit});
  EXPECT_EQ(shown, all);
}

TEST(Gallery, StartsAtTheNamedItemAndRefusesAnUnknownOne) {
  cw::test::TestEngine te;
  std::string error;
  Gallery* all = Gallery::Create({}, error);
  ASSERT_TRUE(all) << error;
  const Gallery::Item last = all->items().back();
  // This name and the character's are kept as strings of their own because they are used after the
  // gallery they came from is destroyed.
  const std::string lastName = all->ItemName(last);
  const std::string character = all->characterNames()[last.character];
  engine::GameObject::Destroy(&all->gameObject());
  te.Step(1);

  Gallery* g = Gallery::Create({lastName}, error);
  ASSERT_TRUE(g) << error;
  EXPECT_EQ(g->ItemName(g->currentItem()), lastName);
  // A character's name alone starts at its first item.
  EXPECT_EQ(g->characterNames()[g->items()[g->Find(character)].character], character);

  // Emptied so that the message found below can only come from the refused Create.
  error.clear();
  EXPECT_EQ(Gallery::Create({"Nobody:0:idle"}, error), nullptr);
  EXPECT_NE(error.find("no gallery item \"Nobody:0:idle\""), std::string::npos) << error;
}

TEST(Gallery, KeysStepThroughTheRoundAndFromCharacterToCharacter) {
  cw::test::TestEngine te;
  std::string error;
  Gallery* g = Gallery::Create({}, error);
  ASSERT_TRUE(g) << error;
  const auto round = g->round();
  ASSERT_GE(round.size(), 2u);
  // The key is down for one frame and up for the next, so two calls with the same key count as two
  // presses. The result is the item showing after both frames.
  auto press = [&](engine::Key key) {
    engine::Input::InjectKey(key, true);
    te.Step(1);
    engine::Input::InjectKey(key, false);
    te.Step(1);
    return g->ItemName(g->currentItem());
  };
  EXPECT_EQ(press(engine::Key::Right), g->ItemName(*round[1]));
  EXPECT_EQ(press(engine::Key::Left), g->ItemName(*round[0]));
  EXPECT_EQ(press(engine::Key::Left), g->ItemName(*round.back())) << "back from the first item wraps to the last";
  // Down: the first item of each character in turn, all of them, then the first again; Up goes back.
  std::vector<int> characters;
  // Keeps one entry per stretch of equal characters in round order: items of characters 0, 0, 1,
  // 2, 2 give 0, 1, 2.
  for (const Gallery::Item* item : round)
    if (characters.empty() || characters.back() != item->character) characters.push_back(item->character);
  // The last Left wrapped to the end of the round, so go back to its first item before counting
  // characters.
  g->Show(g->Find(g->ItemName(*round.front())));
  // Runs one press past the last character to cover the wrap: with three characters, k = 3 expects
  // entry 3 % 3 = 0.
  for (size_t k = 1; k <= characters.size(); ++k) {
    press(engine::Key::Down);
    EXPECT_EQ(g->currentItem().character, characters[k % characters.size()]);
    EXPECT_EQ(g->currentIndex(), g->Find(g->characterNames()[characters[k % characters.size()]]));
  }
  // The loop ended on the first character, so going up from there must wrap to the last.
  press(engine::Key::Up);
  EXPECT_EQ(g->currentItem().character, characters.back());
}

TEST(Gallery, ABrokenCharacterTemplateIsSkippedAndAPlaceholderStandsInWhenNothingIsLeft) {
  cw::test::TestPackage package;
  package.AddTemplate("Characters/Broken", "{\"object\": {\"name\": \"Broken\", \"components\": [{\"type\": \"Nope\"}]}}");
  package.AddFile("Resources/Characters/Truncated.json", "{\"object\": {");
  cw::test::TestEngineOptions options;
  // The package has to be set before the engine is built from these options. It holds one template
  // with an unknown component type and one cut off in mid-JSON.
  options.packageDir = package.path();
  cw::test::TestEngine te(options);
  std::string error;
  Gallery* g = Gallery::Create({}, error);
  ASSERT_TRUE(g) << error;
  ASSERT_EQ(g->items().size(), 1u);
  // The dash stands for no outfit and the empty last part for no state.
  EXPECT_EQ(g->ItemName(g->currentItem()), "Placeholder:-:");
  EXPECT_TRUE(te.log().HasFragment(LogLevel::Error, "Gallery: cannot load the character template Characters/Truncated"));
  EXPECT_TRUE(te.log().HasFragment(LogLevel::Warning, "showing a placeholder figure"));
  te.Step(200);  // it goes on showing the one item
  EXPECT_EQ(g->currentIndex(), 0);
}

// The executable's gallery options, as a tester would use them.
TEST(Gallery, TheCommandLineListsItemsAndRunsHeadless) {
  cw::test::TempDir temp;
  const std::string data = " --data-dir " + (temp.path() / "data").string();
  // The list alone (the log goes to stderr): one "ITEM<TAB>SECONDS s[<TAB>extra]" line per item.
  const auto list = cw::test::RunShell("{ " + std::string(CHARMWALK_BIN_DIR) + "/charmwalk --gallery-list" + data +
                                       " 2>/dev/null; }");
  ASSERT_EQ(list.code, 0) << list.text;
  // The name's outfit part is a number or a dash, its state may be empty, and the seconds have two
  // decimals, as in "A:0:idle", a tab, then "1.50 s".
  const std::regex line("[^:\t\n]+:(-|[0-9]+):[^\t\n]*\t[0-9]+\\.[0-9]{2} s(\textra)?\n");
  // Demands at least one well-formed line; with empty output the loop below would check nothing.
  ASSERT_TRUE(std::regex_search(list.text, line)) << list.text;
  for (size_t at = 0; at < list.text.size();) {
    const size_t end = list.text.find('\n', at);
    EXPECT_TRUE(std::regex_match(list.text.substr(at, end + 1 - at), line)) << list.text.substr(at, end - at);
    at = end + 1;
  }
  const std::string first = list.text.substr(0, list.text.find('\t'));

  // The single quotes keep an item name containing spaces together as one argument.
  const auto run = cw::test::RunProgram("charmwalk", "--gallery --headless --frames 5 --gallery-item '" + first + "'" + data);
  EXPECT_EQ(run.code, 0) << run.text;
  EXPECT_NE(run.text.find("headless: 5 frames; gallery \"" + first + "\""), std::string::npos) << run.text;

  const auto unknown = cw::test::RunProgram("charmwalk", "--gallery --headless --frames 5 --gallery-item Nobody" + data);
  EXPECT_EQ(unknown.code, 1) << unknown.text;
  EXPECT_NE(unknown.text.find("no gallery item \"Nobody\""), std::string::npos) << unknown.text;

  // Without a frame count a headless gallery is turned down with code 2, whereas an unknown item
  // gives 1.
  const auto endless = cw::test::RunProgram("charmwalk", "--gallery --headless" + data);
  EXPECT_EQ(endless.code, 2) << endless.text;
}

}  // namespace
