/*
 * Looks up the device's location over HTTP and keeps the answer in static members. OnInit builds
 * the address and starts the Request routine, which waits for the reply, parses it and stores it.
 * City and Province only read the stored answer, so they can be called before it arrives. A failed
 * request or a reply that is not a JSON object is logged and leaves the stored answer as it was;
 * there is no retry.
 */
#include "analytics/LocalCityGet.h"

#include "core/startup/IEnumeratorTool.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/settings/Settings.h"

namespace cw {

std::string LocalCityGet::url;
std::optional<ResponseBody> LocalCityGet::response;

namespace {

// Testing the type first keeps get from throwing, so a reply of an unexpected shape gives empty
// text instead of ending the routine.
std::string Text(const Json& obj, const char* key) {
  return obj.contains(key) && obj[key].is_string() ? obj[key].get<std::string>() : std::string();
}

// Only JSON integers count: 131 gives 131, while 131.0 and the text "131" give 0.
std::int32_t Int(const Json& obj, const char* key) {
  if (!obj.contains(key)) return 0;
  const Json& v = obj[key];
  if (v.is_number_integer()) return static_cast<std::int32_t>(v.get<long long>());
  return 0;
}

// Percent-encoding of a query value: a key with unusual characters cannot change the query.
std::string Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte has to be unsigned: a negative char would make the shift below a negative index into
  // kHex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      // The high half of the byte comes first: '&' is 0x26 and becomes "%26", a space becomes
      // "%20".
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace

ResponseBody ResponseBody::Parse(const Json& doc) {
  ResponseBody r;
  r.address = Text(doc, "address");
  r.status = Int(doc, "status");
  if (doc.contains("content") && doc["content"].is_object()) {
    const Json& c = doc["content"];
    // The optional parts are filled only when the reply holds an object there, so an absent part
    // differs from one whose fields are empty.
    Content content;
    content.address = Text(c, "address");
    if (c.contains("address_detail") && c["address_detail"].is_object()) {
      const Json& d = c["address_detail"];
      content.address_detail = Address_Detail(Text(d, "city"), Int(d, "city_code"), Text(d, "district"),
                                              Text(d, "province"), Text(d, "street"), Text(d, "street_number"));
    }
    if (c.contains("point") && c["point"].is_object()) content.point = Point(Text(c["point"], "x"), Text(c["point"], "y"));
    r.content = std::move(content);
  }
  return r;
}

std::string LocalCityGet::RequestUrl() {
  std::string base = engine::Settings::GetString(kServiceUrlKey);
  if (base.empty()) return {};
  while (!base.empty() && base.back() == '/') base.pop_back();
  // kPath begins with a slash, which is why those at the end of the base were dropped: "host/" and
  // "host" both give "host/location/ip?ak=...".
  return base + kPath + "?ak=" + Escape(engine::Settings::GetString(kAccessKeyKey)) + "&coor=bd09ll";
}

void LocalCityGet::OnInit() {
  // Request reads this static, so it must be set before the routine starts.
  url = RequestUrl();
  if (url.empty()) {
    engine::Log::Info(std::string("LocalCityGet: no ") + kServiceUrlKey + " setting; the location is not looked up");
    return;
  }
  IEnumeratorTool::StartCoroutine(Request());
}

engine::Routine LocalCityGet::Request() {
  auto request = engine::WebRequest::Get(url);
  co_await request->SendWebRequest();
  if (request->result() != engine::WebRequest::Result::Success) {
    // The error text may name the service's host, which is a setting: only the kind is logged.
    engine::Log::Warning(std::string("LocalCityGet: the location request failed (") +
                         (request->result() == engine::WebRequest::Result::ProtocolError
                              ? "HTTP " + std::to_string(request->responseCode())
                              : std::string("no connection")) +
                         ")");
    co_return;
  }
  auto doc = JsonHelper::DerializeAsDic(request->text());
  if (!doc) {
    engine::Log::Warning("LocalCityGet: the location answer is not a JSON object");
    co_return;
  }
  // Assigned only after the whole object is parsed, so City and Province do not meet a half-filled
  // answer.
  response = ResponseBody::Parse(*doc);
}

// Each link is tested before the next is followed, because the reply may lack the content or its
// address detail.
std::string LocalCityGet::City() {
  if (!response || !response->content || !response->content->address_detail) return {};
  return response->content->address_detail->city;
}

std::string LocalCityGet::Province() {
  if (!response || !response->content || !response->content->address_detail) return {};
  return response->content->address_detail->province;
}

}  // namespace cw
