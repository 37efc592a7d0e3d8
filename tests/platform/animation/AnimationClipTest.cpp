// Clips and controllers as files: sampling (slerp midpoint on the short way, a non-looping clip
// held at its end, a loop wrapping), malformed clips and controllers refused with the file and the
// JSON path, the controller's clip list, and an animator set up from a template.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationFixture.h"
#include "platform/resources/Prefab.h"

namespace engine::animtest {
namespace {

// Checks how animation clips are sampled and how clip and controller files are loaded, refused and
// played. The sampling tests build keys in memory and compare results by angle or by exact
// equality. The file tests write clips, controllers or templates into a test package, start the
// engine, and then load them as resources or drive an animator over a small model. Files must be
// added before the start. Refused files are judged by the null result and by the logged message.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, so
  // 0.7071 gives 90 degrees. The absolute value treats q and -q as the same rotation, and the cap
  // at 1 keeps rounding from handing acos a value that returns NaN.
  return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(AnimationClipSampling, RotationsSlerpTheShortWayAndVectorsLerp) {
  AnimationClip::RotationKeys r;
  r.times = {0, 1};
  r.values = {math::Euler({0, 0, 0}), math::Euler({0, 90, 0})};
  EXPECT_LT(AngleBetween(r.Sample(0.5f), math::Euler({0, 45, 0})), 0.01f);
  // Near zero the measure is coarse: a dot product one float step below 1 already reads as about
  // 0.04 degrees, so 0.1 is allowed here.
  EXPECT_LT(AngleBetween(r.Sample(-1.0f), r.values[0]), 0.1f) << "held before the first key";
  EXPECT_LT(AngleBetween(r.Sample(2.0f), r.values[1]), 0.1f) << "held after the last key";

  // 350 to 10 degrees: the midpoint is 0, not 180.
  r.values = {math::Euler({0, 350, 0}), -math::Euler({0, 10, 0})};
  // The midpoint may come out as the identity or its negative; AngleBetween accepts both.
  EXPECT_LT(AngleBetween(r.Sample(0.5f), math::Identity()), 0.01f);

  AnimationClip::Vector3Keys v;
  v.times = {0, 0.5f, 1};
  v.values = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}};
  // 0.25 is halfway through the first segment, so x is half of 2. 0.75 is halfway through the
  // second, so y is half of 4.
  EXPECT_NEAR(v.Sample(0.25f).x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.Sample(0.75f).y, 2.0f, 1e-6f);
}

// The clip keeps each bone's last rotation sample: reads at other times, of other bones, and after
// a bone is added must each give what the keys give.
TEST(AnimationClipSampling, KeptSamplesAnswerOnlyTheirOwnBoneAndTime) {
  AnimationClip clip;
  auto bone = [](float degrees) {
    AnimationClip::BoneCurves b;
    b.rotation.times = {0, 1};
    b.rotation.values = {math::Identity(), math::Euler({0, degrees, 0})};
    return b;
  };
  clip.AddBone(bone(90));
  // The order matters: 0.5 twice running can be answered from the kept sample, the change to 0.25
  // and back must not be, and 2.0 lies past the last key.
  const float times[] = {0.5f, 0.5f, 0.25f, 0.5f, 2.0f, 0.25f};
  for (float t : times) EXPECT_EQ(clip.SampleRotation(0, t), clip.bones()[0].rotation.Sample(t)) << t;
  // Added after bone 0 has been sampled, so a kept sample has to survive the bone list growing.
  clip.AddBone(bone(30));
  for (float t : times) {
    // Both bones are read at the same time value in turn, so a sample kept by time alone would
    // give one bone the other's rotation.
    EXPECT_EQ(clip.SampleRotation(1, t), clip.bones()[1].rotation.Sample(t)) << t;
    EXPECT_EQ(clip.SampleRotation(0, t), clip.bones()[0].rotation.Sample(t)) << t;
  }
  // Checked against a known angle, half of 30 degrees, because the comparisons above would pass if
  // both ways of sampling were wrong alike.
  EXPECT_LT(AngleBetween(clip.SampleRotation(1, 0.5f), math::Euler({0, 15, 0})), 0.01f);
}

