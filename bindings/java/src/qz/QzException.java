package qz;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * An error that the core answered to a typed call. Its message is the core's
 * text exactly as the JSON road answers it ("tab too large: 7"); branch on
 * {@link #getCode()} ({@link ErrorCode}), never on the text. Where one
 * argument is at fault, {@link #getArgumentOrNull()} names it and
 * {@link #getValueOrNull()} gives it as it was sent; a storage error carries
 * SQLite's extended result code and, where a file is concerned, its path.
 */
public class QzException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  private final String code;
  private final Map<String, Object> fields;

  /**
   * An error with its code ("bad-argument") and its extra fields ("sqlite",
   * "path", "argument", "value", "detail"); made by the native side.
   */
  public QzException(String message, String code, Map<String, Object> fields) {
    super(message);
    this.code = code;
    this.fields = fields == null ? Collections.<String, Object>emptyMap()
                                 : Collections.unmodifiableMap(new LinkedHashMap<String, Object>(fields));
  }

  /** The code: one of {@link ErrorCode}, or one that a newer core added. */
  public String getCode() {
    return code;
  }

  /** Every extra field of the error, by its name on the wire. */
  public Map<String, Object> getFields() {
    return fields;
  }

  /** The name of the argument at fault, or null. */
  public String getArgumentOrNull() {
    Object v = fields.get("argument");
    return v instanceof String ? (String) v : null;
  }

  /** The value of the argument at fault as it was sent (texts cut short), or null. */
  public Object getValueOrNull() {
    return fields.get("value");
  }

  /** SQLite's extended result code of a storage error, or null. */
  public Long getSqliteOrNull() {
    Object v = fields.get("sqlite");
    return v instanceof Long ? (Long) v : null;
  }

  /** The file that a storage error concerns, or null. */
  public String getPathOrNull() {
    Object v = fields.get("path");
    return v instanceof String ? (String) v : null;
  }

  /** A sentence that says what a host can do about the error, or null. */
  public String getDetailOrNull() {
    Object v = fields.get("detail");
    return v instanceof String ? (String) v : null;
  }
}
