package qz;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.regex.Pattern;

/**
 * The core on the JVM through qz.Session, driven as an Android host drives
 * it: the road of one puzzle in each app over the sample library
 * ({@code qz sample DIR}), and the binding's own promises.
 *
 * <p>{@code SessionTest quib-es | dorv | binding}. The environment is the
 * host's (set by the test runner): QZ_APP, QZ_APP_VARIANT, QZ_LIB (the
 * sample library), QZ_HOME (an empty directory), QZ_LOCALE, and for the
 * Android answers ANDROID_ROOT. Each road is a table of requests and the
 * exact responses a host must get; a failure prints the request.
 */
public final class SessionTest {
  private final boolean android = System.getenv("ANDROID_ROOT") != null;
  private final String lib = System.getenv("QZ_LIB");
  private final String home = System.getenv("QZ_HOME");
  private int checks = 0;
  private int failures = 0;

  /** A request and the response it must get; "<time>" stands for any whole number (a time stamp of now). */
  private static final class Step {
    final String request;
    final String response;

    Step(String request, String response) {
      this.request = request;
      this.response = response;
    }
  }

  /** JSON written with ' for ", so that the tables read like the lines a host sends. */
  private static String j(String text) {
    return text.replace('\'', '"');
  }

  private static Step step(String request, String response) {
    return new Step(j(request), j(response));
  }

  private static boolean matches(String want, String got) {
    String[] parts = want.split("<time>", -1);
    StringBuilder pattern = new StringBuilder();
    for (int i = 0; i < parts.length; i++) {
      if (i > 0) pattern.append("[0-9]+");
      pattern.append(Pattern.quote(parts[i]));
    }
    return Pattern.matches(pattern.toString(), got);
  }

  private void check(String what, Object want, Object got) {
    checks++;
    if (!want.equals(got)) {
      failures++;
      System.err.println("FAIL " + what + "\n  want: " + want + "\n  got:  " + got);
    }
  }

  private void walk(Session session, Step[] road) {
    for (Step s : road) {
      checks++;
      String got = session.call(s.request);
      if (!matches(s.response, got)) {
        failures++;
        System.err.println("FAIL request: " + s.request + "\n  want: " + s.response + "\n  got:  " + got);
      }
    }
  }

