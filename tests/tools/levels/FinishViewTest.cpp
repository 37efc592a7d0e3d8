// Built tracks played by the real game in this process, headless, with no steering, and looked
// at as the player sees them: men standing in her path join her one by one; while they follow
// they walk on the road (a hill under them), and at the finish the view shows her, never through
// the arch's banner, with every follower who gathers round her seat on the podium and in the
// picture at each of the phone shapes the game is made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "player/PlayerCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerMovePart.h"
#include "support/TestEngine.h"
#include "tools/levels/TrackLevel.h"
#include "tools/levels/TrackPackage.h"
#include "track/ColliderEntity.h"
#include "track/NpcController.h"

namespace {

using engine::Vector3;

constexpr float kFinishZ = 160;

// A track whose men stand in the middle of her lane, 15 apart: walking straight on she kisses
// every one (20 hearts are plenty) and reaches the finish with them all.
std::string Track(int men, const std::string& row, const std::string& extra = "") {
  std::string t = "theme meadow\nhearts 20\nfinish 160\nrow " + row + "\n" + extra;
  for (int i = 0; i < men; ++i) t += "man " + std::to_string(20 + 15 * i) + " 0\n";
  return t;
}

template <class T>
std::vector<T*> FindAll(engine::Engine& e) {
  std::vector<T*> out;
  for (const auto& scene : e.sceneManager().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      for (T* found : root->GetComponentsInChildren<T>()) out.push_back(found);
  return out;
}

std::vector<engine::Bounds> PartBounds(const engine::GameObject& go) {
  std::vector<engine::Bounds> out;
  for (const engine::MeshRenderer* r : go.GetComponentsInChildren<engine::MeshRenderer>()) out.push_back(r->worldBounds());
  return out;
}

std::array<Vector3, 8> Corners(const engine::Bounds& b) {
  std::array<Vector3, 8> c;
  for (int i = 0; i < 8; ++i)
    c[i] = {i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
  return c;
}

// Whether the segment from a to b passes through the box (slabs).
bool SegmentHits(const Vector3& a, const Vector3& b, const engine::Bounds& box) {
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    const float d = b[k] - a[k];
    if (std::abs(d) < 1e-6f) {
      if (a[k] < box.min()[k] || a[k] > box.max()[k]) return false;
      continue;
    }
    float lo = (box.min()[k] - a[k]) / d, hi = (box.max()[k] - a[k]) / d;
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    if (t0 > t1) return false;
  }
  return true;
}

// The top of the road under p, as a follower's feet should meet it.
bool RoadTop(const Vector3& p, float& y) {
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(p + Vector3(0, 4, 0), Vector3(0, -1, 0), 8)) {
    if (!hit.collider || hit.collider->isTrigger || hit.rigidbody()) continue;
    y = hit.point.y;
    return true;
  }
  return false;
}

class FinishViewTest : public ::testing::Test {
 protected:
  // Builds the track as Level1 of a package of its own and starts the game on it, with a tap.
  void Start(const std::string& name, const std::string& track) {
    const std::filesystem::path file = tracks_.path() / (name + ".track");
    std::ofstream(file) << track;
    const cw::test::ProgramOutput built = package_.Build({file.string()});
    ASSERT_EQ(built.code, 0) << built.text;
    cw::AppDesc desc = cw::test::TrackLevelDesc(package_.path(), data_.path() / "data");
    desc.seed = 3;
    app_.emplace(desc);
    ASSERT_TRUE(app_->started());
  }
  // The heroine, once the level scene has loaded.
  cw::PlayerController* Player() {
    const auto players = FindAll<cw::PlayerController>(app_->engine());
    return players.empty() ? nullptr : players.front();
  }
  // Runs until the level has ended and the finish has settled (the view's move, the gathering).
  void RunToTheEnd() {
    for (int i = 0; i < 20000 && !app_->outcome(); ++i) app_->Frame();
    ASSERT_TRUE(app_->outcome());
    for (int i = 0; i < 150; ++i) app_->Frame();
  }

