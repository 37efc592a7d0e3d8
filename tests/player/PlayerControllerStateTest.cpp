// PlayerController, her state: gates and the heart value (clamped at 0, saturated at the top,
// a divide by 0 left alone), the counter and its fill bar, titles by range and the outfits and
// badges they bring, the walk stage following a title, the kiss clip's events, the win reaching
// the animator as its trigger, and a player missing every part a level should give her.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/log/LogCapture.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneReader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/resources/Prefab.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerShowUI.h"
#include "player/PlayerControllerFixture.h"

namespace cw {
namespace {

using engine::LogLevel;
using engine::Vector3;
using Op = ValueChangeType;

// Drives a PlayerController from MakePlayer through its public calls and checks the effects at two
// moments: right after a call for values set directly, such as hearts, title and animator
// parameters, and after some frames for what tweens and clips bring about. A clip's start puts its
// parameter back, so moving a check across a Frames call changes what it sees. MakePlayer points
// fill_, text_ and title_ at the newest player's panel, so a loop that builds one player per case
// checks that one while the earlier ones stay in the world.
class PlayerControllerStateTest : public test::PlayerControllerFixture {};

TEST_F(PlayerControllerStateTest, CreationFindsHerPartsAndShowsTheStartingHearts) {
  PlayerController& p = MakePlayer({.initHearts = 3});
  EXPECT_EQ(PlayerController::ins.Get(), &p);
  EXPECT_TRUE(p.CanInput);
  EXPECT_EQ(p.HeartVal(), 3);
  EXPECT_EQ(p.PCamera.Get(), camera_);
  EXPECT_TRUE(p.MovePart && p.Rb && p.CanvasGo && p.FillImg && p.TextVal && p.Img && p.TitleImg);
  EXPECT_TRUE(p.handTrL && p.handTrR);
  // Two systems: the one on the Levelup object itself and the one on its Sparks child.
  EXPECT_EQ(p.levelupSystems.size(), 2u);
  for (const auto& ps : p.levelupSystems) EXPECT_FALSE(ps->playOnAwake);
  EXPECT_EQ(text_->text, "3");
  // The finish camera rides with her, switched off until the finish.
  ASSERT_TRUE(p.EndCamera);
  // MakeCamera put EndCamera under the main camera, so this parent shows that creation moved it
  // over to her.
  EXPECT_EQ(p.EndCamera->transform().parent(), &p.transform());
  EXPECT_FALSE(p.EndCamera->gameObject().activeSelf());
  // Title 0 at 3 hearts: the first outfit and badge, and the dejected idle.
  EXPECT_EQ(p.ClothId, 0);
  EXPECT_TRUE(ClothOn(p, 0));
  EXPECT_FALSE(ClothOn(p, 1));
  EXPECT_EQ(title_->sprite, p.Cloths[0].TitleSp);
  // The animator needs a frame to enter its state; the checks above hold straight after creation.
  Frames(1);
  EXPECT_TRUE(AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName("垂头丧气待机"));
  // The overhead panel faces the camera.
  const Vector3 facing = p.CanvasGo->transform().forward();
  const Vector3 look = camera_->transform().forward();
  // Both directions have length 1, so a dot product of 1 means they are parallel and point the
  // same way.
  EXPECT_NEAR(glm::dot(facing, look), 1.0f, 1e-4f);
}

// Each case sends one gate straight to OnColliderEntity, without physics, and checks the clamped
// value along with everything a loss switches. Only a result of 0 loses: 3 - 5 = -2 and 5 * -3 =
// -15 both end at 0, while 7 / 2 is cut to 3. The product 2^30 * 8 = 2^33 would wrap to 0 in 32
// bits, and 4 - INT_MIN is also past the top, so both must stop at INT_MAX.
TEST_F(PlayerControllerStateTest, GatesChangeTheHeartsWithinZeroAndTheIntegerTop) {
  struct Case {
    int start;
    Op op;
    int value;
    int hearts;
    bool lost;
  };
  for (const Case& c : {
           Case{3, Op::减, 5, 0, true},  // below 0 is 0, and the level is lost
           Case{7, Op::除, 2, 3, false},
           Case{7, Op::除, 0, 7, false},  // a level error: the value stays
           Case{5, Op::乘, -3, 0, true},
           Case{1 << 30, Op::乘, 8, INT_MAX, false},  // saturates instead of wrapping to a loss
           Case{INT_MAX - 1, Op::加, 5, INT_MAX, false},
           Case{4, Op::减, INT_MIN, INT_MAX, false},
       }) {
    SCOPED_TRACE(std::to_string(c.start) + " op " + std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.value));
    // A new level for each case, because a case that loses leaves its level complete.
    LevelManager& level = MakeLevel();
    PlayerController& p = MakePlayer({.initHearts = c.start});
    ColliderEntity& gate = MakeGate(c.op, c.value);
    p.OnColliderEntity(gate);
    EXPECT_EQ(p.HeartVal(), c.hearts);
    EXPECT_EQ(text_->text, std::to_string(c.hearts));
    EXPECT_EQ(level.IsComplete(), c.lost);
    EXPECT_EQ(p.CanInput, !c.lost);
    // Read before any frame runs, while the trigger is still set; the losing clip's start would
    // clear it.
    EXPECT_EQ(AnimatorOf(p).GetBool("lose"), c.lost);
    EXPECT_FALSE(gate.gameObject().activeSelf());  // a gate is spent
    EXPECT_EQ(p.curColliderEntity.Get(), &gate);
  }
  // The log is not cleared between cases, so this counts over the whole table: the one divide by 0
  // reports once and the other gates report nothing.
  EXPECT_EQ(CountFragment(LogLevel::Error, "a divide gate of 0"), 1);
}

// The only gate here that is reached through collision. The box is 0.5 deep around z = 4, so it
// spans 3.75 to 4.25: she is clear of it at the origin and inside it once moved to z = 4.
TEST_F(PlayerControllerStateTest, HerBodyEnteringAGateTriggersIt) {
  PlayerController& p = MakePlayer({.initHearts = 2});
  p.gameObject().AddComponent<engine::CapsuleCollider>();
  ColliderEntity& gate = MakeGate(Op::加, 3);
  gate.transform().set_position({0, 1, 4});
  auto* box = gate.gameObject().AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {6, 3, 0.5f};
  // Frames before the move show that a gate at a distance does nothing.
  Frames(2);
  EXPECT_EQ(p.HeartVal(), 2);
  p.transform().set_position({0, 0, 4});
  Frames(3);
  EXPECT_EQ(p.HeartVal(), 5);
  EXPECT_FALSE(gate.gameObject().activeSelf());
  // She still stands where the gate was; a second trigger would make it 8.
  Frames(3);
  EXPECT_EQ(p.HeartVal(), 5);  // once
}

TEST_F(PlayerControllerStateTest, EachChangeShowsItsTipBesideHerHead) {
  PlayerController& p = MakePlayer({.initHearts = 2});
  engine::GameObject* root = engine::GameObject::Create("Canvas_UI");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  auto* show = root->AddComponent<PlayerShowUI>();
  show->TipGo = engine::GameObject::Create("Tip", &root->transform());
  show->TipGo->AddComponent<engine::RectTransform>();
  show->TipText = UiChild<UIText>(*show->TipGo.Get(), "Text");
  p.ShowUi = show;
  Frames(60);
  p.transform().set_position({1, 0, 3});
  p.UpdateHeartVal(3);
  EXPECT_EQ(show->TipText->text, "+3");
  // The expected spot is her position (1, 0, 3) shifted by 2 along x and 5.5 up, then projected to
  // the screen. No frame runs between the change and this line, so the camera is where it was when
  // the tip was placed.
  const Vector3 screen = camera_->CurCam->WorldToScreenPoint(Vector3(1 + 2, 5.5f, 3));
  EXPECT_NEAR(show->TipGo->transform().position().x, screen.x, 1e-2f);
  EXPECT_NEAR(show->TipGo->transform().position().y, screen.y, 1e-2f);
  p.UpdateHeartVal(-1);
  // The second change is added to the tip already up: 3 - 1 gives "+2", not "-1".
  EXPECT_EQ(show->TipText->text, "+2");
}

// The bar shows the remainder of hearts by MaxHeartVal, so full multiples look empty: 20 and 40
// give 0, 25 gives 5 / 20 = 0.25 and 39 gives 19 / 20 = 0.95.
TEST_F(PlayerControllerStateTest, TheBarFillsOncePerMaxHeartVal) {
  PlayerController& p = MakePlayer({.initHearts = 1, .maxHearts = 20});
  for (auto [hearts, fill] : {std::pair{20, 0.0f}, {40, 0.0f}, {25, 0.25f}, {39, 0.95f}}) {
    // UpdateHeartVal takes a change, not a total, so the target is turned into a difference; going
    // from 40 to 25 passes -15.
    p.UpdateHeartVal(hearts - p.HeartVal());
    Frames(15);  // the fill's 0.2 s tween is over
    EXPECT_NEAR(fill_->fillAmount, fill, 1e-5f) << hearts;
  }
}

// A MaxHeartVal of 0 or less is counted as 1, which avoids dividing by 0 and leaves a remainder of
// 0, hence the empty bar. The hearts themselves still count: 3 + 2 - 1 = 4.
TEST_F(PlayerControllerStateTest, ABarOfNoHeartsCountsOneAndSaysSoOnce) {
  for (int max : {0, -4}) {
    SCOPED_TRACE(max);
    // Cleared so that the count below covers this player only.
    log().Clear();
    PlayerController& p = MakePlayer({.initHearts = 3, .maxHearts = max});
    p.UpdateHeartVal(2);
    p.UpdateHeartVal(-1);
    Frames(15);
    EXPECT_EQ(p.HeartVal(), 4);
    EXPECT_EQ(fill_->fillAmount, 0);
    // Creation and two changes all need the bar's size, yet the error appears once.
    EXPECT_EQ(CountFragment(LogLevel::Error, "MaxHeartVal " + std::to_string(max)), 1);
  }
}

// Uses the fixture's ranges: 0..4, 5..9, 9..14, 15..29, 30..49, then Heartthrob from 50 up. The
// cases sit mostly on the edges, which belong to their range.
TEST_F(PlayerControllerStateTest, TheTitleFollowsTheRangesAndALaterRuleWins) {
  struct Case {
    int hearts;
    int heartthrob;
    int title;
  };
  for (const Case& c : {
           Case{4, 50, 0},
           Case{5, 50, 1},
           Case{9, 50, 2},  // in Striking 5..9 and Attractive 9..14: the later range
           Case{14, 50, 2},
           Case{29, 50, 3},
           Case{30, 50, 4},
           Case{50, 50, 5},
           Case{1000, 50, 5},
           Case{9, 8, 5},  // Heartthrob whatever the ranges say
       }) {
    SCOPED_TRACE(std::to_string(c.hearts) + " with Heartthrob " + std::to_string(c.heartthrob));
    PlayerController& p = MakePlayer();
    // Changed after creation, so it first counts in the update below, which works out the title
    // again.
    p.Heartthrob = c.heartthrob;
    p.UpdateHeartVal(c.hearts - p.HeartVal());
    EXPECT_EQ(p.ClothId, c.title);
    EXPECT_EQ(title_->sprite, p.Cloths[c.title].TitleSp);
    // Badge(i) is 10 + i pixels wide, so the width alone tells which badge was sized.
    EXPECT_EQ(title_->rectTransform()->sizeDelta.x, 10 + c.title);  // at the badge's own size
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ClothOn(p, i), i == c.title) << i;
  }
}

