/*
 * Saves a packed sprite atlas to one binary file and loads it again as long as it matches its
 * sources. The file holds a fixed prefix, a layout block, a checksum over both, and then the raw
 * pixels of each page, whose own checksums sit in the layout. atlasKey condenses the source files
 * into the key that open compares with the stored one. open must succeed before readPage is used,
 * since it records where each page lies; pixels are checked only when their page is read.
 */
#include "frontend/atlas_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

namespace horde::frontend {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMagic = 0x31534c5441445248;  // "HRDATLS1" read as a little-endian word
// Raised whenever the file or the way pictures are packed changes: the key
// holds it, so an older file counts as none.
constexpr uint32_t kVersion = 3;
constexpr size_t kPrefixBytes = 32;  // magic, version, page side, key, layout bytes
// These limits are tested on values read from a file before memory is sized by them, so a damaged
// count cannot ask for a huge allocation.
constexpr uint64_t kMaxLayoutBytes = 16 << 20;
constexpr uint32_t kMaxPages = 1024;
constexpr uint32_t kMaxPictures = 1 << 16;
constexpr uint32_t kMaxName = 4096;
constexpr uint32_t kMaxAnimations = 1024;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& file) {
  std::string out;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return out;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) out.append(buffer, n);
  std::fclose(in);
  return out;
}

