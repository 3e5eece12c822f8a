// protocol_shapes: the shape of every record that the screen models hand to
// their hosts: effects, the update records of a batch, items, sections,
// tabs, title-bar items, dialogs and the records inside them.
//
// The builders of qz/protocol.h fill these shapes (protocol_shape.h tells
// how), and `qz schema` describes them to hosts from the three tables at
// the end: kEffects, kUpdates and kRecords. A new record kind, or a field,
// is added here first; its builder then cannot leave it out.
//
// Field order is the order in which hosts have always received the fields.
// Item records (the rows that `item` answers) are the kinded ones of
// kRecords: their "kind" field names them.

#ifndef QZ_SCREENS_PROTOCOL_SHAPES_H_
#define QZ_SCREENS_PROTOCOL_SHAPES_H_

#include "screens/protocol_shape.h"

namespace qz::protocol::shape {

// ---- Effects ----

inline constexpr Shape<2> kCallback{
    "callback", "calls back into the model that produced the record",
    {{{"function", "text", "the operation of the producing model's module to call, with the model first"},
      {"arguments", "list<any>", "the arguments after the model; none when absent", kOptional}}},
    Kinded::yes, "tab header radio-option title-bar-item dialog-switch toggle"};
// The record is its kind and nothing else, {"kind":"dismiss"}; the kind is not counted in the
// Shape<0>. Its place in a list of effects matters: the hint menu's button holds dismiss and then
// suggest-move, so the menu is gone before the move is asked for. The last string, here "button",
// names records that have an effects field and can hold this one.
inline constexpr Shape<0> kDismiss{"dismiss",
                                   "closes the presented screen the touched item belongs to; the effects after "
                                   "it are carried out once it is closed",
                                   {}, Kinded::yes, "button"};
// No puzzle-id is carried, so the record itself does not tell which puzzle to check; that is left
// to the engine that carries it out.
inline constexpr Shape<0> kCheckProgress{"check-progress", "the puzzle engine checks the player's entries", {},
                                         Kinded::yes, "button"};
// Carries no list of the wrong entries. Finding them is the engine's work at the moment the effect
// is carried out.
inline constexpr Shape<0> kEraseMistakes{"erase-mistakes", "the puzzle engine removes the player's wrong entries",
                                         {}, Kinded::yes, "button"};
// The search for a hint, and the dialog shown when there is none, belong to carrying out the
// effect. A button can therefore hold this record before anyone knows whether a hint exists.
inline constexpr Shape<0> kSuggestMove{"suggest-move",
                                       "the puzzle engine helps with one move; in dorv it asks "
                                       "dorv-board-hints.suggest-move and, without a hint, shows "
                                       "gameplay.no-board-hint-dialog",
                                       {}, Kinded::yes, "button"};
// The id is a required field, so the record stands on its own: show_gameplay(12) gives
// {"kind":"show-gameplay","puzzle-id":12}.
inline constexpr Shape<1> kShowGameplay{"show-gameplay", "presents the gameplay screen for a puzzle",
                                        {{{"puzzle-id", "integer", "the puzzle to play"}}}, Kinded::yes,
                                        "puzzle button"};
// The marker is not a field. The kind alone tells the host to pass it to congrats.new, and only
// the id travels in the record.
inline constexpr Shape<1> kShowCongrats{
    "show-congrats",
    "presents the congratulations screen of a solved puzzle as shown from the library (congrats.new with the "
    "marker \"presented-from-atrium\")",
    {{{"puzzle-id", "integer", "the solved puzzle"}}}, Kinded::yes, "puzzle"};
// Has no puzzle-id, unlike show-gameplay: the next puzzle is worked out from the one just solved
// when the effect is carried out, so a host must still know which puzzle that was.
inline constexpr Shape<0> kPlayNextPuzzle{"play-next-puzzle",
                                          "presents the gameplay screen for atrium.next-puzzle-id of the puzzle "
                                          "just solved",
                                          {}, Kinded::yes, "button"};
// The types "dialog-button" and "dialog-switch" are names of shapes declared further down. Types
// are given as strings, so the order of declaration does not matter, but the spelling must match
// the shape's own name. All five fields are required. The button holds only a title and the switch
// alone has effects, so closing the dialog carries out nothing from this record.
inline constexpr Shape<5> kShowDialog{
    "show-dialog", "shows a modal dialog",
    {{{"title", "text", "the dialog's title"},
      {"artwork", "text", "artwork name of its picture"},
      {"text", "text", "its text"},
      {"button", "dialog-button", "the one button, which closes it"},
      {"switch", "dialog-switch", "a switch; flipping it carries out the switch's effects"}}},
    Kinded::yes};
// Holds a file name such as "guide-quib.html", not a link; links go through browse.
inline constexpr Shape<1> kShowWebView{"show-web-view", "shows an HTML document, the app's guide, in a web view",
                                       {{{"file", "text", "the document's file name"}}}, Kinded::yes,
                                       "title-bar-item"};
// Tabs count from 0 while layers count from 1, so the first tab's own list is tab 0, layer 1 in
// the effects below.
inline constexpr Shape<1> kShowTab{"show-tab", "makes a tab the visible one",
                                   {{{"tab", "integer", "the tab to show, from 0"}}}, Kinded::yes};
// A list is addressed by tab and layer together, and index then picks the section within it:
// scroll_to_section(0, 1, 4) brings section 4 of the first tab's own list to the top.
inline constexpr Shape<3> kScrollToSection{"scroll-to-section", "scrolls a list so that a section is at its top",
                                           {{{"tab", "integer", "the tab, from 0"},
                                             {"layer", "integer", "the layer, 1 or 2"},
                                             {"index", "integer", "the section to bring to the top"}}},
                                           Kinded::yes};
// Names no sections, because the host drops everything it holds for the list. perform-updates is
// the finer way: it keeps what its records do not touch.
inline constexpr Shape<2> kRecreateSections{
    "recreate-sections", "discards what a list shows and reads it anew, from count-sections on",
    {{{"tab", "integer", "the tab, from 0"}, {"layer", "integer", "the layer, 1 or 2"}}}, Kinded::yes, "toggle"};
// Positions shift within the batch. After a remove-sections with index 2 and count 1, the section
// that was 3 is addressed as 2 by the records that follow, so reordering a batch changes its
// meaning. The tab and layer are left out together for the congratulations screen. The updates
// field is required and stays as [] when there is nothing to apply, while an absent animated field
// leaves the choice to the host.
inline constexpr Shape<4> kPerformUpdates{
    "perform-updates", "applies update records to a list as one batch, in order",
    {{{"tab", "integer", "the tab; absent on the congratulations screen, whose one list it is", kOptional},
      {"layer", "integer", "the layer; absent on the congratulations screen", kOptional},
      {"updates", "list<update>", "the update records, each position after the ones before it"},
      {"animated", "boolean", "animate the batch; absent leaves it to the host", kOptional}}},
    Kinded::yes, "toggle"};
// Without a title the record asks only for the items to be read again, as in
// {"kind":"reload-title-bar","tab":0,"layer":1}. With one, as in reload_title_bar(0, 2, "Hard"),
// the layer's title changes too.
inline constexpr Shape<3> kReloadTitleBar{
    "reload-title-bar", "reads title-bar-items again for a tab and layer",
    {{{"tab", "integer", "the tab, from 0"},
      {"layer", "integer", "the layer, 1 or 2"},
      {"title", "text", "when present, the title shown for that layer", kOptional}}},
    Kinded::yes};
// The layer is written into the record although it has one possible value, so hosts can address
// the list as in other effects. The builder takes just the tab and the title and fills in the 2
// itself.
inline constexpr Shape<3> kPushLayer{"push-layer", "pushes a second list over a tab's own; it reads layer 2",
                                     {{{"tab", "integer", "the tab, from 0"},
                                       {"layer", "integer", "always 2"},
                                       {"title", "text", "the pushed list's title"}}},
                                     Kinded::yes};
// Needs no layer, since layer 2 is the only one that can be pushed.
inline constexpr Shape<1> kPopLayer{"pop-layer", "removes a tab's pushed list; the tab shows layer 1 again",
                                    {{{"tab", "integer", "the tab, from 0"}}}, Kinded::yes};
// While a list is selecting, puzzle items have a selected field and no effects, which is why a
// touch goes to atrium.toggle-selected instead. Rows read before the mode changed lack the
// selected field.
inline constexpr Shape<2> kBeginSelecting{
    "begin-selecting",
    "puts a list into multiple selection: rows show their items' selected field, a touch calls "
    "atrium.toggle-selected",
    {{{"tab", "integer", "the tab, from 0"}, {"layer", "integer", "the layer, 2"}}}, Kinded::yes};
// The counterpart of begin-selecting, for the same tab and layer. Puzzle items read after the mode
// has ended have no selected field again, and a touch is once more described by their effects.
inline constexpr Shape<2> kEndSelecting{
    "end-selecting", "takes a list out of multiple selection",
    {{{"tab", "integer", "the tab, from 0"}, {"layer", "integer", "the layer, 2"}}}, Kinded::yes};
// Carries no ids or positions: it covers the whole list, and says what the rows show. The items'
// own selected fields come from the model.
inline constexpr Shape<2> kSelectAll{"select-all", "shows every row of a list as selected",
                                     {{{"tab", "integer", "the tab, from 0"}, {"layer", "integer", "the layer, 2"}}},
                                     Kinded::yes};
// The reverse of select-all. The list stays in multiple selection; leaving that mode takes
// end-selecting.
inline constexpr Shape<2> kDeselectAll{
    "deselect-all", "shows no row of a list as selected",
    {{{"tab", "integer", "the tab, from 0"}, {"layer", "integer", "the layer, 2"}}}, Kinded::yes};
// States the wanted result and is not a flip, so carrying it out twice is the same as once. It has
// no tab field, because the bar is shared by the tabs.
inline constexpr Shape<1> kSetTabBarHidden{"set-tab-bar-hidden", "hides or shows the tab bar",
                                           {{{"hidden", "boolean", "true hides it"}}}, Kinded::yes};
// Only a request: the record has no fields and expects no answer, and whether a prompt appears is
// up to the platform.
inline constexpr Shape<0> kRequestAppReview{"request-app-review",
                                            "asks the platform to show its prompt for rating the app", {},
                                            Kinded::yes};
inline constexpr Shape<2> kBrowse{
    "browse", "opens a link through the system: a store page or a web page",
    {{{"url", "text", "the link"},
      {"fallback-url", "text", "opened instead when the system cannot open url", kOptional}}},
    Kinded::yes, "banner promotion"};
// The field is called "id" here and in sync-cleared-puzzle, but "puzzle-id" in show-gameplay and
// show-congrats. Hosts read fields by name, so the two spellings must not be merged.
inline constexpr Shape<1> kSyncUpdatedPuzzle{
    "sync-updated-puzzle",
    "Apple hosts: brings what the host keeps of a puzzle's progress outside the core up to date after a hide "
    "or unhide",
    {{{"id", "integer", "the puzzle"}}}, Kinded::yes};
// A kind of its own, because the host has to tell cleared progress from progress that was merely
// hidden or shown again; the id alone could not say which.
inline constexpr Shape<1> kSyncClearedPuzzle{
    "sync-cleared-puzzle", "Apple hosts: the same after a puzzle's progress was cleared",
    {{{"id", "integer", "the puzzle"}}}, Kinded::yes};
// Changes how the app looks and does not store the choice; that is left to set-theme. The variant
// "system" is passed on as it is, and following the device is the host's part.
inline constexpr Shape<1> kUseTheme{"use-theme", "applies an appearance to the app",
                                    {{{"variant", "text", "\"system\" (follow the device), \"light\" or \"dark\""}}},
                                    Kinded::yes, "theme-item"};
// The stored half of a theme choice, taking the same three variants as use-theme. A row that held
// only this effect would store the choice without applying it.
inline constexpr Shape<1> kSetTheme{"set-theme", "stores the theme choice: theme.set with the variant",
                                    {{{"variant", "text", "\"system\", \"light\" or \"dark\""}}}, Kinded::yes,
                                    "theme-item"};
// Needed after a choice because two rows change: the new one gains selected and loses its effects,
// and the old one becomes selectable again. Rows that are not read again would keep the former
// mark.
inline constexpr Shape<0> kReloadItemViews{"reload-item-views", "reads every row of the theme menu again", {},
                                           Kinded::yes, "theme-item"};

// ---- Update records of a "perform-updates" batch ----

inline constexpr Shape<3> kReloadItems{"reload-items", "reads rows of a section again",
                                       {{{"section", "integer", "the section"},
                                         {"index", "integer", "the first row"},
                                         {"count", "integer", "how many rows"}}},
                                       Kinded::yes};
// Here index counts sections, whereas in reload-items, remove-items and insert-items it counts
// rows within a section. The range runs from index over count sections: index 2 with count 3
// covers sections 2, 3 and 4.
inline constexpr Shape<2> kReloadSections{
    "reload-sections", "reads sections again, with their headers and rows",
    {{{"index", "integer", "the first section"}, {"count", "integer", "how many sections"}}}, Kinded::yes};
// Sections behind the removed range move up by count. Removing from index 2 with count 1 turns
// section 3 into section 2 for later records of the batch.
inline constexpr Shape<2> kRemoveSections{
    "remove-sections", "removes sections",
    {{{"index", "integer", "the first section"}, {"count", "integer", "how many sections"}}}, Kinded::yes};
// The record brings no contents. The model must already hold the new sections at these positions
// when the host reads them, and sections from index on move down by count.
inline constexpr Shape<2> kInsertSections{
    "insert-sections", "inserts sections, reading them from the model",
    {{{"index", "integer", "where the first goes"}, {"count", "integer", "how many sections"}}}, Kinded::yes};
// Rows behind the range move up by count, within this section only. A section that loses all its
// rows is still there; taking it away needs remove-sections.
inline constexpr Shape<3> kRemoveItems{"remove-items", "removes rows of a section",
                                       {{{"section", "integer", "the section"},
                                         {"index", "integer", "the first row"},
                                         {"count", "integer", "how many rows"}}},
                                       Kinded::yes};
// As with insert-sections, only the place and the number travel, so the model has to answer for
// the new rows already. Later records of the batch count with these rows in place.
inline constexpr Shape<3> kInsertItems{"insert-items", "inserts rows into a section, reading them from the model",
                                       {{{"section", "integer", "the section"},
                                         {"index", "integer", "where the first goes"},
                                         {"count", "integer", "how many rows"}}},
                                       Kinded::yes};
// For a change that touches the header alone, such as a new subtitle: the rows are left as they
// are, which reload-sections would read again. The section is in index, as in the other records
// about whole sections.
inline constexpr Shape<1> kRebindSectionHeader{"rebind-section-header", "reads a section's header again",
                                               {{{"index", "integer", "the section"}}}, Kinded::yes};
// A flip and not a target state, so two of these for one row cancel out. Among the items, result
// and compound-result have the hidden field it speaks of. The row is named by item, not by index,
// and there is no count: each record flips one row.
inline constexpr Shape<2> kToggleItemHidden{
    "toggle-item-hidden", "flips whether a row is shown; the row's hidden field, read again, holds the new state",
    {{{"section", "integer", "the section"}, {"item", "integer", "the row"}}}, Kinded::yes};

// ---- Parts of records ----

inline constexpr Shape<3> kTextRecord{"text-record", "a figure and the words after it",
                                      {{{"head", "text", "the figure: a time, a count"},
                                        {"tail", "text", "the words after it"},
                                        {"description", "text", "head, a blank and tail, for accessibility"}}}};
// A colour is one integer, red * 65536 + green * 256 + blue. The tint 16749824 is 0xFF9500: red
// 255, green 149, blue 0. Opacity is kept apart because 24 bits leave no room for it.
inline constexpr Shape<2> kBackground{"background", "a tint",
                                      {{{"color", "integer", "24-bit RGB"}, {"opacity", "real", "0 to 1"}}}};
// This opacity belongs to the picture; the puzzle item has another for the row as a whole. Without
// a badge the secondary-asset field is left out, so a host must test for its presence.
inline constexpr Shape<3> kPuzzleArtwork{
    "puzzle-artwork", "a puzzle item's picture",
    {{{"asset", "text", "artwork name"},
      {"secondary-asset", "text", "artwork name of the badge earned, absent in zen mode or without one", kOptional},
      {"opacity", "real", "0.25 while selecting, else 1"}}}};
// Only the text is certain: a difficulty without colour and spoken form is sent as
// {"text":"Hard"}, and the host must supply its own colour then.
inline constexpr Shape<3> kDifficulty{"difficulty", "a puzzle's difficulty as shown",
                                      {{{"text", "text", "the difficulty: squares, or level and size"},
                                        {"description", "text", "spoken form", kOptional},
                                        {"color", "integer", "24-bit RGB", kOptional}}}};
// The effects field is required, so an option that does nothing still has the list. Which option
// is current is told by each option's own selected field, since the radio item keeps no index.
inline constexpr Shape<4> kRadioOption{"radio-option", "one option of a radio item",
                                       {{{"title", "text", "its title"},
                                         {"enabled", "boolean", "it can be chosen"},
                                         {"selected", "boolean", "it is the current choice"},
                                         {"effects", "list<effect>", "what choosing it does"}}}};
// Has no effects of its own: what a touch does is in the effects of the banner that holds it.
inline constexpr Shape<3> kBannerAction{"banner-action", "a banner's button",
                                        {{{"title", "text", "its title"},
                                          {"color", "integer", "24-bit RGB"},
                                          {"opacity", "real", "0 to 1"}}}};
// The name is a platform icon such as "star.bubble.fill", not one of the app's artwork names, so
// it must not be looked up among the artwork. The colour 31487 is 0x007AFF: red 0, green 122, blue
// 255.
inline constexpr Shape<2> kIcon{"icon", "an icon",
                                {{{"name", "text", "platform icon name"}, {"color", "integer", "24-bit RGB"}}}};
// Both colours are required. Black on white is foreground 0 and background 16777215 (0xFFFFFF), so
// 0 is a real colour here and does not mean that none was given.
inline constexpr Shape<2> kButtonColor{
    "button-color", "a button's colours",
    {{{"foreground", "integer", "24-bit RGB of its title"}, {"background", "integer", "24-bit RGB behind it"}}}};
inline constexpr Shape<2> kQuoteFill{"quote-fill", "the colours of the quotation's letters",
                                     {{{"fill", "integer", "24-bit RGB"}, {"shadow", "integer", "24-bit RGB"}}}};
inline constexpr Shape<2> kGradient{"gradient", "the two ends of a gradient",
                                    {{{"from", "integer", "24-bit RGB"}, {"to", "integer", "24-bit RGB"}}}};
// The foreground and background are records here, a quote-fill and a gradient, while the fields of
// the same names in button-color are plain integers.
inline constexpr Shape<2> kQuoteColor{"quote-color", "the quotation's colours",
                                      {{{"foreground", "quote-fill", "its letters"},
                                        {"background", "gradient", "behind it"}}}};
// The badge is named whether or not it is earned, and gray-scale tells the two apart. The
// description is left out for a badge not earned, so a host should not read its absence as missing
// artwork.
inline constexpr Shape<3> kResultArtwork{
    "result-artwork", "a result's badge",
    {{{"name", "text", "artwork name"},
      {"description", "text", "spoken form when the badge is earned", kOptional},
      {"gray-scale", "boolean", "drawn without colour: the badge is not earned"}}}};
// Unlike result-artwork it has no description, because the two badges of a compound-artwork share
// one spoken form, kept in the record around them.
inline constexpr Shape<2> kBadgeArtwork{
    "badge-artwork", "one badge picture",
    {{{"name", "text", "artwork name"}, {"gray-scale", "boolean", "drawn without colour: not earned"}}}};
// Each badge has its own gray-scale, so one can be earned without the other. The description
// covers the pair and may be absent.
inline constexpr Shape<3> kCompoundArtwork{"compound-artwork", "two badges, one in front of the other",
                                           {{{"back", "badge-artwork", "the badge behind"},
                                             {"front", "badge-artwork", "the badge in front"},
                                             {"description", "text", "spoken form of what was earned", kOptional}}}};
// Both lines are full text records, each with its own spoken form. The top one may read "1 Hint
// Taken" while the bottom one reads "2:00 Faster than Expert".
inline constexpr Shape<2> kCompoundText{"compound-text", "two text records, one above the other",
                                        {{{"top", "text-record", "the hints taken"},
                                          {"bottom", "text-record", "the comparison with the expert time"}}}};
inline constexpr Shape<2> kTrailer{"trailer", "a mark at a header's end",
                                   {{{"text", "text", "the mark"}, {"color", "integer", "24-bit RGB"}}}};
inline constexpr Shape<1> kDialogButton{"dialog-button", "a dialog's closing button",
                                        {{{"title", "text", "its title"}}}};
// The on field is a snapshot from the time the record was built. Flipping the switch carries out
// the effects and does not change the record, so the model learns of the change only if the
// effects call back into it.
inline constexpr Shape<3> kDialogSwitch{"dialog-switch", "a dialog's switch",
                                        {{{"title", "text", "its title"},
                                          {"on", "boolean", "its state when the dialog opens"},
                                          {"effects", "list<effect>", "carried out when the user flips it"}}}};

// ---- Items: the rows that `item` answers ----

inline constexpr Shape<13> kPuzzle{
    "puzzle", "a puzzle of the library; touching it carries out its effects",
    {{{"puzzle-id", "integer", "the puzzle"},
      {"title", "text", "its title, or Puzzle #N"},
      {"description", "text", "spoken description"},
      {"opacity", "real", "0 to 1"},
      {"artwork", "puzzle-artwork", "its picture"},
      {"difficulty", "difficulty", "its difficulty, where the section does not say it", kOptional},
      {"story", "text", "its story (dorv)", kOptional},
      {"volume", "text", "its volume's title (quib)", kOptional},
      {"publisher", "text", "its publisher's name (quib)", kOptional},
      {"status", "text", "STARTED, upper-cased, while the puzzle is started and not solved", kOptional},
      {"selected", "boolean", "present only while the list is selecting", kOptional},
      {"result", "text", "the badge earned, No Hints or Expert; absent in zen mode", kOptional},
      {"effects", "list<effect>", "what a touch does; absent while selecting and on hidden puzzles", kOptional}}},
    Kinded::yes};
// All the fields are required. The title arrives upper-cased and the value as finished text, so a
// host shows both as they come and does no formatting or counting.
inline constexpr Shape<6> kBadge{"badge", "a badge of the library",
                                 {{{"artwork", "text", "artwork name"},
                                   {"value", "text", "the figure: a count or a percentage"},
                                   {"title", "text", "its title, upper-cased"},
                                   {"opacity", "real", "0 to 1"},
                                   {"horizontal", "boolean", "laid out across (a wide list)"},
                                   {"description", "text", "spoken description"}}},
                                 Kinded::yes};
// The current choice is found by looking through the options for the one whose selected field is
// true.
inline constexpr Shape<1> kRadio{"radio", "a choice of options, such as the perspective switch",
                                 {{{"options", "list<radio-option>", "the options in order"}}}, Kinded::yes};
// One shape serves two screens, and so most of its fields are optional: the library fills enabled
// and opacity, the congratulations screen fills separator. A library switch that cannot be flipped
// is sent with enabled false and no effects. An absent separator is not the same as false being
// sent, so hosts must cope with the field missing.
inline constexpr Shape<6> kToggle{
    "toggle", "a switch",
    {{{"title", "text", "its title"},
      {"on", "boolean", "its state"},
      {"effects", "list<effect>", "what flipping it does", kOptional},
      {"enabled", "boolean", "it can be flipped (library only)", kOptional},
      {"opacity", "real", "0 to 1 (library only)", kOptional},
      {"separator", "boolean", "a dividing line under it (congratulations screen only)", kOptional}}},
    Kinded::yes};
// Like the banner, it is handled by a touch anywhere on it; the effects field is required and
// holds the browse effect for the store page.
inline constexpr Shape<5> kPromotion{"promotion", "another game of the maker",
                                     {{{"title", "text", "the game's title"},
                                       {"subtitle", "text", "a line about it"},
                                       {"artwork", "text", "artwork name"},
                                       {"opacity", "real", "0 to 1"},
                                       {"effects", "list<effect>", "what a touch does: its store page"}}},
                                     Kinded::yes};
// The opacity of the banner, of its background and of its action are three separate values.
inline constexpr Shape<6> kBanner{"banner", "a banner with a button",
                                  {{{"title", "text", "its title"},
                                    {"subtitle", "text", "a line under it"},
                                    {"opacity", "real", "0 to 1"},
                                    {"background", "background", "the tint behind it"},
                                    {"action", "banner-action", "its button"},
                                    {"effects", "list<effect>", "what a touch does"}}},
                                  Kinded::yes};
inline constexpr Shape<1> kLabel{"label", "a line of text", {{{"text", "text", "the text"}}}, Kinded::yes};
// Two kinds of button share this name, and the fields tell them apart: menu_button fills text and
// icon, button fills title and color. Both pairs have to be optional for that, so the shape cannot
// rule out a button with neither; the builders see to it. The effects are required and stay as []
// for a button that does nothing.
inline constexpr Shape<5> kButton{
    "button", "a button: the hint menu's (text and icon) or the congratulations screen's (title and colours)",
    {{{"text", "text", "its text (hint menu)", kOptional},
      {"icon", "icon", "its icon (hint menu)", kOptional},
      {"title", "text", "its title (congratulations screen)", kOptional},
      {"color", "button-color", "its colours (congratulations screen)", kOptional},
      {"effects", "list<effect>", "what a touch does, in order"}}},
    Kinded::yes};
inline constexpr Shape<3> kFlexibleQuote{"flexible-quote", "the solved quotation, drawn large",
                                         {{{"color", "quote-color", "its colours"},
                                           {"text", "text", "the quotation"},
                                           {"source", "text", "its source"}}},
                                         Kinded::yes};
// The title is optional, so without a cheer the record is just the kind and the asset.
inline constexpr Shape<2> kFlexibleArtwork{
    "flexible-artwork", "the solved puzzle's artwork with a cheer",
    {{{"asset", "text", "artwork name"}, {"title", "text", "the cheer", kOptional}}}, Kinded::yes};
// A hidden row still exists and keeps its position, so the indexes of the other rows hold in zen
// mode. That is what lets toggle-item-hidden show it again without an insert.
inline constexpr Shape<4> kResult{"result", "a result with its badge",
                                  {{{"artwork", "result-artwork", "the badge"},
                                    {"text", "text-record", "the figure and its words"},
                                    {"separator", "boolean", "a dividing line under the row"},
                                    {"hidden", "boolean", "the row is hidden (zen mode)"}}},
                                  Kinded::yes};
// Takes the place of two result rows in one: the text and the artwork each hold a pair. Hidden and
// separator apply to the row as a whole, so the two lines cannot be hidden one by one.
inline constexpr Shape<4> kCompoundResult{"compound-result", "the hints taken and the comparison with the expert",
                                          {{{"text", "compound-text", "the two lines"},
                                            {"artwork", "compound-artwork", "the two badges"},
                                            {"separator", "boolean", "a dividing line under the row"},
                                            {"hidden", "boolean", "the row is hidden (zen mode)"}}},
                                          Kinded::yes};
// Holds a position in the section without showing anything, so the row still counts in the
// section's items.
inline constexpr Shape<0> kZeroSpace{"zero-space", "a row that takes no room", {}, Kinded::yes};
inline constexpr Shape<0> kFlexibleSpace{"flexible-space", "a row that takes up the room left over", {},
                                         Kinded::yes};
// Not marked as kinded, so the record carries no "kind", and the name "theme-item" is seen only in
// the schema and in the effects that refer to it. The selected row is sent as
// {"title":"Dark","selected":true}: its effects are left out, since choosing it again would change
// nothing.
inline constexpr Shape<3> kThemeItem{"theme-item", "a row of the theme menu, which has no kind",
                                     {{{"title", "text", "the variant's title"},
                                       {"selected", "boolean", "it is the current variant"},
                                       {"effects", "list<effect>", "what a touch does; absent on the selected row",
                                        kOptional}}}};

// ---- Sections, tabs, title-bar items and dialogs ----

inline constexpr Shape<6> kHeader{"header", "a section's header",
                                  {{{"title", "text", "its title", kOptional},
                                    {"subtitle", "text", "a line under it", kOptional},
                                    {"opacity", "real", "0 to 1", kOptional},
                                    {"trailer", "trailer", "a mark at its end", kOptional},
                                    {"effects", "list<effect>", "what a touch on the header does", kOptional},
                                    {"description", "text", "spoken description", kOptional}}}};
// The "kind" here is an ordinary field, counted among the seven: it says what the section holds,
// such as "badges", and not the shape's name. That is why the shape is not marked as kinded. The
// item-width is a "number" and not a "real", so a whole width of 600 may be sent without a
// fraction.
inline constexpr Shape<7> kSection{
    "section", "a section of a library list",
    {{{"kind", "text", "badges, perspectives, about, puzzles, languages or promotions"},
      {"items", "integer", "the number of its items", kOptional},
      {"rows", "integer", "the rows in which the host lays out its items", kOptional},
      {"item-width", "number", "the width of one item, in the units of atrium.set-width", kOptional},
      {"paging", "boolean", "it scrolls page by page", kOptional},
      {"header", "header", "its header", kOptional},
      {"background", "background", "a tint behind the whole section", kOptional}}}};
// Has neither kind nor header, so it cannot be read as a library section; the two share only the
// items field, which is required here and optional there.
inline constexpr Shape<1> kCongratsSection{"congrats-section", "a section of the congratulations screen",
                                           {{{"items", "integer", "the number of its rows"}}}};
// The tab's number is not a field. It is found in the argument of the callback: the tab built with
// 1 holds select-tab with arguments [1].
inline constexpr Shape<3> kTab{"tab", "a tab of the library",
                               {{{"title", "text", "its title"},
                                 {"icon", "text", "platform icon name"},
                                 {"effects", "list<effect>", "what a touch does: the select-tab callback"}}}};
// Only the title is certain, and hosts must choose a default for the rest. The guide button, for
// one, is sent with a title and its effects alone.
inline constexpr Shape<7> kTitleBarItem{
    "title-bar-item", "a button of a title bar",
    {{{"title", "text", "its title"},
      {"show-title", "boolean", "the title is shown, not only spoken", kOptional},
      {"enabled", "boolean", "it can be touched", kOptional},
      {"prominent", "boolean", "drawn emphasised", kOptional},
      {"description", "text", "spoken description", kOptional},
      {"color", "integer", "24-bit RGB", kOptional},
      {"effects", "list<effect>", "what a touch does", kOptional}}}};
// Differs from show-dialog: it is a plain record without kind or effects. It holds only the words,
// so what happens on confirming is decided by the host that shows it.
inline constexpr Shape<4> kDialog{"dialog", "a confirmation dialog the host shows when the need arises",
                                  {{{"title", "text", "its title"},
                                    {"message", "text", "its message"},
                                    {"confirm-button-title", "text", "the button that goes ahead"},
                                    {"cancel-button-title", "text", "the button that closes it"}}}};

// ---- The tables ----

inline constexpr ShapeRef kEffects[] = {
    kCallback,        kDismiss,         kCheckProgress,   kEraseMistakes,    kSuggestMove,
    kShowGameplay,    kShowCongrats,    kPlayNextPuzzle,  kShowDialog,       kShowWebView,
    kShowTab,         kScrollToSection, kRecreateSections, kPerformUpdates,  kReloadTitleBar,
    kPushLayer,       kPopLayer,        kBeginSelecting,  kEndSelecting,     kSelectAll,
    kDeselectAll,     kSetTabBarHidden, kRequestAppReview, kBrowse,          kSyncUpdatedPuzzle,
    kSyncClearedPuzzle, kUseTheme,      kSetTheme,        kReloadItemViews,
};

// The entries a "list<update>" may hold. An update record is not an effect and has no meaning
// outside the updates field of perform-updates.
inline constexpr ShapeRef kUpdates[] = {
    kReloadItems, kReloadSections, kRemoveSections, kInsertSections,
    kRemoveItems, kInsertItems,    kRebindSectionHeader, kToggleItemHidden,
};

// ShapeRef lets shapes with different numbers of fields, from Shape<0> to Shape<13>, stand in one
// array. Any shape named as a field's type must be listed here as well, or the schema would
// mention a type it does not describe. A shape left out still compiles, so nothing here warns of
// the omission.
inline constexpr ShapeRef kRecords[] = {
    // Items.
    kPuzzle, kBadge, kRadio, kToggle, kPromotion, kBanner, kLabel, kButton, kFlexibleQuote, kFlexibleArtwork,
    kResult, kCompoundResult, kZeroSpace, kFlexibleSpace, kThemeItem,
    // What items hold.
    kPuzzleArtwork, kDifficulty, kRadioOption, kBackground, kBannerAction, kIcon, kButtonColor, kQuoteFill,
    kGradient, kQuoteColor, kResultArtwork, kBadgeArtwork, kCompoundArtwork, kTextRecord, kCompoundText,
    // Sections, tabs, title bars, dialogs.
    kSection, kHeader, kTrailer, kCongratsSection, kTab, kTitleBarItem, kDialog, kDialogButton, kDialogSwitch,
};

}  // namespace qz::protocol::shape

#endif  // QZ_SCREENS_PROTOCOL_SHAPES_H_
