// Effects: the records that ask the host to act.
//
// Each builder sets "kind" first and then exactly the fields of its kind;
// optional fields not given, and optional lists that are empty, are left
// out.

#include "qz/protocol.h"
#include "screens/protocol_detail.h"

namespace qz::protocol::effect {
namespace {

using detail::kind;
using detail::nonempty;

Record list_at(std::string_view name, int64_t tab, int64_t layer) {
  return kind(name).set("tab", tab).set("layer", layer);
}

}  // namespace

Record callback(std::string function, List arguments) {
  return kind("callback").set("function", std::move(function)).set("arguments", nonempty(std::move(arguments)));
}

Record dismiss() { return kind("dismiss"); }
Record check_progress() { return kind("check-progress"); }
Record erase_mistakes() { return kind("erase-mistakes"); }
Record suggest_move() { return kind("suggest-move"); }
Record show_gameplay(int64_t puzzle_id) { return kind("show-gameplay").set("puzzle-id", puzzle_id); }
Record show_congrats(int64_t puzzle_id) { return kind("show-congrats").set("puzzle-id", puzzle_id); }
Record play_next_puzzle() { return kind("play-next-puzzle"); }

Record show_dialog(std::string title, std::string artwork, std::string text,
                   std::string button_title, DialogSwitch dialog_switch) {
  Record button{{"title", std::move(button_title)}};
  Record toggle{{"title", std::move(dialog_switch.title)},
                {"on", dialog_switch.on},
                {"effects", std::move(dialog_switch.effects)}};
  return kind("show-dialog")
      .set("title", std::move(title))
      .set("artwork", std::move(artwork))
      .set("text", std::move(text))
      .set("button", std::move(button))
      .set("switch", std::move(toggle));
}

Record show_web_view(std::string file) { return kind("show-web-view").set("file", std::move(file)); }
Record show_tab(int64_t tab) { return kind("show-tab").set("tab", tab); }

Record scroll_to_section(int64_t tab, int64_t layer, int64_t index) {
  return list_at("scroll-to-section", tab, layer).set("index", index);
}

Record recreate_sections(int64_t tab, int64_t layer) { return list_at("recreate-sections", tab, layer); }

Record perform_updates(int64_t tab, int64_t layer, List updates, std::optional<bool> animated) {
  return list_at("perform-updates", tab, layer).set("updates", std::move(updates)).set("animated", animated);
}

Record perform_updates(List updates) { return kind("perform-updates").set("updates", std::move(updates)); }

Record reload_title_bar(int64_t tab, int64_t layer, std::optional<std::string> title) {
  return list_at("reload-title-bar", tab, layer).set("title", std::move(title));
}

Record push_layer(int64_t tab, std::string title) {
  return list_at("push-layer", tab, 2).set("title", std::move(title));
}

Record pop_layer(int64_t tab) { return kind("pop-layer").set("tab", tab); }
Record begin_selecting(int64_t tab, int64_t layer) { return list_at("begin-selecting", tab, layer); }
Record end_selecting(int64_t tab, int64_t layer) { return list_at("end-selecting", tab, layer); }
Record select_all(int64_t tab, int64_t layer) { return list_at("select-all", tab, layer); }
Record deselect_all(int64_t tab, int64_t layer) { return list_at("deselect-all", tab, layer); }
Record set_tab_bar_hidden(bool hidden) { return kind("set-tab-bar-hidden").set("hidden", hidden); }
Record request_app_review() { return kind("request-app-review"); }

Record browse(std::string url, std::optional<std::string> fallback_url) {
  return kind("browse").set("url", std::move(url)).set("fallback-url", std::move(fallback_url));
}

Record sync_updated_puzzle(int64_t id) { return kind("sync-updated-puzzle").set("id", id); }
Record sync_cleared_puzzle(int64_t id) { return kind("sync-cleared-puzzle").set("id", id); }
Record use_theme(std::string variant) { return kind("use-theme").set("variant", std::move(variant)); }
Record set_theme(std::string variant) { return kind("set-theme").set("variant", std::move(variant)); }
Record reload_item_views() { return kind("reload-item-views"); }

}  // namespace qz::protocol::effect