// IsUpdateTitle lets a loss change the badge and IsUpdateCloth lets it change the outfit, each
// without the other. The numbers in a case are the badge and outfit expected after the loss: 2
// means kept from Attractive, 0 means dropped to Ordinary.
TEST_F(PlayerControllerStateTest, LossesKeepTitleAndOutfitUnlessTheirFlagsSaySo) {
  struct Case {
    bool updateTitle, updateCloth;
    int badgeAfterLoss, outfitAfterLoss;
  };
  for (const Case& c : {Case{false, false, 2, 2}, Case{true, false, 0, 2}, Case{false, true, 2, 0}, Case{true, true, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.updateTitle) + std::to_string(c.updateCloth));
    PlayerController& p = MakePlayer({.initHearts = 10});
    p.IsUpdateTitle = c.updateTitle;
    p.IsUpdateCloth = c.updateCloth;
    p.UpdateHeartVal(1);  // 11: Attractive
    ASSERT_EQ(p.ClothId, 2);
    p.UpdateHeartVal(-9);  // 2: down across two ranges
    EXPECT_EQ(title_->sprite, p.Cloths[c.badgeAfterLoss].TitleSp);
    EXPECT_TRUE(ClothOn(p, c.outfitAfterLoss));
    EXPECT_EQ(p.HeartVal(), 2);
    // The next gain applies whatever the hearts have become, even a lower title.
    p.UpdateHeartVal(1);
    EXPECT_EQ(p.ClothId, 0);
    EXPECT_EQ(title_->sprite, p.Cloths[0].TitleSp);
    EXPECT_TRUE(ClothOn(p, 0));
    EXPECT_FALSE(ClothOn(p, 2));
  }
}

