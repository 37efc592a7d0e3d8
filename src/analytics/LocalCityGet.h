// LocalCityGet: asks a location service where the device is, once at start. The request needs
// the network transport and the service settings, which are not in this build yet: OnInit makes
// no request and the answer stays empty.
#pragma once

#include <string>

namespace cw {

class LocalCityGet {
 public:
  static void OnInit();
};

}  // namespace cw
