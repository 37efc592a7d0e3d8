// SystemInfo: facts about the device that analytics and the ad services report: a stable
// device identifier, the model, the network reachability, the screen density and safe area,
// and the application's version. Each can be pinned (tests, QA); otherwise it is read from the
// machine. Depends on nothing but the standard library and the data folder.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;
};

class SystemInfo {
 public:
  // A stable identifier of this installation: kept in "device-id" in the data folder, made once
  // from random bytes (32 lower-case hex digits). Without a data folder, one per run.
  static std::string deviceUniqueIdentifier();
  // "<machine> <system>", e.g. "x86_64 Linux".
  static std::string deviceModel();
  // LAN when some non-loopback network interface is up, else not reachable.
  static NetworkReachability internetReachability();
  // Screen dots per inch; 96 on a desktop unless pinned.
  static float screenDpi();
  // The safe area of the screen in pixels; the whole screen unless pinned.
  static SafeArea safeArea();
  // The application's version text.
  static std::string appVersion();

  struct Overrides {
    std::optional<std::string> deviceId, deviceModel, appVersion;
    std::optional<NetworkReachability> reachability;
    std::optional<float> dpi;
    std::optional<SafeArea> safeArea;
  };
  static Overrides& MutableOverrides();
  // Forgets the cached identifier and every override.
  static void Reset();
};

}  // namespace engine
