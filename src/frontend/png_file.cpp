/*
 * Writes an SDL surface to a PNG file and reads a PNG file into a new surface, both in ARGB8888 on
 * the SDL side. Writing drops alpha: writePng packs the pixels into RGB rows, then hands encode
 * plain pointers to them, since libpng may jump out of that call. Reading uses libpng's simplified
 * interface, which returns failures instead of jumping. Either way a failure shows in the return
 * value, with its reason in error.
 */
#include "frontend/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace horde::frontend {

namespace {

// libpng reports a failure by longjmp back here: the function holds nothing
// with a destructor, and nothing in it can throw (the browser build's
// WebAssembly exceptions and setjmp may not share a function).
bool encode(png_structp png, png_infop info, FILE* f, int w, int h, png_bytep* rows) {
  // setjmp returns 0 at first and non-zero when libpng jumps back. Nothing is freed here: the
  // caller destroys both structs on either result.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Level 1 is zlib's fastest, trading file size for time. The Sub filter stores each byte as its
  // difference from the pixel to the left, which is cheap and helps smooth areas.
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  // The shifts below rely on this exact layout, so other formats are refused before the file is
  // opened and truncated.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    error = "cannot write " + path + ": the frame is not ARGB8888";
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both allocations, as info stays null when png is; the destroy call accepts a
  // null png.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "cannot write " + path + ": out of memory";
    return false;
  }
  // The RGB rows are made here: encode() may hold nothing with a destructor.
  int w = surface->w, h = surface->h;
  // Three bytes a pixel with no padding: 1280 by 720 takes 2764800. The cast comes first so that
  // the product is computed in size_t, not int.
  std::vector<png_byte> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    // Rows are found by pitch, in bytes, because a surface's row may be longer than its pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    png_byte* out = &rgb[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      // The casts keep the low byte, so 0xFF336699 gives 0x33, 0x66, 0x99 and its alpha is lost.
      out[3 * x] = static_cast<png_byte>(row[x] >> 16);
      out[3 * x + 1] = static_cast<png_byte>(row[x] >> 8);
      out[3 * x + 2] = static_cast<png_byte>(row[x]);
    }
  }
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = &rgb[static_cast<size_t>(y) * w * 3];
  FILE* f = file.get();
  if (!encode(png, info, f, w, h, rows.data())) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + ": the PNG encoder failed";
    return false;
  }
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach a full disk only now, and the closing deleter reports
  // nothing.
  if (std::fflush(f) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// The caller owns the returned surface and frees it with SDL_FreeSurface; on failure it gets null.
SDL_Surface* readPng(const std::string& path, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return nullptr;
  }
  // BGRA bytes are ARGB8888 words on a little-endian machine, ARGB bytes on a big-endian one.
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                     static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    // Needed only here: png_image_finish_read frees the image's read state itself, even when it
    // fails.
    png_image_free(&image);
    error = "cannot read " + path + ": " + SDL_GetError();
    return nullptr;
  }
  // The surface's pitch is passed as the row stride, so libpng writes straight into its pixels,
  // padding included in the step.
  if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace horde::frontend
