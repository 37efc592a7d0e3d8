/*
 * Answers questions about the device and the app, taking an override first where one is set and
 * otherwise asking the system or using a fixed default. The overrides and the device id share one
 * static cache. The id is settled on first use, from a file in the persistent data folder or
 * freshly made, and then held in memory.
 */
#include "platform/device/SystemInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <random>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/resources/FileContents.h"

namespace engine {

namespace {

struct Cache {
  SystemInfo::Overrides overrides;
  std::string deviceId;
};

Cache& State() {
  static Cache cache;
  return cache;
}

// Each draw gives one digit from its low four bits (0x2B gives 11, so b), 128 bits in all.
std::string RandomHex32() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) out.push_back(kHex[rd() & 0xF]);
  return out;
}

// Upper-case digits do not pass, so a stored id written that way is replaced.
bool IsHex32(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
  Cache& s = State();
  if (s.overrides.deviceId) return *s.overrides.deviceId;
  if (!s.deviceId.empty()) return s.deviceId;
  const auto& folder = Application::persistentDataPath();
  if (!folder.empty()) {
    const auto file = folder / "device-id";
    std::string error;
    std::error_code ec;
    // Looks at the link itself, not its target: a dangling link counts as present, so its failed
    // read is reported below instead of being taken for a first run.
    const bool absent = !std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    // An id and a line end; a bigger file is no id, and is not read.
    std::string stored = ReadFileContents(file, error, 4096).value_or("");
    // Drops the line end written with the id, which would make 33 characters and fail the check.
    if (const auto end = stored.find_first_of("\r\n"); end != std::string::npos) stored.resize(end);
    if (IsHex32(stored)) return s.deviceId = stored;
    std::string made = RandomHex32();
    // Too big to be one: replaced, as any file that holds no id.
    if (error.starts_with("larger than")) error.clear();
    if (!absent && error.empty()) {
      Log::Warning("SystemInfo: " + file.string() + " holds no device id; a new one replaces it");
    } else if (!absent) {
      // Said once per run: without the file every run is a new device to the services.
      Log::Warning("SystemInfo: " + file.string() + ": " + error + "; the device id is not kept");
      // Returns before the write, so a file that could not be read is left untouched.
      return s.deviceId = made;
    }
    std::filesystem::create_directories(folder, ec);
    // Written beside and renamed into place: a link at device-id is replaced, not written through.
    if (!WriteFileContents(file, made + "\n", error))
      Log::Warning("SystemInfo: " + file.string() + ": " + error + "; the device id is not kept");
    // Cached even when the write failed, so the id holds steady for this run.
    return s.deviceId = made;
  }
  // With no data folder the id lasts only until the process ends or Reset is called.
  return s.deviceId = RandomHex32();
}

// Machine, then system name, such as "x86_64 Linux".
std::string SystemInfo::deviceModel() {
  if (State().overrides.deviceModel) return *State().overrides.deviceModel;
  utsname u{};
  if (uname(&u) != 0) return "Unknown";
  return std::string(u.machine) + " " + u.sysname;
}

// Judged from the interfaces alone, with no traffic sent: one that is up, running, addressed and
// not loopback is enough. A network without internet access therefore still counts as reachable.
NetworkReachability SystemInfo::internetReachability() {
  if (State().overrides.reachability) return *State().overrides.reachability;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

float SystemInfo::screenDpi() { return State().overrides.dpi.value_or(96.0f); }

SafeArea SystemInfo::safeArea() {
  if (State().overrides.safeArea) return *State().overrides.safeArea;
  return SafeArea{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

std::string SystemInfo::appVersion() { return State().overrides.appVersion.value_or("0.0.0"); }

// The live overrides, read afresh by each getter, so a change shows at the next call. A device id
// set here hides the cached one without erasing it.
SystemInfo::Overrides& SystemInfo::MutableOverrides() { return State().overrides; }

// Also forgets the cached id, so the next request goes back to the file. References from
// MutableOverrides stay valid, since the object is assigned over, not replaced.
void SystemInfo::Reset() { State() = Cache{}; }

}  // namespace engine
