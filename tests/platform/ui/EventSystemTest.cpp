// EventSystem: pointer events reach the topmost graphic (or the nearest ancestor that handles
// them), in the order a player's press, drag and release make them, and what blocks or gates them.
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventInterfaces.h"
#include "support/HookEvents.h"
#include "support/TestEngine.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using cw::test::HookEvents;
using uitest::MakeCanvas;
using uitest::MakeImage;
using uitest::SetScreen;

// Logs each pointer callback, so a test can compare the exact order of events across several
// objects. All probes write to the one HookEvents list, and an object's name becomes part of the
// entry: a press on the image "Front" is logged as "Front.Down". Renaming an image in a test
// therefore means changing its expected strings too.
class Probe : public Component,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
 public:
  // Optional extra reaction to a press. It runs after "Down" is logged, so the entry is there even
  // when the callback destroys the probe's own object.
  std::function<void()> onDown;
  void Note(const char* what) { HookEvents().push_back(gameObject().name() + "." + what); }
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData&) override {
    Note("Down");
    if (onDown) onDown();
  }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& d) override {
    Note("Drag");
    lastDelta = d.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  // Holds the delta of the latest drag event only; each OnDrag overwrites it.
  Vector2 lastDelta{0, 0};
};

// Screen 750 x 1334 (canvas units are pixels); centre (375, 667). A full-screen back image and a
// 200 x 100 front image at the centre, both with probes.
class EventSystemTest : public ::testing::Test {
 protected:
  // The first clear drops what an earlier test left in the shared list. The step then runs one
  // frame with the scene in place, in which the resting pointer enters the back image, and the
  // second clear drops that entry. This is why expected lists can start with "Back.Exit" with no
  // "Back.Enter" before it.
  void SetUp() override {
    HookEvents().clear();
    SetScreen(750, 1334);
    canvas_ = MakeCanvas();
    back_ = MakeImage("Back", canvas_->transform(), 0, 0, 750, 1334);
    front_ = MakeImage("Front", canvas_->transform(), 0, 0, 200, 100);
    back_->gameObject().AddComponent<Probe>();
    front_->gameObject().AddComponent<Probe>();
    te_.Step();
    HookEvents().clear();
  }
  // Move, Down and Up each inject one input and run one frame, so the event system handles every
  // phase separately and the log order follows the calls.
  void Move(Vector2 p) {
    Input::InjectPointerMove(p);
    te_.Step();
  }
  void Down(Vector2 p) {
    Input::InjectPointerDown(p);
    te_.Step();
  }
  void Up(Vector2 p) {
    Input::InjectPointerUp(p);
    te_.Step();
  }
  void Tap(Vector2 p) {
    Move(p);
    Down(p);
    Up(p);
  }
  // Returns a copy, so a test can keep iterators into its own snapshot while the shared list goes
  // on changing.
  static std::vector<std::string> Events() { return HookEvents(); }

  cw::test::TestEngine te_{{.packageDir = {}, .useDataDir = false}};
  // Plain pointers to objects that live in the engine's scene. A test that destroys one of them
  // must not use its pointer afterwards.
  Canvas* canvas_ = nullptr;
  Image* back_ = nullptr;
  Image* front_ = nullptr;
  // The front image covers x 275 to 475 and y 617 to 717 around this point; corner_ lies outside
  // it, on the back image alone.
  const Vector2 centre_{375, 667};
  const Vector2 corner_{20, 20};
};

TEST_F(EventSystemTest, ATapGoesToTheTopmostGraphicOnly) {
  Tap(centre_);
  // The pointer rested on the back image; it leaves it for its sibling on top.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Back.Exit", "Front.Enter", "Front.Down", "Front.Up", "Front.Click"}));
}

