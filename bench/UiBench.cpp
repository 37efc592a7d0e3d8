// Interface costs per frame, headless: a panel screen of 80 images and 20 labels laid out, hit
// tested for the pointer and collected for drawing; and a counting label (the win panel's payout)
// rasterised again every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/QuadBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Creates a child of parent and sets only its position and size. The anchors keep the component's
// defaults, so a caller that wants others sets them on the returned pointer.
engine::RectTransform* Rect(const std::string& name, engine::Transform& parent, engine::Vector2 pos, engine::Vector2 size) {
  auto* go = engine::GameObject::Create(name, &parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// Four layers, each with 20 images and 5 labels, give the 80 images and 20 labels. The constructor
// creates objects in the running engine, so both benchmarks declare the screen after their Engine.
struct PanelScreen {
  engine::Canvas* canvas = nullptr;
  engine::Text* counter = nullptr;
  PanelScreen() {
    auto* root = engine::GameObject::Create("UIRoot");
    root->AddComponent<engine::RectTransform>();
    canvas = root->AddComponent<engine::Canvas>();
    for (int layer = 0; layer < 4; ++layer) {
      auto* l = Rect("UILayer" + std::to_string(layer + 1), canvas->transform(), {0, 0}, {0, 0});
      // Opposite corner anchors with the zero size passed above make the layer span its parent
      // instead of having a size of its own.
      l->anchorMin = {0, 0};
      l->anchorMax = {1, 1};
      for (int i = 0; i < 20; ++i) {
        // Five columns 120 apart and four rows 150 apart. The integer division picks the row: i =
        // 7 is column 2, row 1, placed at (0, -150).
        auto* img = Rect("Img", l->transform(), {(i % 5) * 120.0f - 240, (i / 5) * 150.0f - 300}, {100, 100})
                        ->gameObject()
                        .AddComponent<engine::Image>();
        // Images 0, 4, 8, 12 and 16 of each layer are partly filled, so 20 of the 80 take the
        // Filled path.
        if (i % 4 == 0) {
          img->type = engine::Image::Type::Filled;
          img->fillAmount = 0.6f;
        }
      }
      for (int i = 0; i < 5; ++i) {
        auto* t = Rect("Label", l->transform(), {0, i * 80.0f}, {500, 60})->gameObject().AddComponent<engine::Text>();
        t->text = i % 2 ? "关卡 12" : "LEVEL 12";
        t->fontSize = 40;
        t->alignment = engine::TextAnchor::MiddleCenter;
        // Overwritten on each pass, so it ends as the last label of the fourth layer.
        counter = t;
      }
    }
  }
};

void BM_PanelScreenFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::EngineDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  desc.screenWidth = 1080;
  desc.screenHeight = 1920;
  engine::Engine world(desc);
  PanelScreen screen;
  // The first frames lay out and rasterize the texts; the steady frames after reuse both.
  for (int i = 0; i < 3; ++i) {
    world.Frame(1.0f / 60);
    engine::QuadBatch::RunDrawers(engine::QuadSpace::Screen);
  }
  // Read after the warm-up frames, so their layout and rasterizing allocations stay out of the
  // per-frame figure.
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    world.Frame(1.0f / 60);  // the canvases' events: layout and hit test
    engine::QuadBatch::RunDrawers(engine::QuadSpace::Screen);
    benchmark::DoNotOptimize(engine::QuadBatch::commands(engine::QuadSpace::Screen).size());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PanelScreenFrame)->Unit(benchmark::kMicrosecond);

// The loop never calls world.Frame, so the time covers the text change and the drawers, not the
// engine's frame.
void BM_CountingLabelFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::EngineDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  desc.screenWidth = 1080;
  desc.screenHeight = 1920;
  engine::Engine world(desc);
  PanelScreen screen;
  int n = 0;
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    // The number differs from the previous iteration's, so the label cannot reuse its last raster.
    // It runs from 0 to 99999 and wraps, which keeps the text within five digits.
    screen.counter->text = std::to_string(n++ % 100000);
    engine::QuadBatch::RunDrawers(engine::QuadSpace::Screen);
    benchmark::DoNotOptimize(engine::QuadBatch::commands(engine::QuadSpace::Screen).size());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CountingLabelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
