// JavaValue: a value crossing the Java bridge: nothing (Java null or void), a boolean, an int
// or a string. Other Java objects arrive as their toString() text.
#pragma once

#include <string>
#include <variant>

namespace engine {

class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(bool b) : v_(b) {}
  JavaValue(int i) : v_(i) {}
  JavaValue(std::string s) : v_(std::move(s)) {}
  JavaValue(const char* s) : v_(std::string(s)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<int>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  // Each gives the fallback when the value is of another kind.
  bool asBool(bool fallback = false) const { return isBool() ? std::get<bool>(v_) : fallback; }
  int asInt(int fallback = 0) const { return isInt() ? std::get<int>(v_) : fallback; }
  std::string asString(const std::string& fallback = "") const {
    return isString() ? std::get<std::string>(v_) : fallback;
  }
  bool operator==(const JavaValue&) const = default;

 private:
  std::variant<std::monostate, bool, int, std::string> v_;
};

}  // namespace engine