TEST_F(PlayerControllerStateTest, TheLevelUpEffectPlaysOnlyForANewTitle) {
  PlayerController& p = MakePlayer({.initHearts = 1});
  // The front entry is the Levelup object's own system; entry 1 is its Sparks child.
  engine::ParticleSystem& effect = *p.levelupSystems.front().Get();
  EXPECT_FALSE(effect.isPlaying());  // not at creation, though the effect woke before her
  p.UpdateHeartVal(2);  // 3: still Ordinary
  EXPECT_FALSE(effect.isPlaying());
  p.UpdateHeartVal(3);  // 6: Striking
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_TRUE(p.levelupSystems[1]->isPlaying());  // with its children
}

TEST_F(PlayerControllerStateTest, ANewTitleChangesTheWalkAtOnceOnlyWhileSheWalks) {
  for (bool walking : {true, false}) {
    SCOPED_TRACE(walking);
    PlayerController& p = MakePlayer({.initHearts = 1});
    // Set by hand because OnStartMove sets IsRun without looking at CanMove; the two loop passes
    // differ only in this flag.
    p.MovePart->CanMove = walking;
    p.OnStartMove();
    EXPECT_TRUE(p.IsRun);
    EXPECT_EQ(AnimatorOf(p).GetInteger("walk"), 1);
    Frames(30);  // the stage-1 walk plays and its start put "walk" back to 0
    ASSERT_EQ(p.GetCurWalkId(), 1);
    EXPECT_EQ(AnimatorOf(p).GetInteger("walk"), 0);
    p.UpdateHeartVal(5);  // Striking: stage 2
    // 1 + 5 = 6 hearts is title 1, which walks at stage 2. It is read before a frame runs, since
    // the new clip's start would put the parameter back to 0.
    EXPECT_EQ(AnimatorOf(p).GetInteger("walk"), walking ? 2 : 0);
  }
}

