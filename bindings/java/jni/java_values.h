// The core's values as Java objects, and back, for the typed Java API.
//
// To Java: absent is null, a boolean a Boolean, an integer a Long (all 64
// bits of it), a real a Double (a non-finite one null, as on the wire), a
// text a String, a list a java.util.ArrayList, a record a
// java.util.LinkedHashMap in the record's field order, and a record that is
// an open handle of the session ({"handle": N}) the qz.Handle of its kind,
// made by qz.Handle.of.
//
// From Java: null, Boolean, Long, Integer, Short, Byte, Double, Float (finite
// only), String, qz.Handle, qz.QzRecord (its fields), java.util.Map (keys
// texts, or integers written in decimal), java.util.List and Object[].
// Anything else, a non-finite number, or nesting deeper than the wire's
// limit raises IllegalArgumentException.
//
// Every function either succeeds or leaves a Java exception pending and
// throws JavaException, which the native method turns into its return.

#ifndef QZ_BINDINGS_JAVA_JNI_JAVA_VALUES_H_
#define QZ_BINDINGS_JAVA_JNI_JAVA_VALUES_H_

#include <jni.h>

#include <string>
#include <string_view>

#include "host/session.h"
#include "qz/error.h"
#include "qz/value.h"

namespace qz::jni {

// A Java exception is pending; the native method returns at once.
struct JavaException {};

// Throws JavaException when a Java exception is pending.
void check(JNIEnv* env);
// Raises a Java exception of `class_name` ("java/lang/IllegalArgumentException")
// and throws JavaException.
[[noreturn]] void raise(JNIEnv* env, const char* class_name, const std::string& message);
// Raises qz.QzException with the error's message, code and fields.
[[noreturn]] void raise(JNIEnv* env, const host::Session& session, const Error& error);

std::string to_utf8(JNIEnv* env, jstring text);
jstring to_java_string(JNIEnv* env, std::string_view text);

Value from_java(JNIEnv* env, jobject object);
// A new local reference to the Java form of `value` (null for absent).
jobject to_java(JNIEnv* env, const host::Session& session, const Value& value);

}  // namespace qz::jni

#endif  // QZ_BINDINGS_JAVA_JNI_JAVA_VALUES_H_
