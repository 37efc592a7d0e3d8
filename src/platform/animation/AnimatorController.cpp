/*
 * Turns a JSON document into a controller, stopping at the first problem with a path to it and
 * what was expected there. Parameters and states are read before the transitions, because a
 * transition names both and is checked against the finished lists, then stored with indexes into
 * them. Clips are loaded while their states are read, so a clip that cannot be loaded fails the
 * whole controller. Loading from a file and the loader registered with Resources both end in the
 * same parsing code, and lookups by name go through the same hashes that parsing stores.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/resources/FileContents.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

const char* TypeName(ParamType t) {
  switch (t) {
    case ParamType::Float: return "float";
    case ParamType::Int: return "int";
    case ParamType::Bool: return "bool";
    case ParamType::Trigger: return "trigger";
  }
  return "?";
}

// Holds a reference to the caller's error string. Its checks return false once they have written
// the message, so a caller only has to pass the failure on. Optional fields that are absent count
// as success and leave the output at the value it came in with.
struct Parser {
  std::string& error;

  // The result is false in every case, so that a check can report and give up in one return
  // statement.
  bool Fail(const std::string& at, const std::string& expected) {
    error = at + ": expected " + expected;
    return false;
  }

  // Refuses misspelled fields instead of ignoring them. A key "sped" in the third state gives
  // "/states/2/sped: expected a field of a state (name, clip, speed, loop)".
  bool OnlyKeys(const Json& j, const std::string& at, std::initializer_list<const char*> keys, const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) {
        std::string list;
        for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
        return Fail(at + "/" + it.key(), std::string("a field of ") + what + " (" + list + ")");
      }
    }
    return true;
  }

  // The range is checked on the value as a float, the form in which it is stored: 1e39 is a valid
  // JSON number but becomes infinite as a float and is refused. The output is written only after
  // the checks have passed.
  bool Number(const Json& j, const std::string& key, const std::string& at, float& out, bool nonNegative) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<float>()) || (nonNegative && v.get<float>() < 0))
      return Fail(at + "/" + key, nonNegative ? "a number of 0 or more" : "a number");
    out = v.get<float>();
    return true;
  }

  bool Bool(const Json& j, const std::string& key, const std::string& at, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return Fail(at + "/" + key, "true or false");
    out = j[key].get<bool>();
    return true;
  }

  // Resolves the parameter before the mode, because the parameter's type decides which modes are
  // allowed and whether a threshold is required.
  bool Condition(const Json& j, const std::string& at, const std::vector<AnimatorControllerParameter>& params,
                 AnimatorCondition& out) {
    if (!j.is_object()) return Fail(at, "a condition object");
    if (!OnlyKeys(j, at, {"parameter", "mode", "threshold"}, "a condition")) return false;
    if (!j.contains("parameter") || !j["parameter"].is_string())
      return Fail(at + "/parameter", "the name of one of the controller's parameters");
    out.parameter = j["parameter"].get<std::string>();
    auto it = std::find_if(params.begin(), params.end(), [&](const AnimatorControllerParameter& p) { return p.name == out.parameter; });
    if (it == params.end()) return Fail(at + "/parameter", "a parameter of the controller (there is none named " + Quoted(out.parameter) + ")");
    // The index stays right because the parameter list is complete before any transition is parsed
    // and is not reordered afterwards.
    out.parameterIndex = static_cast<int>(it - params.begin());
    if (!j.contains("mode") || !j["mode"].is_string())
      return Fail(at + "/mode", "\"if\", \"ifNot\", \"equals\", \"notEquals\", \"greater\" or \"less\"");
    const std::string mode = j["mode"].get<std::string>();
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"equals", AnimatorConditionMode::Equals},   {"notEquals", AnimatorConditionMode::NotEquals},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less}};
    bool found = false;
    for (const auto& [name, m] : kModes)
      if (mode == name) {
        out.mode = m;
        found = true;
      }
    if (!found) return Fail(at + "/mode", "\"if\", \"ifNot\", \"equals\", \"notEquals\", \"greater\" or \"less\"");
    // A mode the parameter's type cannot answer would never hold: refuse it.
    const ParamType type = it->type;
    const bool boolish = type == ParamType::Bool || type == ParamType::Trigger;
    const bool ok = (out.mode == AnimatorConditionMode::If || out.mode == AnimatorConditionMode::IfNot)
                        ? boolish
                        : (out.mode == AnimatorConditionMode::Equals || out.mode == AnimatorConditionMode::NotEquals)
                              ? type == ParamType::Int
                              : (type == ParamType::Int || type == ParamType::Float);
    // The message lists only the modes that fit the type: "equals" on a float parameter named
    // speed reports "greater" or "less" for the float parameter "speed".
    if (!ok)
      return Fail(at + "/mode", std::string(boolish ? "\"if\" or \"ifNot\"" : type == ParamType::Float ? "\"greater\" or \"less\"" : "\"equals\", \"notEquals\", \"greater\" or \"less\"") +
                                    " for the " + TypeName(type) + " parameter " + Quoted(out.parameter));
    // Comparisons on int and float need a threshold. For a bool or trigger it may be left out, but
    // one that is present must still be a number.
    if (!boolish) {
      if (!j.contains("threshold")) return Fail(at + "/threshold", "the number the parameter is compared with");
      if (!Number(j, "threshold", at, out.threshold, false)) return false;
    } else if (!Number(j, "threshold", at, out.threshold, false)) {
      return false;
    }
    return true;
  }

  // Fills one transition of either kind. fromIndex is written only for an ordinary transition, so
  // the any-state caller can pass null.
  bool Transition(const Json& j, const std::string& at, bool anyState,
                  const std::vector<AnimatorControllerParameter>& params, const std::vector<AnimatorState>& states,
                  AnimatorStateTransition& out, int* fromIndex) {
    if (!j.is_object()) return Fail(at, "a transition object");
    if (anyState) {
      // canTransitionToSelf is accepted only here. In an ordinary transition it is an unknown key,
      // so the read further down finds nothing there and keeps the default.
      if (!OnlyKeys(j, at, {"to", "conditions", "duration", "hasExitTime", "exitTime", "canTransitionToSelf"}, "an any-state transition"))
        return false;
    } else if (!OnlyKeys(j, at, {"from", "to", "conditions", "duration", "hasExitTime", "exitTime"}, "a transition")) {
      return false;
    }
    // Compares the names themselves, not their hashes, so "from" and "to" take the plain state
    // name and not the "Base Layer." form.
    auto stateIndex = [&](const char* key, int& index) {
      if (!j.contains(key) || !j[key].is_string()) return Fail(at + "/" + key, "the name of one of the controller's states");
      const std::string name = j[key].get<std::string>();
      auto it = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
      if (it == states.end()) return Fail(at + "/" + key, "a state of the controller (there is none named " + Quoted(name) + ")");
      index = static_cast<int>(it - states.begin());
      return true;
    };
    if (!anyState && !stateIndex("from", *fromIndex)) return false;
    if (!stateIndex("to", out.destinationIndex)) return false;
    out.destination = states[out.destinationIndex].name;
    if (j.contains("conditions")) {
      const Json& conds = j["conditions"];
      if (!conds.is_array()) return Fail(at + "/conditions", "an array of conditions");
      // Sized once up front, so each condition is parsed in place and its position matches the
      // index in the error path.
      out.conditions.resize(conds.size());
      for (size_t i = 0; i < conds.size(); ++i)
        if (!Condition(conds[i], at + "/conditions/" + std::to_string(i), params, out.conditions[i])) return false;
    }
    if (!Number(j, "duration", at, out.duration, true)) return false;
    if (!Bool(j, "hasExitTime", at, out.hasExitTime)) return false;
    if (!Number(j, "exitTime", at, out.exitTime, true)) return false;
    if (!Bool(j, "canTransitionToSelf", at, out.canTransitionToSelf)) return false;
    // Checked last, since it depends on both fields. An empty conditions array counts the same as
    // a missing one.
    if (out.conditions.empty() && !out.hasExitTime)
      return Fail(at, "conditions or an exit time (a transition with neither would be taken at once, every frame)");
    return true;
  }
};

}  // namespace

// Looks up by hash, so both "Run" and "Base Layer.Run" find the state Run.
int AnimatorController::FindState(std::string_view name) const { return FindStateByHash(Animator::StringToHash(name)); }

// Scans in state order and returns the first state for which either hash matches.
int AnimatorController::FindStateByHash(int hash) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const { return FindParameterByHash(Animator::StringToHash(name)); }

int AnimatorController::FindParameterByHash(int hash) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// Works on a controller that nobody else sees until it is returned, so a failure at any step drops
// the partial result and the caller gets null. The error string is written only on failure and is
// not cleared on success.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc, std::string& error) {
  Parser p{error};
  if (!doc.is_object()) {
    p.Fail("/", "an object describing an animator controller");
    return nullptr;
  }
  if (!p.OnlyKeys(doc, "", {"name", "parameters", "defaultState", "states", "anyStateTransitions", "transitions"}, "a controller"))
    return nullptr;
  auto c = std::make_shared<AnimatorController>();
  if (doc.contains("name")) {
    if (!doc["name"].is_string()) {
      p.Fail("/name", "the controller's name");
      return nullptr;
    }
    c->set_name(doc["name"].get<std::string>());
  }

  if (doc.contains("parameters")) {
    const Json& params = doc["parameters"];
    if (!params.is_array()) {
      p.Fail("/parameters", "an array of parameters");
      return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string at = "/parameters/" + std::to_string(i);
      const Json& j = params[i];
      if (!j.is_object()) {
        p.Fail(at, "a parameter object");
        return nullptr;
      }
      if (!p.OnlyKeys(j, at, {"name", "type", "default"}, "a parameter")) return nullptr;
      AnimatorControllerParameter param;
      if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        p.Fail(at + "/name", "the parameter's name");
        return nullptr;
      }
      param.name = j["name"].get<std::string>();
      param.nameHash = Animator::StringToHash(param.name);
      // Compared by hash because lookups are too: FindParameterByHash returns the first match, so
      // a second parameter with the same hash could not be reached.
      for (const auto& other : c->parameters_)
        if (other.nameHash == param.nameHash) {
          p.Fail(at + "/name", "a name no other parameter has (" + Quoted(param.name) + " is used twice)");
          return nullptr;
        }
      const std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
      if (type == "int") param.type = ParamType::Int;
      else if (type == "float") param.type = ParamType::Float;
      else if (type == "bool") param.type = ParamType::Bool;
      else if (type == "trigger") param.type = ParamType::Trigger;
      else {
        p.Fail(at + "/type", "\"int\", \"float\", \"bool\" or \"trigger\"");
        return nullptr;
      }
      if (j.contains("default")) {
        const Json& d = j["default"];
        bool ok = true;
        // The default has to fit the declared type. An int takes 3 but not 3.0, a float takes
        // either, and a trigger takes true or false like a bool.
        switch (param.type) {
          case ParamType::Int:
            ok = d.is_number_integer();
            if (ok) param.defaultInt = d.get<int>();
            break;
          case ParamType::Float:
            ok = d.is_number() && std::isfinite(d.get<float>());
            if (ok) param.defaultFloat = d.get<float>();
            break;
          case ParamType::Bool:
          case ParamType::Trigger:
            ok = d.is_boolean();
            if (ok) param.defaultBool = d.get<bool>();
            break;
        }
        if (!ok) {
          p.Fail(at + "/default", std::string("a default value of type ") + TypeName(param.type));
          return nullptr;
        }
      }
      c->parameters_.push_back(std::move(param));
    }
  }

  // At least one state is required, which is what makes index 0 a valid default state below.
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    p.Fail("/states", "a non-empty array of states");
    return nullptr;
  }
  const Json& states = doc["states"];
  for (size_t i = 0; i < states.size(); ++i) {
    const std::string at = "/states/" + std::to_string(i);
    const Json& j = states[i];
    if (!j.is_object()) {
      p.Fail(at, "a state object");
      return nullptr;
    }
    if (!p.OnlyKeys(j, at, {"name", "clip", "speed", "loop"}, "a state")) return nullptr;
    AnimatorState s;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      p.Fail(at + "/name", "the state's name");
      return nullptr;
    }
    s.name = j["name"].get<std::string>();
    s.nameHash = Animator::StringToHash(s.name);
    // Stored beside the plain hash so that a state can also be found by its name with the layer in
    // front.
    s.fullPathHash = Animator::StringToHash("Base Layer." + s.name);
    for (const auto& other : c->states_)
      if (other.nameHash == s.nameHash) {
        p.Fail(at + "/name", "a name no other state has (" + Quoted(s.name) + " is used twice)");
        return nullptr;
      }
    // A missing or null clip is allowed and leaves a state that plays nothing. A path that is
    // given must load.
    if (j.contains("clip") && !j["clip"].is_null()) {
      if (!j["clip"].is_string()) {
        p.Fail(at + "/clip", "a clip resource path or null");
        return nullptr;
      }
      s.clipPath = j["clip"].get<std::string>();
      s.clip = Resources::Load<AnimationClip>(s.clipPath);
      if (!s.clip) {
        p.Fail(at + "/clip", "a clip at resource path " + Quoted(s.clipPath) + " (none could be loaded)");
        return nullptr;
      }
    }
    // Negative speeds are accepted, unlike negative durations and exit times.
    if (!p.Number(j, "speed", at, s.speed, false)) return nullptr;
    // Read into a local and assigned only when the key is present, so a document that doesn't
    // mention looping leaves the state's loop at its initial value.
    if (j.contains("loop")) {
      bool loop = false;
      if (!p.Bool(j, "loop", at, loop)) return nullptr;
      s.loop = loop;
    }
    c->states_.push_back(std::move(s));
  }

  // Without a "defaultState" the first state in the document is the default.
  c->defaultState_ = 0;
  if (doc.contains("defaultState")) {
    const Json& d = doc["defaultState"];
    const int index = d.is_string() ? c->FindState(d.get<std::string>()) : -1;
    // FindState also accepts the "Base Layer." form, so the name is compared again: "Base
    // Layer.Run" finds Run but is refused here. The index test comes first, which keeps a value
    // that isn't a string from being read as one.
    if (index < 0 || c->states_[index].name != d.get<std::string>()) {
      p.Fail("/defaultState", "the name of one of the controller's states");
      return nullptr;
    }
    c->defaultState_ = index;
  }

  if (doc.contains("anyStateTransitions")) {
    const Json& list = doc["anyStateTransitions"];
    if (!list.is_array()) {
      p.Fail("/anyStateTransitions", "an array of transitions");
      return nullptr;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorStateTransition t;
      if (!p.Transition(list[i], "/anyStateTransitions/" + std::to_string(i), true, c->parameters_, c->states_, t, nullptr))
        return nullptr;
      c->anyStateTransitions_.push_back(std::move(t));
    }
  }
  if (doc.contains("transitions")) {
    const Json& list = doc["transitions"];
    if (!list.is_array()) {
      p.Fail("/transitions", "an array of transitions");
      return nullptr;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorStateTransition t;
      int from = -1;
      if (!p.Transition(list[i], "/transitions/" + std::to_string(i), false, c->parameters_, c->states_, t, &from))
        return nullptr;
      // A successful parse has set from to a valid state index. Transitions are appended, so each
      // state keeps its own in document order.
      c->states_[from].transitions.push_back(std::move(t));
    }
  }

  // Gathered once all states are final, which gives the state order that animationClips()
  // promises.
  for (const AnimatorState& s : c->states_)
    if (s.clip) c->clips_.push_back(s.clip);
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const auto doc = ReadJsonFile(file, error);
  if (!doc) return nullptr;
  auto c = FromJson(*doc, error);
  if (c && c->name().empty()) c->set_name(file.stem().string());
  return c;
}

// Registered under the controller's own type. The cast to Asset shares ownership with the loaded
// controller, and a null result stays null with the error already filled in.
void AnimatorController::RegisterLoader() {
  Resources::RegisterLoader(typeid(AnimatorController), {".controller"}, [](const std::filesystem::path& file, std::string& error) {
    return std::static_pointer_cast<Asset>(LoadFromFile(file, error));
  });
}

}  // namespace engine