// Titles share walk stages: 0 gives stage 1, 1 and 2 give 2, 3 and 4 give 3, 5 and above give 4,
// and -1 gives 0. Each stage has two kisses, right = 2 * stage - 1 and left = 2 * stage, so stage
// 3 has 5 and 6.
TEST_F(PlayerControllerStateTest, WalkStagesAndKissValuesByTitle) {
  PlayerController& p = MakePlayer();
  struct Case {
    int cloth, walk, right, left;
  };
  for (const Case& c : {Case{-1, 0, 0, 0}, Case{0, 1, 1, 2}, Case{1, 2, 3, 4}, Case{2, 2, 3, 4}, Case{3, 3, 5, 6},
                        Case{4, 3, 5, 6}, Case{5, 4, 7, 8}, Case{9, 4, 7, 8}}) {
    p.ClothId = c.cloth;
    EXPECT_EQ(p.GetWalkId(), c.walk) << c.cloth;
    EXPECT_EQ(p.GetKissId(false), c.right) << c.cloth;
    EXPECT_EQ(p.GetKissId(true), c.left) << c.cloth;
  }
}

TEST_F(PlayerControllerStateTest, AKissClipRunsItsEventsAndCostsAHeart) {
  PlayerController& p = MakePlayer({.initHearts = 3});
  p.MovePart->CanMove = true;
  p.OnStartMove();
  Frames(10);
  engine::Animator& a = AnimatorOf(p);
  // Title 0 walks at stage 1, so the left kiss has the value 2.
  a.SetInteger("battlekiss", p.GetKissId(true));
  bool started = false;
  for (int i = 0; i < 50 && !started; ++i) {
    Frames(1);
    // The kiss has begun once no walk stage is current and the clip's start has put the parameter
    // back. Polling for up to 50 frames, 1 s, avoids relying on the exact length of the
    // transition.
    started = p.GetCurWalkId() == 0 && a.GetInteger("battlekiss") == 0;
  }
  ASSERT_TRUE(started) << "the left kiss of stage 1 never began";
  // The heart is not taken at the start but by an event inside the clip.
  EXPECT_EQ(p.HeartVal(), 3);
  // Frame 18 at 30 a second comes at 0.6 s; 40 frames of 0.02 s make 0.8 s.
  Frames(40);  // past frame 18 at 30 frames a second
  EXPECT_EQ(p.HeartVal(), 2);
  Frames(100);  // the clip completes and asks for the walk again
  EXPECT_EQ(p.GetCurWalkId(), 1);
  EXPECT_EQ(p.HeartVal(), 2);
}

