/*
 * Reads a text picture line by line through three sections, header, palette and pixels, then
 * expands the rows into colours. Rows are checked against the palette as they arrive, so the final
 * expansion needs no checks. Any fault throws SpriteError and no partial picture is returned.
 */
#include "frontend/sprite.h"

#include <map>
#include <sstream>

namespace horde::frontend {
namespace {

std::string trim(const std::string& s) {
  // Stripping the carriage return lets files with Windows line ends parse the same way.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool number(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    // stof stops at the first character it cannot use, so "12px" is refused here because only 2 of
    // its 4 characters were read.
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

SpriteImage parseSprite(const std::string& text, const std::string& fileName) {
  enum class Section { Header, Palette, Pixels } section = Section::Header;
  std::map<char, Rgba> palette;
  std::vector<std::string> rows;
  SpriteImage image;
  int lineNo = 0;
  // Returns the error for the caller to throw; lineNo is captured by reference, so the message
  // names the line being read at that moment.
  auto fail = [&](const std::string& what) -> SpriteError {
    return SpriteError(fileName + ":" + std::to_string(lineNo) + ": " + what);
  };
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    std::string line = trim(raw);
    // This test runs in every section, so a palette entry or pixel row that starts with # is
    // skipped as a comment.
    if (line.empty() || line[0] == '#') continue;
    if (line == "palette") {
      // Returning to the palette is refused once pixels have begun, but a repeated palette line
      // before that just continues the same palette.
      if (section == Section::Pixels) throw fail("\"palette\" must come before \"pixels\"");
      section = Section::Palette;
      continue;
    }
    if (line == "pixels") {
      if (palette.empty()) throw fail("\"pixels\" needs a palette before it");
      section = Section::Pixels;
      continue;
    }
    if (section == Section::Header) {
      std::vector<std::string> w = words(line);
      float a = 0, b = 0;
      if (w[0] == "tile") {
        if (w.size() != 3 || !number(w[1], a) || !number(w[2], b) || a <= 0 || b <= 0)
          throw fail("expected \"tile WIDTH HEIGHT\" in world units, both above 0");
        image.tile = {a, b};
      } else if (w[0] == "border") {
        // The cast drops the fraction, so 2.5 differs from 2 and is refused while 2 passes.
        if (w.size() != 2 || !number(w[1], a) || a < 0 || a != static_cast<int>(a))
          throw fail("expected \"border PIXELS\", a whole number of 0 or more");
        image.border = static_cast<int>(a);
      } else {
        throw fail("unknown line \"" + line + "\"; expected tile, border, palette or pixels");
      }
    } else if (section == Section::Palette) {
      std::vector<std::string> w = words(line);
      if (w.size() != 2 || w[0].size() != 1)
        throw fail(
            "expected a palette entry \"KEY COLOUR\", e.g. \"k #1b1b1b\" or \". transparent\"");
      char key = w[0][0];
      if (palette.count(key)) throw fail(std::string("palette key '") + key + "' given twice");
      if (w[1] == "transparent") {
        palette[key] = Rgba{0, 0, 0, 0};
      } else if (auto c = parseColor(w[1])) {
        palette[key] = *c;
      } else {
        throw fail("colour \"" + w[1] + "\" is not #rrggbb, #rrggbbaa or transparent");
      }
    } else {
      // Outer blanks were trimmed already, so a space cannot stand for a pixel; transparent ones
      // need a visible key.
      if (line.find_first_of(" \t") != std::string::npos)
        throw fail("a pixel row has no spaces inside");
      if (!rows.empty() && line.size() != rows[0].size())
        throw fail("row " + std::to_string(rows.size() + 1) + " has " +
                   std::to_string(line.size()) + " pixels, the first row " +
                   std::to_string(rows[0].size()));
      // Guarantees that the palette lookups at the end find an existing key; operator[] would
      // otherwise quietly add a default colour.
      for (char c : line)
        if (!palette.count(c)) throw fail(std::string("pixel '") + c + "' is not in the palette");
      rows.push_back(line);
      // The new row is already counted, so row 512 is accepted and row 513 throws.
      if (static_cast<int>(rows.size()) > kMaxSpriteSide ||
          static_cast<int>(line.size()) > kMaxSpriteSide)
        throw fail("a picture is at most " + std::to_string(kMaxSpriteSide) +
                   " pixels on each side");
    }
  }
  if (rows.empty()) throw fail("no pixels; expected a \"pixels\" line followed by rows");
  image.width = static_cast<int>(rows[0].size());
  image.height = static_cast<int>(rows.size());
  // The borders of opposite edges may meet but not overlap: 4 fits a side of 8, 5 does not. The
  // error carries no line number, as it concerns the header and the rows together.
  if (image.border * 2 > image.width || image.border * 2 > image.height)
    throw SpriteError(fileName + ": border " + std::to_string(image.border) +
                      " is more than half the picture");
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  // Rows are appended top first, the order SpriteImage::at() indexes by y * width + x.
  for (const std::string& row : rows)
    for (char c : row) image.pixels.push_back(palette[c]);
  return image;
}

}  // namespace horde::frontend
