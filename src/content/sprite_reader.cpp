/*
 * Parses a picture written as text into frames of colours, refusing anything malformed with a
 * SpriteError. parseSprite reads line by line through three sections, header, palette and pixels,
 * and keeps each frame as rows of key characters. Frames are checked against the first one as they
 * close, and only after the last line are the keys turned into colours. Because every row is
 * checked against the finished palette on the way in, that last step needs no checks of its own.
 */
#include "content/sprite_reader.h"

#include <cmath>
#include <map>
#include <sstream>

namespace horde {
namespace {

// Every kind of space the word splitter below also splits at (\v and \f
// among them), so a line of spaces alone is an empty line.
constexpr const char* kSpaces = " \t\r\v\f";

// Cuts white space at both ends. With \r among the characters, files with Windows line ends read
// the same as others.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(kSpaces);
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(kSpaces);
  return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A finite number (nan and inf are no option's value).
bool number(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    // stof accepts leading digits and ignores the rest, so "8x" is caught by comparing `used` with
    // the length. `out` may have been written even when the answer is false.
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

// The pointer leads into `animations` and is good only until that vector changes. parseSprite uses
// the same lookup to refuse a name given twice.
const SpriteAnimation* SpriteFormat::animation(const std::string& name) const {
  for (const SpriteAnimation& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

SpriteImage parseSprite(const std::string& text, const std::string& fileName) {
  // Moves forward only: a palette line is refused once pixels have begun, so the palette is
  // complete before the first row is checked.
  enum class Section { Header, Palette, Pixels } section = Section::Header;
  std::map<char, Rgba> palette;
  std::vector<std::vector<std::string>> frames;  // rows of each frame
  SpriteImage image;
  int lineNo = 0;
  // Returns the error for the caller to throw, so each `throw fail(...)` visibly ends its path.
  // The number is that of the line last read.
  auto fail = [&](const std::string& what) -> SpriteError {
    return SpriteError(fileName + ":" + std::to_string(lineNo) + ": " + what);
  };
  // A frame is complete when the next one starts, an animation starts or the file ends.
  auto closeFrame = [&] {
    // Only checks and changes nothing, so it may run twice on one frame, as it does when an
    // animation line is followed by a pixels line.
    if (frames.empty()) return;
    const std::vector<std::string>& rows = frames.back();
    if (rows.empty()) throw fail("a \"pixels\" line with no rows after it");
    if (frames.size() > 1 && rows.size() != frames.front().size())
      throw fail("frame " + std::to_string(frames.size()) + " has " + std::to_string(rows.size()) +
                 " rows, the first frame " + std::to_string(frames.front().size()));
  };
  auto animationWithoutFrames = [&] {
    // Looking at the last animation is enough, since each earlier one was checked when its
    // successor began.
    return !image.animations.empty() && image.animations.back().count == 0;
  };
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    std::string line = trim(raw);
    // The comment test comes before all others, so '#' cannot be a palette key and no pixel row
    // can start with it.
    if (line.empty() || line[0] == '#') continue;
    if (line == "palette") {
      if (section == Section::Pixels) throw fail("\"palette\" must come before \"pixels\"");
      section = Section::Palette;
      continue;
    }
    if (line == "pixels") {
      if (palette.empty()) throw fail("\"pixels\" needs a palette before it");
      // Must run before the new frame is added, because it looks at frames.back().
      closeFrame();
      if (static_cast<int>(frames.size()) >= kMaxSpriteFrames)
        throw fail("a picture has at most " + std::to_string(kMaxSpriteFrames) + " frames");
      frames.emplace_back();
      // The frame counts towards the latest animation; frames given before any animation belong to
      // none.
      if (!image.animations.empty()) ++image.animations.back().count;
      section = Section::Pixels;
      continue;
    }
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    // In the header the word falls through to the unknown-line error. After it there is no clash
    // with a palette entry, whose key is one character.
    if (w[0] == "animation" && section != Section::Header) {
      // animation NAME FPS [once]: the frames that follow belong to it.
      float fps = 0;
      if (w.size() < 3 || w.size() > 4 || !number(w[2], fps) || !(fps > 0 && fps <= 60) ||
          (w.size() == 4 && w[3] != "once"))
        throw fail("expected \"animation NAME FRAMES-PER-SECOND [once]\", 0 < fps <= 60");
      if (image.animation(w[1])) throw fail("animation \"" + w[1] + "\" given twice");
      if (animationWithoutFrames())
        throw fail("animation \"" + image.animations.back().name + "\" has no frames");
      closeFrame();
      // `first` is the index the next frame will get: with two frames read it is 2. The count
      // starts at 0 and rises with each pixels line.
      image.animations.push_back({w[1], fps, w.size() == 4, static_cast<int>(frames.size()), 0});
      section = Section::Pixels;
      continue;
    }
    if (section == Section::Header) {
      float a = 0, b = 0;
      if (w[0] == "tile") {
        if (w.size() != 3 || !number(w[1], a) || !number(w[2], b) || !(a >= kMinTile) ||
            !(b >= kMinTile))
          throw fail("expected \"tile WIDTH HEIGHT\" in world units, both at least 0.01");
        image.tile = {a, b};
      } else if (w[0] == "border") {
        if (w.size() != 2 || !number(w[1], a) || !(a >= 0 && a <= kMaxSpriteSide) ||
            a != std::floor(a))
          throw fail("expected \"border PIXELS\", a whole number from 0 to " +
                     std::to_string(kMaxSpriteSide));
        // Whether the border fits can be judged only once the picture's size is known, so that
        // test waits until after the loop.
        image.border = static_cast<int>(a);
      } else if (w[0] == "bob") {
        if (w.size() != 3 || !number(w[1], a) || !number(w[2], b) || !(a >= 0 && a <= 1) ||
            !(b > 0))
          throw fail("expected \"bob HEIGHT SECONDS\", a share of the height 0..1 and a period");
        image.bobHeight = a;
        image.bobPeriod = b;
      } else {
        throw fail("unknown line \"" + line + "\"; expected tile, border, bob, palette or pixels");
      }
    } else if (section == Section::Palette) {
      // The size counts bytes, so a key outside ASCII, several bytes long in UTF-8, is refused.
      if (w.size() != 2 || w[0].size() != 1)
        throw fail(
            "expected a palette entry \"KEY COLOUR\", e.g. \"k #1b1b1b\" or \". transparent\"");
      char key = w[0][0];
      if (palette.count(key)) throw fail(std::string("palette key '") + key + "' given twice");
      if (w[1] == "transparent") {
        palette[key] = Rgba{0, 0, 0, 0};
      } else if (auto c = Color::parse(w[1])) {
        palette[key] = c->rgba();
      } else {
        throw fail("colour \"" + w[1] + "\" is not #rrggbb, #rrggbbaa or transparent");
      }
    } else {
      // An animation line also enters the pixel section, so rows can turn up while there is no
      // frame to hold them.
      if (frames.empty()) throw fail("an animation's rows need a \"pixels\" line before them");
      std::vector<std::string>& rows = frames.back();
      if (line.find_first_of(kSpaces) != std::string::npos)
        throw fail("a pixel row has no spaces inside");
      // The very first row has nothing to match and is compared with itself. Every later row, in
      // any frame, must have its width.
      const std::string& first = frames.front().empty() ? line : frames.front()[0];
      if ((!rows.empty() && line.size() != rows[0].size()) || line.size() != first.size())
        throw fail("row " + std::to_string(rows.size() + 1) + " has " +
                   std::to_string(line.size()) + " pixels, the first row " +
                   std::to_string(rows.empty() ? first.size() : rows[0].size()));
      for (char c : line)
        if (!palette.count(c)) throw fail(std::string("pixel '") + c + "' is not in the palette");
      rows.push_back(line);
      if (static_cast<int>(rows.size()) > kMaxSpriteSide ||
          static_cast<int>(line.size()) > kMaxSpriteSide)
        throw fail("a picture is at most " + std::to_string(kMaxSpriteSide) +
                   " pixels on each side");
    }
  }
  // This and the closeFrame call below ensure that frames[0][0] exists.
  if (frames.empty()) throw fail("no pixels; expected a \"pixels\" line followed by rows");
  // The last animation has no successor whose line would have checked it.
  if (animationWithoutFrames())
    throw fail("animation \"" + image.animations.back().name + "\" has no frames");
  closeFrame();
  image.width = static_cast<int>(frames[0][0].size());
  image.height = static_cast<int>(frames[0].size());
  image.frames = static_cast<int>(frames.size());
  // A picture 16 pixels wide allows a border of 8 but not 9. The message has no line number, as
  // the fault lies in two places together.
  if (image.border * 2 > image.width || image.border * 2 > image.height)
    throw SpriteError(fileName + ": border " + std::to_string(image.border) +
                      " is more than half the picture");
  // The cast makes the whole product size_t; at the limits it is 512 * 512 * 64 = 16777216 pixels.
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height * image.frames);
  // This order is what SpriteImage::at counts on: in a 4 by 3 picture, x 1, y 2 of frame 1 is at
  // (1 * 3 + 2) * 4 + 1 = 21.
  for (const std::vector<std::string>& rows : frames)
    for (const std::string& row : rows)
      for (char c : row) image.pixels.push_back(palette[c]);
  return image;
}

}  // namespace horde