TEST_F(PlayerControllerStateTest, StartAndStopOfTheWalk) {
  PlayerController& p = MakePlayer();
  engine::Animator& a = AnimatorOf(p);
  // Calling the slot directly shows that her controller has filled it. With no frames run, "walk"
  // changes here only through these calls.
  p.MovePart->StartMove();  // the first press, through the move part's slot
  EXPECT_EQ(a.GetInteger("walk"), 1);
  p.MovePart->StopMove();
  EXPECT_FALSE(p.IsRun);
  p.StopMove();
  EXPECT_EQ(a.GetInteger("walk"), 0);
  p.CanInput = false;  // after a win or a loss she no longer starts
  p.OnStartMove();
  EXPECT_EQ(a.GetInteger("walk"), 0);
  EXPECT_FALSE(p.IsRun);
}

// The win's "win" = 1 is the result's integer; on her controller "win" is the trigger that sits
// her down, which only the finish's complete stair pulls: the win itself keeps her pose.
TEST_F(PlayerControllerStateTest, AWinStopsHerAndLeavesTheSitDownToTheFinish) {
  LevelManager& level = MakeLevel();
  PlayerController& p = MakePlayer({.initHearts = 12});
  p.MovePart->CanMove = true;
  Frames(5);
  log().Clear();
  p.OnWin(12, 3);
  EXPECT_EQ(level.CurLevelScore, 12);
  EXPECT_TRUE(level.IsComplete());
  EXPECT_FALSE(p.CanInput);
  EXPECT_FALSE(p.MovePart->CanMove);
  EXPECT_FALSE(camera_->Isfollow);
  EXPECT_FALSE(camera_->IsHorFollow);
  EXPECT_FALSE(AnimatorOf(p).GetBool("win"));
  EXPECT_EQ(AnimatorOf(p).GetInteger("idle"), 0);
  EXPECT_EQ(CountFragment(LogLevel::Warning, "Animator '"), 0);  // no "win is not an integer"
  Frames(30);
  EXPECT_FALSE(AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName("胜利坐下"));
}

TEST_F(PlayerControllerStateTest, ALossStopsHerAndTheLevelOnce) {
  LevelManager& level = MakeLevel();
  PlayerController& p = MakePlayer({.initHearts = 1});
  p.MovePart->CanMove = true;
  // The hearts reach 0 through a plain change, with no gate involved, and the level is lost all
  // the same.
  p.UpdateHeartVal(-1);
  EXPECT_TRUE(level.IsComplete());
  EXPECT_FALSE(p.MovePart->CanMove);
  EXPECT_FALSE(camera_->Isfollow);
  p.UpdateHeartVal(-1);  // a second blow at 0 hearts: still 0, and nothing breaks
  EXPECT_EQ(p.HeartVal(), 0);
  Frames(30);
  EXPECT_TRUE(AnimatorOf(p).GetCurrentAnimatorStateInfo(0).IsName("失败"));
  EXPECT_FALSE(AnimatorOf(p).GetBool("lose"));  // the clip's start took the trigger back
}

