// AnimationClip: key frames of bone transforms by path under an animator's object, and the
// events that fire as playback crosses them. Loaded by resource path from ".anim" JSON files
// (docs/scene-format.md); the clip's name is its file name. Clips are shared assets: an event
// added to a clip is there for every animator playing it, and each animator takes it up at its
// next Rebind().
#pragma once

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/math/MathUtil.h"
#include "platform/resources/Asset.h"
#include "platform/serialize/ReadContext.h"

namespace engine {

class AnimationClip : public Asset {
 public:
  // Keys of one channel; times in seconds, strictly increasing, as many values as times.
  struct Vector3Keys {
    std::vector<float> times;
    std::vector<Vector3> values;
    bool empty() const { return times.empty(); }
    // Linear between keys, held before the first and after the last. Needs keys.
    Vector3 Sample(float time) const;
    mutable size_t hint = 0;  // the segment of the last sample
  };
  struct RotationKeys {
    std::vector<float> times;
    std::vector<Quaternion> values;  // each key's sign chosen so neighbours take the short way
    bool empty() const { return times.empty(); }
    // Spherical between keys (shortest path), held outside them. Needs keys.
    Quaternion Sample(float time) const;
    mutable size_t hint = 0;  // the segment of the last sample
  };
  // The animated channels of one bone; a channel without keys is not animated.
  struct BoneCurves {
    std::string path;  // relative to the animator's object: "Bip001/Bip001 Pelvis"
    RotationKeys rotation;
    Vector3Keys position;
    Vector3Keys scale;
  };

  AnimationClip() = default;

  float frameRate() const { return frameRate_; }
  void set_frameRate(float fps) { frameRate_ = fps; }
  // Seconds.
  float length() const { return length_; }
  void set_length(float seconds) { length_ = seconds; }
  bool isLooping() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }

  // Sorted by time; events of one time keep the order they were added in.
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(const AnimationEvent& event);
  void set_events(std::vector<AnimationEvent> events);

  const std::vector<BoneCurves>& bones() const { return bones_; }
  // For clips made in code (tests, tools); keys as in the file, Euler degrees for rotations.
  void AddBone(BoneCurves bone) {
    bones_.push_back(std::move(bone));
    lastRotation_.clear();
  }
  // bones()[bone].rotation.Sample(time), the last one of each bone kept: characters that share
  // a clip often play it in step (a crowd standing idle since the level began), and one slerp
  // then serves them all.
  Quaternion SampleRotation(size_t bone, float time) const;

  // name is what the file must call the clip (its file name). Null with error filled
  // ("/bones/2/rotation/times/1: expected ...") when the document is not a valid clip.
  static std::shared_ptr<AnimationClip> FromJson(const Json& doc, std::string_view name, std::string& error);
  static std::shared_ptr<AnimationClip> LoadFromFile(const std::filesystem::path& file, std::string& error);
  // Registers the loader for ".anim" with Resources.
  static void RegisterLoader();

 private:
  float frameRate_ = 30;
  float length_ = 1;
  bool loop_ = false;
  std::vector<AnimationEvent> events_;
  std::vector<BoneCurves> bones_;
  struct Sampled {
    float time = std::numeric_limits<float>::quiet_NaN();
    Quaternion value{1, 0, 0, 0};
  };
  mutable std::vector<Sampled> lastRotation_;
};

}  // namespace engine
