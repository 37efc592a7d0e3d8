/*
 * Carries strings, values and exceptions between C++ and Java over JNI. OnRuntimeStarted has to
 * run first: it stores the VM from which Env() gets each thread's environment, and binds the
 * native method by which Java proxies reach InvokeProxyFromJava. Values leave through FromValue
 * and come back through ToValue, with text passing as UTF-16 because JNI's own UTF functions use a
 * modified UTF-8. ThrowIfPending belongs after a Java call that may throw, since most JNI
 * functions must not be called while an exception is pending.
 */
#include "platform/java/JniSupport.h"

#include <vector>

#include "platform/java/AndroidJavaProxy.h"
#include "platform/java/JavaException.h"
#include "platform/java/JavaRuntime.h"

namespace engine {
// Defined with the proxy: the native side of every proxy call.
jobject InvokeProxyFromJava(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args);
}

namespace engine::jni {
namespace {

// Null until OnRuntimeStarted sets it; Env() throws while it is null.
JavaVM* g_vm = nullptr;
jclass g_handlerClass = nullptr;

// Detaches a thread that the bridge attached, when the thread ends.
struct Attachment {
  // Set by Env() only when it attached the thread itself, so a thread that Java owns is not
  // detached here.
  bool attached = false;
  ~Attachment() {
    if (attached && g_vm) g_vm->DetachCurrentThread();
  }
};
thread_local Attachment t_attachment;

// Expects no surrogates; ToUtf8 replaces them beforehand. U+20AC takes the three-byte branch:
// 0xE0|2, 0x80|2 and 0x80|0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A malformed sequence gives one U+FFFD for its lead byte, and decoding resumes at the very next
// byte, so E2 41 becomes U+FFFD and then 'A'. The reserve suffices because no sequence yields more
// units than it has bytes.
std::u16string Utf16Of(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    const unsigned char b = byte(i);
    // Stays U+FFFD for a stray continuation byte, for C0 and C1 (overlong forms only) and for F5
    // and above (past U+10FFFF).
    char32_t c = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b < 0xE0) {
      len = 2;
    } else if (b >= 0xE0 && b < 0xF0) {
      len = 3;
    } else if (b >= 0xF0 && b < 0xF5) {
      len = 4;
    }
    if (len > 1) {
      bool ok = i + len <= s.size();
      // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
      // 0x29 is U+00E9.
      char32_t v = b & (0x7F >> len);
      for (size_t k = 1; ok && k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) ok = false;
        else v = (v << 6) | (byte(i + k) & 0x3F);
      }
      const bool overlong = (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
      if (ok && !overlong && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
        c = v;
      } else {
        len = 1;
      }
    }
    i += len;
    // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, giving D83D and
    // DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// A toString() that throws has its exception cleared and gives placeholder text; one that returns
// null gives an empty string through ToUtf8.
std::string CallToString(JNIEnv* env, jobject o) {
  jclass objectClass = env->FindClass("java/lang/Object");
  jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(env->CallObjectMethod(o, toString));
  env->DeleteLocalRef(objectClass);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "<unprintable Java object>";
  }
  std::string out = ToUtf8(env, s);
  env->DeleteLocalRef(s);
  return out;
}

}  // namespace

JNIEnv* Env() {
  if (!g_vm) throw JavaException("java.lang.IllegalStateException: no Java runtime: " + JavaRuntime::failure());
  JNIEnv* env = nullptr;
  const jint got = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  if (got == JNI_OK) return env;
  if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    throw JavaException("java.lang.IllegalStateException: cannot attach this thread to the Java runtime");
  }
  t_attachment.attached = true;
  return env;
}

void ThrowIfPending(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  jthrowable t = env->ExceptionOccurred();
  // Cleared first, because the calls below that describe the throwable are not allowed while it is
  // pending.
  env->ExceptionClear();
  const std::string message = CallToString(env, t);
  std::string trace = message;
  // The printed stack trace, through a StringWriter.
  jclass swClass = env->FindClass("java/io/StringWriter");
  jclass pwClass = env->FindClass("java/io/PrintWriter");
  if (swClass && pwClass) {
    jobject sw = env->NewObject(swClass, env->GetMethodID(swClass, "<init>", "()V"));
    jobject pw = sw ? env->NewObject(pwClass, env->GetMethodID(pwClass, "<init>", "(Ljava/io/Writer;)V"), sw) : nullptr;
    if (pw) {
      jclass throwable = env->FindClass("java/lang/Throwable");
      env->CallVoidMethod(t, env->GetMethodID(throwable, "printStackTrace", "(Ljava/io/PrintWriter;)V"), pw);
      env->CallVoidMethod(pw, env->GetMethodID(pwClass, "flush", "()V"));
      if (!env->ExceptionCheck()) trace = CallToString(env, sw);
      env->DeleteLocalRef(throwable);
      env->DeleteLocalRef(pw);
    }
    if (sw) env->DeleteLocalRef(sw);
  }
  // A failure while printing the trace is dropped, so that it does not stay pending behind the C++
  // exception.
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (swClass) env->DeleteLocalRef(swClass);
  if (pwClass) env->DeleteLocalRef(pwClass);
  env->DeleteLocalRef(t);
  throw JavaException(message, trace);
}

