/*
 * Turns a clip's JSON document into key channels and events, and samples the channels at a given
 * time. FromJson checks the document through Parser and gives up at the first bad value, with its
 * place in error, so a clip comes out whole or not at all. That check establishes what sampling
 * relies on: rising times and one value per time. Both Sample functions use Segment to find the
 * keys around a time. Sampling a const clip still writes its mutable hints and its store of last
 * rotations, which everyone playing that clip shares.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// The segment of times around t: i with times[i] <= t < times[i+1], and the fraction within it.
// Returns false when t is outside the keys (clamped to the first or last: index in i). Times
// increase strictly (the reader refuses others), so one segment holds t: the one of the last
// sample (hint), or the next, is tried before searching, as playback moves on a little a frame.
bool Segment(const std::vector<float>& times, float t, size_t& i, float& u, size_t& hint) {
  // A channel with a single key always ends in one of these two clamps, so the code below has at
  // least two keys to work with. Here u and hint are left as they were, and callers must use i
  // alone. An empty times must not get this far, as front() needs an element.
  if (t <= times.front()) {
    i = 0;
    return false;
  }
  if (t >= times.back()) {
    i = times.size() - 1;
    return false;
  }
  // The bound on k comes first, so a hint left over from a longer key list, or hint + 1 past the
  // last segment, is turned down without reading outside times.
  const auto holds = [&](size_t k) { return k + 1 < times.size() && times[k] <= t && t < times[k + 1]; };
  if (holds(hint)) {
    i = hint;
  } else if (holds(hint + 1)) {
    i = hint + 1;
  } else {
    // Reached on a jump, such as a loop going back to its start. upper_bound gives the first key
    // after t, so the segment starts one before it: with times 0, 0.5, 2 and t = 1 it gives index
    // 2, so i = 1 and u = (1 - 0.5) / 1.5, about 0.33.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    i = static_cast<size_t>(it - times.begin()) - 1;
  }
  hint = i;
  // The divisor can't be zero, because Times refuses two equal neighbouring keys.
  u = (t - times[i]) / (times[i + 1] - times[i]);
  return true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The checks behind FromJson. Each returns false after filling error with the JSON path of the
// value and what was expected there; on success error is left untouched. Output arguments may be
// partly filled after a failure, so the caller has to drop them.
struct Parser {
  std::string& error;
  std::string path;

  // Returns false in every case, so a check can report and leave in one statement.
  bool Fail(const std::string& at, const std::string& expected) {
    error = at + ": expected " + expected;
    return false;
  }

  bool Vec3(const Json& j, const std::string& at, Vector3& out) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      return Fail(at, "[x, y, z] numbers");
    out = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    // Tested after the conversion, since a number that fits a double may not fit a float.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z) ? true : Fail(at, "finite numbers");
  }

  bool Times(const Json& j, const std::string& at, float length, std::vector<float>& out) {
    if (!j.is_array() || j.empty()) return Fail(at, "a non-empty array of key times in seconds");
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string here = at + "/" + std::to_string(i);
      if (!j[i].is_number()) return Fail(here, "a time in seconds");
      const float t = j[i].get<float>();
      if (!std::isfinite(t) || t < 0) return Fail(here, "a time of 0 or more");
      // Compared as floats, after conversion: two times that differ in the file but round to the
      // same float are refused, as they would make a segment of zero length.
      if (!out.empty() && t <= out.back())
        return Fail(here, "a time after the previous key's (" + std::to_string(out.back()) + "); times must increase");
      // The small margin lets through a last key that rounding put just past the end. Such a time
      // is stored as it stands, not cut to the length: with length 1, a key at 1.00005 stays
      // there.
      if (t > length + 1e-4f) return Fail(here, "a time within the clip's length " + std::to_string(length));
      out.push_back(t);
    }
    return true;
  }

  bool Vector3Channel(const Json& j, const std::string& at, float length, AnimationClip::Vector3Keys& keys) {
    if (!j.is_object()) return Fail(at, "an object with \"times\" and \"values\"");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "times" && it.key() != "values") return Fail(at + "/" + it.key(), "\"times\" or \"values\" (no such key)");
    if (!j.contains("times")) return Fail(at + "/times", "the key times");
    if (!Times(j["times"], at + "/times", length, keys.times)) return false;
    const Json* values = j.contains("values") ? &j["values"] : nullptr;
    // Times has already filled keys.times, so the count is compared with the keys actually read.
    // Sample indexes values with positions found in times and depends on the two being equally
    // long.
    if (!values || !values->is_array() || values->size() != keys.times.size())
      return Fail(at + "/values", "an array of " + std::to_string(keys.times.size()) + " [x, y, z] values, one per time");
    keys.values.resize(keys.times.size());
    for (size_t i = 0; i < keys.times.size(); ++i)
      if (!Vec3((*values)[i], at + "/values/" + std::to_string(i), keys.values[i])) return false;
    return true;
  }

  // Follows the same steps as Vector3Channel, but turns each Euler triple into a quaternion on
  // reading, so sampling never deals with angles.
  bool RotationChannel(const Json& j, const std::string& at, float length, AnimationClip::RotationKeys& keys) {
    if (!j.is_object()) return Fail(at, "an object with \"times\" and \"euler\"");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "times" && it.key() != "euler") return Fail(at + "/" + it.key(), "\"times\" or \"euler\" (no such key)");
    if (!j.contains("times")) return Fail(at + "/times", "the key times");
    if (!Times(j["times"], at + "/times", length, keys.times)) return false;
    const Json* euler = j.contains("euler") ? &j["euler"] : nullptr;
    if (!euler || !euler->is_array() || euler->size() != keys.times.size())
      return Fail(at + "/euler", "an array of " + std::to_string(keys.times.size()) + " Euler angles [x, y, z] in degrees, one per time");
    keys.values.resize(keys.times.size());
    for (size_t i = 0; i < keys.times.size(); ++i) {
      Vector3 degrees;
      if (!Vec3((*euler)[i], at + "/euler/" + std::to_string(i), degrees)) return false;
      Quaternion q = math::Euler(degrees);
      // Keep neighbouring keys in one hemisphere so every segment turns the short way.
      if (i > 0 && glm::dot(keys.values[i - 1], q) < 0) q = -q;
      // q and -q are the same rotation. After a key with w = 1 and x, y, z = 0, one with w =
      // -0.996 is stored with w = 0.996. The test uses the previous key as stored, so a flip
      // carries on down the channel. It also means one segment never turns more than 180 degrees:
      // a longer turn needs keys in between.
      keys.values[i] = q;
    }
    return true;
  }

  // Reads one event into e. Optional fields missing from the document keep the values e came with,
  // and an unknown key is an error, so a misspelled field can't pass unnoticed.
  bool Event(const Json& j, const std::string& at, float length, AnimationEvent& e) {
    if (!j.is_object()) return Fail(at, "an event object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      const std::string here = at + "/" + key;
      if (key == "time") {
        if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < 0 || v.get<float>() > length + 1e-4f)
          return Fail(here, "a time in seconds from 0 to the clip's length " + std::to_string(length));
        // Unlike key times, an event time inside the margin is pulled back to the length: 1.00005
        // in a clip of length 1 becomes 1, so no event read from a file lies past the clip's end.
        e.time = std::min(v.get<float>(), length);
      } else if (key == "functionName") {
        if (!v.is_string() || v.get<std::string>().empty()) return Fail(here, "the name of the function to call");
        e.functionName = v.get<std::string>();
      } else if (key == "stringParameter") {
        if (!v.is_string()) return Fail(here, "a string");
        e.stringParameter = v.get<std::string>();
      } else if (key == "intParameter") {
        if (!v.is_number_integer()) return Fail(here, "an integer");
        e.intParameter = v.get<int>();
      } else if (key == "floatParameter") {
        if (!v.is_number()) return Fail(here, "a number");
        e.floatParameter = v.get<float>();
      } else if (key == "requireReceiver") {
        if (!v.is_boolean()) return Fail(here, "true or false");
        e.messageOptions = v.get<bool>() ? SendMessageOptions::RequireReceiver : SendMessageOptions::DontRequireReceiver;
      } else {
        return Fail(here, "an event field (time, functionName, stringParameter, intParameter, floatParameter, requireReceiver)");
      }
    }
    // Required fields are checked after the loop, which only sees the keys that are present.
    if (!j.contains("time")) return Fail(at + "/time", "the event's time in seconds");
    if (!j.contains("functionName")) return Fail(at + "/functionName", "the name of the function to call");
    return true;
  }
};

}  // namespace

Vector3 AnimationClip::Vector3Keys::Sample(float time) const {
  size_t i = 0;
  float u = 0;
  if (!Segment(times, time, i, u, hint)) return values[i];
  // With u = 0.25 between x = 2 and x = 6 this gives 3.
  return values[i] + (values[i + 1] - values[i]) * u;
}

Quaternion AnimationClip::RotationKeys::Sample(float time) const {
  size_t i = 0;
  float u = 0;
  if (!Segment(times, time, i, u, hint)) return values[i];
  return math::Slerp(values[i], values[i + 1], u);
}

// Needs a valid bone index and a rotation channel with keys. One result is kept per bone, so
// callers at differing times replace each other's and sample afresh.
Quaternion AnimationClip::SampleRotation(size_t bone, float time) const {
  // Sized on first use and again after AddBone clears it. A fresh entry has NaN as its time, which
  // is unequal to everything, so the first request for a bone always samples.
  if (lastRotation_.size() != bones_.size()) lastRotation_.assign(bones_.size(), Sampled{});
  Sampled& last = lastRotation_[bone];
  if (last.time != time) {
    last.value = bones_[bone].rotation.Sample(time);
    last.time = time;
  }
  return last.value;
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
  AnimationEvent copy = event;
  // The clip's list holds the events themselves, not what a firing added to them.
  copy.animatorClipInfo = {};
  copy.animatorStateInfo = {};
  // upper_bound lands after events of the same time, which keeps the order of adding: a new event
  // at 0.5 goes behind one already at 0.5. The list must already be sorted for this search.
  auto at = std::upper_bound(events_.begin(), events_.end(), copy.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(copy));
}

void AnimationClip::set_events(std::vector<AnimationEvent> events) {
  for (AnimationEvent& e : events) {
    e.animatorClipInfo = {};
    e.animatorStateInfo = {};
  }
  // A stable sort, so that events sharing a time keep their given order, as with AddEvent.
  std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  events_ = std::move(events);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, std::string_view name, std::string& error) {
  Parser p{error, {}};
  if (!doc.is_object()) {
    p.Fail("/", "an object describing a clip");
    return nullptr;
  }
  static const char* const kKeys[] = {"name", "frameRate", "length", "loop", "events", "bones"};
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
      p.Fail("/" + it.key(), "a clip field (name, frameRate, length, loop, events, bones)");
      return nullptr;
    }
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->set_name(std::string(name));
  if (doc.contains("name")) {
    const Json& n = doc["name"];
    if (!n.is_string() || n.get<std::string>() != name) {
      p.Fail("/name", "the clip's file name " + Quoted(std::string(name)));
      return nullptr;
    }
  }
  if (doc.contains("frameRate")) {
    const Json& f = doc["frameRate"];
    // Written as not above 0, rather than 0 or below, so that NaN is refused too.
    if (!f.is_number() || !(f.get<float>() > 0) || !std::isfinite(f.get<float>())) {
      p.Fail("/frameRate", "frames per second above 0");
      return nullptr;
    }
    clip->frameRate_ = f.get<float>();
  }
  // Length has to be read before events and bones, whose times are checked against it. It is
  // required even though the member has a default.
  if (!doc.contains("length")) {
    p.Fail("/length", "the clip's length in seconds");
    return nullptr;
  }
  {
    const Json& l = doc["length"];
    if (!l.is_number() || !(l.get<float>() > 0) || !std::isfinite(l.get<float>())) {
      p.Fail("/length", "a length in seconds above 0");
      return nullptr;
    }
    clip->length_ = l.get<float>();
  }
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean()) {
      p.Fail("/loop", "true or false");
      return nullptr;
    }
    clip->loop_ = doc["loop"].get<bool>();
  }
  if (doc.contains("events")) {
    const Json& events = doc["events"];
    if (!events.is_array()) {
      p.Fail("/events", "an array of events");
      return nullptr;
    }
    // Each event is parsed into its own slot, and the document may list them in any order because
    // set_events sorts them.
    std::vector<AnimationEvent> list(events.size());
    for (size_t i = 0; i < events.size(); ++i)
      if (!p.Event(events[i], "/events/" + std::to_string(i), clip->length_, list[i])) return nullptr;
    clip->set_events(std::move(list));
  }
  if (doc.contains("bones")) {
    const Json& bones = doc["bones"];
    if (!bones.is_array()) {
      p.Fail("/bones", "an array of bones");
      return nullptr;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
      const std::string at = "/bones/" + std::to_string(i);
      const Json& b = bones[i];
      if (!b.is_object()) {
        p.Fail(at, "an object with a \"path\" and its channels");
        return nullptr;
      }
      BoneCurves curves;
      for (auto it = b.begin(); it != b.end(); ++it) {
        const std::string here = at + "/" + it.key();
        bool ok = true;
        if (it.key() == "path") {
          if (!it.value().is_string() || it.value().get<std::string>().empty()) ok = p.Fail(here, "the bone's path under the animator's object");
          else curves.path = it.value().get<std::string>();
        } else if (it.key() == "rotation") {
          ok = p.RotationChannel(it.value(), here, clip->length_, curves.rotation);
        } else if (it.key() == "position") {
          ok = p.Vector3Channel(it.value(), here, clip->length_, curves.position);
        } else if (it.key() == "scale") {
          ok = p.Vector3Channel(it.value(), here, clip->length_, curves.scale);
        } else {
          ok = p.Fail(here, "\"path\", \"rotation\", \"position\" or \"scale\" (no such key)");
        }
        if (!ok) return nullptr;
      }
      // Catches a bone object with no path key; an empty string was refused above. A bone with a
      // path and no channels is accepted, and its channels stay empty, so test empty() before
      // sampling one.
      if (curves.path.empty()) {
        p.Fail(at + "/path", "the bone's path under the animator's object");
        return nullptr;
      }
      clip->bones_.push_back(std::move(curves));
    }
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const auto doc = ReadJsonFile(file, error);
  if (!doc) return nullptr;
  // The stem drops the folder and extension: "run.anim" must hold a clip called "run", if it gives
  // a name. The temporary string behind the string_view lives until FromJson returns, and the clip
  // is given its own copy.
  return FromJson(*doc, file.stem().string(), error);
}

void AnimationClip::RegisterLoader() {
  Resources::RegisterLoader(typeid(AnimationClip), {".anim"}, [](const std::filesystem::path& file, std::string& error) {
    // A null clip stays null through the cast, so a failed load reaches the caller as null with
    // error filled in.
    return std::static_pointer_cast<Asset>(LoadFromFile(file, error));
  });
}

}  // namespace engine
