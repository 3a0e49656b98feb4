// The player's stored totals in the top-right corner of a scene that shows
// them (dressing.json's "wallet": the menu shows coins and diamonds), each
// beside its picture. Read from the store as the frame is drawn; nothing is
// written.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

#include "content/dressing.h"
#include "engine/world.h"
#include "frontend/fonts.h"
#include "frontend/sprite_bank.h"

namespace horde::frontend {

class Wallet {
 public:
  Wallet(SDL_Renderer* renderer, SpriteBank& sprites, Fonts& fonts);
  ~Wallet();
  Wallet(const Wallet&) = delete;
  Wallet& operator=(const Wallet&) = delete;

  // Draws the totals of the active scene's wallet, if it has one.
  void draw(World& world);
  // The totals as drawn by the last draw, in order ("coins 120").
  const std::vector<std::string>& shown() const { return shown_; }
  // The totals the scene shows now, as draw would draw them.
  std::vector<std::string> totals(World& world) const;

 private:
  SDL_Renderer* r_;
  SpriteBank& sprites_;
  Fonts& fonts_;
  struct Number {
    std::string text;
    TextTexture texture;
  };
  std::map<std::string, Number> numbers_;  // by key
  std::vector<std::string> shown_;
};

}  // namespace horde::frontend
