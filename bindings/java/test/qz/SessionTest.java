package qz;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.regex.Pattern;

/**
 * The core on the JVM through qz.Session, driven as an Android host drives
 * it: the road of one puzzle in each app over the sample library
 * ({@code qz sample DIR}), from the library screen through gameplay, hint,
 * progress, solving and congratulations back to the library, and the
 * binding's own promises.
 *
 * <p>{@code SessionTest quib-es | dorv | binding}. The environment is the
 * host's (set by the test runner): QZ_APP, QZ_APP_VARIANT, QZ_LIB (the
 * sample library), QZ_HOME (an empty directory), QZ_LOCALE, and for the
 * Android answers ANDROID_ROOT; QZ_APP_VERSION and QZ_REVIEW_THRESHOLD are
 * unset, so that the library never asks for a review. Each road is a table
 * of requests and the exact responses a host must get; a failure prints the
 * request.
 */
public final class SessionTest {
  private final boolean android = System.getenv("ANDROID_ROOT") != null;
  private final String lib = System.getenv("QZ_LIB");
  private final String home = System.getenv("QZ_HOME");
  private int checks = 0;
  private int failures = 0;

  /**
   * A request and the response it must get; "<time>" stands for any whole
   * number (a time stamp of now). A numbered step is written without an id:
   * walk() gives it the next one, counting from 1, in request and response.
   */
  private static final class Step {
    final String request;
    final String response;
    final boolean numbered;

    Step(String request, String response, boolean numbered) {
      this.request = request;
      this.response = response;
      this.numbered = numbered;
    }
  }

  /** JSON written with ' for ", so that the tables read like the lines a host sends. */
  private static String j(String text) {
    return text.replace('\'', '"');
  }

  /** A step of a road: {'call':...} answered by {'ok':...}, ids added by walk(). */
  private static Step step(String request, String response) {
    return new Step(j(request), j(response), true);
  }

  /** A step sent and answered exactly as written, id and all. */
  private static Step exact(String request, String response) {
    return new Step(j(request), j(response), false);
  }

  // The library model of both roads: made third, after the database and its
  // query layer, so that its handle is always 3.
  private static final String ATRIUM = "{'handle':3}";

  /** atrium.OP with the library model first, then ARGS (a JSON list's insides), answering OK. */
  private static Step atrium(String op, String args, String ok) {
    String all = args.isEmpty() ? ATRIUM : ATRIUM + "," + args;
    return step("{'call':'atrium." + op + "','args':[" + all + "]}", "{'ok':" + ok + "}");
  }

  /** Draining the library's queue: EFFECTS come out in this order, then nothing. */
  private static Step[] drain(String... effects) {
    Step[] steps = new Step[effects.length + 1];
    for (int i = 0; i < effects.length; i++) steps[i] = atrium("dequeue-pending-effect", "", effects[i]);
    steps[effects.length] = atrium("dequeue-pending-effect", "", "null");
    return steps;
  }

  /** One road from single steps and runs of steps (a drain), in order. */
  private static Step[] steps(Object... parts) {
    List<Step> all = new ArrayList<>();
    for (Object part : parts) {
      if (part instanceof Step[]) {
        all.addAll(Arrays.asList((Step[]) part));
      } else {
        all.add((Step) part);
      }
    }
    return all.toArray(new Step[0]);
  }

  /** A badge picture's name as the platform's resources carry it. */
  private String badgeArtwork(String name) {
    return android ? name.toLowerCase(Locale.ROOT).replace('-', '_') : name;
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
    int id = 0;
    for (Step s : road) {
      checks++;
      String request = s.request;
      String response = s.response;
      if (s.numbered) {
        id++;
        request = "{\"id\":" + id + "," + request.substring(1);
        response = "{\"id\":" + id + "," + response.substring(1);
      }
      String got = session.call(request);
      if (!matches(response, got)) {
        failures++;
        System.err.println("FAIL request: " + request + "\n  want: " + response + "\n  got:  " + got);
      }
    }
  }