TEST_F(EventSystemTest, HoverEntersAndExitsAsThePointerCrossesEdges) {
  Move(centre_);
  Move(corner_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Back.Exit", "Front.Enter", "Front.Exit", "Back.Enter"}));
  // Into a child: the parent is not left.
  Image* icon = MakeImage("Icon", front_->transform(), 0, 0, 40, 40);
  // The icon reaches 20 px from the centre and the front image 100 px, so a pointer 50 px to the
  // right has left the icon but is still inside its parent. Neither crossing may log an event for
  // Front.
  icon->gameObject().AddComponent<Probe>();
  Move(centre_);
  HookEvents().clear();
  Move(centre_ + Vector2(50, 0));
  Move(centre_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Icon.Exit", "Icon.Enter"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
  Move(centre_);
  Down(centre_);
  Move({375, 900});  // 233 px: a drag would begin, but nothing here handles drags
  Up({375, 900});
  const auto e = Events();
  // The release is delivered to the object that was pressed, although the pointer is now over the
  // back image. A click needs press and release on the same object, so neither image gets one.
  EXPECT_NE(std::find(e.begin(), e.end(), "Front.Up"), e.end());
  EXPECT_EQ(std::find(e.begin(), e.end(), "Front.Click"), e.end());
  EXPECT_EQ(std::find(e.begin(), e.end(), "Back.Click"), e.end());
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndIsNoClick) {
  Move(centre_);
  Down(centre_);
  Move(centre_ + Vector2(4, 0));  // under the threshold: still a press
  EXPECT_EQ(Events().back(), "Front.Down");
  // Crossing the threshold logs BeginDrag and the first Drag in the same frame. The next move adds
  // a second Drag with a delta of 45 - 30 = 15, and the release at an unchanged position adds
  // none.
  Move(centre_ + Vector2(30, 0));
  Move(centre_ + Vector2(45, 0));
  Up(centre_ + Vector2(45, 0));
  const auto e = Events();
  // Comparing the last five entries as a block also proves that no Click came between Up and
  // EndDrag or after them.
  const std::vector<std::string> tail(e.end() - 5, e.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Front.BeginDrag", "Front.Drag", "Front.Drag", "Front.Up", "Front.EndDrag"}));
  EXPECT_EQ(front_->GetComponent<Probe>()->lastDelta, Vector2(15, 0));
}

TEST_F(EventSystemTest, WhatLetsTheTapThroughToTheGraphicBelow) {
  struct Case {
    const char* what;
    std::function<void(Image&)> apply;
  } cases[] = {
      {"raycastTarget off", [](Image& i) { i.raycastTarget = false; }},
      {"group not blocking", [](Image& i) { i.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"object inactive", [](Image& i) { i.gameObject().SetActive(false); }},
      {"graphic disabled", [](Image& i) { i.set_enabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created last on the same canvas, the extra image would lie over Front and take the tap
    // itself. A last entry of "Front.Click" thus shows that the case's change let the tap through.
    Image* extra = MakeImage(std::string("Top ") + c.what, canvas_->transform(), 0, 0, 100, 100);
    extra->gameObject().AddComponent<Probe>();
    c.apply(*extra);
    te_.Step();
    HookEvents().clear();
    Down(centre_);
    Up(centre_);
    EXPECT_EQ(Events().back(), "Front.Click");
    // Removes this case's image before the next one is made, so each case is tested with a single
    // extra image on top.
    GameObject::Destroy(&extra->gameObject());
    te_.Step();
  }
}

TEST_F(EventSystemTest, ACanvasOfHigherSortingOrderIsOnTop) {
  Canvas* top = MakeCanvas("Overlay", 5);
  Image* cover = MakeImage("Cover", top->transform(), 0, 0, 300, 300);
  cover->gameObject().AddComponent<Probe>();
  // Created after, but sorted below the first canvas.
  Canvas* under = MakeCanvas("Under", -1);
  MakeImage("Under", under->transform(), 0, 0, 300, 300)->gameObject().AddComponent<Probe>();
  te_.Step();
  HookEvents().clear();
  Down(centre_);
  Up(centre_);
  EXPECT_EQ(Events().back(), "Cover.Click");
  EXPECT_EQ(EventSystem::RaycastTop(centre_), &cover->gameObject());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAbove) {
  Image* icon = MakeImage("Icon", front_->transform(), 0, 0, 40, 40);  // no handler of its own
  Move(centre_);
  HookEvents().clear();
  Down(centre_);
  Up(centre_);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Front.Down", "Front.Up", "Front.Click"}));
  // The raycast result stays the icon that was actually hit, even though its parent received the
  // events.
  EXPECT_EQ(EventSystem::pointer().pointerCurrentRaycast.Get(), &icon->gameObject());
}

TEST_F(EventSystemTest, AnObjectDestroyedByItsOwnPressGetsNoMoreEvents) {
  // The object goes away in the middle of its own press. The release that follows must not produce
  // a click on it, and the next press must find the back image instead.
  front_->GetComponent<Probe>()->onDown = [this] { GameObject::Destroy(&front_->gameObject()); };
  Move(centre_);
  Down(centre_);
  Up(centre_);
  Down(centre_);
  Up(centre_);
  const auto e = Events();
  EXPECT_EQ(std::count(e.begin(), e.end(), "Front.Down"), 1);
  EXPECT_EQ(std::count(e.begin(), e.end(), "Front.Click"), 0);
  EXPECT_EQ(e.back(), "Back.Click");  // the second tap lands on what is left
}

TEST_F(EventSystemTest, PointerOverInterfaceIsAskedOfWhatIsThereNow) {
  Input::InjectPointerMove(centre_);
  // Only the input frame advances here, with no engine step, so the answer has to come from a
  // fresh hit test and not from the hover state of the last step.
  Input::BeginFrame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  back_->gameObject().SetActive(false);
  Input::InjectPointerMove(corner_);
  Input::BeginFrame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // The front image is still active under the centre, so only the group on its canvas object can
  // make this last answer false.
  canvas_->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Input::InjectPointerMove(centre_);
  Input::BeginFrame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
  int clicks = 0;
  auto* button = front_->gameObject().AddComponent<Button>();
  button->onClick.AddListener([&] { ++clicks; });
  Tap(centre_);
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap(centre_);
  EXPECT_EQ(clicks, 1);
  // The button's own flag is switched back on first, so the group above it is the only thing left
  // that can stop the third tap.
  button->interactable = true;
  canvas_->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  Tap(centre_);
  EXPECT_EQ(clicks, 1);
}

// Select and Deselect go to the shared log, while the update call is only counted, since it comes
// every frame and would swamp the list.
class Selectable : public Component, public ISelectHandler, public IDeselectHandler, public IUpdateSelectedHandler {
 public:
  void OnSelect(PointerEventData&) override { HookEvents().push_back(gameObject().name() + ".Select"); }
  void OnDeselect(PointerEventData&) override { HookEvents().push_back(gameObject().name() + ".Deselect"); }
  void OnUpdateSelected(PointerEventData&) override { ++updates; }
  int updates = 0;
};

TEST_F(EventSystemTest, APressSelectsAndThePressElsewhereDeselects) {
  auto* sel = front_->gameObject().AddComponent<Selectable>();
  Move(centre_);
  HookEvents().clear();
  Down(centre_);
  Up(centre_);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &front_->gameObject());
  // Read after the tap, because the frames of the press and release may already have added
  // updates.
  const int before = sel->updates;
  te_.Step(3);
  EXPECT_EQ(sel->updates, before + 3);  // told every frame while selected
  Down(corner_);
  // The back image has no select handler, so pressing it leaves nothing selected.
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  const auto e = Events();
  EXPECT_EQ(std::count(e.begin(), e.end(), "Front.Select"), 1);
  EXPECT_EQ(std::count(e.begin(), e.end(), "Front.Deselect"), 1);
}

TEST_F(EventSystemTest, SafeAreaIsTheWholeScreenUnlessSet) {
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 750, 1334));
  Screen::set_safeArea(Rect(0, 102, 750, 1132));
  // The set area leaves out 102 units at one end and 1334 - 102 - 1132 = 100 at the other, 202 in
  // all.
  EXPECT_FLOAT_EQ(Screen::height() - Screen::safeArea().height, 202);
  Screen::ClearSafeArea();
  SetScreen(1080, 2340);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The hit test lays the tree out as it walks it, each rectangle from its parent's: nested
// stretched and anchored rectangles must land where each one's own layout puts it, and what is
// under the pointer must follow objects switched off, moved in drawing order and resized.
TEST_F(EventSystemTest, TheHitTestLaysOutNestedRectanglesAndFollowsChangesToTheTree) {
  using uitest::MakeRect;
  // Each rectangle takes its size from the one above. The panel is 750 - 100 = 650 wide, the bar
  // 650 - 40 = 610, and the slot half of that less 10, which is 295. An error at one level
  // therefore shows in all those below it.
  RectTransform* panel = MakeRect("Panel", canvas_->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -20}, {-100, -200});
  RectTransform* bar = MakeRect("Bar", panel->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 120});
  RectTransform* slot = MakeRect("Slot", bar->transform(), {0.25f, 0}, {0.75f, 1}, {0, 0}, {5, 6}, {-10, -12});
  RectTransform* icon = MakeRect("Icon", slot->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-4, 0}, {60, 40});
  auto* iconImage = icon->gameObject().AddComponent<Image>();
  RectTransform* cover = MakeRect("Cover", slot->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* coverImage = cover->gameObject().AddComponent<Image>();
  cover->transform().SetAsFirstSibling();  // drawn first: under the icon
  const auto centre = [](RectTransform* rt) {
    const auto c = rt->GetWorldCorners();
    return Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  };
  // Checks that two ways of laying out agree: the positions left by the hit test's walk, and those
  // SyncLayout works out for one rectangle. The walked position must be read first, because
  // SyncLayout may write it anew. It is called after every change to the tree, also while the slot
  // is inactive.
  const auto laidOutAlone = [&] {
    te_.Step();  // the hit test's walk
    for (RectTransform* rt : {panel, bar, slot, icon, cover}) {
      SCOPED_TRACE(rt->gameObject().name());
      const Vector3 walked = rt->transform().localPosition();
      EXPECT_EQ(rt->RectIn(rt->ParentRect()), rt->rect());
      rt->SyncLayout();  // on its own, from the root's rectangle down
      EXPECT_EQ(rt->transform().localPosition(), walked);
    }
  };
  laidOutAlone();
  const Vector2 onIcon = centre(icon);
  EXPECT_EQ(EventSystem::RaycastTop(onIcon), &icon->gameObject());
  cover->transform().SetAsLastSibling();  // now over the icon
  laidOutAlone();
  EXPECT_EQ(EventSystem::RaycastTop(onIcon), &cover->gameObject());
  slot->gameObject().SetActive(false);
  laidOutAlone();
  EXPECT_EQ(EventSystem::RaycastTop(onIcon), &back_->gameObject());  // what lies under the switched-off slot
  slot->gameObject().SetActive(true);
  // The cover is still last in drawing order, so the icon can be hit again only because the cover
  // no longer takes raycasts.
  coverImage->raycastTarget = false;
  laidOutAlone();
  EXPECT_EQ(EventSystem::RaycastTop(onIcon), &icon->gameObject());
  // A wider bar moves the slot and its icon: the walk lays them out from the new size.
  bar->sizeDelta.x += 200;
  // Half of the extra 200 goes to the slot, which grows from 295 to 395. The icon hangs on the
  // slot's right edge and moves with it, so its centre has to be worked out again before the next
  // hit test.
  laidOutAlone();
  EXPECT_EQ(EventSystem::RaycastTop(centre(icon)), &icon->gameObject());
  EXPECT_NE(centre(icon), onIcon);
  EXPECT_TRUE(iconImage->raycastTarget);
}

}  // namespace
}  // namespace engine
