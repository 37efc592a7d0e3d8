// The location service's answer, read as LocalCityGet reads it.
#include "FuzzSupport.h"
#include "analytics/LocalCityGet.h"
#include "util/JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::fuzz::QuietLog();
  if (auto doc = cw::JsonHelper::DerializeAsDic(cw::fuzz::Text(data, size))) (void)cw::ResponseBody::Parse(*doc);
  return 0;
}
