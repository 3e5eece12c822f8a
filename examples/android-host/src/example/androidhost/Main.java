package example.androidhost;

import java.io.File;
import java.util.LinkedHashMap;
import java.util.Map;
import qz.Session;

/**
 * A host of the grid deduction app on the plain JVM, written as an Android
 * app is: activities that come into view, read the core's records and carry
 * out its effects. It walks the road of one puzzle through the typed API:
 *
 * <ol>
 *   <li>the library (tab 0) is drawn, and the user touches its first puzzle;
 *   <li>the gameplay screen opens it, with its story dialog;
 *   <li>the player plays it with smart hints (and, where the solver finds
 *       none, with the next pair that the clues give) until it is solved,
 *       storing progress after every move, then the award;
 *   <li>the congratulations screen is drawn, and Play Next opens the next
 *       puzzle;
 *   <li>back on the library, the solved puzzle has left the puzzles tab and
 *       the badges count it.
 * </ol>
 *
 * <p>{@code java -cp qz.jar:android-host.jar -Dqz.library=libqzjni.so
 * example.androidhost.Main LIB HOME}: LIB holds the library files
 * ({@code qz sample LIB} writes a sample), HOME the state database. An
 * Android app sets the environment with {@code android.system.Os.setenv}
 * instead, before its first Session.
 */
public final class Main {
  public static void main(String[] args) {
    if (args.length != 2) {
      System.err.println("usage: Main LIB HOME");
      System.exit(2);
    }
    // The host creates its home folder; the core only creates the file in it.
    File home = new File(args[1]);
    if (!home.isDirectory() && !home.mkdirs()) throw new IllegalStateException("cannot create " + home);

    Map<String, String> environment = new LinkedHashMap<String, String>();
    environment.put("QZ_APP", "dorv");
    environment.put("QZ_APP_VARIANT", "mirl");
    environment.put("QZ_LIB", args[0]);
    environment.put("QZ_HOME", home.getPath());
    environment.put("QZ_LOCALE", "en");
    Session.setEnvironment(environment);

    try (Session core = new Session()) {
      App app = new App(core);
      app.run();
    }
  }
}
