/*
 * Fetches two JSON answers from the ad service and sets up the ads component from the copies an
 * earlier run stored. OnInit reads the settings, loads the stored answers and configures the ads
 * before any request goes out. A coroutine then posts the same encrypted body to both addresses in
 * turn, and an answer with a usable "data" object replaces its stored copy. The ads are set up
 * once per component, so a fresh answer takes effect at the next start. The first answer names a
 * group, and the second holds the ad ids listed under that group.
 */
#include "analytics/OrvConfigGetter.h"

#include <charconv>
#include <stdexcept>

#include "ads/GameAdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "platform/app/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/settings/Settings.h"
#include "util/StringHelper.h"

namespace cw {

using engine::Log;
using engine::PlayerPrefs;
using engine::Settings;

std::string OrvConfigGetter::channel = "IOS";
// Holds until InitConfig puts the device identifier here. The signature covers this value, so it
// has to be set before a request body is built.
std::string OrvConfigGetter::ma = "test";

namespace {

// The "data" object of an answer, or nothing.
std::optional<Json> DataObject(const std::string& text) {
  if (text.empty()) return std::nullopt;
  auto doc = JsonHelper::DerializeAsDic(text);
  // Callers look up keys in the result, so a "data" that is an array, a string or null counts as
  // no answer at all.
  if (!doc || !doc->contains("data") || !(*doc)["data"].is_object()) return std::nullopt;
  return (*doc)["data"];
}

std::string JoinUrl(const std::string& base, const char* path) {
  // An empty base must not become a bare path: HasServiceAddress and DownLoadConfig take an empty
  // result to mean that no address is set. Otherwise trailing slashes go, because the paths begin
  // with one: "host/api//" and "/v3/scheme/adplist" give "host/api/v3/scheme/adplist".
  if (base.empty()) return {};
  std::string b = base;
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b + path;
}

}  // namespace

std::string OrvConfigGetter::Config1Url() {
  std::string full = Settings::GetString(kConfig1UrlKey);
  return full.empty() ? JoinUrl(Settings::GetString(kServiceUrlKey), kConfig1Path) : full;
}

std::string OrvConfigGetter::Config2Url() {
  std::string full = Settings::GetString(kConfig2UrlKey);
  return full.empty() ? JoinUrl(Settings::GetString(kServiceUrlKey), kConfig2Path) : full;
}

bool OrvConfigGetter::HasServiceAddress() { return !Config1Url().empty() || !Config2Url().empty(); }

void OrvConfigGetter::ReadSettings() {
  appid = Settings::GetString(kAppIdKey);
  password = Settings::GetString(kPasswordKey);
  iv = Settings::GetString(kIvKey);
  defauleAppid = Settings::GetString("orvDefaultAppId");
  defauleAppkey = Settings::GetString("orvDefaultAppKey");
  defaultBannerId = Settings::GetString("orvDefaultBannerId");
  defaultIniterId = Settings::GetString("orvDefaultInterId");
  defaulVideoId = Settings::GetString("orvDefaultVideoId");
  orvAdsConfig1 = Config1Url();
  orvAdsConfig2 = Config2Url();
}

void OrvConfigGetter::OnInit(const std::string& channelStr) {
  // A given channel "7" is sent as "IOS7". This and ReadSettings come before InitConfig, which
  // signs the channel into the body and takes the default ad ids from the settings.
  channel = channelStr.empty() ? "IOS" : "IOS" + channelStr;
  ReadSettings();
  InitConfig();
}

void OrvConfigGetter::InitConfig() {
  // The return values can be ignored: with nothing usable stored, the dictionary stays an empty
  // object and the default ids apply. Both loads must precede OnInitAdsMgr, which does its work
  // only once.
  SetDefaultValue1();
  SetDefaultValue2();
  OnInitAdsMgr();
  ma = engine::SystemInfo::deviceUniqueIdentifier();

  std::string missing;
  // Collects the names of the empty settings, never their values: with password and vector unset
  // the text is "orvAesPassword, orvAesIv".
  for (auto [key, value] : {std::pair{kAppIdKey, &appid}, std::pair{kPasswordKey, &password}, std::pair{kIvKey, &iv}}) {
    if (value->empty()) missing += std::string(missing.empty() ? "" : ", ") + key;
  }
  if (!missing.empty()) {
    Log::Error("OrvConfigGetter: the settings " + missing + " are not set; the ad configuration is not downloaded");
    // No coroutine will start, so the flag is raised here; otherwise code waiting for the
    // downloads would wait forever.
    downloadsDone = true;
    return;
  }
  std::string body;
  try {
    body = BuildRequestBody();
  } catch (const std::exception&) {
    Log::Error(std::string("OrvConfigGetter: the setting ") + kIvKey +
               " must be 16 characters; the ad configuration is not downloaded");
    downloadsDone = true;
    return;
  }
  StartCoroutine(StartDownLoad(std::move(body)));
}

// data receives the stored text even when it proves unusable; dic changes only when that text
// holds a "data" object.
bool OrvConfigGetter::LoadStored(const char* key, std::string& data, Json& dic) {
  if (!PlayerPrefs::HasKey(key)) return false;
  data = PlayerPrefs::GetString(key);
  if (auto d = DataObject(data)) {
    dic = std::move(*d);
    return true;
  }
  return false;
}

bool OrvConfigGetter::SetDefaultValue1() { return LoadStored(key_config1data, config1Data, config1Dic); }

bool OrvConfigGetter::SetDefaultValue2() { return LoadStored(key_config2data, config2Data, config2Dic); }

std::string OrvConfigGetter::BuildParameterText() const {
  Json p = Json::object();
  p["appid"] = appid;
  p["channel"] = channel;
  p["packageName"] = packageName;
  p["system"] = "2";
  p["model"] = engine::SystemInfo::deviceModel();
  p["screen_size"] = std::to_string(engine::Screen::height()) + "x" + std::to_string(engine::Screen::width());
  p["ma"] = ma;
  p["mc"] = mc;
  // The hash runs over the four values joined in this order without a separator. They must be the
  // same values as in the fields above, or the signature would not match what is sent.
  p["sign"] = StringHelper::getMd5Hash(appid + channel + ma + mc);
  return JsonHelper::Serialize(p).value_or("{}");
}

std::string OrvConfigGetter::BuildRequestBody() const {
  Json body = Json::object();
  body["appid"] = appid;
  // The application id stands outside the encrypted text as well as inside it, so it can be read
  // before anything is decrypted.
  body["data"] = StringHelper::EncodeAES(BuildParameterText(), password, iv);
  return JsonHelper::Serialize(body).value_or("{}");
}

engine::Routine OrvConfigGetter::StartDownLoad(std::string json) {
  // The second request waits until the first has finished and its callback has run. Each gets its
  // own copy of the body, and a failure of the first does not stop the second.
  co_await DownLoadConfig(orvAdsConfig1, header, headerVal, json,
                          [this](bool ok, const std::string& data) { OnConfig1Init(ok, data); });
  co_await DownLoadConfig(orvAdsConfig2, header, headerVal, json,
                          [this](bool ok, const std::string& data) { OnConfig2Init(ok, data); });
  downloadsDone = true;
}

// The strings and the callback are taken by value because the coroutine still uses them after it
// has been suspended. resultCall runs once on each path: at once with false for an empty address,
// otherwise when the request ends.
engine::Routine OrvConfigGetter::DownLoadConfig(std::string url, std::string head, std::string headVal,
                                                std::string jsonData,
                                                std::function<void(bool, const std::string&)> resultCall) {
  if (url.empty()) {
    resultCall(false, "no service address");
    co_return;
  }
  auto request = engine::WebRequest::Post(url, std::move(jsonData), headVal);
  request->SetRequestHeader(head, headVal);
  co_await request->SendWebRequest();
  if (request->result() == engine::WebRequest::Result::Success) {
    resultCall(true, request->text());
  } else {
    // The error text may name the service's host, which is a setting: only the kind is logged.
    Log::Warning(std::string("OrvConfigGetter: the ad configuration request failed (") +
                 (request->result() == engine::WebRequest::Result::ProtocolError
                      ? "HTTP " + std::to_string(request->responseCode())
                      : std::string("no connection")) +
                 ")");
    resultCall(false, request->error());
  }
  request->Dispose();
}

void OrvConfigGetter::ApplyAnswer(const std::string& data, Json& dic) {
  if (auto d = DataObject(data)) dic = std::move(*d);
}

void OrvConfigGetter::OnConfig1Init(bool result, const std::string& data) {
  if (!result) return;
  // A garbled answer is not stored: it would replace a good one from an earlier run.
  if (!DataObject(data)) {
    Log::Warning("OrvConfigGetter: answer 1 has no \"data\" object; the stored answer is kept");
    return;
  }
  config1Data = data;
  PlayerPrefs::SetString(key_config1data, data);
  ApplyAnswer(data, config1Dic);
}

void OrvConfigGetter::OnConfig2Init(bool result, const std::string& data) {
  if (result) {
    if (!DataObject(data)) {
      Log::Warning("OrvConfigGetter: answer 2 has no \"data\" object; the stored answer is kept");
    } else {
      config2Data = data;
      PlayerPrefs::SetString(key_config2data, data);
      ApplyAnswer(data, config2Dic);
    }
  }
  // Also reached after a failed download. InitConfig has already made the ads component, so the
  // call returns at once and the running ads keep their ids.
  OnInitAdsMgr();
}

void OrvConfigGetter::OnInitAdsMgr() {
  if (gameAdsManager) return;
  gameAdsManager = gameObject().AddComponent<GameAdsManager>();

  std::string aid = defauleAppid, akey = defauleAppkey, interId = defaultIniterId, videoId = defaulVideoId,
              bannerId = defaultBannerId;
  std::int32_t space = defaultInterSpace;

  if (config1Dic.contains("inter_showpacing")) {
    const std::string text = JsonHelper::ValueText(config1Dic["inter_showpacing"]);
    std::int32_t parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be a number: "30" gives 30, while "30s" or an empty text gives 0. The
    // default of 45 holds only when the key is absent.
    space = (ec == std::errc() && end == text.data() + text.size()) ? parsed : 0;
    Log::Error("interspace=" + std::to_string(space));
  }
  if (config1Dic.contains("groupId")) {
    const std::string group = JsonHelper::ValueText(config1Dic["groupId"]);
    if (config2Dic.contains(group) && config2Dic[group].is_array()) {
      for (const Json& entry : config2Dic[group]) {
        // Only the first entry with this name counts; the break below leaves any later one unread.
        if (!entry.is_object() || !entry.contains("name") || entry["name"] != "uparpu") continue;
        auto idOf = [&](const char* kind, std::string& out) {
          if (entry.contains(kind) && entry[kind].is_object() && entry[kind].contains("adid")) {
            out = JsonHelper::ValueText(entry[kind]["adid"]);
          }
        };
        // The key is replaced only together with an id, so a downloaded key is never paired with
        // the default application id.
        if (entry.contains("init") && entry["init"].is_object() && entry["init"].contains("appid")) {
          aid = JsonHelper::ValueText(entry["init"]["appid"]);
          if (entry["init"].contains("appkey")) akey = JsonHelper::ValueText(entry["init"]["appkey"]);
        }
        // Each kind is looked up on its own: an entry with only "video" changes the video id and
        // leaves the other two at their defaults.
        idOf("inter", interId);
        idOf("video", videoId);
        idOf("banner", bannerId);
        break;
      }
    }
  }
  SableSdk::Analytics::AnalyticsManager::Event("adsInit_InterId", interId);
  SableSdk::Analytics::AnalyticsManager::Event("adsInit_VideoId", videoId);
  SableSdk::Analytics::AnalyticsManager::Event("adsInit_BannerId", bannerId);
  gameAdsManager->OnGameAdsInit(aid, akey, interId, videoId, bannerId, space);
}

void OrvConfigGetter::Register() { engine::ComponentRegistry::Register<OrvConfigGetter>("OrvConfigGetter"); }

}  // namespace cw