  // The quotation app in Spanish: Spanish texts come out of the library and
  // the dictionary, and a setting with an emoji goes in and comes back.
  private void quibRoad() {
    String state = home + "/Database.sqlite";
    Step[] road = {
      step("{'id':1,'call':'db-path.new'}",
           "{'id':1,'ok':{'state':'" + state + "','catalog':'" + lib + "/db-quib-catalog.sqlite','details':'"
               + lib + "/db-quib-details.sqlite'}}"),
      step("{'id':2,'call':'db.new','args':['" + state + "']}", "{'id':2,'ok':{'handle':1}}"),
      step("{'id':3,'call':'db-sql.new','args':[{'handle':1}]}", "{'id':3,'ok':{'handle':2}}"),
      // The lists.
      step("{'id':4,'call':'db-sql.puzzles-quib-by-difficulty','args':[{'handle':2},'es']}",
           "{'id':4,'ok':[[1,2001],[2,2002]]}"),
      step("{'id':5,'call':'db-sql.puzzles-quib-by-publisher','args':[{'handle':2},'es']}",
           "{'id':5,'ok':[[2,2001],[2,2002]]}"),
      step("{'id':6,'call':'db-sql.puzzle-item','args':[{'handle':2},'quib',2001]}",
           "{'id':6,'ok':[1,'Un lugar de la Mancha','volume-clasicos',1,null,'Clásicos','Ediciones del Faro',null,null]}"),
      // The puzzle record.
      step("{'id':7,'call':'gameplay.new','args':[{'handle':1},2001]}", "{'id':7,'ok':{'handle':3}}"),
      step("{'id':8,'call':'gameplay.title','args':[{'handle':3}]}", "{'id':8,'ok':'#1'}"),
      step("{'id':9,'call':'db-sql.scaffold-quib-puzzle','args':[{'handle':2},2001]}",
           "{'id':9,'ok':{'id':2001,'difficulty':1,'expert-time':480.0,'ignore-numbers-in-quote':true,'clues':["
               + "'{\\'clue\\':\\'Sitio\\',\\'answer\\':\\'LUGAR\\'}',"
               + "'{\\'clue\\':\\'Apellido o título\\',\\'answer\\':\\'NOMBRE\\'}',"
               + "'{\\'clue\\':\\'Desear\\',\\'answer\\':\\'QUIERO\\'}',"
               + "'{\\'clue\\':\\'Recordar\\',\\'answer\\':\\'ACORDARME\\'}'],"
               + "'key-type':'letters','pretty-quote':'En un lugar de la Mancha, de cuyo nombre no quiero acordarme.',"
               + "'pretty-source':'Miguel de Cervantes, Don Quijote','solution':{'1':[5,3,7,8,9],"
               + "'2':[2,25,14,29,30,1],'3':[34,6,36,11,38,27],'4':[13,17,33,43,10,15,46,28,21]},"
               + "'uses-text-in-round-brackets':false,'last-modified-at':<time>,'time-taken':0.0,'hints-taken':0,"
               + "'details':'[]','hidden':false}}"),
      // A hint.
      step("{'id':10,'call':'hint.new','args':[{'handle':1},2001]}", "{'id':10,'ok':{'handle':4}}"),
      step("{'id':11,'call':'hint.count-items','args':[{'handle':4}]}", "{'id':11,'ok':4}"),
      step("{'id':12,'call':'hint.item','args':[{'handle':4},0]}", "{'id':12,'ok':{'kind':'label','text':'Sin Pistas'}}"),
      step("{'id':13,'call':'hint.item','args':[{'handle':4},3]}",
           "{'id':13,'ok':{'kind':'button','text':'Revelar','icon':{'name':'" + (android ? "baseline_try_24" : "star.bubble.fill")
               + "','color':16749824},'effects':[{'kind':'dismiss'},{'kind':'suggest-move'}]}}"),
      // Progress.
      step("{'id':14,'call':'scaffold.update-puzzle','args':[{'handle':1},2001,'last-modified-at',1700000000,"
               + "'time-taken',200.0,'details','[1,5]']}", "{'id':14,'ok':null}"),
      step("{'id':15,'call':'scaffold.started-puzzle?','args':[{'handle':1},2001]}", "{'id':15,'ok':true}"),
      step("{'id':16,'call':'scaffold.last-modified','args':[{'handle':1},2001]}", "{'id':16,'ok':1700000000}"),
      step("{'id':17,'call':'db-sql.puzzle-item','args':[{'handle':2},'quib',2001]}",
           "{'id':17,'ok':[1,'Un lugar de la Mancha','volume-clasicos',1,null,'Clásicos','Ediciones del Faro',200.0,null]}"),
      // Solving: no hints, within the expert time, stored by the engine as a no-hints award.
      step("{'id':18,'call':'scaffold.update-puzzle','args':[{'handle':1},2001,'time-taken',400.0,'details',null,'award',1]}",
           "{'id':18,'ok':null}"),
      step("{'id':19,'call':'scaffold.solved-puzzle?','args':[{'handle':1},2001]}", "{'id':19,'ok':true}"),
      step("{'id':20,'call':'db-sql.puzzles-quib-by-difficulty','args':[{'handle':2},'es']}", "{'id':20,'ok':[[2,2002]]}"),
      step("{'id':21,'call':'db-sql.puzzle-states-more-puzzles','args':[{'handle':2}]}",
           "{'id':21,'ok':[['solved',2001]]}"),
      // Congratulations.
      step("{'id':22,'call':'congrats.new','args':[{'handle':1},2001,'presented-from-atrium']}", "{'id':22,'ok':{'handle':5}}"),
      step("{'id':23,'call':'congrats.item','args':[{'handle':5},1,1]}",
           "{'id':23,'ok':{'kind':'result','artwork':{'name':'programming-module-coding-programming-rubik-cube-algorithm-"
               + "puzzle-challenge-problem-solving-MODIFIED','description':'Resuelto, Insignia, Obtenido','gray-scale':false},"
               + "'text':{'head':'06:40','tail':'Tiempo de Resolución','description':'06:40 Tiempo de Resolución'},"
               + "'separator':true,'hidden':false}}"),
      step("{'id':24,'call':'congrats.item','args':[{'handle':5},1,4]}",
           "{'id':24,'ok':{'kind':'button','title':'Mostrar Damero','color':{'foreground':16777215,'background':51134},"
               + "'effects':[{'kind':'dismiss'},{'kind':'show-gameplay','puzzle-id':2001}]}}"),
      // The next database object's setup makes the fast no-hints solve an expert one.
      step("{'id':25,'call':'db.new','args':['" + state + "']}", "{'id':25,'ok':{'handle':6}}"),
      step("{'id':26,'call':'db-sql.new','args':[{'handle':6}]}", "{'id':26,'ok':{'handle':7}}"),
      step("{'id':27,'call':'db-sql.puzzle-states-award-count','args':[{'handle':7},2]}", "{'id':27,'ok':1}"),
      // Non-ASCII both ways: an emoji stored as a setting and read back,
      // and proof that the core received four bytes of UTF-8 for it.
      step("{'id':28,'call':'db-sql.settings-set','args':[{'handle':2},'nota','¡Olé! 🧩 mañana']}", "{'id':28,'ok':null}"),
      step("{'id':29,'call':'db-sql.settings-get','args':[{'handle':7},'nota']}", "{'id':29,'ok':'¡Olé! 🧩 mañana'}"),
      step("{'id':30,'call':'db.step','args':[{'handle':1},'SELECT length(?1), hex(?1)','🧩']}",
           "{'id':30,'ok':[1,'F09FA7A9']}"),
      step("{'id':31,'call':'assets.text','args':['Solved']}", "{'id':31,'ok':'Resueltos'}"),
    };
    try (Session session = new Session()) {
      walk(session, road);
    }
  }