// Keys remember the segment of their last sample: any order of reads (on, back, a jump, the
// keys' own times, outside them) must give what keys that never sampled give.
TEST(AnimationClipSampling, ReadsInAnyOrderGiveWhatFreshKeysGive) {
  AnimationClip::RotationKeys r;
  AnimationClip::Vector3Keys v;
  for (int k = 0; k < 9; ++k) {
    // Odd keys sit 0.01 late, so the segments differ in length and a segment picked by even
    // spacing would be wrong. Key 1 is at 0.135, key 2 at 0.25 and key 3 at 0.385.
    const float t = k * 0.125f + (k % 2 ? 0.01f : 0.0f);
    r.times.push_back(t);
    r.values.push_back(math::Euler({k * 7.0f, k * 40.0f, -k * 3.0f}));
    v.times.push_back(t);
    v.values.push_back({k * 1.0f, k * k * 0.5f, -k * 2.0f});
  }
  // Mixes small steps forward, jumps both ways, times on or next to keys, and times before the
  // first and after the last key. 0.125 lies just before key 1 and comes straight after a read at
  // 0.135.
  const float reads[] = {0.0f,  0.05f, 0.06f, 0.135f, 0.2f,  0.9f,  0.3f,   0.135f, 0.125f, 0.25f,
                         0.26f, 1.0f,  1.2f,  -0.1f,  0.51f, 0.52f, 0.385f, 0.0001f, 0.999f, 0.5f};
  for (float t : reads) {
    // Built anew for every read from the times and values alone, so no remembered segment carries
    // over. The comparison is exact: remembering may save work but must not alter a single bit.
    const AnimationClip::RotationKeys freshR{r.times, r.values};
    const AnimationClip::Vector3Keys freshV{v.times, v.values};
    EXPECT_EQ(r.Sample(t), freshR.Sample(t)) << t;
    EXPECT_EQ(v.Sample(t), freshV.Sample(t)) << t;
  }
}

class AnimationFileTest : public AnimationWorld {};

TEST_F(AnimationFileTest, AClipFileLoadsAndPlaysClampedOrLooping) {
  AddClip("Rise", MoveClip("Rise", 1, false, "[0, 2, 0]", 90));
  AddClip("Slide", MoveClip("Slide", 1, true, "[1, 0, 0]"));
  AddClip("转身", R"({"name": "转身", "length": 1, "loop": true, "bones": [
      {"path": "Hips/Arm", "rotation": {"times": [0, 1], "euler": [[0, 350, 0], [0, 10, 0]]}}]})");
  AddController("Two", R"({"states": [{"name": "rise", "clip": "Clips/Rise"}, {"name": "slide", "clip": "Clips/Slide"},
                                      {"name": "again", "clip": "Clips/Rise", "loop": true}, {"name": "turn", "clip": "Clips/转身"}]})");
  Start();
  Animator* a = MakeModel("Two");
  const auto& clips = a->runtimeAnimatorController()->animationClips();
  // The list follows the states, not the distinct clips: Rise is used by two states and appears
  // twice as the same shared object.
  ASSERT_EQ(clips.size(), 4u) << "one entry per state with a clip, repeats included";
  EXPECT_EQ(clips[0], clips[2]);
  EXPECT_EQ(clips[0]->name(), "Rise");
  EXPECT_FLOAT_EQ(clips[0]->frameRate(), 30);
  EXPECT_FALSE(clips[0]->isLooping());
  EXPECT_EQ(clips[3]->name(), "转身");

  // Halfway through a one second clip, the hips have risen 1 of 2 units and the arm has turned 45
  // of 90 degrees.
  a->Update(0.5f);
  EXPECT_NEAR(hips_->transform().localPosition().y, 1.0f, 1e-5f);
  EXPECT_LT(AngleBetween(arm_->transform().localRotation(), math::Euler({45, 0, 0})), 0.01f);
  // The state has now run for 5.5 seconds, but without looping both the pose and the normalized
  // time stop at the end.
  a->Update(5.0f);
  EXPECT_NEAR(hips_->transform().localPosition().y, 2.0f, 1e-5f) << "held at its end";
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).loop);

  a->Play("slide");
  a->Update(1.25f);
  EXPECT_NEAR(hips_->transform().localPosition().x, 0.25f, 1e-5f) << "wrapped";
  // Normalized time counts whole loops, so it reads 1.25 although the pose is taken at 0.25.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).loop);

  a->Play("again");  // the state's loop flag overrides the clip's
  // Looped, 1.5 seconds lands on 0.5 and the height is 1. Had the clip's own setting won, it would
  // be held at 2.
  a->Update(1.5f);
  EXPECT_NEAR(hips_->transform().localPosition().y, 1.0f, 1e-5f);

  a->Play("turn");
  a->Update(0.5f);
  EXPECT_LT(AngleBetween(arm_->transform().localRotation(), math::Identity()), 0.01f) << "the short way through 0";
}

