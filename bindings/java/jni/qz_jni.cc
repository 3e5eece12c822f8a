// The JNI shim of qz.Session: four native methods over the C ABI.
//
// Text crosses as byte arrays of UTF-8, in both directions. JNI's own string
// functions (GetStringUTFChars, NewStringUTF) speak modified UTF-8, which
// writes characters beyond the Basic Multilingual Plane as two three-byte
// surrogates and NUL as two bytes; the core would reject such a request as
// not valid JSON, and its own UTF-8 would come back garbled. So Java encodes
// and decodes with StandardCharsets.UTF_8 and this shim only copies bytes.
//
// A request with a NUL byte cannot pass through the C ABI's NUL-terminated
// string; raw NUL is never valid JSON, so it answers the core's own error
// for that instead of silently cutting the request short. Nothing here
// lets a C++ exception reach the JVM: running out of memory raises Java's
// OutOfMemoryError.

#include <jni.h>

#include <cstring>
#include <new>
#include <string>

#include "qz/qz.h"

namespace {

qz_session* session_of(jlong handle) { return reinterpret_cast<qz_session*>(handle); }

void throw_out_of_memory(JNIEnv* env) {
  jclass oom = env->FindClass("java/lang/OutOfMemoryError");
  if (oom != nullptr) env->ThrowNew(oom, "qz");
}

// A new Java byte[] with the bytes of `text`, or null with an exception
// pending.
jbyteArray to_bytes(JNIEnv* env, const char* text) {
  jsize size = static_cast<jsize>(std::strlen(text));
  jbyteArray out = env->NewByteArray(size);
  if (out != nullptr) env->SetByteArrayRegion(out, 0, size, reinterpret_cast<const jbyte*>(text));
  return out;
}

constexpr const char* kNulInRequest = R"({"id":null,"error":"request is not valid JSON"})";

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_qz_Session_open(JNIEnv*, jclass) {
  return reinterpret_cast<jlong>(qz_session_new());
}

JNIEXPORT jbyteArray JNICALL Java_qz_Session_call(JNIEnv* env, jclass, jlong handle, jbyteArray request) {
  try {
    char* response = nullptr;
    if (request == nullptr) {
      response = qz_session_call(session_of(handle), nullptr);
    } else {
      std::string text(static_cast<size_t>(env->GetArrayLength(request)), '\0');
      env->GetByteArrayRegion(request, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
      if (text.find('\0') != std::string::npos) return to_bytes(env, kNulInRequest);
      response = qz_session_call(session_of(handle), text.c_str());
    }
    if (response == nullptr) {
      throw_out_of_memory(env);
      return nullptr;
    }
    jbyteArray out = to_bytes(env, response);
    qz_string_free(response);
    return out;
  } catch (const std::bad_alloc&) {
    throw_out_of_memory(env);
    return nullptr;
  }
}

JNIEXPORT void JNICALL Java_qz_Session_free(JNIEnv*, jclass, jlong handle) { qz_session_free(session_of(handle)); }

JNIEXPORT jbyteArray JNICALL Java_qz_Session_version0(JNIEnv* env, jclass) { return to_bytes(env, qz_version()); }

}  // extern "C"
