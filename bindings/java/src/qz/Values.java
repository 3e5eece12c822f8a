package qz;

import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;

/**
 * The conversions of the generated classes: from the Java objects that the
 * native side answers (Long, Double, String, Boolean, List, Map, Handle) to
 * the types that the protocol schema gives. A value of another kind than the
 * schema says means a core and a binding of different versions; it raises
 * IllegalStateException naming the value ("atrium.count-sections").
 */
final class Values {
  private Values() {}

  /** Converts one value; `what` names it in errors. */
  interface Converter<T> {
    T convert(Object value, String what);
  }

  private static IllegalStateException mismatch(Object value, String what, String wanted) {
    String got = value == null ? "null" : value.getClass().getSimpleName();
    return new IllegalStateException("qz: " + what + " is " + got + ", not " + wanted
        + " (the core and the binding disagree on the protocol)");
  }

  static boolean toBoolean(Object v, String what) {
    if (v instanceof Boolean) return (Boolean) v;
    throw mismatch(v, what, "a boolean");
  }

  static Boolean toBooleanOrNull(Object v, String what) {
    return v == null ? null : toBoolean(v, what);
  }

  static boolean toBooleanOrFalse(Object v, String what) {
    return v != null && toBoolean(v, what);
  }

  static long toLong(Object v, String what) {
    if (v instanceof Long) return (Long) v;
    throw mismatch(v, what, "an integer");
  }

  static Long toLongOrNull(Object v, String what) {
    return v == null ? null : toLong(v, what);
  }

  static double toDouble(Object v, String what) {
    if (v instanceof Double || v instanceof Long) return ((Number) v).doubleValue();
    throw mismatch(v, what, "a number");
  }

  static Double toDoubleOrNull(Object v, String what) {
    return v == null ? null : toDouble(v, what);
  }

  static Number toNumber(Object v, String what) {
    if (v instanceof Double || v instanceof Long) return (Number) v;
    throw mismatch(v, what, "a number");
  }

  static Number toNumberOrNull(Object v, String what) {
    return v == null ? null : toNumber(v, what);
  }

  static String toText(Object v, String what) {
    if (v instanceof String) return (String) v;
    throw mismatch(v, what, "a text");
  }

  static String toTextOrNull(Object v, String what) {
    return v == null ? null : toText(v, what);
  }

  @SuppressWarnings("unchecked")
  static Map<String, Object> toRecordMap(Object v, String what) {
    if (v instanceof Map) return Collections.unmodifiableMap((Map<String, Object>) v);
    throw mismatch(v, what, "a record");
  }

  static Map<String, Object> toRecordMapOrNull(Object v, String what) {
    return v == null ? null : toRecordMap(v, what);
  }

  static <T extends QzRecord> T toRecord(Object v, String what, Function<Map<String, Object>, T> make) {
    return make.apply(toRecordMap(v, what));
  }

  static <T extends QzRecord> T toRecordOrNull(Object v, String what, Function<Map<String, Object>, T> make) {
    return v == null ? null : toRecord(v, what, make);
  }

  static Effect toEffect(Object v, String what) {
    return Effect.of(toRecordMap(v, what));
  }

  static Effect toEffectOrNull(Object v, String what) {
    return v == null ? null : toEffect(v, what);
  }

  static Update toUpdate(Object v, String what) {
    return Update.of(toRecordMap(v, what));
  }

  static Update toUpdateOrNull(Object v, String what) {
    return v == null ? null : toUpdate(v, what);
  }

  static Item toItem(Object v, String what) {
    return Item.of(toRecordMap(v, what));
  }

  static Item toItemOrNull(Object v, String what) {
    return v == null ? null : toItem(v, what);
  }

  static <T extends Handle> T toHandle(Object v, String what, Class<T> type) {
    if (type.isInstance(v)) return type.cast(v);
    throw mismatch(v, what, "a " + type.getSimpleName());
  }

  static <T extends Handle> T toHandleOrNull(Object v, String what, Class<T> type) {
    return v == null ? null : toHandle(v, what, type);
  }

  static <T> List<T> toList(Object v, String what, Converter<T> element) {
    if (!(v instanceof List)) throw mismatch(v, what, "a list");
    List<?> in = (List<?>) v;
    List<T> out = new ArrayList<T>(in.size());
    for (int i = 0; i < in.size(); i++) out.add(element.convert(in.get(i), what + "[" + i + "]"));
    return Collections.unmodifiableList(out);
  }

  static <T> List<T> toListOrNull(Object v, String what, Converter<T> element) {
    return v == null ? null : toList(v, what, element);
  }

  /** A map with integer keys, which cross as a record whose field names are the keys in decimal. */
  static <T> Map<Long, T> toIntegerMap(Object v, String what, Converter<T> element) {
    Map<String, Object> in = toRecordMap(v, what);
    Map<Long, T> out = new LinkedHashMap<Long, T>();
    for (Map.Entry<String, Object> e : in.entrySet()) {
      long key;
      try {
        key = Long.parseLong(e.getKey());
      } catch (NumberFormatException x) {
        throw mismatch(e.getKey(), what + " key", "an integer");
      }
      out.put(key, element.convert(e.getValue(), what + "[" + key + "]"));
    }
    return Collections.unmodifiableMap(out);
  }

  static <T> Map<Long, T> toIntegerMapOrNull(Object v, String what, Converter<T> element) {
    return v == null ? null : toIntegerMap(v, what, element);
  }

  /** The values of a tuple, as many as it has, absent ones null. */
  static List<Object> toTupleList(Object v, String what, int size) {
    if (!(v instanceof List)) throw mismatch(v, what, "a list of " + size + " values");
    List<Object> out = new ArrayList<Object>((List<?>) v);
    while (out.size() < size) out.add(null);
    return out;
  }

  /** The arguments of a call with a rest argument: the fixed ones, then the rest. */
  static Object[] concat(Object[] fixed, Object[] rest) {
    if (rest == null) rest = new Object[] {null};
    Object[] out = new Object[fixed.length + rest.length];
    System.arraycopy(fixed, 0, out, 0, fixed.length);
    System.arraycopy(rest, 0, out, fixed.length, rest.length);
    return out;
  }
}