  // The grid deduction app, edition mirl: story dialog, smart hint, solve.
  // With ANDROID_ROOT the artwork and icon names are Android's.
  private void dorvRoad() {
    String state = home + "/Database.sqlite";
    String artwork = android ? "artwork_garden" : "garden";
    String story = "Four neighbours share an allotment and take one weekday each to tend their favourite flowers.";
    Step[] road = {
      step("{'id':1,'call':'db-path.new'}",
           "{'id':1,'ok':{'state':'" + state + "','catalog':'" + lib + "/db-dorv-mirl-catalog.sqlite','details':'"
               + lib + "/db-dorv-mirl-details.sqlite'}}"),
      step("{'id':2,'call':'db.new','args':['" + state + "']}", "{'id':2,'ok':{'handle':1}}"),
      step("{'id':3,'call':'db-sql.new','args':[{'handle':1}]}", "{'id':3,'ok':{'handle':2}}"),
      // The lists.
      step("{'id':4,'call':'db-sql.puzzles-dorv-library','args':[{'handle':2},'mirl-unlimited']}",
           "{'id':4,'ok':[['034',101],['134',102],['245',103]]}"),
      step("{'id':5,'call':'db-sql.puzzles-dorv-unlimited','args':[{'handle':2},'mirl-unlimited']}",
           "{'id':5,'ok':[['034',201]]}"),
      step("{'id':6,'call':'db-sql.puzzle-item','args':[{'handle':2},'dorv',101]}",
           "{'id':6,'ok':[1,'The Allotment Rota','garden','034','" + story + "',null,null,null,null]}"),
      // The gameplay screen queues the story dialog.
      step("{'id':7,'call':'gameplay.new','args':[{'handle':1},101]}", "{'id':7,'ok':{'handle':3}}"),
      step("{'id':8,'call':'gameplay.on-show','args':[{'handle':3}]}", "{'id':8,'ok':null}"),
      step("{'id':9,'call':'gameplay.dequeue-pending-effect','args':[{'handle':3}]}",
           "{'id':9,'ok':{'kind':'callback','function':'show-story'}}"),
      step("{'id':10,'call':'gameplay.show-story','args':[{'handle':3}]}", "{'id':10,'ok':null}"),
      step("{'id':11,'call':'gameplay.dequeue-pending-effect','args':[{'handle':3}]}",
           "{'id':11,'ok':{'kind':'show-dialog','title':'The Allotment Rota','artwork':'" + artwork + "','text':'" + story
               + "','button':{'title':'OK'},'switch':{'title':'Show Automatically','on':true,'effects':[{'kind':'callback',"
               + "'function':'set-show-story-on-launch','arguments':[false]}]}}}"),
      step("{'id':12,'call':'gameplay.dequeue-pending-effect','args':[{'handle':3}]}", "{'id':12,'ok':null}"),
      // The puzzle record.
      step("{'id':13,'call':'scaffold-dorv.puzzle','args':[{'handle':1},101]}",
           "{'id':13,'ok':{'id':101,'title':'The Allotment Rota','artwork':'" + artwork + "','story':'" + story + "',"
               + "'difficulty':'34','expert-time':240.0,'labels':[{'title':'Gardener','subtitles':['Ada','Bram','Cleo','Dov']},"
               + "{'title':'Flower','subtitles':['Rose','Tulip','Iris','Lily']},"
               + "{'title':'Weekday','subtitles':['Monday','Tuesday','Wednesday','Thursday']}],"
               + "'clues':['Ada does not grow roses, and she gardens earlier in the week than Bram.',"
               + "'Whoever grows lilies comes on Monday.','Dov works the day after Ada.',"
               + "'The rose grower gardens on Thursday.','Cleo does not grow iris.'],"
               + "'solution':[2,5,8,15,19,20,25,30,35,38,41,44],'solution-coordinates':['A1B3','A1C2','A2B1','A2C4',"
               + "'A3B4','A3C1','A4B2','A4C3','C1B4','C2B3','C3B2','C4B1'],'answer':'Ada grows iris on Tuesday; "
               + "Bram grows roses on Thursday; Cleo grows lilies on Monday; Dov grows tulips on Wednesday.',"
               + "'last-modified-at':<time>,'time-taken':0.0,'hints-taken':0,'details':'[]','hidden':false}}"),
      // A hint: the menu, then the smart hint the engine asks for.
      step("{'id':14,'call':'scaffold-dorv.has-smart-hints?'}", "{'id':14,'ok':true}"),
      step("{'id':15,'call':'hint.new','args':[{'handle':1},101]}", "{'id':15,'ok':{'handle':4}}"),
      step("{'id':16,'call':'hint.item','args':[{'handle':4},3]}",
           "{'id':16,'ok':{'kind':'button','text':'Suggest Move','icon':{'name':'"
               + (android ? "baseline_try_24" : "star.bubble.fill")
               + "','color':16749824},'effects':[{'kind':'dismiss'},{'kind':'suggest-move'}]}}"),
      step("{'id':17,'call':'dorv-board-hints.suggest-move','args':[3,4,'XX_X" + "_".repeat(44) + "']}",
           "{'id':17,'ok':{'reason':[0,1,3],'conclusion':[2],'message':'The green cells imply that you should mark "
               + "the highlighted cell as TRUE.'}}"),
      // Progress, then solving with one hint taken.
      step("{'id':18,'call':'scaffold-dorv.update-puzzle','args':[{'handle':1},101,'time-taken',95.0,'hints-taken',1,"
               + "'details','[2]']}", "{'id':18,'ok':null}"),
      step("{'id':19,'call':'scaffold-dorv.started-puzzle?','args':[{'handle':1},101]}", "{'id':19,'ok':true}"),
      step("{'id':20,'call':'scaffold-dorv.update-puzzle','args':[{'handle':1},101,'time-taken',180.0,'details',null,"
               + "'award',0]}", "{'id':20,'ok':null}"),
      step("{'id':21,'call':'scaffold-dorv.solved-puzzle?','args':[{'handle':1},101]}", "{'id':21,'ok':true}"),
      step("{'id':22,'call':'db-sql.puzzles-dorv-library','args':[{'handle':2},'mirl-unlimited']}",
           "{'id':22,'ok':[['134',102],['245',103]]}"),
      // Congratulations.
      step("{'id':23,'call':'congrats.new','args':[{'handle':1},101]}", "{'id':23,'ok':{'handle':5}}"),
      step("{'id':24,'call':'congrats.count-sections','args':[{'handle':5}]}", "{'id':24,'ok':2}"),
      step("{'id':25,'call':'congrats.item','args':[{'handle':5},0,0]}",
           "{'id':25,'ok':{'kind':'toggle','title':'Show Badges','on':true,'effects':[{'kind':'callback','function':"
               + "'toggle-zen'},{'kind':'perform-updates','updates':[{'kind':'toggle-item-hidden','section':1,'item':1},"
               + "{'kind':'toggle-item-hidden','section':1,'item':2}]}],'separator':true}}"),
      // The store that links point into follows the platform.
      step("{'id':26,'call':'assets.app','args':[null,null,'store-id']}",
           "{'id':26,'ok':'" + (android ? "com.varnolt.dorv.mirl" : "6461250202") + "'}"),
      step("{'id':27,'call':'session.version'}", "{'id':27,'ok':'" + Session.version() + "'}"),
    };
    try (Session session = new Session()) {
      walk(session, road);
    }
  }

