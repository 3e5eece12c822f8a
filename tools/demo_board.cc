// The demo engine's deduction board: marks, and the grid drawn with labels.

#include "demo_board.h"

#include <algorithm>

namespace qz::demo {
namespace {

constexpr size_t kCellWidth = 4;  // a column of the grid: "Iri " and " X  "
constexpr size_t kIndent = 3;

std::vector<std::string> texts(const Json& list) {
  std::vector<std::string> out;
  for (const Json& v : list) out.push_back(v.get<std::string>());
  return out;
}

// How a cell shows without colour: its mark, bracketed as a reason
// "(O)" or as a conclusion "[?]".
std::string plain_cell(char mark, bool reason, bool conclusion) {
  // An unmarked cell, '_', shows as '.', or as '?' when it is the conclusion. Each form is three
  // characters wide, so the space added by draw() fills kCellWidth.
  std::string glyph(1, mark == '_' ? '.' : mark);
  if (conclusion) return "[" + std::string(1, mark == '_' ? '?' : mark) + "]";
  if (reason) return "(" + glyph + ")";
  return " " + glyph + " ";
}

}  // namespace

Board::Board(Host& host, const Json& puzzle) : host_(host), labels_(field(puzzle, "labels")) {
  if (!labels_.is_array() || labels_.empty()) throw RoadError("puzzle has no labels: " + puzzle.dump());
  // The first category's item count stands for every category; all the group arithmetic below
  // relies on it.
  n_ = field(labels_[0], "subtitles").size();
  gps_ = host.call("dorv-board.groups-per-side", {title_count()}).get<size_t>();
  row_letters_ = texts(host.call("dorv-board.row-letters", {gps_}));
  column_letters_ = texts(host.call("dorv-board.column-letters", {gps_}));
  // Kept in the host's own form as well as in rows_, because row_column() passes it back with each
  // lookup.
  row_table_ = host.call("dorv-board.cell-indices-for-rows", {gps_, n_});
  for (const Json& row : row_table_)
    rows_.push_back({field(row, "first").get<size_t>(), field(row, "count").get<size_t>()});
  size_t total = 0;
  for (const Row& r : rows_) total += r.count;
  cells_.assign(total, '_');
}

// Cell indices are zero-based here but one-based at the host, hence the + 1. The row and column
// that come back are one-based.
std::pair<size_t, size_t> Board::row_column(size_t index) const {
  Json found = host_.call("dorv-board.index->row-column", {row_table_, index + 1});
  if (found.is_null()) throw RoadError("cell " + std::to_string(index) + " is not on the board");
  return {found.at(0).get<size_t>(), found.at(1).get<size_t>()};
}

size_t Board::index_at(size_t row, size_t column) const {
  const Row& r = rows_.at(row - 1);
  // Both r.first and column are one-based, so two is taken off for a zero-based index: first 13
  // and column 2 give 13. A column past the row's end gives kNoCell, as rows differ in length.
  return column <= r.count ? r.first + column - 2 : kNoCell;
}

void Board::mark_true(size_t index) {
  auto [row, column] = row_column(index);
  // Finds the n_ by n_ block around the cell. With n_ = 4, row 6 and column 3 give row group 1 and
  // column group 0, so the loop visits columns 1 to 4 of row 6 and rows 5 to 8 of column 3.
  size_t row_group = (row - 1) / n_, column_group = (column - 1) / n_;
  for (size_t k = 1; k <= n_; ++k) {
    size_t across = index_at(row, column_group * n_ + k);
    size_t down = index_at(row_group * n_ + k, column);
    for (size_t cell : {across, down})
      if (cell != kNoCell && cells_[cell] == '_') cells_[cell] = 'X';
  }
  // Must follow the loop, which also passes over this cell and puts an X there if it was blank.
  // Other cells that already hold a mark keep it.
  cells_.at(index) = 'O';
}

const Json& Board::label_of(const std::vector<std::string>& letters, size_t offset) const {
  // The one-based offset picks a group, and the group's letter picks the category: with n_ = 4,
  // offset 6 reads letters[1], and a "C" there means labels_[2].
  const std::string& letter = letters.at((offset - 1) / n_);
  return labels_.at(static_cast<size_t>(letter.at(0) - 'A'));
}

std::string Board::item_of(const std::vector<std::string>& letters, size_t offset) const {
  return field(label_of(letters, offset), "subtitles").at((offset - 1) % n_).get<std::string>();
}

std::string Board::pair_name(size_t index) const {
  auto [row, column] = row_column(index);
  return item_of(row_letters_, row) + "/" + item_of(column_letters_, column);
}

void Board::draw(Out& out, const std::set<size_t>& reason, const std::set<size_t>& conclusion) const {
  size_t title_width = 0, item_width = 0;
  for (const Json& label : labels_) {
    title_width = std::max(title_width, text_of(label, "title").size());
    for (const Json& s : field(label, "subtitles")) item_width = std::max(item_width, s.get<std::string>().size());
  }
  // Each width has one extra for a separating space, matching the padding of the row lines below,
  // so the headers line up with the cells.
  size_t margin = title_width + 1 + item_width + 1;
  size_t columns = gps_ * n_;
  // Two header lines: each column group's category, then its items cut to
  // three letters.
  std::string categories = std::string(kIndent + margin, ' '), items = categories;
  for (size_t c = 1; c <= columns; ++c) {
    // A category is written once, at its group's first column, and clipped one short of the
    // group's width so that neighbouring titles stay apart.
    if ((c - 1) % n_ == 0)
      categories += pad(clip(text_of(label_of(column_letters_, c), "title"), n_ * kCellWidth - 1), n_ * kCellWidth);
    items += pad(head(item_of(column_letters_, c), 3), kCellWidth);
  }
  out.line(categories);
  out.line(items);
  for (size_t r = 1; r <= rows_.size(); ++r) {
    std::string title = (r - 1) % n_ == 0 ? text_of(label_of(row_letters_, r), "title") : "";
    std::string line = std::string(kIndent, ' ') + pad(title, title_width + 1) + pad(item_of(row_letters_, r), item_width + 1);
    for (size_t c = 1; c <= rows_[r - 1].count; ++c) {
      size_t cell = index_at(r, c);
      char mark = cells_[cell];
      // A cell in both sets is drawn as a conclusion, with or without colour.
      bool is_reason = reason.count(cell) > 0, is_conclusion = conclusion.count(cell) > 0;
      if (!out.colour()) {
        line += plain_cell(mark, is_reason, is_conclusion) + " ";
        continue;
      }
      // The blank glyph is a middle dot, two bytes in UTF-8 but one column wide, so it needs a
      // string, not a char.
      std::string glyph = mark == '_' ? (is_conclusion ? "?" : "\xc2\xb7") : std::string(1, mark);
      Ink ink = is_conclusion ? Ink::conclusion : is_reason ? Ink::reason : mark == 'O' ? Ink::good : Ink::plain;
      line += out.paint(ink, " " + glyph + " ") + " ";
    }
    out.line(line);
  }
}

// A boolean "mark" decides, even when false; otherwise the message's wording does, and a message
// without "as TRUE" counts as false.
bool marks_true(const Json& hint) {
  if (auto mark = hint.find("mark"); mark != hint.end() && mark->is_boolean()) return mark->get<bool>();
  return text_of(hint, "message").find("as TRUE") != std::string::npos;
}

}  // namespace qz::demo
