// Internal helpers of the Java bridge: the current thread's JNIEnv, string conversion and
// turning a pending Java exception into a JavaException. Only the bridge's own files include
// this (it needs the JNI headers).
#pragma once

#include <jni.h>

#include <string>

#include "platform/java/JavaValue.h"

namespace engine::jni {

// The JNIEnv of this thread, attaching it (as a daemon, detached at thread exit) when needed.
// Throws JavaException when no JVM runs.
JNIEnv* Env();
// Throws a JavaException built from the pending Java exception, if any (and clears it).
void ThrowIfPending(JNIEnv* env);
// UTF-8 <-> Java strings; bad UTF-8 becomes U+FFFD.
jstring NewString(JNIEnv* env, const std::string& utf8);
std::string ToUtf8(JNIEnv* env, jstring s);
// Java null, Boolean, Integer (Short, Byte), String; anything else as its toString().
JavaValue ToValue(JNIEnv* env, jobject o);
// Boxes a value for Java (null, Boolean, Integer, String).
jobject FromValue(JNIEnv* env, const JavaValue& v);
// The class of our invocation handler, a global reference; found once the JVM runs.
jclass HandlerClass();
// Called by the runtime once the JVM has been created.
void OnRuntimeStarted(JavaVM* vm, JNIEnv* env);

}  // namespace engine::jni
