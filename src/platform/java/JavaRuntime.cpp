#include "platform/java/JavaRuntime.h"

#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/java/JniSupport.h"
#include "platform/log/Log.h"
#include "platform/time/StartupTimings.h"

#ifndef CHARMWALK_JAVA_HOME
#define CHARMWALK_JAVA_HOME ""
#endif

namespace engine {
namespace {

struct State {
  std::recursive_mutex mutex;
  JavaRuntimeOptions options;
  bool tried = false;
  JavaVM* vm = nullptr;
  std::string failure;
  // A start on a thread of its own (StartInBackground): `starting` while it runs; whoever needs
  // the runtime joins it (under joinMutex, never under `mutex`, which the start takes at its end).
  bool starting = false;
  // `starting` without the lock, for Starting(), which must not wait while the start holds it.
  std::atomic<bool> startingNow{false};
  std::thread starter;
  // Under timingMutex (never held for long, unlike `mutex`): when the start on its own thread
  // began, and whether it has recorded its time.
  std::mutex timingMutex;
  StartupTimings::Clock::time_point began;
  bool timed = false;
  // A start held back (StartInBackground's `held`) waits on this until ReleaseStart.
  std::mutex holdMutex;
  std::condition_variable holdChanged;
  bool held = false;
  std::mutex joinMutex;
  std::string startedFrom;  // logged by the thread that joins, so the log's order stays fixed
};

// Never destroyed: the starting thread may still use it while the process exits.
State& S() {
  static State* state = new State;
  return *state;
}

// Registered by StartInBackground. Runs after the static objects made since then are gone; while
// the JVM is still being created on its own thread the rest of the exit (the JVM's own
// finalisers among it) is not safe, and waiting would cost the whole start, so the process ends
// here with its status. Once the JVM is up the exit goes on as usual.
void EndWithoutWaitingForTheStart(int status, void*) {
  if (!S().startingNow.load()) return;
  std::fflush(nullptr);
  std::_Exit(status);
}

std::filesystem::path JavaHome(const JavaRuntimeOptions& options) {
  if (!options.javaHome.empty()) return options.javaHome;
  if (const char* env = std::getenv("JAVA_HOME"); env && *env) return env;
  return CHARMWALK_JAVA_HOME;
}

std::string ClassPath(const std::filesystem::path& folder) {
  std::vector<std::string> jars;
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() == ".jar") jars.push_back(entry.path().string());
    }
  }
  std::sort(jars.begin(), jars.end());
  std::string out;
  for (const auto& jar : jars) out += (out.empty() ? "" : ":") + jar;
  return out;
}