  cw::test::TempDir tracks_, data_;
  cw::test::TrackPackage package_;
  std::optional<cw::App> app_;
};

TEST_F(FinishViewTest, FollowersWalkOnTheRoadOverAHill) {
  Start("Hill", Track(4, "x1 x2 x3", "hill 30 145 3\n"));
  float worst = 0;
  int samples = 0;
  for (int i = 0; i < 20000 && !app_->outcome(); ++i) {
    app_->Frame();
    cw::PlayerController* p = Player();
    if (!p) continue;
    if (p->transform().position().z > kFinishZ - 2) break;  // the stair is another matter
    for (const auto& ref : p->FollowNps) {
      const cw::NpcController* f = ref.Get();
      if (!f || !f->IsFollow) continue;
      float top = 0;
      ASSERT_TRUE(RoadTop(f->transform().position(), top)) << f->gameObject().name();
      worst = std::max(worst, std::abs(f->transform().position().y - top));
      ++samples;
    }
  }
  EXPECT_GT(samples, 1000);
  // Her own feet stay on the road to within the slope over a short step; so do theirs.
  EXPECT_LT(worst, 0.25f);
}

TEST_F(FinishViewTest, TheFinishViewSeesHerAndTheGatheringOnThePodiumNeverThroughTheBanner) {
  struct Case {
    const char* name;
    int men;
    const char* row;
    int gathered;
  } cases[] = {
      {"None", 0, "x1 x2 x3 x5 x8", 0},      // she walks on alone; no move of the view
      {"OneStep", 1, "x1 x2 x3 x5 x8", 0},   // dances on the first step, just past the arch
      {"TwoSteps", 2, "x1 x2 x3 x5 x8", 0},  // the second step: the view behind the banner
      {"FourSteps", 4, "x1 x2 x3 x5 x8", 0},
      {"EightFollowers", 8, "x1 x2 x3 x5 x8", 3},  // a whole stair of five, three gather
      {"NineFollowers", 9, "x1", 8},               // a stair of one, eight gather
  };
  const std::pair<int, int> shapes[] = {{540, 960}, {540, 1170}, {768, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.name, Track(c.men, c.row));
    RunToTheEnd();
    if (HasFatalFailure()) return;
    ASSERT_NE(Player(), nullptr);
    cw::PlayerController& p = *Player();
    ASSERT_EQ(static_cast<int>(p.FollowNps.size()), c.gathered);
    const engine::Camera* view = p.PCamera->CurCam.Get();
    ASSERT_NE(view, nullptr);
    const Vector3 eye = view->transform().position();

    // Nothing of the finish arch between the view and her feet, middle or head.
    const cw::ColliderEntity* line = nullptr;
    for (const cw::ColliderEntity* e : FindAll<cw::ColliderEntity>(app_->engine()))
      if (e->IsEnd()) line = e;
    ASSERT_NE(line, nullptr);
    const std::vector<engine::Bounds> arch = PartBounds(line->transform().parent()->gameObject());
    ASSERT_FALSE(arch.empty());
    const Vector3 feet = p.transform().position();
    for (float up : {0.2f, 1.5f, 3.0f})
      for (const engine::Bounds& b : arch)
        EXPECT_FALSE(SegmentHits(eye, feet + Vector3(0, up, 0), b)) << "the arch hides her at height " << up;
    if (c.men == 0) continue;  // she walked into the row alone: where she stops is the row's business

    // Every gathered follower on the podium's top, inside it.
    engine::GameObject* podium = nullptr;
    for (const auto& scene : app_->engine().sceneManager().loadedScenes())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if (engine::Transform* found = root->transform().Find("MultiplierRow/Podium")) podium = &found->gameObject();
    ASSERT_NE(podium, nullptr);
    const engine::Bounds top = PartBounds(*podium).front();
    std::vector<const engine::GameObject*> seen = {&p.gameObject()};
    for (const auto& ref : p.FollowNps) {
      const cw::NpcController* f = ref.Get();
      ASSERT_NE(f, nullptr);
      SCOPED_TRACE(f->gameObject().name());
      const Vector3 at = f->transform().position();
      EXPECT_NEAR(at.y, top.max().y, 0.02f);
      EXPECT_GE(at.x, top.min().x + 0.3f);
      EXPECT_LE(at.x, top.max().x - 0.3f);
      EXPECT_GE(at.z, top.min().z + 0.3f);
      EXPECT_LE(at.z, top.max().z - 0.3f);
      seen.push_back(&f->gameObject());
    }

    // Her and each of them whole in the picture, at every shape of screen.
    engine::Screen::State saved = engine::Screen::MutableState();
    for (const auto& [w, h] : shapes) {
      engine::Screen::MutableState().width = w;
      engine::Screen::MutableState().height = h;
      for (const engine::GameObject* go : seen) {
        // How far the character reaches past the picture's edges (0 inside), over its parts' boxes.
        float out = 0;
        for (const engine::Bounds& b : PartBounds(*go))
          for (const Vector3& corner : Corners(b)) {
            const Vector3 v = view->WorldToViewportPoint(corner);
            out = std::max({out, v.z > 0 ? 0.0f : 1.0f, -v.x, v.x - 1, -v.y, v.y - 1});
          }
        EXPECT_EQ(out, 0) << go->name() << " leaves the " << w << "x" << h << " picture";
      }
    }
    engine::Screen::MutableState() = saved;
  }
}

}  // namespace
