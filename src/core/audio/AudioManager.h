// AudioManager: plays every sound of the game by sound id from the MusicData table. So far it
// sets up its idle sound objects, follows the sound setting and the pause events, and checks
// ids against the table; the sources that make the sound come with the audio output.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/events/BaseEvent.h"
#include "platform/object/ObjectRef.h"
#include "platform/routine/Routine.h"

namespace cw {

class AudioManager : public BaseEvent {
 public:
  static AudioManager* Instance;

  void Awake() override;
  void OnDestroy() override;

  void PlayAudio(const std::string& audioId);
  void StopAudio(const std::string& audioId, bool isComplete);
  void StopAll();

  bool canPlay = true;
  std::vector<engine::ObjectRef<engine::GameObject>> UnUseGos;
  std::vector<engine::ObjectRef<engine::GameObject>> UseGos;

 private:
  void OnSoundSetting(int which);
  void OnPause(const std::any& data);
  void OnBgmSound(const std::any& data);
  engine::Routine CleanIdleObjects();
};

}  // namespace cw