// The length is passed explicitly, so a NUL inside the text survives.
jstring NewString(JNIEnv* env, const std::string& utf8) {
  const std::u16string u = Utf16Of(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string ToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  std::vector<jchar> units(static_cast<size_t>(n));
  env->GetStringRegion(s, 0, n, units.data());
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // A high surrogate and the low one after it make one code point, D83D DE00 becoming U+1F600;
    // one without its partner takes the next branch.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

JavaValue ToValue(JNIEnv* env, jobject o) {
  if (!o) return {};
  jclass boolClass = env->FindClass("java/lang/Boolean");
  if (env->IsInstanceOf(o, boolClass)) {
    const bool b = env->CallBooleanMethod(o, env->GetMethodID(boolClass, "booleanValue", "()Z"));
    env->DeleteLocalRef(boolClass);
    return JavaValue(b);
  }
  env->DeleteLocalRef(boolClass);
  // Only boxed types that fit an int are listed; a Long arrives as text instead, 5 as "5".
  for (const char* name : {"java/lang/Integer", "java/lang/Short", "java/lang/Byte"}) {
    jclass c = env->FindClass(name);
    if (env->IsInstanceOf(o, c)) {
      jclass number = env->FindClass("java/lang/Number");
      const int i = env->CallIntMethod(o, env->GetMethodID(number, "intValue", "()I"));
      env->DeleteLocalRef(number);
      env->DeleteLocalRef(c);
      return JavaValue(i);
    }
    env->DeleteLocalRef(c);
  }
  jclass stringClass = env->FindClass("java/lang/String");
  const bool isString = env->IsInstanceOf(o, stringClass);
  env->DeleteLocalRef(stringClass);
  if (isString) return JavaValue(ToUtf8(env, static_cast<jstring>(o)));
  return JavaValue(CallToString(env, o));
}

// A non-null result is a local reference, which the caller releases or leaves to the end of its
// native frame.
jobject FromValue(JNIEnv* env, const JavaValue& v) {
  if (v.isBool()) {
    jclass c = env->FindClass("java/lang/Boolean");
    jobject o = env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "valueOf", "(Z)Ljava/lang/Boolean;"),
                                            static_cast<jboolean>(v.asBool()));
    env->DeleteLocalRef(c);
    return o;
  }
  if (v.isInt()) {
    jclass c = env->FindClass("java/lang/Integer");
    jobject o = env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "valueOf", "(I)Ljava/lang/Integer;"),
                                            static_cast<jint>(v.asInt()));
    env->DeleteLocalRef(c);
    return o;
  }
  if (v.isString()) return NewString(env, v.asString());
  return nullptr;
}

// Null until a handler class has been found and its native method bound.
jclass HandlerClass() { return g_handlerClass; }

void OnRuntimeStarted(JavaVM* vm, JNIEnv* env) {
  g_vm = vm;
  jclass handler = env->FindClass("charmwalk/jni/NativeInvocationHandler");
  if (!handler) {
    env->ExceptionClear();
    return;  // proxies then fail with a clear error when made
  }
  // The signature has to agree with both the Java declaration and InvokeProxyFromJava's parameters
  // after env and class: long, String, Object[], returning Object.
  JNINativeMethod native{const_cast<char*>("invokeNative"),
                         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
                         reinterpret_cast<void*>(&InvokeProxyFromJava)};
  if (env->RegisterNatives(handler, &native, 1) != 0) {
    env->ExceptionClear();
    env->DeleteLocalRef(handler);
    return;
  }
  // FindClass gives a local reference, valid only on this thread and in this native frame; the
  // global one can be used later from any thread.
  g_handlerClass = static_cast<jclass>(env->NewGlobalRef(handler));
  env->DeleteLocalRef(handler);
}

}  // namespace engine::jni
