// The settings file (--settings, charmwalk.settings.json), loaded and read by key as the game does.
#include "FuzzSupport.h"
#include "platform/settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::QuietLog();
  const auto file = cw::fuzz::WriteInput("charmwalk.settings.json", cw::fuzz::Text(data, size));
  engine::Settings::Load(file);
  (void)engine::Settings::GetInt("sdkReadyDelayMs", 500);
  (void)engine::Settings::GetBool("sdkRewardEarned", true);
  (void)engine::Settings::GetFloat("sdkNativeLoadFailures", 0);
  (void)engine::Settings::GetString("orvAppId");
  return 0;
}
