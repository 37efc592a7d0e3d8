// AudioManager: plays every sound of the game by sound id from the MusicData table: looping music
// and one-shot effects. It keeps one audio source per sound id that is playing, recycles the
// objects of finished one-shots, follows the sound and music settings (sound off silences the
// music too) and falls silent while an ad is shown or the game is paused. Reached through
// Instance.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/BaseEvent.h"
#include "platform/object/InstanceSlot.h"
#include "platform/object/ObjectRef.h"
#include "platform/routine/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace cw {

struct MusicDataItem;

class AudioManager : public BaseEvent {
 public:
  static engine::InstanceSlot<AudioManager> Instance;

  void Awake() override;
  void OnDestroy() override;

  // Ignores "0" and the empty id; logs an id the table does not have.
  void PlayAudio(const std::string& audioId);
  // PlayAudio on the instance, when there is one (game code's one-line play).
  static void Play(std::string_view audioId);
  // isComplete false stops it at once; either way its source is released after one clip length.
  void StopAudio(const std::string& audioId, bool isComplete);
  // Stops and deactivates every registered source; nothing is unregistered.
  void StopAll();

  bool canPlay = true;
  // Idle sound objects, children of this object; "0" to "4" always stay.
  std::vector<engine::ObjectRef<engine::GameObject>> UnUseGos;
  // Objects playing a one-shot.
  std::vector<engine::ObjectRef<engine::GameObject>> UseGos;
  // The source registered for each sound id: looping music for good, one-shots until released.
  std::map<std::string, engine::ObjectRef<engine::AudioSource>> allSources;

  // Told of every sound that starts to be heard (an effect played, the music started or
  // resumed), with its row; the same on the silent device. --sound-log prints them.
  static std::function<void(const MusicDataItem&)> OnHeard;

  // Registers "AudioManager" for scene files (it has no data fields).
  static void Register();

 private:
  // Both say whether the sound started.
  bool PlayLoop(const std::string& id, int volume, bool audible);
  bool PlayOnce(const std::string& id, int volume);
  // Music is heard only with both switches on and no pause.
  bool MusicAudible() const;
  static void Heard(const std::string& id);
  std::shared_ptr<engine::AudioClip> LoadClip(const std::string& id);
  void ScheduleRelease(const std::string& id, engine::AudioSource* source);
  void Release(const std::string& id, const engine::ObjectRef<engine::AudioSource>& source);
  void CancelMusicRelease(const std::string& id);
  void OnSoundSetting(int which);
  void OnPause(const std::any& data);
  void OnBgmSound(const std::any& data);
  engine::Routine CleanIdleObjects();

  // Releases scheduled by StopAudio for looping music; replaying the music cancels them.
  std::map<std::string, std::vector<int>> musicReleases_;
  // Clips by name, kept once loaded: a burst of one-shots decodes its clip once.
  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips_;
};

}  // namespace cw
