// The demo's drawing surface: plain lines on a stream, with ANSI colour
// when the stream is a terminal and plain characters otherwise.
//
// Every screen drawer writes through one Out. A line loses its trailing
// blanks; a road's banner is set off from what came before by a blank line.

#ifndef QZ_TOOLS_DEMO_OUT_H_
#define QZ_TOOLS_DEMO_OUT_H_

#include <ostream>
#include <string>

#include "demo_json.h"

namespace qz::demo {

// What a stretch of text stands for; each has a colour on a terminal.
enum class Ink {
  plain,
  heading,     // the title of a road or a step
  reason,      // a smart hint's reason cells (green)
  conclusion,  // a smart hint's conclusion cells (highlighted)
  quiet,       // asides: what the host does, what was called
  expected,    // an error the road provokes on purpose
  good,        // an earned badge, a TRUE mark
};

class Out {
 public:
  Out(std::ostream& os, bool colour) : os_(os), colour_(colour) {}

  bool colour() const { return colour_; }

  // `text` in the ink's colour, or unchanged without colour.
  std::string paint(Ink ink, const std::string& text) const;

  // `text` in a palette colour (24-bit RGB), or unchanged without colour.
  std::string paint_rgb(const Json& rgb, const std::string& text) const;

  // The banner of one road: "== quib (English) ==".
  void road(const std::string& title);
  // The plain heading of one step of a road: "-- 2. Open a puzzle --".
  void step(int number, const std::string& title);
  void line(const std::string& text = "");
  // An aside about what the host does, indented and in the quiet ink.
  void note(const std::string& text);
  // An error that the road asks for on purpose, marked as expected.
  void expected_error(const std::string& what, const std::string& message);

 private:
  std::ostream& os_;
  bool colour_;
  bool written_ = false;  // whether any line went out yet
};

// The width of `text` on a terminal: its UTF-8 code points.
size_t width_of(const std::string& text);

// Cuts `text` to at most `width` characters (counting UTF-8 code points),
// ending it with "..." when it was longer.
std::string clip(const std::string& text, size_t width);

// The first `width` code points of `text`.
std::string head(const std::string& text, size_t width);

// Pads `text` with blanks to `width` code points.
std::string pad(const std::string& text, size_t width);

}  // namespace qz::demo

#endif  // QZ_TOOLS_DEMO_OUT_H_