void SetPropertyInVm(const std::string& key, const std::string& value) {
  JNIEnv* env = jni::Env();
  jclass system = env->FindClass("java/lang/System");
  jmethodID set = env->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
  jstring k = jni::NewString(env, key);
  jstring v = jni::NewString(env, value);
  jobject old = env->CallStaticObjectMethod(system, set, k, v);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (old) env->DeleteLocalRef(old);
  env->DeleteLocalRef(k);
  env->DeleteLocalRef(v);
  env->DeleteLocalRef(system);
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's walk over every thread at exit faults on the JVM's threads (their dynamic
// TLS), so a sanitised process that started a JVM ends with its status before that walk.
// Handlers registered after this one, the game's and the test framework's, still run first.
// When the walk leaves TLS out (LSAN_OPTIONS use_tls=0, as the sanitized suite runs with
// tests/sanitizers/lsan.supp) it does not fault, and the process is checked here instead.
void EndBeforeTheLeakWalk(int status, void*) {
  std::fflush(nullptr);
  const char* options = std::getenv("LSAN_OPTIONS");
  if (options && std::string_view(options).find("use_tls=0") != std::string_view::npos &&
      __lsan_do_recoverable_leak_check() != 0) {
    std::fflush(nullptr);
    std::_Exit(23);  // LeakSanitizer's own exit code for a leak
  }
  std::_Exit(status);
}
#endif

bool Start(State& s, const JavaRuntimeOptions& runtime) {
  const auto home = JavaHome(runtime);
  if (home.empty()) {
    s.failure = "no JAVA_HOME and no JDK known to this build";
    return false;
  }
  const auto lib = home / "lib" / "server" / "libjvm.so";
  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror names the file already.
    const char* why = dlerror();
    s.failure = why ? why : "cannot load " + lib.string();
    return false;
  }
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  auto create = reinterpret_cast<CreateFn>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) {
    s.failure = lib.string() + " has no JNI_CreateJavaVM";
    return false;
  }
  std::vector<std::string> texts;
  texts.push_back("-Djava.class.path=" + ClassPath(runtime.classFolder));
  for (const auto& [k, v] : runtime.properties) texts.push_back("-D" + k + "=" + v);
  // Small and quick to start; the game keeps its own signal handling.
  texts.push_back("-Xrs");
  texts.push_back("-Xmx64m");
  // A young generation of 1 MB: the stand-in SDK makes a little garbage per call, and the default
  // (a third of the heap) would be touched page by page over hundreds of levels before its first
  // collection, so the process's resident memory would creep by some 20 MB in a long run.
  texts.push_back("-Xmn1m");
  texts.push_back("-XX:+UseSerialGC");
  // Interpreted only: the Java side is a thin stand-in called a few times a level, and the JIT's
  // compiles of the start's own code cost more CPU than they ever save (7 % of a bot's level).
  texts.push_back("-Xint");
  std::vector<JavaVMOption> options(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    s.failure = "JNI_CreateJavaVM failed with code " + std::to_string(rc);
    return false;
  }
  s.vm = vm;
#if defined(__SANITIZE_ADDRESS__)
  on_exit(EndBeforeTheLeakWalk, nullptr);
#endif
  jni::OnRuntimeStarted(vm, env);
  s.startedFrom = home.string();
  return true;
}

// Loads what the first calls will need, on the starting thread (a missing one is left for the
// call that needs it to report).
void Warm(const JavaRuntimeOptions& options) {
  JNIEnv* env = jni::Env();
  const auto slashed = [](std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
  };
  for (const std::string& name : options.warmClasses) {
    jclass c = env->FindClass(slashed(name).c_str());
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (c) env->DeleteLocalRef(c);
  }
  if (options.warmInterfaces.empty()) return;
  jclass handler = env->FindClass("charmwalk/jni/NativeInvocationHandler");
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (!handler) return;
  jmethodID create = env->GetStaticMethodID(handler, "create", "(Ljava/lang/String;J)Ljava/lang/Object;");
  if (env->ExceptionCheck()) env->ExceptionClear();
  for (const std::string& name : options.warmInterfaces) {
    if (!create) break;
    jstring n = jni::NewString(env, name);
    // Handle 0 names no object: the proxy is made only for its class and thrown away.
    jobject proxy = env->CallStaticObjectMethod(handler, create, n, static_cast<jlong>(0));
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (proxy) env->DeleteLocalRef(proxy);
    env->DeleteLocalRef(n);
  }
  env->DeleteLocalRef(handler);
}

// Logs how the start went, once, on the thread that first needs the runtime.
void ReportStart(State& s) {
  if (s.vm && !s.startedFrom.empty()) Log::Info("Java runtime started from " + s.startedFrom);
  else if (!s.vm && !s.failure.empty()) Log::Warning("No Java runtime: " + s.failure);
  s.startedFrom.clear();
}

void Release(State& s) {
  {
    std::lock_guard hold(s.holdMutex);
    if (!s.held) return;
    s.held = false;
  }
  s.holdChanged.notify_all();
}

void JoinStarter(State& s) {
  std::lock_guard join(s.joinMutex);
  if (!s.starter.joinable()) return;
  Release(s);  // whoever needs the runtime now cannot wait for a later release
  const auto waited = StartupTimings::Clock::now();
  s.starter.join();
  StartupTimings::RecordSince("Java runtime, waited for", waited);
  std::lock_guard lock(s.mutex);
  ReportStart(s);
}

}  // namespace

