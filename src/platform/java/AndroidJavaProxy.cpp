/*
 * Lets Java call C++ objects through numeric handles. JavaObject creates the Java side carrying
 * the handle; when Java calls it, InvokeProxyFromJava looks the handle up in a shared table,
 * counts the call as active and forwards it to Invoke. Detach refuses new calls and waits for
 * running ones, and the destructor relies on that before removing the entry. The table's lock is
 * not held during Invoke, so a callback can itself use proxies.
 */
#include "platform/java/AndroidJavaProxy.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "platform/java/JavaException.h"
#include "platform/java/JavaRuntime.h"
#include "platform/java/JniSupport.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// Live proxies by handle: a Java call finds its C++ object here, or finds it gone.
struct Entry {
  AndroidJavaProxy* proxy = nullptr;
  int active = 0;  // calls inside Invoke now
  // Once set, new calls get null while those already counted run to their end.
  bool detached = false;
};

struct Table {
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<long long, Entry> entries;
  // Counts up without reuse, so an old handle finds nothing instead of some newer proxy.
  long long next = 1;
};

Table& T() {
  static Table table;
  return table;
}

// Handles whose Invoke runs on this thread, innermost last.
thread_local std::vector<long long> t_inside;

// Shared by all proxies: two threads asking for the same Java object at once get one object, not
// two.
std::mutex g_createMutex;

}  // namespace

// The native side of charmwalk.jni.NativeInvocationHandler.invokeNative.
jobject InvokeProxyFromJava(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  AndroidJavaProxy* proxy = nullptr;
  {
    Table& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(handle);
    if (it == t.entries.end() || it->second.detached) return nullptr;
    proxy = it->second.proxy;
    // Raised under the same lock as the detached test, so either Detach sees this call or this
    // call sees the detach.
    ++it->second.active;
  }
  t_inside.push_back(handle);
  jobject result = nullptr;
  std::string name;
  // C++ exceptions must not unwind into the JVM, so they are logged and Java receives null.
  try {
    name = jni::ToUtf8(env, method);
    std::vector<JavaValue> values;
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
      jobject a = env->GetObjectArrayElement(args, i);
      values.push_back(jni::ToValue(env, a));
      // Freed per argument, so a long list does not pile up local references.
      if (a) env->DeleteLocalRef(a);
    }
    result = jni::FromValue(env, proxy->Invoke(name, values));
  } catch (const std::exception& e) {
    Log::Error("Java proxy " + proxy->javaInterface() + "." + name + " failed: " + e.what());
  } catch (...) {
    Log::Error("Java proxy " + proxy->javaInterface() + "." + name + " failed");
  }
  t_inside.pop_back();
  {
    Table& t = T();
    std::lock_guard lock(t.mutex);
    // Looked up again because the table may have changed during Invoke, and the entry may be gone.
    auto it = t.entries.find(handle);
    if (it != t.entries.end()) --it->second.active;
  }
  T().changed.notify_all();
  return result;
}

AndroidJavaProxy::AndroidJavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {
  Table& t = T();
  std::lock_guard lock(t.mutex);
  handle_ = t.next++;
  t.entries[handle_] = Entry{this};
}

AndroidJavaProxy::~AndroidJavaProxy() {
  Detach();
  {
    Table& t = T();
    std::lock_guard lock(t.mutex);
    t.entries.erase(handle_);
  }
  if (object_) {
    try {
      jni::Env()->DeleteGlobalRef(static_cast<jobject>(object_));
    } catch (const JavaException&) {
    }
  }
}

void AndroidJavaProxy::Detach() {
  // Calls on this thread cannot finish while it waits here, so they are left out. Detaching from
  // inside one's own Invoke, with one other thread also inside, gives active 2 and own 1: the wait
  // ends when the other call returns.
  const long long own = std::count(t_inside.begin(), t_inside.end(), handle_);
  Table& t = T();
  std::unique_lock lock(t.mutex);
  auto it = t.entries.find(handle_);
  if (it == t.entries.end()) return;
  it->second.detached = true;
  t.changed.wait(lock, [&] {
    // Waiting releases the lock, so the entry is searched for anew at each wake-up.
    auto e = t.entries.find(handle_);
    return e == t.entries.end() || e->second.active <= own;
  });
}

void* AndroidJavaProxy::JavaObject() {
  std::lock_guard create(g_createMutex);
  if (object_) return object_;
  if (!JavaRuntime::EnsureStarted()) {
    throw JavaException("java.lang.ClassNotFoundException: " + interfaceName_ +
                        " (no Java runtime: " + JavaRuntime::failure() + ")");
  }
  JNIEnv* env = jni::Env();
  jclass handler = jni::HandlerClass();
  if (!handler) throw JavaException("java.lang.ClassNotFoundException: charmwalk.jni.NativeInvocationHandler");
  jmethodID make = env->GetStaticMethodID(handler, "create", "(Ljava/lang/String;J)Ljava/lang/Object;");
  jni::ThrowIfPending(env);
  jstring name = jni::NewString(env, interfaceName_);
  // Java receives only the number, not a pointer, so a call arriving after the proxy is gone
  // misses in the table.
  jobject local = env->CallStaticObjectMethod(handler, make, name, static_cast<jlong>(handle_));
  env->DeleteLocalRef(name);
  jni::ThrowIfPending(env);
  // The global reference keeps the Java object alive for later calls until the destructor deletes
  // it.
  object_ = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  return object_;
}

}  // namespace engine
