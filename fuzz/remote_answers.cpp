// The two answers of the remote ad configuration, as they arrive (stored when sound), then the
// stored answers reloaded as the next start reloads them. The input is answer 1, a NUL byte,
// answer 2.
#include <cstdlib>

#include "FuzzSupport.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/OrvConfigGetter.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    setenv("JAVA_HOME", "/nonexistent-jdk-for-fuzzing", 1);  // the ads SDK's calls fail fast
    cw::fuzz::Engine();
    cw::SableSdk::Analytics::AnalyticsManager::OnInit("", "", "", "");
    return true;
  }();
  (void)once;
  const std::string_view text = cw::fuzz::Text(data, size);
  const auto split = text.find('\0');
  const std::string answer1(text.substr(0, split));
  const std::string answer2(split == std::string_view::npos ? std::string_view() : text.substr(split + 1));
  engine::PlayerPrefs::DeleteAll();

  engine::GameObject* first = engine::GameObject::Create("OrvConfigGetter");
  auto* getter = first->AddComponent<cw::OrvConfigGetter>();
  getter->OnConfig1Init(true, answer1);
  getter->OnConfig2Init(true, answer2);

  engine::GameObject* next = engine::GameObject::Create("OrvConfigGetter");
  auto* reloaded = next->AddComponent<cw::OrvConfigGetter>();
  reloaded->SetDefaultValue1();
  reloaded->SetDefaultValue2();
  reloaded->OnInitAdsMgr();

  cw::fuzz::Engine().DestroyImmediate(first);
  cw::fuzz::Engine().DestroyImmediate(next);
  return 0;
}