void JavaRuntime::StartInBackground(JavaRuntimeOptions options, bool held) {
  State& s = S();
  std::lock_guard join(s.joinMutex);
  std::lock_guard lock(s.mutex);
  if (s.tried || s.starter.joinable()) return;
  s.tried = true;
  s.starting = true;
  s.startingNow = true;
  {
    std::lock_guard timing(s.timingMutex);
    s.began = StartupTimings::Clock::now();
  }
  s.options = std::move(options);
  {
    std::lock_guard hold(s.holdMutex);
    s.held = held;
  }
  on_exit(EndWithoutWaitingForTheStart, nullptr);
  s.starter = std::thread([&s] {
    {
      std::unique_lock hold(s.holdMutex);
      s.holdChanged.wait(hold, [&s] { return !s.held; });
    }
    const auto began = StartupTimings::Clock::now();
    {
      std::lock_guard timing(s.timingMutex);
      s.began = began;
    }
    JavaRuntimeOptions used;
    {
      std::lock_guard lock(s.mutex);
      used = s.options;
    }
    // The JVM is created without the lock, so Configure and SetProperty go on meanwhile; what they
    // changed is set in the running JVM before anyone can call into it.
    const bool started = Start(s, used);
    std::lock_guard lock(s.mutex);
    if (started) {
      for (const auto& [k, v] : s.options.properties) {
        auto was = used.properties.find(k);
        if (was == used.properties.end() || was->second != v) SetPropertyInVm(k, v);
      }
      Warm(used);
      // The creating thread leaves; the threads that call in attach themselves.
      s.vm->DetachCurrentThread();
    }
    s.starting = false;
    {
      std::lock_guard timing(s.timingMutex);
      StartupTimings::RecordSince("Java runtime, on its own thread", began);
      s.timed = true;
    }
    s.startingNow = false;
  });
}

void JavaRuntime::Configure(JavaRuntimeOptions options) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.starting) {
    // The start has its folders already; the properties reach the JVM once it is up.
    for (const auto& [k, v] : options.properties) s.options.properties[k] = v;
    return;
  }
  if (s.vm) {
    for (const auto& [k, v] : options.properties) {
      s.options.properties[k] = v;
      SetPropertyInVm(k, v);
    }
    return;
  }
  s.options = std::move(options);
}

void JavaRuntime::SetProperty(const std::string& key, const std::string& value) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.options.properties[key] = value;
  if (!s.starting && s.vm) SetPropertyInVm(key, value);
}

bool JavaRuntime::EnsureStarted() {
  State& s = S();
  JoinStarter(s);
  std::lock_guard lock(s.mutex);
  if (!s.tried) {
    s.tried = true;
    Start(s, s.options);
    ReportStart(s);
  }
  return s.vm != nullptr;
}

bool JavaRuntime::IsRunning() {
  State& s = S();
  JoinStarter(s);
  std::lock_guard lock(s.mutex);
  return s.vm != nullptr;
}

void JavaRuntime::ReleaseStart() { Release(S()); }

bool JavaRuntime::Starting() { return S().startingNow.load(); }

void JavaRuntime::RecordTimingsOfAnUnfinishedStart() {
  State& s = S();
  std::lock_guard timing(s.timingMutex);
  if (!s.startingNow.load() || s.timed) return;
  StartupTimings::RecordSince("Java runtime, on its own thread", s.began);
  StartupTimings::Record("Java runtime, waited for", 0.0);
  StartupTimings::RecordSince("Java runtime, still starting at the end", s.began);
}

bool JavaRuntime::Supported() { return true; }

std::string JavaRuntime::failure() {
  State& s = S();
  JoinStarter(s);
  std::lock_guard lock(s.mutex);
  return s.failure;
}

}  // namespace engine
