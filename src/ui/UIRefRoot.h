// UIRefRoot: asset references a template carries so that they are packaged and loaded with it.
// It has no behaviour.
#pragma once

#include <memory>
#include <vector>

#include "core/events/GameBase.h"
#include "platform/resources/Asset.h"

namespace cw {

class UIRefRoot : public GameBase {
 public:
  std::vector<std::shared_ptr<engine::Asset>> Objects;

  static void Register();
};

}  // namespace cw