TEST_F(AnimationFileTest, MalformedClipsAreRefusedWithTheJsonPath) {
  struct Case {
    const char* name;
    const char* json;
    const char* says;
  };
  // The expected path points at the narrowest faulty element. In Unsorted that is times/2, because
  // 0.4 follows 0.5; in Short the value count is wrong, so the whole array is named.
  const Case cases[] = {
      {"NotJson", "{", "NotJson.anim: not valid JSON"},
      {"Named", R"({"name": "Other", "length": 1})", "Named.anim: /name: expected the clip's file name \"Named\""},
      {"NoLength", R"({"name": "NoLength"})", "/length: expected the clip's length in seconds"},
      {"ZeroLength", R"({"length": 0})", "/length: expected a length in seconds above 0"},
      {"Unsorted", R"({"length": 1, "bones": [{"path": "Hips", "rotation": {"times": [0, 0.5, 0.4], "euler": [[0,0,0],[0,0,0],[0,0,0]]}}]})",
       "/bones/0/rotation/times/2: expected a time after the previous key's"},
      {"Short", R"({"length": 1, "bones": [{"path": "Hips", "position": {"times": [0, 1], "values": [[0,0,0]]}}]})",
       "/bones/0/position/values: expected an array of 2 [x, y, z] values"},
      {"PastEnd", R"({"length": 1, "bones": [{"path": "Hips", "scale": {"times": [0, 2], "values": [[1,1,1],[1,1,1]]}}]})",
       "/bones/0/scale/times/1: expected a time within the clip's length"},
      {"BadVec", R"({"length": 1, "bones": [{"path": "Hips", "position": {"times": [0], "values": [[0, "a", 0]]}}]})",
       "/bones/0/position/values/0: expected [x, y, z] numbers"},
      {"NoPath", R"({"length": 1, "bones": [{"position": {"times": [0], "values": [[0,0,0]]}}]})", "/bones/0/path: expected"},
      {"Event", R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0/functionName: expected the name of the function to call"},
      {"EventLate", R"({"length": 1, "events": [{"time": 3, "functionName": "F"}]})", "/events/0/time: expected a time in seconds"},
      {"Typo", R"({"length": 1, "lenght": 2})", "/lenght: expected a clip field"},
  };
  for (const Case& c : cases) AddClip(c.name, c.json);
  Start();
  for (const Case& c : cases) {
    // The whole clip is refused, even where a single key or event is at fault.
    EXPECT_EQ(Resources::Load<AnimationClip>(std::string("Clips/") + c.name), nullptr) << c.name;
    EXPECT_TRUE(log().HasFragment(LogLevel::Error, c.says)) << c.name << " should say " << c.says;
  }
  // Twelve files must give exactly twelve errors, one each. On a mismatch every logged line is
  // added as a failure, which shows the extra message.
  if (log().Count(LogLevel::Error) != static_cast<int>(std::size(cases)))
    for (const auto& line : log().Lines()) ADD_FAILURE() << line.text;
}

TEST_F(AnimationFileTest, MalformedControllersAreRefusedAndTheAnimatorGoesOnWithout) {
  // One sound clip and one with a negative length, so the cases can tell faults in the controller
  // itself from a state whose clip does not load. A missing clip and a refused one are reported in
  // the same words.
  AddClip("Idle", PoseClip("Idle", "[0, 0, 0]"));
  AddClip("Broken", R"({"length": -1})");
  struct Case {
    const char* name;
    const char* json;
    const char* says;
  };
  // Some rules depend on declared types: "if" is refused for an int parameter, and "equals" needs
  // a threshold. In Never, the transition has neither conditions nor an exit time, so nothing
  // could ever trigger it.
  const Case cases[] = {
      {"NoStates", R"({"states": []})", "/states: expected a non-empty array of states"},
      {"UnknownTo", R"({"states": [{"name": "idle", "clip": "Clips/Idle"}],
          "transitions": [{"from": "idle", "to": "walk", "hasExitTime": true}]})",
       "/transitions/0/to: expected a state of the controller (there is none named \"walk\")"},
      {"UnknownFrom", R"({"states": [{"name": "idle"}], "anyStateTransitions": [], "transitions": [{"from": "x", "to": "idle", "hasExitTime": true}]})",
       "/transitions/0/from: expected a state of the controller (there is none named \"x\")"},
      {"UnknownParam", R"({"states": [{"name": "idle"}], "anyStateTransitions": [{"to": "idle", "conditions": [{"parameter": "lose", "mode": "if"}]}]})",
       "/anyStateTransitions/0/conditions/0/parameter: expected a parameter of the controller (there is none named \"lose\")"},
      {"MissingClip", R"({"states": [{"name": "idle", "clip": "Clips/Nothing"}]})",
       "/states/0/clip: expected a clip at resource path \"Clips/Nothing\""},
      {"BrokenClip", R"({"states": [{"name": "idle", "clip": "Clips/Broken"}]})", "/states/0/clip: expected a clip at resource path \"Clips/Broken\""},
      {"BadMode", R"({"parameters": [{"name": "walk", "type": "int"}], "states": [{"name": "idle"}],
          "anyStateTransitions": [{"to": "idle", "conditions": [{"parameter": "walk", "mode": "if"}]}]})",
       "/anyStateTransitions/0/conditions/0/mode: expected \"equals\", \"notEquals\", \"greater\" or \"less\" for the int parameter \"walk\""},
      {"NoThreshold", R"({"parameters": [{"name": "walk", "type": "int"}], "states": [{"name": "idle"}],
          "anyStateTransitions": [{"to": "idle", "conditions": [{"parameter": "walk", "mode": "equals"}]}]})",
       "/anyStateTransitions/0/conditions/0/threshold: expected the number the parameter is compared with"},
      {"BadType", R"({"parameters": [{"name": "walk", "type": "integer"}], "states": [{"name": "idle"}]})",
       "/parameters/0/type: expected \"int\", \"float\", \"bool\" or \"trigger\""},
      {"BadDefault", R"({"parameters": [{"name": "walk", "type": "int", "default": true}], "states": [{"name": "idle"}]})",
       "/parameters/0/default: expected a default value of type int"},
      {"Twice", R"({"states": [{"name": "idle"}, {"name": "idle"}]})", "/states/1/name: expected a name no other state has"},
      {"NoDefault", R"({"states": [{"name": "idle"}], "defaultState": "run"})", "/defaultState: expected the name of one of the controller's states"},
      {"Never", R"({"states": [{"name": "idle"}, {"name": "b"}], "transitions": [{"from": "idle", "to": "b"}]})",
       "/transitions/0: expected conditions or an exit time"},
  };
  for (const Case& c : cases) AddController(c.name, c.json);
  Start();
  for (const Case& c : cases) {
    EXPECT_EQ(Resources::Load<AnimatorController>(std::string("Controllers/") + c.name), nullptr) << c.name;
    // The controller's file name is part of the expected text, so a message about another case's
    // file cannot satisfy this one.
    EXPECT_TRUE(log().HasFragment(LogLevel::Error, std::string(c.name) + ".controller: " + c.says)) << c.name << " should say " << c.says;
  }
  // An animator left without a controller does nothing and says why when asked to.
  Animator* a = MakeModel("");
  // From here each call has to cope with a null controller: updating does nothing, clip info is
  // empty, and setting a parameter logs a warning that names both the object and the parameter.
  a->controller = nullptr;
  a->Update(0.1f);
  a->SetTrigger("lose");
  a->Play("idle");
  EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
  EXPECT_TRUE(log().Has(LogLevel::Warning, "Animator 'Model' has no controller: cannot set parameter 'lose'"));
  // Ordinary frames must also pass over the animator without a controller.
  te_->Step(2);
}

