/*
 * Turns a list of named pictures into one flat run of bytes and back, with a checksum as its last
 * eight bytes. pictureKey condenses the source folder into a number that writePictureCache stores
 * near the start and readPictureCache demands back, so edited sources make the stored file stale.
 * Writer and Reader carry the fields with no names or tags between them, so both functions must
 * handle the same fields in the same order and widths. Nothing is shared between calls but the
 * constants.
 */
#include "frontend/picture_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>

namespace horde::frontend {

namespace fs = std::filesystem;

// Pixels are copied to and from the file as raw memory, so padding or a wider channel in Rgba
// would change the layout.
static_assert(sizeof(Rgba) == 4, "pictures are stored as four bytes a pixel");

namespace {

constexpr uint64_t kMagic = 0x3153434950445248;  // "HRDPICS1" read as a little-endian word
// Raise this when the stored layout changes: it is checked in the header and also mixed into
// pictureKey.
constexpr uint32_t kVersion = 1;
// These limits are checked before a count or length read from the file sizes a container or
// string.
constexpr uint32_t kMaxPictures = 1 << 16;
constexpr uint32_t kMaxName = 4096;
constexpr uint32_t kMaxAnimations = 1024;

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string readFile(const fs::path& file) {
  std::string out;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return out;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) out.append(buffer, n);
  std::fclose(in);
  return out;
}

// A checksum over 64-bit words (and the tail bytes): cheap enough to run over
// megabytes at every start, and any change of a byte changes it.
uint64_t checksum(const char* data, size_t size) {
  // Starting from the size makes inputs of different lengths start apart. With 21 bytes, the first
  // loop takes two words (16 bytes) and the second takes bytes 16 to 20.
  uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
  size_t words = size / 8;
  for (size_t i = 0; i < words; ++i) {
    uint64_t w;
    // Copied rather than cast, since the data need not be aligned for a 64-bit read.
    std::memcpy(&w, data + i * 8, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  for (size_t i = words * 8; i < size; ++i)
    h = (h ^ static_cast<uint8_t>(data[i])) * 0x100000001b3ull;
  return h;
}

class Writer {
 public:
  template <class T>
  void put(T v) {
    const char* p = reinterpret_cast<const char*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  void put(const std::string& s) {
    put(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  std::vector<char> bytes;
};

class Reader {
 public:
  Reader(const char* data, size_t size) : at_(data), end_(data + size) {}
  template <class T>
  bool get(T& v) {
    // Compares with what is left before moving, so at_ never passes end_ and a failed read leaves
    // it in place.
    if (static_cast<size_t>(end_ - at_) < sizeof v) return false;
    std::memcpy(&v, at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool get(std::string& s) {
    uint32_t n = 0;
    if (!get(n) || n > kMaxName || static_cast<size_t>(end_ - at_) < n) return false;
    s.assign(at_, n);
    at_ += n;
    return true;
  }
  bool get(int& v) {
    int32_t w = 0;
    // The explicit template argument picks the general get; a plain get(w) would choose this
    // overload again and recurse without end where int32_t is int.
    if (!get<int32_t>(w)) return false;
    v = w;
    return true;
  }
  bool bytes(void* out, size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) return false;
    std::memcpy(out, at_, n);
    at_ += n;
    return true;
  }
  size_t left() const { return static_cast<size_t>(end_ - at_); }

 private:
  const char* at_;
  const char* end_;
};

}  // namespace

fs::path defaultCacheDir() {
  // Relative values are invalid for XDG variables and are ignored.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "horde";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".cache" / "horde";
  return {};
}

uint64_t pictureKey(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified and the key depends on order, so without sorting the same
  // folder could give different keys.
  std::sort(files.begin(), files.end());
  files.push_back(folder / "dressing.json");
  uint64_t key = kMagic ^ kVersion;
  std::hash<std::string_view> hash;
  for (const fs::path& f : files) {
    std::string name = f.filename().string(), text = readFile(f);
    for (uint64_t h : {static_cast<uint64_t>(hash(name)), static_cast<uint64_t>(text.size()),
                       static_cast<uint64_t>(hash(text))})
      key = (key ^ h) * 0x100000001b3ull + (key >> 31);
  }
  return key;
}

bool readPictureCache(const fs::path& file, uint64_t key, Pictures& out) {
  std::string data = readFile(file);
  if (data.size() < 8) return false;
  size_t body = data.size() - 8;
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + body, 8);
  if (sum != checksum(data.data(), body)) return false;
  Reader in(data.data(), body);
  uint64_t magic = 0, storedKey = 0;
  uint32_t version = 0, count = 0;
  if (!in.get(magic) || magic != kMagic || !in.get(version) || version != kVersion ||
      !in.get(storedKey) || storedKey != key || !in.get(count) || count > kMaxPictures)
    return false;
  // Filled locally and moved to `out` only at the end, so a refused file leaves the caller's
  // pictures untouched.
  Pictures pictures(count);
  for (auto& [name, image] : pictures) {
    uint32_t animations = 0;
    if (!in.get(name) || !in.get(image.width) || !in.get(image.height) || !in.get(image.frames) ||
        image.width < 1 || image.width > kMaxSpriteSide || image.height < 1 ||
        image.height > kMaxSpriteSide || image.frames < 1 || image.frames > kMaxSpriteFrames ||
        !in.get(animations) || animations > kMaxAnimations)
      return false;
    image.animations.resize(animations);
    for (SpriteAnimation& a : image.animations) {
      uint8_t once = 0;
      // An animation must lie within the picture's frames: of 8 frames, first 6 with count 2 fits,
      // count 3 does not.
      if (!in.get(a.name) || !in.get(a.fps) || !in.get(once) || !in.get(a.first) ||
          !in.get(a.count) || a.first < 0 || a.count < 0 || a.first + a.count > image.frames)
        return false;
      a.once = once != 0;
    }
    if (!in.get(image.tile.x) || !in.get(image.tile.y) || !in.get(image.border) ||
        !in.get(image.bobHeight) || !in.get(image.bobPeriod))
      return false;
    // Counts pixels, hiding the picture count above: 32 by 16 with 4 frames is 2048 pixels, or
    // 8192 bytes, which must remain in the file before memory is taken for them.
    size_t count = static_cast<size_t>(image.width) * image.height * image.frames;
    if (in.left() < count * sizeof(Rgba)) return false;
    image.pixels.resize(count);
    if (!in.bytes(image.pixels.data(), image.pixels.size() * sizeof(Rgba))) return false;
  }
  // Bytes left over mean the layout was not the one expected, so the file is refused.
  if (in.left() != 0) return false;
  out = std::move(pictures);
  return true;
}

bool writePictureCache(const fs::path& file, uint64_t key, const Pictures& pictures) {
  Writer w;
  w.put(kMagic);
  w.put(kVersion);
  w.put(key);
  w.put(static_cast<uint32_t>(pictures.size()));
  for (const auto& [name, image] : pictures) {
    w.put(name);
    w.put(static_cast<int32_t>(image.width));
    w.put(static_cast<int32_t>(image.height));
    w.put(static_cast<int32_t>(image.frames));
    w.put(static_cast<uint32_t>(image.animations.size()));
    for (const SpriteAnimation& a : image.animations) {
      w.put(a.name);
      w.put(a.fps);
      w.put(static_cast<uint8_t>(a.once));
      w.put(static_cast<int32_t>(a.first));
      w.put(static_cast<int32_t>(a.count));
    }
    w.put(image.tile.x);
    w.put(image.tile.y);
    w.put(static_cast<int32_t>(image.border));
    w.put(image.bobHeight);
    w.put(image.bobPeriod);
    const char* px = reinterpret_cast<const char*>(image.pixels.data());
    w.bytes.insert(w.bytes.end(), px, px + image.pixels.size() * sizeof(Rgba));
  }
  // The checksum is computed before put appends it, so it covers everything but itself.
  w.put(checksum(w.bytes.data(), w.bytes.size()));
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  // Beside the target, so the rename stays within one filesystem; the process id keeps two running
  // games off each other's temporary file.
  temporary += ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the test
    // below.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (!ec) return true;
  fs::remove(temporary, ec);
  return false;
}

}  // namespace horde::frontend
