package qz;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * A record of the protocol: named fields, in the order the core gave them.
 * The generated subclasses (one per record kind, and {@link Item},
 * {@link Effect} and {@link Update} with one nested class per kind) read
 * their fields with typed getters; a field that is absent is left out,
 * never null. {@link #toMap()} gives every field, those that this version
 * of the binding does not know included.
 *
 * <p>Records are values: two are equal when they are of one class and have
 * equal fields. A record can be passed back to the core as an argument.
 */
public abstract class QzRecord {
  // Read by the native side; never changed after construction.
  final Map<String, Object> fields;

  QzRecord(Map<String, Object> fields) {
    if (fields == null) throw new NullPointerException("fields");
    this.fields = Collections.unmodifiableMap(new LinkedHashMap<String, Object>(fields));
  }

  /** Every field, as the core answered it (Long, Double, String, Boolean, List, Map, Handle). */
  public final Map<String, Object> toMap() {
    return fields;
  }

  /** One field as the core answered it, or null when the record lacks it. */
  public final Object get(String name) {
    return fields.get(name);
  }

  /** Whether the record has the field. */
  public final boolean has(String name) {
    return fields.containsKey(name);
  }

  @Override
  public final boolean equals(Object other) {
    return other != null && other.getClass() == getClass() && ((QzRecord) other).fields.equals(fields);
  }

  @Override
  public final int hashCode() {
    return fields.hashCode();
  }

  @Override
  public String toString() {
    return getClass().getSimpleName() + fields;
  }
}
