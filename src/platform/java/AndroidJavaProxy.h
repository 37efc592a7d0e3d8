// AndroidJavaProxy: a C++ object that implements a Java interface by name. Passed to a Java
// method, it becomes a java.lang.reflect.Proxy whose every interface call reaches Invoke() with
// the method's name and its arguments (Java booleans, ints and strings; null for null, the
// toString() text for any other object).
// Invoke runs on the Java thread that made the call; nothing is handed to the main thread here.
// The result returned goes back to Java (null for void; a primitive result that comes back null
// becomes false/0). An exception thrown by Invoke is logged and the Java caller sees the default.
//
// Lifetime: the Java proxy object is made on first use and released on destruction; calls that
// arrive after Detach() (or destruction) are answered with the default and reach nothing.
// A derived class whose Invoke uses its own members should call Detach() first thing in its
// destructor, so no Java thread is inside Invoke while those members go.
#pragma once

#include <string>
#include <vector>

#include "platform/java/JavaValue.h"

namespace engine {

class AndroidJavaProxy {
 public:
  // `interfaceName` is dotted, e.g. "com.example.Listener".
  explicit AndroidJavaProxy(std::string interfaceName);
  virtual ~AndroidJavaProxy();
  AndroidJavaProxy(const AndroidJavaProxy&) = delete;
  AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

  const std::string& javaInterface() const { return interfaceName_; }

  virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) = 0;

  // Stops calls from Java reaching this object; waits for calls already inside Invoke on other
  // threads to return (a call of Invoke on this thread may detach its own object).
  void Detach();

  // Bridge side: the Java proxy object (a JNI global reference), made on first use; throws
  // JavaException when it cannot be made.
  void* JavaObject();

 private:
  std::string interfaceName_;
  long long handle_ = 0;     // key of this object in the bridge's table of live proxies
  void* object_ = nullptr;   // global reference to the Java proxy
};

}  // namespace engine