// Reads her from level data instead of MakePlayer, so a field renamed in code but not in the data
// shows up here. References are paths that begin at the root object's name, a null leaves a field
// empty, and a Cloths entry may omit its TitleSp.
TEST_F(PlayerControllerStateTest, ASceneFileSetsHerFieldsByName) {
  engine::Scene holder("Level", -1, "");
  std::string error;
  ASSERT_TRUE(engine::SceneReader::ReadScene(engine::Json::parse(R"({"name": "Level", "objects": [
      {"name": "Player", "components": [{"type": "PlayerController", "fields": {
        "Ordinary": [0, 4], "Striking": [5, 9], "Attractive": [10, 14], "Heartbeat": [15, 29], "Popular": [30, 49],
        "Heartthrob": 50, "MaxHeartVal": 25, "InitHeartVal": 6, "HeartTime": 0.2, "IsUpdateTitle": true,
        "IsUpdateCloth": false, "SpaceX": 3, "SpaceY": 5,
        "HeartGo": {"asset": "Characters/Man"}, "HeartEffectGo": {"asset": "Characters/Man2"},
        "HeartMoveEffectGo": null, "FollowEftGo": {"asset": "Characters/Man3"},
        "LevelupEftGo": {"ref": "Player/Levelup"},
        "Cloths": [{"TitleSp": null, "ClothGo": {"ref": "Player/Cloth0"}}, {"ClothGo": {"ref": "Player/Cloth1"}}]}}],
       "children": [{"name": "Cloth0"}, {"name": "Cloth1"},
                    {"name": "Levelup", "components": [{"type": "ParticleSystem"}]}]}]})"),
                                             "level.json", holder, error))
      << error;
  engine::GameObject* go = holder.GetRootGameObjects()[0];
  const PlayerController& p = *go->GetComponent<PlayerController>();
  EXPECT_EQ(p.Striking, engine::Vector2Int(5, 9));
  EXPECT_EQ(p.Popular, engine::Vector2Int(30, 49));
  EXPECT_EQ(p.Heartthrob, 50);
  EXPECT_EQ(p.MaxHeartVal, 25);
  // Holds only if the fields are filled in before she wakes, as her hearts are taken from
  // InitHeartVal at that moment.
  EXPECT_EQ(p.HeartVal(), 6);  // InitHeartVal, taken at creation
  EXPECT_FLOAT_EQ(p.HeartTime, 0.2f);
  EXPECT_TRUE(p.IsUpdateTitle);
  EXPECT_EQ(p.SpaceX, 3);
  EXPECT_EQ(p.SpaceY, 5);
  ASSERT_TRUE(p.HeartGo && p.HeartEffectGo && p.FollowEftGo);
  EXPECT_EQ(p.HeartGo->name(), "Man");
  EXPECT_FALSE(p.HeartMoveEffectGo);
  ASSERT_EQ(p.Cloths.size(), 2u);
  EXPECT_EQ(p.Cloths[1].ClothGo.Get(), &go->transform().Find("Cloth1")->gameObject());
  // One system here, as this Levelup has no child with another.
  EXPECT_EQ(p.levelupSystems.size(), 1u);
  // Title 1 at 6 hearts: the second outfit is on.
  EXPECT_EQ(p.ClothId, 1);
  EXPECT_FALSE(p.Cloths[0].ClothGo->activeSelf());
  EXPECT_TRUE(p.Cloths[1].ClothGo->activeSelf());
  // The roots are copied first, so destroying one cannot disturb the list being walked.
  for (engine::GameObject* root : std::vector<engine::GameObject*>(holder.GetRootGameObjects())) world_->engine().DestroyImmediate(root);
}

TEST_F(PlayerControllerStateTest, TheLevelCheckerRefusesABarOfNoHearts) {
  auto* p = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
  // An empty result means that no rule is broken, so the default MaxHeartVal passes.
  EXPECT_FALSE(engine::ComponentRegistry::CheckRules(*p));
  p->MaxHeartVal = 0;
  const auto issue = engine::ComponentRegistry::CheckRules(*p);
  ASSERT_TRUE(issue);
  EXPECT_EQ(issue->field, "MaxHeartVal");
}