  // The binding's own promises: the version, UTF-8 text, requests that are
  // not JSON, sessions that are independent, a closed session, threads.
  private void binding() throws Exception {
    check("version", System.getProperty("qz.expected-version"), Session.version());
    try (Session a = new Session(); Session b = new Session()) {
      walk(a, new Step[] {
        step("{'id':1,'call':'db.new','args':[':memory:']}", "{'id':1,'ok':{'handle':1}}"),
        // Characters of one, two, three and four bytes, and escapes, reach the core whole.
        step("{'id':2,'call':'db.step','args':[{'handle':1},'SELECT ?1, length(?1), length(CAST(?1 AS BLOB))','aé€🧩\\u00e9']}",
             "{'id':2,'ok':['aé€🧩é',5,12]}"),
        step("{'id':'ñ','call':'nomodule.x'}", "{'id':'ñ','error':'unknown module: nomodule'}"),
        step("not json", "{'id':null,'error':'request is not valid JSON'}"),
        // A raw NUL never ends a request early.
        step("{'call':'session.version'}\u0000garbage", "{'id':null,'error':'request is not valid JSON'}"),
      });
      // Handles belong to their session.
      walk(b, new Step[] {
        step("{'id':1,'call':'db.step','args':[{'handle':1},'SELECT 1']}",
             "{'id':1,'error':'db.step: argument db: handle 1 is not open'}"),
      });
      check("null request", "{\"id\":null,\"error\":\"no request\"}", a.call(null));

      // One session shared by threads: calls are serialized, each answers its own id.
      ExecutorService pool = Executors.newFixedThreadPool(4);
      List<Future<Boolean>> results = new ArrayList<>();
      for (int t = 0; t < 4; t++) {
        final int thread = t;
        results.add(pool.submit(() -> {
          boolean ok = true;
          for (int i = 0; i < 200; i++) {
            String id = "'t" + thread + "-" + i + "'";
            String got = a.call(j("{'id':" + id + ",'call':'db.step','args':[{'handle':1},'SELECT ?1','🧩']}"));
            ok &= got.equals(j("{'id':" + id + ",'ok':['🧩']}"));
          }
          return ok;
        }));
      }
      for (Future<Boolean> r : results) check("threads share a session", true, r.get());
      pool.shutdown();

    }
    // Closing twice is harmless; a call after closing is the host's mistake.
    Session closed = new Session();
    closed.close();
    closed.close();
    String message;
    try {
      closed.call("{}");
      message = "no exception";
    } catch (IllegalStateException e) {
      message = e.getMessage();
    }
    check("call after close", "qz.Session is closed", message);
  }

  public static void main(String[] args) throws Exception {
    SessionTest test = new SessionTest();
    String scenario = args.length > 0 ? args[0] : "";
    switch (scenario) {
      case "quib-es":
        test.quibRoad();
        break;
      case "dorv":
        test.dorvRoad();
        break;
      case "binding":
        test.binding();
        break;
      default:
        System.err.println("usage: SessionTest quib-es | dorv | binding");
        System.exit(2);
    }
    System.out.println(scenario + (test.android ? " (android)" : "") + ": " + test.checks + " checks, "
        + test.failures + " failures");
    System.exit(test.failures == 0 ? 0 : 1);
  }
}
