package qz;

import java.nio.charset.StandardCharsets;

/**
 * One conversation with the puzzle-app core, for JVM and Android hosts.
 *
 * <p>{@link #call} takes one JSON request and answers one JSON response, as
 * the C ABI's {@code qz_session_call} does (docs/host-protocol.md):
 * {@code {"id":1,"call":"db-path.new"}} answers
 * {@code {"id":1,"ok":{...}}} or {@code {"id":1,"error":"..."}}. Every
 * failure inside the core comes back as an error response, never as an
 * exception. Text crosses to the core as UTF-8 bytes, so every character
 * (emoji included) arrives as the host wrote it; a lone surrogate, which
 * has no UTF-8 form, arrives as "?".
 *
 * <p>A session owns the handles it answers ({@code {"handle":N}});
 * {@link #close} releases them all. Calls on one session are serialized,
 * so a session may be shared between threads, though hosts normally keep one
 * per thread. The core reads its configuration from the process environment
 * (QZ_APP, QZ_LIB, ...), which the host must set before the first call.
 *
 * <p>The native part is the library "qzjni", loaded from
 * {@code java.library.path}, or from the file named by the system property
 * {@code qz.library} when it is set.
 */
public final class Session implements AutoCloseable {
  static {
    String path = System.getProperty("qz.library");
    if (path != null) {
      System.load(path);
    } else {
      System.loadLibrary("qzjni");
    }
  }

  private long session;

  /** Opens a session. */
  public Session() {
    session = open();
    if (session == 0) throw new OutOfMemoryError("qz_session_new");
  }

  /**
   * Answers one request. A null request answers the core's "no request"
   * error. Throws IllegalStateException after {@link #close}.
   */
  public synchronized String call(String requestJson) {
    if (session == 0) throw new IllegalStateException("qz.Session is closed");
    byte[] request = requestJson == null ? null : requestJson.getBytes(StandardCharsets.UTF_8);
    return new String(call(session, request), StandardCharsets.UTF_8);
  }

  /** Releases the session and every handle still open in it; closing twice is harmless. */
  @Override
  public synchronized void close() {
    if (session != 0) {
      free(session);
      session = 0;
    }
  }

  /** The core's version text, "MAJOR.MINOR.PATCH", as qz_version() gives it. */
  public static String version() {
    return new String(version0(), StandardCharsets.UTF_8);
  }

  private static native long open();

  private static native byte[] call(long session, byte[] request);

  private static native void free(long session);

  private static native byte[] version0();
}
