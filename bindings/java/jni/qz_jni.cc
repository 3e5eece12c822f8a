// The JNI shim of qz.Session: its native methods over the core's session.
//
// Two roads reach one session, so that handles made on one serve the other:
//
// - call: one JSON request in, one JSON response out, exactly as the C ABI's
//   qz_session_call answers it. Text crosses as byte arrays of UTF-8 in both
//   directions (JNI's own string functions speak modified UTF-8, which the
//   core would reject or garble), so Java encodes and decodes with
//   StandardCharsets.UTF_8 and this road only copies bytes. A request with a
//   NUL byte cannot pass the C ABI's NUL-terminated string; raw NUL is never
//   valid JSON, so it answers the core's own error for that instead of being
//   cut short.
// - invoke: an operation and its arguments as Java objects, the answer as a
//   Java object (java_values.h), an error as qz.QzException with its code
//   and fields. No JSON on this road, so integers stay 64-bit.
//
// Nothing lets a C++ exception reach the JVM: running out of memory raises
// Java's OutOfMemoryError.

#include <jni.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "host/session.h"
#include "java_values.h"
#include "qz/error.h"
#include "qz/qz.h"

namespace {

using qz::host::Session;
using qz::jni::JavaException;

Session* session_of(jlong handle) { return reinterpret_cast<Session*>(handle); }

void throw_out_of_memory(JNIEnv* env) {
  if (env->ExceptionCheck()) return;
  jclass oom = env->FindClass("java/lang/OutOfMemoryError");
  if (oom != nullptr) env->ThrowNew(oom, "qz");
}

// A new Java byte[] with the bytes of `text`, or null with an exception
// pending.
jbyteArray to_bytes(JNIEnv* env, const std::string& text) {
  auto size = static_cast<jsize>(text.size());
  jbyteArray out = env->NewByteArray(size);
  if (out != nullptr) env->SetByteArrayRegion(out, 0, size, reinterpret_cast<const jbyte*>(text.data()));
  return out;
}

constexpr const char* kNulInRequest = R"({"id":null,"error":"request is not valid JSON","code":"bad-request"})";

// The C ABI's answer to a missing request, which no session's state changes.
std::string no_request_response() {
  static qz_session* const answers = qz_session_new();
  char* response = qz_session_call(answers, nullptr);
  if (response == nullptr) throw std::bad_alloc();
  std::string out(response);
  qz_string_free(response);
  return out;
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_qz_Session_open(JNIEnv*, jclass) {
  return reinterpret_cast<jlong>(new (std::nothrow) Session());
}

JNIEXPORT jbyteArray JNICALL Java_qz_Session_call(JNIEnv* env, jclass, jlong handle, jbyteArray request) {
  try {
    if (request == nullptr) return to_bytes(env, no_request_response());
    std::string text(static_cast<size_t>(env->GetArrayLength(request)), '\0');
    env->GetByteArrayRegion(request, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
    if (text.find('\0') != std::string::npos) return to_bytes(env, kNulInRequest);
    return to_bytes(env, session_of(handle)->call(text));
  } catch (...) {
    // Session::call answers every failure itself; only memory can run out.
    throw_out_of_memory(env);
    return nullptr;
  }
}

JNIEXPORT jobject JNICALL Java_qz_Session_invoke0(JNIEnv* env, jclass, jlong handle, jstring operation,
                                                  jobjectArray args) {
  Session& session = *session_of(handle);
  try {
    try {
      std::string name = qz::jni::to_utf8(env, operation);
      qz::List values;
      if (args != nullptr) values = qz::jni::from_java(env, args).as_list();
      qz::Value result = session.call_value(name, values);
      return qz::jni::to_java(env, session, result);
    } catch (const qz::Error& e) {
      qz::jni::raise(env, session, e);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      qz::jni::raise(env, session, qz::Error(qz::ErrorCode::kInternal, std::string("internal error: ") + e.what()));
    }
  } catch (const JavaException&) {
    return nullptr;
  } catch (...) {
    throw_out_of_memory(env);
    return nullptr;
  }
}

JNIEXPORT void JNICALL Java_qz_Session_free(JNIEnv*, jclass, jlong handle) { delete session_of(handle); }

JNIEXPORT jbyteArray JNICALL Java_qz_Session_version0(JNIEnv* env, jclass) { return to_bytes(env, qz_version()); }

// Sets (or, for a null value, removes) one variable of the process
// environment. Session checks the name and that no session exists yet.
JNIEXPORT void JNICALL Java_qz_Session_setenv0(JNIEnv* env, jclass, jstring name, jstring value) {
  try {
    std::string n = qz::jni::to_utf8(env, name);
    int status = 0;
    if (value == nullptr) {
      status = unsetenv(n.c_str());
    } else {
      std::string v = qz::jni::to_utf8(env, value);
      status = setenv(n.c_str(), v.c_str(), 1);
    }
    if (status != 0)
      qz::jni::raise(env, "java/lang/IllegalArgumentException",
                     "qz: cannot set the environment variable " + n + ": " + std::strerror(errno));
  } catch (const JavaException&) {
  } catch (...) {
    throw_out_of_memory(env);
  }
}

}  // extern "C"
