/*
 * Calls static Java methods from C++ through JNI. The constructor finds the class once and keeps a
 * global reference, which the destructor gives back. CallStaticRaw converts the arguments while
 * building the method's signature from their types, looks the method up, calls it and turns the
 * result into a C++ value. Pending Java exceptions are raised as C++ ones along the way, since
 * most JNI calls are not allowed while one is pending.
 */
#include "platform/java/AndroidJavaClass.h"

#include <algorithm>

#include "platform/java/AndroidJavaProxy.h"
#include "platform/java/JavaException.h"
#include "platform/java/JavaRuntime.h"
#include "platform/java/JniSupport.h"

namespace engine {
namespace {

// JNI names classes with slashes: java.lang.String becomes java/lang/String.
std::string Slashed(std::string dotted) {
  std::replace(dotted.begin(), dotted.end(), '.', '/');
  return dotted;
}

// Frees the local references made during one call.
struct LocalFrame {
  JNIEnv* env;
  explicit LocalFrame(JNIEnv* e) : env(e) { env->PushLocalFrame(32); }
  // Runs on a C++ exception too, so early exits from a call also free their references.
  ~LocalFrame() { env->PopLocalFrame(nullptr); }
};

}  // namespace

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  if (!JavaRuntime::EnsureStarted()) {
    throw JavaException("java.lang.ClassNotFoundException: " + className_ +
                        " (no Java runtime: " + JavaRuntime::failure() + ")");
  }
  JNIEnv* env = jni::Env();
  jclass local = env->FindClass(Slashed(className_).c_str());
  try {
    jni::ThrowIfPending(env);
  } catch (const JavaException& e) {
    // Java names the missing class with slashes; say it the way the caller asked.
    throw JavaException("java.lang.ClassNotFoundException: " + className_, e.stackTrace());
  }
  if (!local) throw JavaException("java.lang.ClassNotFoundException: " + className_);
  // The found reference is local to this thread and short-lived; a global one stays valid across
  // calls and threads.
  class_ = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
}

AndroidJavaClass::~AndroidJavaClass() {
  if (!class_) return;
  // A destructor must not throw, so when the thread gets no JNI environment the reference is
  // simply not deleted.
  try {
    jni::Env()->DeleteGlobalRef(static_cast<jclass>(class_));
  } catch (const JavaException&) {
  }
}

JavaValue AndroidJavaClass::CallStaticRaw(const std::string& method, ReturnKind result, const std::vector<Arg>& args) {
  JNIEnv* env = jni::Env();
  // Proxies make their Java objects before the frame, which would free them otherwise.
  std::vector<jvalue> values(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (auto* p = std::get_if<AndroidJavaProxy*>(&args[i])) values[i].l = *p ? static_cast<jobject>((*p)->JavaObject()) : nullptr;
  }
  LocalFrame frame(env);
  // For example, an int and a string with a bool result give "(ILjava/lang/String;)Z".
  std::string signature = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    const Arg& a = args[i];
    if (auto* b = std::get_if<bool>(&a)) {
      signature += "Z";
      values[i].z = *b ? JNI_TRUE : JNI_FALSE;
    } else if (auto* n = std::get_if<int>(&a)) {
      signature += "I";
      values[i].i = *n;
    } else if (auto* s = std::get_if<std::string>(&a)) {
      signature += "Ljava/lang/String;";
      values[i].l = jni::NewString(env, *s);
      jni::ThrowIfPending(env);
    } else {
      AndroidJavaProxy* p = std::get<AndroidJavaProxy*>(a);
      if (p) {
        signature += 'L';
        // JNI matches signatures exactly, so the Java method must declare this very interface as
        // its parameter, not a parent of it.
        signature += Slashed(p->javaInterface());
        signature += ';';
      } else {
        // A null proxy has no interface to name, so only a method that declares Object here is
        // found.
        signature += "Ljava/lang/Object;";
      }
    }
  }
  signature += ")";
  switch (result) {
    case ReturnKind::Void: signature += "V"; break;
    case ReturnKind::Bool: signature += "Z"; break;
    case ReturnKind::Int: signature += "I"; break;
    case ReturnKind::String: signature += "Ljava/lang/String;"; break;
  }
  auto cls = static_cast<jclass>(class_);
  // The lookup may also run the class's static initialiser, so an exception from that surfaces
  // here.
  jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
  jni::ThrowIfPending(env);
  if (!id) throw JavaException("java.lang.NoSuchMethodError: " + className_ + "." + method + signature);
  JavaValue out;
  switch (result) {
    case ReturnKind::Void:
      env->CallStaticVoidMethodA(cls, id, values.data());
      break;
    case ReturnKind::Bool:
      out = JavaValue(env->CallStaticBooleanMethodA(cls, id, values.data()) == JNI_TRUE);
      break;
    case ReturnKind::Int:
      out = JavaValue(static_cast<int>(env->CallStaticIntMethodA(cls, id, values.data())));
      break;
    case ReturnKind::String: {
      auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values.data()));
      // Text is read only when the call succeeded; otherwise the pending exception is thrown
      // below. Copying it now matters because the frame frees the Java string on return.
      if (!env->ExceptionCheck()) out = JavaValue(jni::ToUtf8(env, s));
      break;
    }
  }
  jni::ThrowIfPending(env);
  return out;
}

}  // namespace engine