  // The quotation app in Spanish: Spanish texts come out of the library and
  // the dictionary, and a setting with an emoji goes in and comes back. The
  // library screen opens the road and closes it: its lists, the puzzle item
  // that leads to the gameplay screen, Play Next, the badges after solving,
  // and the more tab with the solved puzzle.
  private void quibRoad() {
    String state = home + "/Database.sqlite";
    String solvedBadge = badgeArtwork(
        "programming-module-coding-programming-rubik-cube-algorithm-puzzle-challenge-problem-solving-MODIFIED");
    String noHintsBadge = badgeArtwork("lightbulb-idea-work-ideas-bulb-light-up-down-turn-on-off-MODIFIED");
    String expertBadge = badgeArtwork("pennant-star-2-rewards-flag-star-pennant-MODIFIED");
    String puzzleItem = "'kind':'puzzle','puzzle-id':2001,'title':'Un lugar de la Mancha','description':"
        + "'Un lugar de la Mancha, Clásicos, Ediciones del Faro";
    Step[] road = steps(
      step("{'call':'db-path.new'}",
           "{'ok':{'state':'" + state + "','catalog':'" + lib + "/db-quib-catalog.sqlite','details':'"
               + lib + "/db-quib-details.sqlite'}}"),
      step("{'call':'db.new','args':['" + state + "']}", "{'ok':{'handle':1}}"),
      step("{'call':'db-sql.new','args':[{'handle':1}]}", "{'ok':{'handle':2}}"),
      // The lists.
      step("{'call':'db-sql.puzzles-quib-by-difficulty','args':[{'handle':2},'es']}",
           "{'ok':[[1,2001],[2,2002]]}"),
      step("{'call':'db-sql.puzzles-quib-by-publisher','args':[{'handle':2},'es']}",
           "{'ok':[[2,2001],[2,2002]]}"),
      step("{'call':'db-sql.puzzle-item','args':[{'handle':2},'quib',2001]}",
           "{'ok':[1,'Un lugar de la Mancha','volume-clasicos',1,null,'Clásicos','Ediciones del Faro',null,null]}"),
      // The library: the first on-show shows the remembered tab, 0 on a fresh state database.
      step("{'call':'atrium.new','args':[{'handle':1}]}", "{'ok':" + ATRIUM + "}"),
      atrium("on-show", "", "null"),
      drain("{'kind':'show-tab','tab':0}"),
      atrium("count-tabs", "", "2"),
      atrium("tab", "0", "{'title':'Dameros','icon':'" + (android ? "baseline_weekend_24" : "sofa.fill")
          + "','effects':[{'kind':'callback','function':'select-tab','arguments':[0]}]}"),
      atrium("tab", "1", "{'title':'Más','icon':'" + (android ? "baseline_more_24" : "ellipsis.circle.fill")
          + "','effects':[{'kind':'callback','function':'select-tab','arguments':[1]}]}"),
      // Touching the tab already shown: Android scrolls its list to the top, Apple does nothing.
      atrium("select-tab", "0", "null"),
      android ? drain("{'kind':'scroll-to-section','tab':0,'layer':1,'index':0}") : drain(),
      // The puzzles tab: the badges (none yet), the perspective switch, one section per difficulty.
      atrium("count-sections", "0,1", "4"),
      atrium("section", "0,1,0", "{'kind':'badges','items':0,'rows':1}"),
      atrium("item", "0,1,1,0,'options',2,'title'", "'Por Autor'"),
      atrium("first-section-index", "0,'puzzles'", "2"),
      atrium("section", "0,1,2",
          "{'kind':'puzzles','header':{'title':'Dificultad 1','subtitle':'1 Damero','trailer':{'text':'■','color':3458905},"
              + "'effects':[{'kind':'callback','function':'push-layer','arguments':[0,'puzzles',0]}],"
              + "'description':'Dificultad 1, 1 Damero'},'items':1,'rows':1,'item-width':240,'paging':true}"),
      atrium("section", "0,1,3,'header','title'", "'Dificultad 2'"),
      atrium("item", "0,1,3,0,'puzzle-id'", "2002"),
      // Touching the first puzzle presents the gameplay screen for it.
      atrium("item", "0,1,2,0", "{" + puzzleItem + "','opacity':1.0,'artwork':{'asset':'volume-clasicos','opacity':1.0},"
          + "'volume':'Clásicos','publisher':'Ediciones del Faro','effects':[{'kind':'show-gameplay','puzzle-id':2001}]}"),
      // The puzzle record.
      step("{'call':'gameplay.new','args':[{'handle':1},2001]}", "{'ok':{'handle':4}}"),
      step("{'call':'gameplay.title','args':[{'handle':4}]}", "{'ok':'" + (android ? "Un lugar de la Mancha" : "#1") + "'}"),
      step("{'call':'db-sql.scaffold-quib-puzzle','args':[{'handle':2},2001]}",
           "{'ok':{'id':2001,'difficulty':1,'expert-time':480.0,'ignore-numbers-in-quote':true,'clues':["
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
      step("{'call':'hint.new','args':[{'handle':1},2001]}", "{'ok':{'handle':5}}"),
      step("{'call':'hint.count-items','args':[{'handle':5}]}", "{'ok':4}"),
      step("{'call':'hint.item','args':[{'handle':5},0]}", "{'ok':{'kind':'label','text':'Sin Pistas'}}"),
      step("{'call':'hint.item','args':[{'handle':5},3]}",
           "{'ok':{'kind':'button','text':'Revelar','icon':{'name':'" + (android ? "baseline_try_24" : "star.bubble.fill")
               + "','color':16749824},'effects':[{'kind':'dismiss'},{'kind':'suggest-move'}]}}"),
      // Progress.
      step("{'call':'scaffold.update-puzzle','args':[{'handle':1},2001,'last-modified-at',1700000000,"
               + "'time-taken',200.0,'details','[1,5]']}", "{'ok':null}"),
      step("{'call':'scaffold.started-puzzle?','args':[{'handle':1},2001]}", "{'ok':true}"),
      step("{'call':'scaffold.last-modified','args':[{'handle':1},2001]}", "{'ok':1700000000}"),
      step("{'call':'db-sql.puzzle-item','args':[{'handle':2},'quib',2001]}",
           "{'ok':[1,'Un lugar de la Mancha','volume-clasicos',1,null,'Clásicos','Ediciones del Faro',200.0,null]}"),
      atrium("item", "0,1,2,0,'status'", "'EMPEZADO'"),
      // Solving: no hints, within the expert time, stored by the engine as a no-hints award.
      step("{'call':'scaffold.update-puzzle','args':[{'handle':1},2001,'time-taken',400.0,'details',null,'award',1]}",
           "{'ok':null}"),
      step("{'call':'scaffold.solved-puzzle?','args':[{'handle':1},2001]}", "{'ok':true}"),
      step("{'call':'db-sql.puzzles-quib-by-difficulty','args':[{'handle':2},'es']}", "{'ok':[[2,2002]]}"),
      step("{'call':'db-sql.puzzle-states-more-puzzles','args':[{'handle':2}]}",
           "{'ok':[['solved',2001]]}"),
      // Congratulations.
      step("{'call':'congrats.new','args':[{'handle':1},2001,'presented-from-atrium']}", "{'ok':{'handle':6}}"),
      step("{'call':'congrats.item','args':[{'handle':6},1,1]}",
           "{'ok':{'kind':'result','artwork':{'name':'" + solvedBadge
               + "','description':'Resuelto, Insignia, Obtenido','gray-scale':false},"
               + "'text':{'head':'06:40','tail':'Tiempo de Resolución','description':'06:40 Tiempo de Resolución'},"
               + "'separator':true,'hidden':false}}"),
      step("{'call':'congrats.item','args':[{'handle':6},1,4]}",
           "{'ok':{'kind':'button','title':'Mostrar Damero','color':{'foreground':16777215,'background':51134},"
               + "'effects':[{'kind':'dismiss'},{'kind':'show-gameplay','puzzle-id':2001}]}}"),
      // Play Next: the successor in the list as the library last read it, where the solved puzzle still stands.
      atrium("next-puzzle-id", "2001", "2002"),
      // Back in the library: every list is read again and both tabs are recreated.
      atrium("on-show", "", "null"),
      drain("{'kind':'recreate-sections','tab':0,'layer':1}", "{'kind':'recreate-sections','tab':1,'layer':1}",
          "{'kind':'reload-title-bar','tab':0,'layer':1}", "{'kind':'reload-title-bar','tab':1,'layer':1}",
          "{'kind':'show-tab','tab':0}"),
      atrium("next-puzzle-id", "2001", "null"),
      atrium("count-sections", "0,1", "3"),
      atrium("section", "0,1,0", "{'kind':'badges','items':2,'rows':1}"),
      atrium("item", "0,1,0,0", "{'kind':'badge','artwork':'" + solvedBadge + "','value':'1','title':'RESUELTOS',"
          + "'opacity':1.0,'horizontal':false,'description':'1 Resueltos, Premio'}"),
      atrium("item", "0,1,0,1", "{'kind':'badge','artwork':'" + noHintsBadge + "','value':'100%','title':'SIN PISTAS',"
          + "'opacity':1.0,'horizontal':false,'description':'100% Sin Pistas, Premio'}"),
      // The more tab: about, the solved puzzles, the languages, other games.
      atrium("select-tab", "1", "null"),
      drain("{'kind':'show-tab','tab':1}"),
      atrium("selected-tab", "", "1"),
      atrium("count-sections", "1,1", "4"),
      atrium("section", "1,1,1",
          "{'kind':'puzzles','header':{'title':'Resueltos','subtitle':'1 Damero','effects':[{'kind':'callback',"
              + "'function':'push-layer','arguments':[1,'puzzles',0]}],'description':'Resueltos, 1 Damero'},"
              + "'items':1,'rows':1,'item-width':240,'paging':true}"),
      atrium("item", "1,1,1,0", "{" + puzzleItem + ", Sin Pistas','opacity':1.0,'artwork':{'asset':'volume-clasicos',"
          + "'secondary-asset':'" + noHintsBadge + "','opacity':1.0},'difficulty':{'text':'■','description':'Dificultad 1',"
          + "'color':3458905},'volume':'Clásicos','result':'Sin Pistas','effects':[{'kind':'show-congrats','puzzle-id':2001}]}"),
      // The device is Spanish: Spanish puzzles are on and cannot be switched off.
      atrium("item", "1,1,2,1", "{'kind':'toggle','title':'Puzzles en Español','on':true,'enabled':false,'opacity':0.25}"),
      // The next database object's setup makes the fast no-hints solve an expert one,
      // and the library, over the first database object, reads the same state.
      step("{'call':'db.new','args':['" + state + "']}", "{'ok':{'handle':7}}"),
      step("{'call':'db-sql.new','args':[{'handle':7}]}", "{'ok':{'handle':8}}"),
      step("{'call':'db-sql.puzzle-states-award-count','args':[{'handle':8},2]}", "{'ok':1}"),
      atrium("item", "0,1,0,2", "{'kind':'badge','artwork':'" + expertBadge + "','value':'100%','title':'EXPERTO',"
          + "'opacity':1.0,'horizontal':false,'description':'100% Experto, Premio'}"),
      atrium("item", "1,1,1,0,'result'", "'Experto'"),
      // Non-ASCII both ways: an emoji stored as a setting and read back,
      // and proof that the core received four bytes of UTF-8 for it.
      step("{'call':'db-sql.settings-set','args':[{'handle':2},'nota','¡Olé! 🧩 mañana']}", "{'ok':null}"),
      step("{'call':'db-sql.settings-get','args':[{'handle':8},'nota']}", "{'ok':'¡Olé! 🧩 mañana'}"),
      step("{'call':'db.step','args':[{'handle':1},'SELECT length(?1), hex(?1)','🧩']}",
           "{'ok':[1,'F09FA7A9']}"),
      step("{'call':'assets.text','args':['Solved']}", "{'ok':'Resueltos'}"));
    try (Session session = new Session()) {
      walk(session, road);
    }
  }

  // The grid deduction app, edition mirl: the library, story dialog, smart
  // hint, solve, and the library again. With ANDROID_ROOT the artwork and
  // icon names are Android's, and touching the tab already shown scrolls it.
  private void dorvRoad() {
    String state = home + "/Database.sqlite";
    String artwork = android ? "artwork_garden" : "garden";
    String solvedBadge = badgeArtwork(
        "programming-module-coding-programming-rubik-cube-algorithm-puzzle-challenge-problem-solving-MODIFIED");
    String story = "Four neighbours share an allotment and take one weekday each to tend their favourite flowers.";
    Step[] road = steps(
      step("{'call':'db-path.new'}",
           "{'ok':{'state':'" + state + "','catalog':'" + lib + "/db-dorv-mirl-catalog.sqlite','details':'"
               + lib + "/db-dorv-mirl-details.sqlite'}}"),
      step("{'call':'db.new','args':['" + state + "']}", "{'ok':{'handle':1}}"),
      step("{'call':'db-sql.new','args':[{'handle':1}]}", "{'ok':{'handle':2}}"),
      // The lists.
      step("{'call':'db-sql.puzzles-dorv-library','args':[{'handle':2},'mirl-unlimited']}",
           "{'ok':[['034',101],['134',102],['245',103]]}"),
      step("{'call':'db-sql.puzzles-dorv-unlimited','args':[{'handle':2},'mirl-unlimited']}",
           "{'ok':[['034',201]]}"),
      step("{'call':'db-sql.puzzle-item','args':[{'handle':2},'dorv',101]}",
           "{'ok':[1,'The Allotment Rota','garden','034','" + story + "',null,null,null,null]}"),
      // The library, never translated: one section per level and size, after the badges and the switch.
      step("{'call':'atrium.new','args':[{'handle':1}]}", "{'ok':" + ATRIUM + "}"),
      atrium("on-show", "", "null"),
      drain("{'kind':'show-tab','tab':0}"),
      atrium("tab", "0", "{'title':'Puzzles','icon':'" + (android ? "baseline_weekend_24" : "sofa.fill")
          + "','effects':[{'kind':'callback','function':'select-tab','arguments':[0]}]}"),
      atrium("select-tab", "0", "null"),
      android ? drain("{'kind':'scroll-to-section','tab':0,'layer':1,'index':0}") : drain(),
      atrium("count-sections", "0,1", "5"),
      atrium("item", "0,1,1,0,'options',2,'title'", "'Unlimited'"),
      atrium("section", "0,1,2",
          "{'kind':'puzzles','header':{'title':'Casual 3×4','subtitle':'1 Puzzle','effects':[{'kind':'callback',"
              + "'function':'push-layer','arguments':[0,'puzzles',0]}],'description':'Casual 3×4, 1 Puzzle'},"
              + "'items':1,'rows':1,'item-width':240,'paging':true}"),
      atrium("section", "0,1,4,'header','title'", "'Extreme 4×5'"),
      atrium("item", "0,1,2,0", "{'kind':'puzzle','puzzle-id':101,'title':'The Allotment Rota','description':"
          + "'The Allotment Rota','opacity':1.0,'artwork':{'asset':'" + artwork + "','opacity':1.0},'story':'" + story
          + "','effects':[{'kind':'show-gameplay','puzzle-id':101}]}"),
      // The gameplay screen queues the story dialog.
      step("{'call':'gameplay.new','args':[{'handle':1},101]}", "{'ok':{'handle':4}}"),
      step("{'call':'gameplay.on-show','args':[{'handle':4}]}", "{'ok':null}"),
      step("{'call':'gameplay.dequeue-pending-effect','args':[{'handle':4}]}",
           "{'ok':{'kind':'callback','function':'show-story'}}"),
      step("{'call':'gameplay.show-story','args':[{'handle':4}]}", "{'ok':null}"),
      step("{'call':'gameplay.dequeue-pending-effect','args':[{'handle':4}]}",
           "{'ok':{'kind':'show-dialog','title':'The Allotment Rota','artwork':'" + artwork + "','text':'" + story
               + "','button':{'title':'OK'},'switch':{'title':'Show Automatically','on':true,'effects':[{'kind':'callback',"
               + "'function':'set-show-story-on-launch','arguments':[false]}]}}}"),
      step("{'call':'gameplay.dequeue-pending-effect','args':[{'handle':4}]}", "{'ok':null}"),
      // The puzzle record.
      step("{'call':'scaffold-dorv.puzzle','args':[{'handle':1},101]}",
           "{'ok':{'id':101,'title':'The Allotment Rota','artwork':'" + artwork + "','story':'" + story + "',"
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
      step("{'call':'scaffold-dorv.has-smart-hints?'}", "{'ok':true}"),
      step("{'call':'hint.new','args':[{'handle':1},101]}", "{'ok':{'handle':5}}"),
      step("{'call':'hint.item','args':[{'handle':5},3]}",
           "{'ok':{'kind':'button','text':'Suggest Move','icon':{'name':'"
               + (android ? "baseline_try_24" : "star.bubble.fill")
               + "','color':16749824},'effects':[{'kind':'dismiss'},{'kind':'suggest-move'}]}}"),
      step("{'call':'dorv-board-hints.suggest-move','args':[3,4,'XX_X" + "_".repeat(44) + "']}",
           "{'ok':{'reason':[0,1,3],'conclusion':[2],'message':'The green cells imply that you should mark "
               + "the highlighted cell as TRUE.','mark':true,'technique':'missing-true'}}"),
      // Progress, then solving with one hint taken.
      step("{'call':'scaffold-dorv.update-puzzle','args':[{'handle':1},101,'time-taken',95.0,'hints-taken',1,"
               + "'details','[2]']}", "{'ok':null}"),
      step("{'call':'scaffold-dorv.started-puzzle?','args':[{'handle':1},101]}", "{'ok':true}"),
      step("{'call':'scaffold-dorv.update-puzzle','args':[{'handle':1},101,'time-taken',180.0,'details',null,"
               + "'award',0]}", "{'ok':null}"),
      step("{'call':'scaffold-dorv.solved-puzzle?','args':[{'handle':1},101]}", "{'ok':true}"),
      step("{'call':'db-sql.puzzles-dorv-library','args':[{'handle':2},'mirl-unlimited']}",
           "{'ok':[['134',102],['245',103]]}"),
      // Congratulations.
      step("{'call':'congrats.new','args':[{'handle':1},101]}", "{'ok':{'handle':6}}"),
      step("{'call':'congrats.count-sections','args':[{'handle':6}]}", "{'ok':2}"),
      step("{'call':'congrats.item','args':[{'handle':6},0,0]}",
           "{'ok':{'kind':'toggle','title':'Show Badges','on':true,'effects':[{'kind':'callback','function':"
               + "'toggle-zen'},{'kind':'perform-updates','updates':[{'kind':'toggle-item-hidden','section':1,'item':1},"
               + "{'kind':'toggle-item-hidden','section':1,'item':2}]}],'separator':true}}"),
      // Play Next: the solved puzzle ended its section, so the first of the next one follows.
      atrium("next-puzzle-id", "101", "102"),
      atrium("on-show", "", "null"),
      drain("{'kind':'recreate-sections','tab':0,'layer':1}", "{'kind':'recreate-sections','tab':1,'layer':1}",
          "{'kind':'reload-title-bar','tab':0,'layer':1}", "{'kind':'reload-title-bar','tab':1,'layer':1}",
          "{'kind':'show-tab','tab':0}"),
      atrium("count-sections", "0,1", "4"),
      atrium("section", "0,1,0", "{'kind':'badges','items':1,'rows':1}"),
      atrium("item", "0,1,0,0", "{'kind':'badge','artwork':'" + solvedBadge + "','value':'1','title':'SOLVED',"
          + "'opacity':1.0,'horizontal':false,'description':'1 Solved, Badge'}"),
      atrium("item", "0,1,0,1", "null"),
      atrium("next-puzzle-id", "101", "null"),
      atrium("next-puzzle-id", "102", "103"),
      atrium("next-puzzle-id", "103", "null"),
      // The more tab, touched twice: about, the solved puzzle, other games, and no languages.
      atrium("select-tab", "1", "null"),
      drain("{'kind':'show-tab','tab':1}"),
      atrium("select-tab", "1", "null"),
      android ? drain("{'kind':'scroll-to-section','tab':1,'layer':1,'index':0}") : drain(),
      atrium("count-sections", "1,1", "3"),
      atrium("first-section-index", "1,'languages'", "null"),
      atrium("section", "1,1,1,'header','title'", "'Solved'"),
      atrium("item", "1,1,1,0", "{'kind':'puzzle','puzzle-id':101,'title':'The Allotment Rota','description':"
          + "'The Allotment Rota','opacity':1.0,'artwork':{'asset':'" + artwork + "','opacity':1.0},"
          + "'difficulty':{'text':'Casual 3×4'},'effects':[{'kind':'show-congrats','puzzle-id':101}]}"),
      atrium("section", "1,1,2,'kind'", "'promotions'"),
      // Back to the puzzles tab: tab 0 is never stored.
      atrium("select-tab", "0", "null"),
      drain("{'kind':'show-tab','tab':0}"),
      step("{'call':'db-sql.settings-get','args':[{'handle':2},'atrium-tab']}", "{'ok':null}"),
      // The store that links point into follows the platform.
      step("{'call':'assets.app','args':[null,null,'store-id']}",
           "{'ok':'" + (android ? "com.varnolt.dorv.mirl" : "6461250202") + "'}"),
      step("{'call':'session.version'}", "{'ok':'" + Session.version() + "'}"));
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
        exact("{'id':1,'call':'db.new','args':[':memory:']}", "{'id':1,'ok':{'handle':1}}"),
        // Characters of one, two, three and four bytes, and escapes, reach the core whole.
        exact("{'id':2,'call':'db.step','args':[{'handle':1},'SELECT ?1, length(?1), length(CAST(?1 AS BLOB))','aé€🧩\\u00e9']}",
             "{'id':2,'ok':['aé€🧩é',5,12]}"),
        exact("{'id':'ñ','call':'nomodule.x'}", "{'id':'ñ','error':'unknown module: nomodule','code':'unknown-operation'}"),
        exact("not json", "{'id':null,'error':'request is not valid JSON','code':'bad-request'}"),
        // A raw NUL never ends a request early.
        exact("{'call':'session.version'}\u0000garbage", "{'id':null,'error':'request is not valid JSON','code':'bad-request'}"),
      });
      // Handles belong to their session.
      walk(b, new Step[] {
        exact("{'id':1,'call':'db.step','args':[{'handle':1},'SELECT 1']}",
             "{'id':1,'error':'db.step: argument db: handle 1 is not open','code':'not-open','argument':'db','value':{'handle':1}}"),
      });
      check("null request", "{\"id\":null,\"error\":\"no request\",\"code\":\"bad-request\"}", a.call(null));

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
