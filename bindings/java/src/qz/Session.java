package qz;

import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.TreeMap;

/**
 * One conversation with the puzzle-app core, for JVM and Android hosts.
 *
 * <p>Two roads lead into the same session, and handles made on one serve the
 * other:
 *
 * <ul>
 *   <li>The typed API: one field per module, one method per operation, records,
 *       effects and handles in classes of their own, generated from the
 *       protocol schema: {@code session.atrium.create(db)},
 *       {@code session.atrium.itemOrNull(library, 0, 1, 2, 0)}. Integers are
 *       {@code long}, all 64 bits. An error is a {@link QzException} with its
 *       {@link ErrorCode}. {@link #invoke} is the same road by operation name.
 *   <li>{@link #call}: one JSON request, one JSON response, as the C ABI's
 *       {@code qz_session_call} answers it (docs/host-protocol.md):
 *       {@code {"id":1,"call":"db-path.new"}} answers {@code {"id":1,"ok":{...}}}
 *       or {@code {"id":1,"error":"..."}}; every failure inside the core comes
 *       back as an error response, never as an exception.
 * </ul>
 *
 * <p>Text crosses as UTF-8, so every character (emoji included) arrives as
 * the host wrote it; a lone surrogate, which has no UTF-8 form, arrives as
 * "?".
 *
 * <p>A session owns the handles it answers; {@link #close} releases them all.
 * Calls on one session are serialized, so a session may be shared between
 * threads, though hosts normally keep one per thread. The core reads its
 * configuration from the process environment (QZ_APP, QZ_LIB, ...), which
 * the host sets before the first session: on Android with
 * {@code android.system.Os.setenv}, on the JVM with {@link #setEnvironment}.
 *
 * <p>The native part is the library "qzjni", loaded from
 * {@code java.library.path}, or from the file named by the system property
 * {@code qz.library} when it is set.
 */
public final class Session extends Modules implements AutoCloseable {
  static {
    String path = System.getProperty("qz.library");
    if (path != null) {
      System.load(path);
    } else {
      System.loadLibrary("qzjni");
    }
  }

  // Whether a session has been made in this process; guarded by Session.class.
  private static boolean made = false;

  private long pointer;

  /** Opens a session. */
  public Session() {
    synchronized (Session.class) {
      made = true;
    }
    pointer = open();
    if (pointer == 0) throw new OutOfMemoryError("qz session");
  }

  /**
   * Sets the core's environment variables (QZ_APP, QZ_APP_VARIANT, QZ_LIB,
   * QZ_HOME, ...) in the process environment; a null value removes one.
   * For JVM programs and tests, which cannot set their own environment
   * otherwise.
   *
   * <p>The environment is the whole process's: this is allowed only before
   * the first session of the process is made, and throws
   * IllegalStateException afterwards, as the core reads the variables at each
   * use and they must not change under a session. It may be called several
   * times before then. Sessions made through the C ABI directly, outside this
   * class, are not seen.
   *
   * @throws IllegalStateException once a session has been made
   * @throws IllegalArgumentException for an empty name, a name with "=", or a
   *     name or value with a NUL character
   */
  public static void setEnvironment(Map<String, String> variables) {
    Map<String, String> sorted = new TreeMap<String, String>(variables);
    for (Map.Entry<String, String> e : sorted.entrySet()) {
      String name = e.getKey();
      if (name.isEmpty() || name.indexOf('=') >= 0 || name.indexOf('\0') >= 0)
        throw new IllegalArgumentException("qz: not an environment variable name: \"" + name + "\"");
      if (e.getValue() != null && e.getValue().indexOf('\0') >= 0)
        throw new IllegalArgumentException("qz: the value of " + name + " has a NUL character");
    }
    synchronized (Session.class) {
      if (made)
        throw new IllegalStateException(
            "qz.Session.setEnvironment: a session already exists in this process; set the environment first");
      for (Map.Entry<String, String> e : sorted.entrySet()) setenv0(e.getKey(), e.getValue());
    }
  }

  /**
   * Answers one JSON request. A null request answers the core's "no request"
   * error. Throws IllegalStateException after {@link #close}.
   */
  public synchronized String call(String requestJson) {
    checkOpen();
    byte[] request = requestJson == null ? null : requestJson.getBytes(StandardCharsets.UTF_8);
    return new String(call(pointer, request), StandardCharsets.UTF_8);
  }

  /**
   * Calls one operation by its name ("atrium.section"), the road of the typed
   * methods. Arguments are null (absent), Boolean, Long or Integer, Double,
   * String, a {@link Handle}, a {@link QzRecord}, a java.util.List or Object[],
   * and a java.util.Map with text keys; the answer is null, Boolean, Long,
   * Double, String, a java.util.List, a java.util.Map in the core's field
   * order, or the {@link Handle} of its kind.
   *
   * @throws QzException when the core answers an error
   * @throws IllegalArgumentException for an argument that cannot cross
   * @throws IllegalStateException after {@link #close}
   */
  @Override
  public synchronized Object invoke(String operation, Object... args) {
    checkOpen();
    if (operation == null) throw new NullPointerException("operation");
    return invoke0(pointer, operation, args);
  }

  /** Releases the session and every handle still open in it; closing twice is harmless. */
  @Override
  public synchronized void close() {
    if (pointer != 0) {
      free(pointer);
      pointer = 0;
    }
  }

  /** The core's version text, "MAJOR.MINOR.PATCH", as qz_version() gives it. */
  public static String version() {
    return new String(version0(), StandardCharsets.UTF_8);
  }

  private void checkOpen() {
    if (pointer == 0) throw new IllegalStateException("qz.Session is closed");
  }

  private static native long open();

  private static native byte[] call(long session, byte[] request);

  private static native Object invoke0(long session, String operation, Object[] args);

  private static native void free(long session);

  private static native byte[] version0();

  private static native void setenv0(String name, String value);
}
