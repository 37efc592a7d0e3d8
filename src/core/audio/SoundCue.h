// SoundCue: plays the sound AudioId through the audio manager when its object first appears. An
// effect template carries one so that its moment is heard wherever the effect is spawned (a
// heart thrown, a heart landing, a kiss's heart stream).
#pragma once

#include <string>

#include "platform/object/Component.h"

namespace cw {

class SoundCue : public engine::Component {
 public:
  std::string AudioId;  // a MusicData id; empty or "0" plays nothing

  void Awake() override;

  // Registers "SoundCue" with its field AudioId.
  static void Register();
};

}  // namespace cw