// A checksum over 64-bit words (then the tail bytes), cheap enough to run
// over megabytes at every start, fed part by part: the prefix and layout,
// and each page row by row.
void mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The sum depends on how the data is cut up: 12 bytes fed at once are one word and four tail
  // bytes, but fed as 4 and 8 they give another result. Writing and reading must therefore feed
  // the same pieces.
  size_t words = size / 8;
  for (size_t i = 0; i < words; ++i) {
    uint64_t w;
    // Copied with memcpy because the data need not be aligned to 8 bytes.
    std::memcpy(&w, bytes + i * 8, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  for (size_t i = words * 8; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
}

constexpr uint64_t kSumStart = 0x9e3779b97f4a7c15ull;

size_t rowBytes(int width) { return static_cast<size_t>(width) * 4; }

// Goes row by row because readPage does: a page 3 pixels wide has 12-byte rows, so each row ends
// in tail bytes and one pass over the whole page would give another sum.
uint64_t pageSum(const PackedAtlas::Page& p) {
  uint64_t sum = kSumStart;
  for (int row = 0; row < p.height; ++row)
    mix(sum, p.pixels.data() + static_cast<size_t>(row) * p.width, rowBytes(p.width));
  return sum;
}

// Appends values as raw bytes in the machine's own byte order, without padding or type marks. The
// type passed to put sets a field's width, so the casts in layoutOf are part of the file format.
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
  void put(const SDL_Rect& r) {
    for (int v : {r.x, r.y, r.w, r.h}) put(static_cast<int32_t>(v));
  }
  std::vector<char> bytes;
};

// Reads back what Writer wrote, over memory it does not own. Each get checks the bytes left before
// it copies and returns false when they run short, so calls can be chained with ||.
class Reader {
 public:
  Reader(const char* data, size_t size) : at_(data), end_(data + size) {}
  template <class T>
  bool get(T& v) {
    if (static_cast<size_t>(end_ - at_) < sizeof v) return false;
    std::memcpy(&v, at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool get(int& v) {
    int32_t w = 0;
    // The explicit template argument matters: where int32_t is int, a plain get(w) would pick this
    // overload again and recurse without end.
    if (!get<int32_t>(w)) return false;
    v = w;
    return true;
  }
  bool get(std::string& s) {
    uint32_t n = 0;
    // The length is tested against both the limit and the bytes left before the string is
    // assigned.
    if (!get(n) || n > kMaxName || static_cast<size_t>(end_ - at_) < n) return false;
    s.assign(at_, n);
    at_ += n;
    return true;
  }
  bool get(SDL_Rect& r) { return get(r.x) && get(r.y) && get(r.w) && get(r.h); }
  bool done() const { return at_ == end_; }

 private:
  const char* at_;
  const char* end_;
};

bool inside(const SDL_Rect& r, const PackedAtlas::Page& page) {
  return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= page.width &&
         r.y + r.h <= page.height;
}

// Everything but the pixels: the pages' heights and every picture.
std::vector<char> layoutOf(const PackedAtlas& atlas) {
  // The order and width of these puts must match the gets in parseLayout one for one.
  Writer w;
  w.put(static_cast<uint32_t>(atlas.pages.size()));
  for (const PackedAtlas::Page& p : atlas.pages) {
    w.put(static_cast<int32_t>(p.width));
    w.put(static_cast<int32_t>(p.height));
    w.put(static_cast<uint8_t>(p.onDemand));
    // With the page sums inside the layout, the checksum over the layout covers them too.
    w.put(pageSum(p));
  }
  w.put(static_cast<uint32_t>(atlas.pictures.size()));
  for (const PackedAtlas::Picture& p : atlas.pictures) {
    const SpriteFormat& f = p.format;
    w.put(p.name);
    w.put(static_cast<int32_t>(f.width));
    w.put(static_cast<int32_t>(f.height));
    w.put(static_cast<uint32_t>(f.animations.size()));
    for (const SpriteAnimation& a : f.animations) {
      w.put(a.name);
      w.put(a.fps);
      w.put(static_cast<uint8_t>(a.once));
      w.put(static_cast<int32_t>(a.first));
      w.put(static_cast<int32_t>(a.count));
    }
    w.put(f.tile.x);
    w.put(f.tile.y);
    w.put(static_cast<int32_t>(f.border));
    w.put(f.bobHeight);
    w.put(f.bobPeriod);
    w.put(static_cast<int32_t>(p.page));
    w.put(static_cast<uint32_t>(p.frames.size()));
    for (const SpriteFrame& fr : p.frames) {
      w.put(fr.rect);
      w.put(fr.mirrored);
      w.put(static_cast<uint8_t>(fr.opaque));
    }
  }
  return std::move(w.bytes);
}

// Rebuilds everything but the pixels and checks each value before it is used as a size or an
// index. On false, out may be partly filled and must not be used.
bool parseLayout(const std::vector<char>& bytes, PackedAtlas& out) {
  Reader in(bytes.data(), bytes.size());
  uint32_t pages = 0, pictures = 0;
  if (!in.get(pages) || pages < 1 || pages > kMaxPages) return false;
  out.pages.resize(pages);
  for (PackedAtlas::Page& p : out.pages) {
    uint8_t onDemand = 0;
    if (!in.get(p.width) || !in.get(p.height) || !in.get(onDemand) || !in.get(p.sum) ||
        p.width < 1 || p.width > kAtlasPageSide || p.height < 1 || p.height > kAtlasPageSide)
      return false;
    p.onDemand = onDemand != 0;
  }
  if (!in.get(pictures) || pictures > kMaxPictures) return false;
  out.pictures.resize(pictures);
  for (PackedAtlas::Picture& p : out.pictures) {
    SpriteFormat& f = p.format;
    uint32_t animations = 0, frames = 0;
    if (!in.get(p.name) || !in.get(f.width) || !in.get(f.height) || f.width < 1 ||
        f.width > kMaxSpriteSide || f.height < 1 || f.height > kMaxSpriteSide ||
        !in.get(animations) || animations > kMaxAnimations)
      return false;
    f.animations.resize(animations);
    for (SpriteAnimation& a : f.animations) {
      uint8_t once = 0;
      if (!in.get(a.name) || !in.get(a.fps) || !in.get(once) || !in.get(a.first) ||
          !in.get(a.count))
        return false;
      a.once = once != 0;
    }
    if (!in.get(f.tile.x) || !in.get(f.tile.y) || !in.get(f.border) || !in.get(f.bobHeight) ||
        !in.get(f.bobPeriod) || !in.get(p.page) || p.page < 0 ||
        p.page >= static_cast<int>(pages) || !in.get(frames) || frames < 1 ||
        frames > kMaxSpriteFrames)
      return false;
    // The ranges can be checked only now that the frame count is known: with 6 frames, first 4 and
    // count 2 fit, count 3 does not.
    for (const SpriteAnimation& a : f.animations)
      if (a.first < 0 || a.count < 0 || a.first + a.count > static_cast<int>(frames)) return false;
    p.frames.resize(frames);
    // p.page was checked against the page count above, so the index is in range; both rectangles
    // of each frame must lie within this page.
    const PackedAtlas::Page& page = out.pages[static_cast<size_t>(p.page)];
    for (SpriteFrame& fr : p.frames) {
      uint8_t opaque = 0;
      if (!in.get(fr.rect) || !in.get(fr.mirrored) || !in.get(opaque) || !inside(fr.rect, page) ||
          !inside(fr.mirrored, page))
        return false;
      fr.opaque = opaque != 0;
    }
  }
  // Bytes left over mean the layout was not written in this form, so it is refused.
  return in.done();
}

}  // namespace

fs::path defaultCacheDir() {
  // Relative values are invalid for XDG variables and are ignored.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "horde";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".cache" / "horde";
  // With neither variable set to an absolute path there is no cache folder, and the caller gets an
  // empty path.
  return {};
}

uint64_t atlasKey(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified and the key depends on the order of the files, so unchanged
  // files need sorting to give the same key.
  std::sort(files.begin(), files.end());
  // Added whether or not it exists; a missing one is hashed as empty text.
  files.push_back(folder / "dressing.json");
  uint64_t key = kMagic ^ kVersion ^ static_cast<uint64_t>(kAtlasPageSide) << 32;
  // std::hash may differ between standard libraries. A key from another one just fails to match,
  // and the file counts as out of date.
  std::hash<std::string_view> hash;
  for (const fs::path& f : files) {
    // The name goes into the key beside the text, so renaming a picture changes the key even if
    // its contents stay the same.
    std::string name = f.filename().string(), text = readFile(f);
    for (uint64_t h : {static_cast<uint64_t>(hash(name)), static_cast<uint64_t>(text.size()),
                       static_cast<uint64_t>(hash(text))})
      key = (key ^ h) * 0x100000001b3ull + (key >> 31);
  }
  return key;
}

AtlasCacheReader::~AtlasCacheReader() {
  // Also closes the file after an open that failed in a later check, since open returns without
  // closing it.
  if (file_) std::fclose(file_);
}

bool AtlasCacheReader::open(const fs::path& file, uint64_t key, PackedAtlas& layout) {
  std::error_code ec;
  uintmax_t size = fs::file_size(file, ec);
  // The smallest possible file is the prefix and the 8-byte checksum. This test also keeps the
  // subtraction from size further down from wrapping round.
  if (ec || size < kPrefixBytes + 8) return false;
  file_ = std::fopen(file.c_str(), "rb");
  if (!file_) return false;
  uint64_t magic = 0, storedKey = 0, layoutBytes = 0, stored = 0;
  uint32_t version = 0, side = 0;
  char prefix[kPrefixBytes];
  if (std::fread(prefix, 1, sizeof prefix, file_) != sizeof prefix) return false;
  std::memcpy(&magic, prefix, 8);
  std::memcpy(&version, prefix + 8, 4);
  std::memcpy(&side, prefix + 12, 4);
  std::memcpy(&storedKey, prefix + 16, 8);
  std::memcpy(&layoutBytes, prefix + 24, 8);
  // The layout size is checked against both the limit and the real file size before the buffer is
  // allocated.
  if (magic != kMagic || version != kVersion || side != kAtlasPageSide || storedKey != key ||
      layoutBytes > kMaxLayoutBytes || layoutBytes > size - kPrefixBytes - 8)
    return false;
  std::vector<char> bytes(layoutBytes);
  if (std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fread(&stored, 1, 8, file_) != 8)
    return false;
  uint64_t sum = kSumStart;
  mix(sum, prefix, sizeof prefix);
  mix(sum, bytes.data(), bytes.size());
  // The sum is compared first, so parseLayout sees only bytes that match their checksum.
  if (sum != stored || !parseLayout(bytes, layout)) return false;
  // Pages follow one another without gaps, so offsets come from the sizes alone: a layout of 1000
  // bytes puts the first page at 1040, and a 256 by 100 page puts the next at 103440.
  uintmax_t at = kPrefixBytes + layoutBytes + 8;
  for (const PackedAtlas::Page& p : layout.pages) {
    pages_.push_back({static_cast<long>(at), p.width, p.height, p.sum});
    at += rowBytes(p.width) * static_cast<uintmax_t>(p.height);
  }
  // The pages must end exactly at the end of the file, which reveals a cut-off or overlong file
  // without reading any pixels.
  return at == size;
}

// Copies one page into the caller's rows, which may be wider than the page: pitch is the distance
// between row starts, and bytes beyond the page's width are left alone.
bool AtlasCacheReader::readPage(size_t page, uint8_t* rows, int pitch) {
  if (!file_ || page >= pages_.size()) return false;
  const Stored& p = pages_[page];
  if (std::fseek(file_, p.offset, SEEK_SET) != 0) return false;
  uint64_t sum = kSumStart;
  for (int row = 0; row < p.height; ++row) {
    uint8_t* to = rows + static_cast<size_t>(row) * pitch;
    if (std::fread(to, 1, rowBytes(p.width), file_) != rowBytes(p.width)) return false;
    mix(sum, to, rowBytes(p.width));
  }
  // The sum is known only after the last row, so on false the caller's rows may already hold bad
  // pixels and must be discarded.
  return sum == p.sum;
}

bool writeAtlasCache(const fs::path& file, uint64_t key, const PackedAtlas& atlas) {
  std::vector<char> layout = layoutOf(atlas);
  char prefix[kPrefixBytes];
  uint32_t version = kVersion, side = kAtlasPageSide;
  uint64_t layoutBytes = layout.size();
  // These offsets mirror the ones open reads: 8 bytes of magic, 4 of version, 4 of page side, 8 of
  // key and 8 of layout size.
  std::memcpy(prefix, &kMagic, 8);
  std::memcpy(prefix + 8, &version, 4);
  std::memcpy(prefix + 12, &side, 4);
  std::memcpy(prefix + 16, &key, 8);
  std::memcpy(prefix + 24, &layoutBytes, 8);
  for (const PackedAtlas::Page& p : atlas.pages)
    if (p.pixels.size() != static_cast<size_t>(p.width) * p.height) return false;
  uint64_t sum = kSumStart;
  mix(sum, prefix, sizeof prefix);
  mix(sum, layout.data(), layout.size());

  std::error_code ec;
  // A failure here is not tested: the fopen below then fails and the function returns false.
  fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  // The process id keeps two programs writing at once from sharing a temporary file. It lies in
  // the target's own folder, so the rename swaps in a complete file and readers do not meet a
  // half-written one.
  temporary += ".tmp-" + std::to_string(getpid());
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(prefix, 1, sizeof prefix, out) == sizeof prefix &&
            std::fwrite(layout.data(), 1, layout.size(), out) == layout.size() &&
            std::fwrite(&sum, 1, 8, out) == 8;
  // The pages go out in layout order, which open relies on when it works out their offsets.
  for (const PackedAtlas::Page& p : atlas.pages)
    ok = ok && std::fwrite(p.pixels.data(), 4, p.pixels.size(), out) == p.pixels.size();
  // fclose stands first so that it runs even after a failed write. Buffered data may be written
  // only here, so its result counts as well.
  ok = std::fclose(out) == 0 && ok;
  if (ok) fs::rename(temporary, file, ec);
  if (ok && !ec) return true;
  // After a failed write or rename the temporary file is removed, and a cache file already in
  // place stays as it was.
  fs::remove(temporary, ec);
  return false;
}

}  // namespace horde::frontend
