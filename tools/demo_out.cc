// Plain and coloured lines for the demo's screens.

#include "demo_out.h"

namespace qz::demo {
namespace {

// Terminal colours of the inks, in the order of the enum.
constexpr const char* kInkCodes[] = {
    "",             // plain
    "\x1b[1m",      // heading: bold
    "\x1b[42;30m",  // reason: black on green
    "\x1b[43;30m",  // conclusion: black on yellow
    "\x1b[2m",      // quiet: dim
    "\x1b[33m",     // expected: yellow
    "\x1b[32m",     // good: green
};

}  // namespace

// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é", bytes C3 A9, counts as 1.
// Colour escapes are counted like other characters, so measure text before painting it.
size_t width_of(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string Out::paint(Ink ink, const std::string& text) const {
  if (!colour_ || ink == Ink::plain) return text;
  // The closing code resets all attributes, so painting a text that already holds painted parts
  // loses the outer colour after the first of them.
  return kInkCodes[static_cast<int>(ink)] + text + "\x1b[0m";
}

std::string Out::paint_rgb(const Json& rgb, const std::string& text) const {
  if (!colour_ || !rgb.is_number_integer()) return text;
  auto value = rgb.get<uint32_t>();
  // Red is the high byte: 0xFF8000 becomes 255;128;0.
  return "\x1b[38;2;" + std::to_string(value >> 16 & 0xFF) + ";" + std::to_string(value >> 8 & 0xFF) + ";" +
         std::to_string(value & 0xFF) + "m" + text + "\x1b[0m";
}

void Out::road(const std::string& title) {
  if (written_) line();
  line(paint(Ink::heading, "== " + title + " =="));
}

void Out::step(int number, const std::string& title) {
  line(paint(Ink::heading, "-- " + std::to_string(number) + ". " + title + " --"));
}

void Out::line(const std::string& text) {
  // Text of blanks alone becomes an empty line. Blanks inside painted text survive, since the
  // reset code follows them.
  size_t end = text.find_last_not_of(' ');
  os_ << text.substr(0, end == std::string::npos ? 0 : end + 1) << '\n';
  written_ = true;
}

void Out::note(const std::string& text) { line(paint(Ink::quiet, "   (" + text + ")")); }

void Out::expected_error(const std::string& what, const std::string& message) {
  line(paint(Ink::expected, "   expected error, " + what + ": \"" + message + "\""));
}

// Needs a width of at least 3, as width - 3 is unsigned. With width 10, a text of 12 letters keeps
// 7 and gains the dots. The loop stops only at the first byte of a code point, so none is split.
std::string clip(const std::string& text, size_t width) {
  if (width_of(text) <= width) return text;
  std::string out;
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80 && ++n > width - 3) break;
    out += text[i];
  }
  return out + "...";
}

std::string head(const std::string& text, size_t width) {
  size_t n = 0, i = 0;
  // Stops at the first byte of code point width + 1, so the last one kept has all its bytes; width
  // 0 gives an empty string.
  for (; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == width) break;
  return text.substr(0, i);
}

std::string pad(const std::string& text, size_t width) {
  size_t n = width_of(text);
  return n >= width ? text : text + std::string(width - n, ' ');
}

}  // namespace qz::demo
