// Value <-> Java object conversion, over classes and method ids looked up
// once per process.

#include "java_values.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/json.h"
#include "utf.h"

namespace qz::jni {
namespace {

// Every jclass here is a global reference, and a method or field ID stays valid only while its
// class is loaded, so these references also keep the IDs usable. Calls on all threads can share
// one filled instance.
struct Classes {
  jclass boolean_class, long_class, integer_class, short_class, byte_class, double_class, float_class;
  jclass number_class, string_class, collection_class, list_class, map_class, object_array_class, class_class;
  jclass array_list_class, linked_hash_map_class, entry_class;
  jclass handle_class, record_class, exception_class;
  jmethodID boolean_value, boolean_value_of, long_value, long_value_of, double_value, double_value_of;
  jmethodID to_array, entry_set, entry_key, entry_value, class_name;
  jmethodID array_list_init, array_list_add, map_init, map_put;
  jmethodID handle_of, exception_init;
  jfieldID handle_number, record_fields;
};

// FindClass gives a local reference that dies when the native call returns, so a class cached
// across calls needs a global one. The local is deleted at once rather than left to pile up while
// the whole table loads.
jclass global_class(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (local == nullptr) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

// The classes and ids, or nullptr with an exception pending when one is
// missing.
const Classes* load(JNIEnv* env) {
  auto* c = new Classes();
  const std::pair<jclass*, const char*> names[] = {
      {&c->boolean_class, "java/lang/Boolean"},     {&c->long_class, "java/lang/Long"},
      {&c->integer_class, "java/lang/Integer"},     {&c->short_class, "java/lang/Short"},
      {&c->byte_class, "java/lang/Byte"},           {&c->double_class, "java/lang/Double"},
      {&c->float_class, "java/lang/Float"},         {&c->number_class, "java/lang/Number"},
      {&c->string_class, "java/lang/String"},       {&c->collection_class, "java/util/Collection"},
      {&c->list_class, "java/util/List"},
      {&c->map_class, "java/util/Map"},             {&c->object_array_class, "[Ljava/lang/Object;"},
      {&c->class_class, "java/lang/Class"},         {&c->array_list_class, "java/util/ArrayList"},
      {&c->linked_hash_map_class, "java/util/LinkedHashMap"}, {&c->entry_class, "java/util/Map$Entry"},
      {&c->handle_class, "qz/Handle"},              {&c->record_class, "qz/QzRecord"},
      {&c->exception_class, "qz/QzException"},
  };
  for (const auto& [slot, name] : names) {
    *slot = global_class(env, name);
    // Stops at the first failure because FindClass must not be called again while its exception is
    // pending.
    if (*slot == nullptr) return nullptr;
  }
  struct Method {
    jmethodID* slot;
    jclass owner;
    const char* name;
    const char* signature;
    bool is_static;
  };
  // The owners are copied by value out of c, so this table can only be built after the loop above
  // has filled the class slots. longValue and doubleValue are looked up on Number, so one ID
  // serves Long, Integer, Short and Byte, and another serves Double and Float.
  const Method methods[] = {
      {&c->boolean_value, c->boolean_class, "booleanValue", "()Z", false},
      {&c->boolean_value_of, c->boolean_class, "valueOf", "(Z)Ljava/lang/Boolean;", true},
      {&c->long_value, c->number_class, "longValue", "()J", false},
      {&c->long_value_of, c->long_class, "valueOf", "(J)Ljava/lang/Long;", true},
      {&c->double_value, c->number_class, "doubleValue", "()D", false},
      {&c->double_value_of, c->double_class, "valueOf", "(D)Ljava/lang/Double;", true},
      {&c->to_array, c->collection_class, "toArray", "()[Ljava/lang/Object;", false},
      {&c->entry_set, c->map_class, "entrySet", "()Ljava/util/Set;", false},
      {&c->entry_key, c->entry_class, "getKey", "()Ljava/lang/Object;", false},
      {&c->entry_value, c->entry_class, "getValue", "()Ljava/lang/Object;", false},
      {&c->class_name, c->class_class, "getName", "()Ljava/lang/String;", false},
      {&c->array_list_init, c->array_list_class, "<init>", "(I)V", false},
      {&c->array_list_add, c->array_list_class, "add", "(Ljava/lang/Object;)Z", false},
      {&c->map_init, c->linked_hash_map_class, "<init>", "()V", false},
      {&c->map_put, c->linked_hash_map_class, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", false},
      {&c->handle_of, c->handle_class, "of", "(Ljava/lang/String;J)Lqz/Handle;", true},
      {&c->exception_init, c->exception_class, "<init>", "(Ljava/lang/String;Ljava/lang/String;Ljava/util/Map;)V",
       false},
  };
  for (const Method& m : methods) {
    *m.slot = m.is_static ? env->GetStaticMethodID(m.owner, m.name, m.signature)
                          : env->GetMethodID(m.owner, m.name, m.signature);
    // A failed lookup leaves NoSuchMethodError pending, and further lookups are not allowed until
    // it is handled.
    if (*m.slot == nullptr) return nullptr;
  }
  c->handle_number = env->GetFieldID(c->handle_class, "number", "J");
  if (c->handle_number == nullptr) return nullptr;
  c->record_fields = env->GetFieldID(c->record_class, "fields", "Ljava/util/Map;");
  if (c->record_fields == nullptr) return nullptr;
  return c;
}

const Classes& classes(JNIEnv* env) {
  // The static initialiser runs load once, even when several threads arrive together, and a null
  // result is kept too. After a failed load, the first caller passes on the lookup's own
  // exception; later callers find null with nothing pending and get the IllegalStateException.
  static const Classes* const loaded = load(env);
  if (loaded == nullptr) {
    if (!env->ExceptionCheck()) raise(env, "java/lang/IllegalStateException", "qz: the binding's classes are missing");
    throw JavaException{};
  }
  return *loaded;
}

// A local reference that is deleted when it goes out of scope.
class Local {
 public:
  // Takes ownership of the reference; object may be null. A JNIEnv belongs to one thread, so a
  // Local must stay on the thread that made it.
  Local(JNIEnv* env, jobject object) : env_(env), object_(object) {}
  ~Local() {
    // DeleteLocalRef is among the few JNI calls allowed with an exception pending, so this also
    // works while a JavaException unwinds.
    if (object_ != nullptr) env_->DeleteLocalRef(object_);
  }
  // A copy would delete the same reference twice.
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  jobject get() const { return object_; }
  // Hands the reference to the caller, and the destructor then does nothing.
  jobject release() {
    jobject o = object_;
    object_ = nullptr;
    return o;
  }

 private:
  JNIEnv* env_;
  jobject object_;
};

// Gives the name as Class.getName writes it, for error messages: an int[] comes out as "[I".
std::string class_name_of(JNIEnv* env, jobject object) {
  const Classes& c = classes(env);
  Local cls(env, env->GetObjectClass(object));
  Local name(env, env->CallObjectMethod(cls.get(), c.class_name));
  check(env);
  return to_utf8(env, static_cast<jstring>(name.get()));
}

// Relies on raise throwing on every path; callers such as from_java_at have no return after it.
[[noreturn]] void bad_argument(JNIEnv* env, const std::string& message) {
  raise(env, "java/lang/IllegalArgumentException", "qz: " + message);
}

// NaN and the infinities are refused on the way in, whereas to_java turns them into null on the
// way out.
double finite(JNIEnv* env, double d) {
  if (!std::isfinite(d)) bad_argument(env, "a number that is not finite cannot cross to the core: " + Value(d).to_display());
  return d;
}

// The elements of a java.util.List, a Map's entry set or an Object[].
std::vector<Value> elements(JNIEnv* env, jobjectArray array, size_t depth);
Value from_java_at(JNIEnv* env, jobject object, size_t depth);

// Works through the Map interface, so any implementation is accepted. The entry set is copied into
// an array once and then walked by index. The depth is that of the map itself; its values are one
// level deeper.
Value from_map(JNIEnv* env, jobject map, size_t depth) {
  const Classes& c = classes(env);
  Local entries(env, env->CallObjectMethod(map, c.entry_set));
  check(env);
  Local array(env, env->CallObjectMethod(entries.get(), c.to_array));
  check(env);
  auto entry_array = static_cast<jobjectArray>(array.get());
  Record out;
  jsize size = env->GetArrayLength(entry_array);
  for (jsize i = 0; i < size; ++i) {
    // The references are freed on each turn. Without that, a map of 1,000 entries would hold 3,000
    // local references (entry, key and value) until the native call returned.
    Local entry(env, env->GetObjectArrayElement(entry_array, i));
    Local key(env, env->CallObjectMethod(entry.get(), c.entry_key));
    check(env);
    std::string name;
    if (key.get() != nullptr && env->IsInstanceOf(key.get(), c.string_class)) {
      name = to_utf8(env, static_cast<jstring>(key.get()));
    } else if (key.get() != nullptr && (env->IsInstanceOf(key.get(), c.long_class) ||
                                        env->IsInstanceOf(key.get(), c.integer_class))) {
      // Integer keys become decimal text, so a Long 12 and the string "12" give the same name.
      // Short and Byte are accepted as values but not as keys.
      name = std::to_string(env->CallLongMethod(key.get(), c.long_value));
    } else {
      bad_argument(env, "a map that crosses to the core needs text or integer keys");
    }
    Local value(env, env->CallObjectMethod(entry.get(), c.entry_value));
    check(env);
    out.set(name, from_java_at(env, value.get(), depth + 1));
  }
  return out;
}

std::vector<Value> elements(JNIEnv* env, jobjectArray array, size_t depth) {
  std::vector<Value> out;
  jsize size = env->GetArrayLength(array);
  out.reserve(static_cast<size_t>(size));
  for (jsize i = 0; i < size; ++i) {
    // A null element is kept as an absent Value, so positions in the list do not shift.
    Local element(env, env->GetObjectArrayElement(array, i));
    out.push_back(from_java_at(env, element.get(), depth + 1));
  }
  return out;
}

// Tries the accepted Java types in turn and recurses through from_map and elements. Null is
// handled before the depth test, so it passes at any level.
Value from_java_at(JNIEnv* env, jobject object, size_t depth) {
  if (object == nullptr) return Value();
  const Classes& c = classes(env);
  // The depth counts the containers around the object: in a map holding a list holding 5, the map
  // is at 0, the list at 1 and the 5 at 2. A value at exactly kMaxNesting still passes. The limit
  // also ends the recursion for a list that contains itself.
  if (depth > host::kMaxNesting)
    bad_argument(env, "arguments nest deeper than " + std::to_string(host::kMaxNesting) + " levels");
  if (env->IsInstanceOf(object, c.string_class)) return to_utf8(env, static_cast<jstring>(object));
  if (env->IsInstanceOf(object, c.boolean_class)) return env->CallBooleanMethod(object, c.boolean_value) == JNI_TRUE;
  if (env->IsInstanceOf(object, c.long_class) || env->IsInstanceOf(object, c.integer_class) ||
      env->IsInstanceOf(object, c.short_class) || env->IsInstanceOf(object, c.byte_class))
    return static_cast<int64_t>(env->CallLongMethod(object, c.long_value));
  if (env->IsInstanceOf(object, c.double_class) || env->IsInstanceOf(object, c.float_class))
    return finite(env, env->CallDoubleMethod(object, c.double_value));
  // A handle crosses as a record with the single field "handle"; its kind is not sent. In the
  // other direction, to_java asks the session for the kind.
  if (env->IsInstanceOf(object, c.handle_class))
    return Record{{"handle", static_cast<int64_t>(env->GetLongField(object, c.handle_number))}};
  if (env->IsInstanceOf(object, c.record_class)) {
    // Passes the same depth on, so a record and the map inside it count as one level.
    Local fields(env, env->GetObjectField(object, c.record_fields));
    return from_map(env, fields.get(), depth);
  }
  if (env->IsInstanceOf(object, c.map_class)) return from_map(env, object, depth);
  if (env->IsInstanceOf(object, c.list_class)) {
    Local array(env, env->CallObjectMethod(object, c.to_array));
    check(env);
    return elements(env, static_cast<jobjectArray>(array.get()), depth);
  }
  // Arrays of primitives are not Object[], so an int[] falls through to the error below.
  if (env->IsInstanceOf(object, c.object_array_class))
    return elements(env, static_cast<jobjectArray>(object), depth);
  bad_argument(env, "a " + class_name_of(env, object) + " cannot cross to the core");
}

// Wraps calls that must yield an object. An exception from the call itself comes first; a null
// without one becomes OutOfMemoryError, so the result is never null.
jobject new_object(JNIEnv* env, jobject object) {
  check(env);
  if (object == nullptr) raise(env, "java/lang/OutOfMemoryError", "qz");
  return object;
}

}  // namespace

// A Java exception does not unwind C++ by itself; it stays pending while native code runs on.
// Throwing here releases the Locals on the way out and leaves the Java exception pending.
void check(JNIEnv* env) {
  if (env->ExceptionCheck()) throw JavaException{};
}

void raise(JNIEnv* env, const char* class_name, const std::string& message) {
  // An exception already pending is kept as the earlier cause, and FindClass and ThrowNew may not
  // run while there is one. If FindClass fails, its own error is left pending instead.
  if (!env->ExceptionCheck()) {
    Local cls(env, env->FindClass(class_name));
    if (cls.get() != nullptr) env->ThrowNew(static_cast<jclass>(cls.get()), message.c_str());
  }
  throw JavaException{};
}

// Builds all three constructor arguments first. If converting one fails, that failure's exception
// reaches Java in place of this one. The session is needed because the fields may hold handles.
void raise(JNIEnv* env, const host::Session& session, const Error& error) {
  const Classes& c = classes(env);
  Local message(env, to_java_string(env, error.message()));
  Local code(env, to_java_string(env, error_code_name(error.code())));
  Local fields(env, to_java(env, session, Value(error.fields())));
  Local exception(env, env->NewObject(c.exception_class, c.exception_init, message.get(), code.get(), fields.get()));
  check(env);
  env->Throw(static_cast<jthrowable>(exception.get()));
  throw JavaException{};
}

// Copies the UTF-16 units and converts them here, since JNI's own UTF functions use modified
// UTF-8, which writes a character such as U+1F600 as six bytes instead of four.
std::string to_utf8(JNIEnv* env, jstring text) {
  jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  static_assert(sizeof(jchar) == sizeof(char16_t));
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  check(env);
  return utf16_to_utf8(units);
}

jstring to_java_string(JNIEnv* env, std::string_view text) {
  std::u16string units = utf8_to_utf16(text);
  jstring out = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  return static_cast<jstring>(new_object(env, out));
}

Value from_java(JNIEnv* env, jobject object) { return from_java_at(env, object, 0); }

// A null result is a real value, for absent or a real that is not finite; failures throw instead.
// The caller owns the returned local reference.
jobject to_java(JNIEnv* env, const host::Session& session, const Value& value) {
  const Classes& c = classes(env);
  switch (value.kind()) {
    case Value::Kind::absent:
      return nullptr;
    case Value::Kind::boolean:
      return new_object(env, env->CallStaticObjectMethod(c.boolean_class, c.boolean_value_of,
                                                         value.as_bool() ? JNI_TRUE : JNI_FALSE));
    // Integers are boxed as Long whatever their size, so an Integer 5 passed in comes back as a
    // Long 5.
    case Value::Kind::integer:
      return new_object(env, env->CallStaticObjectMethod(c.long_class, c.long_value_of,
                                                         static_cast<jlong>(value.as_int())));
    case Value::Kind::real:
      // As on the wire: a real that is not finite crosses as null.
      if (!std::isfinite(value.as_real())) return nullptr;
      return new_object(env, env->CallStaticObjectMethod(c.double_class, c.double_value_of, value.as_real()));
    case Value::Kind::text:
      return to_java_string(env, value.as_text());
    case Value::Kind::list: {
      const List& list = value.as_list();
      Local out(env, new_object(env, env->NewObject(c.array_list_class, c.array_list_init,
                                                    static_cast<jint>(list.size()))));
      for (const Value& element : list) {
        Local e(env, to_java(env, session, element));
        env->CallBooleanMethod(out.get(), c.array_list_add, e.get());
        check(env);
      }
      // Released only once filled; if an element throws, out still deletes the unfinished list.
      return out.release();
    }
    case Value::Kind::record: {
      // Has to come before the general case, or a handle would reach Java as a plain map with a
      // "handle" entry.
      if (const std::string* kind = session.handle_kind(value)) {
        Local name(env, to_java_string(env, *kind));
        jlong number = value.as_record().get("handle").as_int();
        return new_object(env, env->CallStaticObjectMethod(c.handle_class, c.handle_of, name.get(), number));
      }
      const Record& record = value.as_record();
      // LinkedHashMap keeps the record's field order and allows null values.
      Local out(env, new_object(env, env->NewObject(c.linked_hash_map_class, c.map_init)));
      for (size_t i = 0; i < record.size(); ++i) {
        Local key(env, to_java_string(env, record.name_at(i)));
        Local v(env, to_java(env, session, record.value_at(i)));
        // put returns the earlier value as a new local reference, held here so that it is freed
        // too.
        Local previous(env, env->CallObjectMethod(out.get(), c.map_put, key.get(), v.get()));
        check(env);
      }
      return out.release();
    }
  }
  return nullptr;
}

}  // namespace qz::jni
