package qz;

/**
 * An object of the core that crosses as a handle: a database, a query layer,
 * a screen model. The operations that make one answer it in its own class
 * ({@link Database}, {@link LibraryModel}, ...), and the operations that
 * take one accept only that class.
 *
 * <p>A handle belongs to the {@link Session} that answered it and means
 * nothing in another. {@code session.free(handle)} releases it; the core
 * then answers {@link ErrorCode#NOT_OPEN} for it. Its number is never reused
 * within the session, so a stale handle never reaches another object.
 */
public class Handle {
  private final String kind;
  // Read by the native side.
  final long number;

  Handle(String kind, long number) {
    this.kind = kind;
    this.number = number;
  }

  /** The handle's kind as the core names it: "database", "atrium model", ... */
  public final String getKind() {
    return kind;
  }

  /** The handle's number, N of {@code {"handle": N}} on the wire. */
  public final long getNumber() {
    return number;
  }

  @Override
  public final boolean equals(Object other) {
    return other instanceof Handle && ((Handle) other).number == number && ((Handle) other).kind.equals(kind);
  }

  @Override
  public final int hashCode() {
    return Long.hashCode(number);
  }

  @Override
  public final String toString() {
    return kind + " " + number;
  }

  // Called by the native side for each handle that the core answers.
  static Handle of(String kind, long number) {
    return Handles.make(kind, number);
  }
}
