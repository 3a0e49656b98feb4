/*
 * Draws a right-aligned plate of stored totals, each a picture and a number. The active scene's
 * dressing lists the items, and the values are read from the prefs on each draw. Number textures
 * are cached by key in numbers_ and rendered again only when their text changes. Drawing takes two
 * passes, because the plate lies beneath the entries and its width is known only once each number
 * has been measured.
 */
#include "frontend/wallet.h"

#include <algorithm>

#include "frontend/letterbox.h"

namespace horde::frontend {
namespace {

constexpr float kMargin = 18;
constexpr float kIcon = 40;
constexpr float kGap = 10;      // between an icon and its number
constexpr float kBetween = 28;  // between one total and the next
constexpr float kPad = 12;      // inside the plate
constexpr int kNumberSize = 30;
constexpr Rgba kNumber{255, 255, 255, 255};
constexpr Rgba kPlate{10, 12, 22, 190};
constexpr Rgba kPlateEdge{120, 130, 170, 200};

void fill(SDL_Renderer* r, const SDL_FRect& rect, Rgba c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r, &rect);
}

}  // namespace

Wallet::Wallet(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts)
    : r_(renderer), sprites_(sprites), fonts_(fonts) {}

// Destroying an SDL renderer also frees its textures, so the wallet must be destroyed before the
// renderer it was given.
Wallet::~Wallet() {
  for (auto& [key, n] : numbers_)
    if (n.texture.texture) SDL_DestroyTexture(n.texture.texture);
}

// Reads the store afresh and needs no earlier draw; the text format has to match what draw puts
// into shown_.
std::vector<std::string> Wallet::totals(World& world) const {
  std::vector<std::string> out;
  for (const WalletItem& item : sprites_.dressing().sceneOf(world.scenes().activeName()).wallet)
    out.push_back(item.key + " " + std::to_string(world.prefs().readInt(item.key)));
  return out;
}

void Wallet::draw(World& world) {
  shown_.clear();
  const std::vector<WalletItem>& items =
      sprites_.dressing().sceneOf(world.scenes().activeName()).wallet;
  if (items.empty()) return;
  struct Entry {
    const SpriteTexture* picture;
    const TextTexture* number;
  };
  std::vector<Entry> entries;
  float width = 0;
  for (const WalletItem& item : items) {
    std::string text = std::to_string(world.prefs().readInt(item.key));
    shown_.push_back(item.key + " " + text);
    Number& n = numbers_[item.key];
    // A missing texture also counts as stale, so a failed render is tried again at the next draw.
    if (n.text != text || !n.texture.texture) {
      if (n.texture.texture) SDL_DestroyTexture(n.texture.texture);
      TextStyle style;
      style.size = kNumberSize;
      style.color = kNumber;
      n.texture = fonts_.render(r_, text, style);
      n.text = text;
    }
    // Map nodes do not move on insertion, so this pointer stays valid while later items add their
    // keys.
    entries.push_back({sprites_.find(item.picture), &n.texture});
    width += kIcon + kGap + static_cast<float>(n.texture.width);
  }
  // The early return for no items keeps size() - 1 from wrapping. Two numbers 50 and 30 wide give
  // 2 * 50 + 80 + 28 + 24 = 232.
  width += kBetween * static_cast<float>(entries.size() - 1) + 2 * kPad;
  float height = kIcon + kPad;
  SDL_FRect plate{kLogicalWidth - kMargin - width, kMargin, width, height};
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  fill(r_, plate, kPlate);
  fill(r_, {plate.x, plate.y + plate.h - 2, plate.w, 2}, kPlateEdge);
  float x = plate.x + kPad;
  for (const Entry& e : entries) {
    if (e.picture) {
      const SpriteFrame& f = e.picture->frames[0];
      // The picture's own shape, fitted into the icon's square.
      float k = kIcon / static_cast<float>(std::max(e.picture->width, e.picture->height));
      // An 80 by 40 picture gets k = 0.5 and is drawn 40 by 20, centred in the square.
      float pw = static_cast<float>(e.picture->width) * k,
            ph = static_cast<float>(e.picture->height) * k;
      SDL_FRect d{x + (kIcon - pw) / 2, plate.y + (plate.h - ph) / 2, pw, ph};
      SDL_RenderCopyF(r_, e.picture->texture, &f.rect, &d);
    }
    // Advances even without a picture, which keeps the numbers in line with the measured width.
    x += kIcon + kGap;
    if (e.number->texture) {
      float tw = static_cast<float>(e.number->width), th = static_cast<float>(e.number->height);
      SDL_FRect d{x, plate.y + (plate.h - th) / 2, tw, th};
      SDL_RenderCopyF(r_, e.number->texture, nullptr, &d);
      x += tw;
    }
    x += kBetween;
  }
}

}  // namespace horde::frontend
