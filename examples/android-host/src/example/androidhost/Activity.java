package example.androidhost;

import java.util.Collections;
import java.util.List;
import qz.Effect;
import qz.Item;
import qz.Session;

/**
 * A screen of the host. It draws the records its model answers and carries
 * out effects as the user touches what holds them, in list order; an effect
 * that the screen does not handle is logged and left alone, as the protocol
 * allows for kinds a host does not know.
 */
abstract class Activity {
  final App app;
  final Session core;

  Activity(App app) {
    this.app = app;
    this.core = app.core;
  }

  /** The screen comes into view. */
  abstract void onResume();

  /** What this screen does with each kind of effect. */
  abstract Effect.Visitor<Void> effects();

  /** The user touched something that holds these effects. */
  void touch(List<Effect> effects) {
    if (effects == null) return;
    for (Effect effect : effects) effect.accept(effects());
  }

  /** A visitor for the effects the screen leaves alone. */
  abstract static class Effects implements Effect.Visitor<Void> {
    @Override
    public Void otherwise(Effect effect) {
      App.log("  (this host does nothing on " + effect.getKind() + ")");
      return null;
    }
  }

  /** An item drawn as one line. */
  static String draw(Item item) {
    return item.accept(new Item.Visitor<String>() {
      @Override
      public String visit(Item.Puzzle p) {
        return "puzzle " + p.getPuzzleId() + ": " + p.getTitle() + (p.getStatusOrNull() != null ? " " + p.getStatusOrNull() : "");
      }

      @Override
      public String visit(Item.Badge b) {
        return "badge " + b.getTitle() + " " + b.getValue();
      }

      @Override
      public String visit(Item.Radio r) {
        StringBuilder out = new StringBuilder("choice:");
        r.getOptions().forEach(o -> out.append(o.isSelected() ? " [" + o.getTitle() + "]" : " " + o.getTitle()));
        return out.toString();
      }

      @Override
      public String visit(Item.Toggle t) {
        return "switch " + t.getTitle() + ": " + (t.isOn() ? "on" : "off");
      }

      @Override
      public String visit(Item.Button b) {
        String title = b.getTitleOrNull() != null ? b.getTitleOrNull() : b.getTextOrNull();
        return "button " + title;
      }

      @Override
      public String visit(Item.FlexibleArtwork a) {
        return "picture " + a.getAsset() + (a.getTitleOrNull() != null ? ", \"" + a.getTitleOrNull() + "\"" : "");
      }

      @Override
      public String visit(Item.Result r) {
        return r.isHidden() ? "(hidden)" : "result " + r.getText().getDescription();
      }

      @Override
      public String visit(Item.CompoundResult r) {
        return r.isHidden() ? "(hidden)"
            : "result " + r.getText().getTop().getDescription() + "; " + r.getText().getBottom().getDescription();
      }

      @Override
      public String otherwise(Item other) {
        return other.getKind() == null ? "row" : other.getKind();
      }
    });
  }

  /** The effects of a button row, none for any other row. */
  static List<Effect> buttonEffects(Item item) {
    return item.accept(new Item.Visitor<List<Effect>>() {
      @Override
      public List<Effect> visit(Item.Button b) {
        return b.getEffects();
      }

      @Override
      public List<Effect> otherwise(Item other) {
        return Collections.emptyList();
      }
    });
  }
}