// The fixture builds its hand bones from the controller's own handPathL and handPathR, so it would
// agree with any path. Only the real template can show that those paths match its skeleton.
TEST_F(PlayerControllerStateTest, TheHeroinesTemplateHasTheBonesAndPanelSheLooksFor) {
  auto heroine = engine::Resources::Load<engine::Prefab>("Characters/Player");
  ASSERT_TRUE(heroine);
  engine::GameObject* go = engine::GameObject::Instantiate(*heroine);
  // Switched off while the parts go on, so that she wakes with her body and move part already
  // there.
  go->SetActive(false);
  go->AddComponent<engine::Rigidbody>();
  go->AddComponent<PlayerMovePart>();
  auto* p = go->AddComponent<PlayerController>();
  go->SetActive(true);
  EXPECT_TRUE(p->PAnimator);
  EXPECT_TRUE(p->handTrL && p->handTrR);
  EXPECT_TRUE(p->CanvasGo && p->FillImg && p->Img && p->TitleImg);
  EXPECT_EQ(CountFragment(LogLevel::Error, "hand bones"), 0);
}

// No package (so no tip template), no camera, model, canvas, body, move part, outfits or effect.
class PlayerControllerBareTest : public test::PlayerControllerFixture {
 protected:
  PlayerControllerBareTest() : PlayerControllerFixture({.packageDir = {}, .useDataDir = false}) {}
};

// The hearts must work with nothing to show them: (2 + 5) * 2 = 14, then 14 - 20 ends at 0 and
// locks the input. Walking, losing and winning then run with no animator, camera or move part to
// act on.
TEST_F(PlayerControllerBareTest, APlayerMissingEveryPartSaysSoOnceAndStillPlays) {
  PlayerController& p = MakePlayer({.model = false, .canvas = false, .camera = false, .rigidbody = false,
                                    .movePart = false, .levelup = false, .cloths = 0, .initHearts = 2});
  // Taken once she exists; the last check compares against it, so any error repeated by a later
  // call fails the test.
  const int afterCreation = log().Count(LogLevel::Error);
  EXPECT_GE(afterCreation, 4);  // body, move part, animator, template, camera ...
  p.OnColliderEntity(MakeGate(Op::加, 5));
  p.OnColliderEntity(MakeGate(Op::乘, 2));
  EXPECT_EQ(p.HeartVal(), 14);
  p.OnStartMove();
  p.OnStopMove();
  p.OnColliderEntity(MakeGate(Op::减, 20));
  EXPECT_EQ(p.HeartVal(), 0);
  EXPECT_FALSE(p.CanInput);
  p.OnWin(0, 1);
  Frames(10);
  EXPECT_EQ(log().Count(LogLevel::Error), afterCreation);  // nothing more to say
}

// Walk, title change, win and loss would each set animator parameters; none may add a warning when
// there is no controller to hold them.
TEST_F(PlayerControllerStateTest, AnAnimatorWithoutAControllerIsSaidOnceNotPerClip) {
  PlayerController& p = MakePlayer({.controller = false, .initHearts = 3});
  EXPECT_EQ(CountFragment(LogLevel::Error, "no controller"), 1);
  EXPECT_EQ(CountFragment(LogLevel::Error, "AnimatorEventSystem"), 0);
  p.OnStartMove();
  p.UpdateHeartVal(4);
  p.OnWin(7, 2);
  p.OnLose();
  // 3 + 4; neither OnWin nor OnLose changes the hearts.
  EXPECT_EQ(p.HeartVal(), 7);
  EXPECT_EQ(CountFragment(LogLevel::Warning, "Animator '"), 0);
}

TEST_F(PlayerControllerStateTest, TooFewOutfitsKeepTheLastOneAndSayWhichIsMissing) {
  PlayerController& p = MakePlayer({.cloths = 2, .initHearts = 1});
  p.UpdateHeartVal(5);  // title 1: there is an entry
  EXPECT_TRUE(ClothOn(p, 1));
  p.UpdateHeartVal(10);  // title 3: none
  // 6 + 10 = 16 hearts is title 3. ClothId follows the title even without an entry, so it must not
  // be taken as a valid index into Cloths.
  EXPECT_EQ(p.ClothId, 3);
  EXPECT_TRUE(ClothOn(p, 1));
  EXPECT_EQ(title_->sprite, p.Cloths[1].TitleSp);
  // 17 hearts is still title 3, and the missing entry is not reported again.
  p.UpdateHeartVal(1);
  EXPECT_EQ(CountFragment(LogLevel::Error, "Cloths has no entry 3"), 1);
}

}  // namespace
}  // namespace cw
