// OrvActionClass: the callbacks that the ads SDK's notifications reach, one slot per
// notification; empty slots are skipped. AdsAndroidPart fills them.
#pragma once

#include <functional>

namespace cw {

class OrvActionClass {
 public:
  using Action = std::function<void()>;
  Action OnInitSucess, OnInitFailed, OnBannerShowSucess, OnBannerShowFailed, OnShowInterSuccess, OnShowInterFailed,
      OnRequestInterSuccess, OnRequestInterFailed, OnInterClosed, OnShowVideoSuccess, OnShowVideoFailed,
      OnRequestVideoSuccess, OnRequestVideoFailed;
  std::function<void(bool)> OnRewarded;
  Action OnVideoClosed;

  static void Call(const Action& slot) {
    if (slot) slot();
  }
};

}  // namespace cw
