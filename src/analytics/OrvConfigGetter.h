// OrvConfigGetter: the remote ad configuration. At OnInit it configures the ads facade from the
// answers the previous run stored (or the built-in defaults), then downloads fresh answers of
// both service requests and stores them for the next start.
//
// The service addresses, the application id, the AES password and vector and the ad-network
// defaults come from the settings (docs/settings.md); none is in the code and none is logged.
// Depends on the ads facade, the web requests, the preferences and the string helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"
#include "util/JsonHelper.h"

namespace cw {

class GameAdsManager;

class OrvConfigGetter : public engine::Component {
 public:
  static constexpr const char* packageName = "com.quillfen.app";
  static constexpr const char* header = "Content-Type";
  static constexpr const char* headerVal = "application/json";
  static constexpr const char* key_config1data = "orv_config1data";
  static constexpr const char* key_config2data = "orv_config2data";
  static constexpr const char* kConfig1Path = "/v3/scheme/adpconfig";
  static constexpr const char* kConfig2Path = "/v3/scheme/adplist";
  static constexpr std::int32_t defaultInterSpace = 45;

  // Setting keys.
  static constexpr const char* kServiceUrlKey = "orvConfigServiceUrl";
  static constexpr const char* kConfig1UrlKey = "orvConfigUrl1";
  static constexpr const char* kConfig2UrlKey = "orvConfigUrl2";
  static constexpr const char* kAppIdKey = "orvAppId";
  static constexpr const char* kPasswordKey = "orvAesPassword";
  static constexpr const char* kIvKey = "orvAesIv";
  static constexpr const char* kChannelKey = "orvChannel";

  // The channel of every request: "IOS", followed by the channel given to OnInit.
  static std::string channel;
  // The device's identifier, sent as "ma".
  static std::string ma;
  std::string mc = "testmac";

  // Reads the settings; then configures the ads and starts the downloads.
  void OnInit(const std::string& channelStr);
  void InitConfig();
  bool SetDefaultValue1();
  bool SetDefaultValue2();
  void OnConfig1Init(bool result, const std::string& data);
  void OnConfig2Init(bool result, const std::string& data);
  void OnInitAdsMgr();

  // The request body: {"appid":…,"data":Base64(AES(parameter text))}. Throws
  // std::invalid_argument when the vector setting is not 16 bytes.
  std::string BuildRequestBody() const;
  // The parameter text before encryption.
  std::string BuildParameterText() const;

  // The service addresses: the full-address settings, else the service address + the paths.
  static std::string Config1Url();
  static std::string Config2Url();
  // True when a configuration service address is set.
  static bool HasServiceAddress();

  std::string appid, password, iv;
  std::string defauleAppid, defauleAppkey, defaultBannerId, defaultIniterId, defaulVideoId;
  std::string orvAdsConfig1, orvAdsConfig2;
  std::string config1Data, config2Data;
  Json config1Dic = Json::object();
  Json config2Dic = Json::object();
  GameAdsManager* gameAdsManager = nullptr;
  // True once both downloads have finished (successfully or not).
  bool downloadsDone = false;

  // Registers "OrvConfigGetter" for scene files (it has no data fields).
  static void Register();

 private:
  void ReadSettings();
  engine::Routine StartDownLoad(std::string json);
  engine::Routine DownLoadConfig(std::string url, std::string head, std::string headVal, std::string jsonData,
                                 std::function<void(bool, const std::string&)> resultCall);
  static bool LoadStored(const char* key, std::string& data, Json& dic);
  static void ApplyAnswer(const std::string& data, Json& dic);
};

}  // namespace cw
