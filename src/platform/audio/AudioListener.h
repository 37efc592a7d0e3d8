// AudioListener: marks the object that hears the game (usually the main camera). The game's
// sounds are not placed in space, so a listener changes nothing that is heard; scenes carry it
// and cameras switch it off, as level content expects to.
#pragma once

#include "platform/object/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // Registers "AudioListener" (no fields).
  static void Register();
};

}  // namespace engine