TEST_F(AnimationFileTest, AnAnimatorComesFromATemplateWithItsFields) {
  AddClip("Slide", MoveClip("Slide", 1, true, "[1, 0, 0]"));
  // The file is called Slide but its name field says SlideController. A controller may differ from
  // its file name and reports the field, whereas a clip with a different name is refused.
  AddController("Slide", R"({"name": "SlideController", "states": [{"name": "slide", "clip": "Clips/Slide"}]})");
  pkg_.AddTemplate("Prefab/Dancer", R"({"object": {"name": "Dancer",
      "components": [{"type": "Animator", "fields": {"controller": {"asset": "Controllers/Slide"}, "speed": 0.5}}],
      "children": [{"name": "Hips"}]}})");
  Start();
  auto prefab = Resources::Load<Prefab>("Prefab/Dancer");
  // Stops the test here on failure, because the next line dereferences the prefab.
  ASSERT_TRUE(prefab);
  GameObject* dancer = GameObject::Instantiate(*prefab);
  auto* a = dancer->GetComponent<Animator>();
  ASSERT_TRUE(a && a->runtimeAnimatorController());
  EXPECT_EQ(a->runtimeAnimatorController()->name(), "SlideController");
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  // Thirty frames make 0.5 seconds, and at speed 0.5 the clip advances 0.25 seconds. Slide moves
  // one unit a second, so the hips should be at x 0.25; the tolerance allows for rounding summed
  // over the frames.
  te_->Step(30);  // 0.5 s at half speed
  EXPECT_NEAR(dancer->transform().Find("Hips")->localPosition().x, 0.25f, 1e-3f);
}

}  // namespace
}  // namespace engine::animtest
