// Sound costs: a burst of six different one-shot effects through the audio manager and their
// release one clip length later (the silent device, as in headless runs), and the mixer's first
// play of a clip, which converts it to the output's format (SDL's dummy driver).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/config/MusicDataMgr.h"
#include "core/data/GameData.h"
#include "core/scheduling/TimeManager.h"
#include "core/startup/IEnumeratorTool.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"

namespace {

std::vector<std::uint8_t> MusicTable() {
  std::ifstream in(std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "StreamingAssets/Config/MusicData.bytes", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_OneShotBurstAndRelease(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::EngineDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  engine::Engine world(desc);
  cw::GameData::Reset();
  cw::MusicDataMgr::InitData(MusicTable());
  cw::IEnumeratorTool::Reset();
  engine::GameObject::Create("GameMain")->AddComponent<cw::IEnumeratorTool>();
  auto scheduler = std::make_unique<cw::TimeManager>();
  cw::IEnumeratorTool::StartCoroutine(scheduler->ProcessTasks());
  auto* audio = engine::GameObject::Create("AudioManager")->AddComponent<cw::AudioManager>();
  world.Frame(0.01f);
  for (auto _ : state) {
    for (const char* id : {"2", "3", "4", "5", "6", "7"}) audio->PlayAudio(id);
    world.Frame(1.1f);  // every effect is shorter: all six are released in this frame
  }
  if (!audio->UseGos.empty()) state.SkipWithError("one-shots were not released");
  scheduler.reset();
  cw::IEnumeratorTool::Reset();
  cw::MusicDataMgr::Reset();
  cw::GameData::Reset();
}
BENCHMARK(BM_OneShotBurstAndRelease)->Unit(benchmark::kMicrosecond);

void BM_MixerFirstPlayOfTheMusic(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::EngineDesc desc;
  desc.packageDir = CHARMWALK_PACKAGE_DIR;
  engine::Engine world(desc);
  engine::AudioDevice::Open(false);
  if (engine::AudioDevice::isSilent()) {
    state.SkipWithError("SDL's dummy audio driver did not open");
    return;
  }
  for (auto _ : state) {
    auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/bgm");  // decoded from the file
    engine::AudioDevice::Voice v = engine::AudioDevice::Play(*clip, 1.0f, true, 0.5f);
    benchmark::DoNotOptimize(v);
    engine::AudioDevice::Stop(v);
  }
}
BENCHMARK(BM_MixerFirstPlayOfTheMusic)->Unit(benchmark::kMillisecond);

void BM_DecodeTheMusicFile(benchmark::State& state) {
  std::ifstream in(std::filesystem::path(CHARMWALK_PACKAGE_DIR) / "Resources/Sounds/bgm.wav", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(engine::AudioClip::Decode(bytes, error));
  }
}
BENCHMARK(BM_DecodeTheMusicFile)->Unit(benchmark::kMillisecond);

}  // namespace
