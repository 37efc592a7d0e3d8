// AndroidJavaClass: a Java class by its dotted name, for calling its static methods.
// The JNI signature comes from the C++ argument and result types:
//   bool -> Z, int -> I, std::string / const char* -> java.lang.String,
//   AndroidJavaProxy* -> the proxy's Java interface (a null one passes null as java.lang.Object),
//   void/bool/int/std::string results.
// Every failure (no JVM, class or method missing, a Java exception thrown) throws a
// JavaException carrying the Java stack trace. Any thread may call; the thread is attached
// to the JVM as needed.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/java/JavaValue.h"

namespace engine {

class AndroidJavaProxy;

class AndroidJavaClass {
 public:
  using Arg = std::variant<bool, int, std::string, AndroidJavaProxy*>;
  enum class ReturnKind { Void, Bool, Int, String };

  // Finds the class now; throws JavaException when it cannot.
  explicit AndroidJavaClass(std::string className);
  ~AndroidJavaClass();
  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

  const std::string& className() const { return className_; }

  template <class R = void, class... Args>
  R CallStatic(const std::string& method, const Args&... args) {
    std::vector<Arg> list;
    (list.push_back(ToArg(args)), ...);
    if constexpr (std::is_void_v<R>) {
      CallStaticRaw(method, ReturnKind::Void, list);
    } else if constexpr (std::is_same_v<R, bool>) {
      return CallStaticRaw(method, ReturnKind::Bool, list).asBool();
    } else if constexpr (std::is_same_v<R, int>) {
      return CallStaticRaw(method, ReturnKind::Int, list).asInt();
    } else {
      static_assert(std::is_same_v<R, std::string>, "results are void, bool, int or std::string");
      return CallStaticRaw(method, ReturnKind::String, list).asString();
    }
  }

  // The untyped form behind CallStatic. A Java null string result gives the empty text.
  JavaValue CallStaticRaw(const std::string& method, ReturnKind result, const std::vector<Arg>& args);

 private:
  static Arg ToArg(bool b) { return b; }
  static Arg ToArg(int i) { return i; }
  static Arg ToArg(const std::string& s) { return s; }
  static Arg ToArg(const char* s) { return std::string(s); }
  static Arg ToArg(AndroidJavaProxy* p) { return p; }

  std::string className_;
  void* class_ = nullptr;  // a JNI global reference to the class
};

}  // namespace engine
