// JavaRuntime: the process's one Java virtual machine, loaded on first use from
// $JAVA_HOME/lib/server/libjvm.so (JAVA_HOME from the environment, else the JDK the game was
// built with), so the game runs, without Java, where no JDK is installed. The class path is the
// packaged Java folder (<package>/Java/*.jar). A JVM cannot be restarted in a process, so once
// started it lives until the process ends; Configure after that only updates system properties.
// When no JVM can be started every Java call fails with a JavaException saying why.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct JavaRuntimeOptions {
  std::filesystem::path javaHome;            // empty: $JAVA_HOME, else the build's JDK
  std::filesystem::path classFolder;         // every *.jar in it joins the class path
  std::map<std::string, std::string> properties;  // Java system properties (-Dkey=value)
  // Loaded by a start in the background once the JVM is up, so the first calls find them ready:
  // classes (dotted names) loaded and initialised, and interfaces whose native proxies get their
  // proxy class made.
  std::vector<std::string> warmClasses;
  std::vector<std::string> warmInterfaces;
};

class JavaRuntime {
 public:
  // Sets what the next start uses; when the JVM is running already, sets the properties
  // with System.setProperty instead. The Engine calls it with the package's Java folder and
  // "charmwalk.dataDir" = the data folder.
  static void Configure(JavaRuntimeOptions options);
  // Adds or replaces one system property (in the running JVM too).
  static void SetProperty(const std::string& key, const std::string& value);
  // Begins the start on a thread of its own, so the program's own start goes on beside it
  // (the JVM takes tens of milliseconds). The folders are these options'; properties set by
  // Configure or SetProperty meanwhile reach the JVM before anyone can call into it. The first
  // EnsureStarted, IsRunning or failure waits for it. Nothing happens once a start was tried.
  // A process that ends while this start is still running does not wait for it (a JVM cannot be
  // stopped half-made, nor left running beside the exit handlers): it flushes its streams and
  // ends at once with its exit status. `held`: the thread waits for ReleaseStart before it makes
  // the JVM (a window's first frame goes first: the start's CPU and memory traffic would slow it);
  // the calls are held back meanwhile as during the start, and EnsureStarted releases it at once.
  static void StartInBackground(JavaRuntimeOptions options, bool held = false);
  // Lets a held start begin; nothing otherwise.
  static void ReleaseStart();
  // True while a start on its own thread has not finished; never waits. Callers that must not
  // block (the frame thread) hold their Java calls back while it is true.
  static bool Starting();
  // For --timings at the end of a run: when the start on its own thread is still running, records
  // how long it has run so far, that nobody waited for it, and that it was not up.
  static void RecordTimingsOfAnUnfinishedStart();
  // Starts the JVM when it has not been tried yet; true when one is running. A failed start
  // is not retried.
  static bool EnsureStarted();
  static bool IsRunning();
  // False where the platform has no Java at all (a web page): callers may say so once instead of
  // failing at every call.
  static bool Supported();
  // Why the JVM is not running; empty while it runs or before it was tried.
  static std::string failure();
};

}  // namespace engine
