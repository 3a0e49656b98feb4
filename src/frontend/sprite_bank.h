// Every picture of data/sprites/, turned into a texture once at start-up.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <string>

#include "frontend/sprite.h"

namespace horde::frontend {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  Vec2 tile;
  int border = 0;
};

class SpriteBank {
 public:
  // Reads every .txt file of `folder`; throws SpriteError on a broken one.
  SpriteBank(SDL_Renderer* renderer, const std::filesystem::path& folder);
  ~SpriteBank();
  SpriteBank(const SpriteBank&) = delete;
  SpriteBank& operator=(const SpriteBank&) = delete;

  // nullptr for an unknown name (reported once).
  const SpriteTexture* find(const std::string& name);
  size_t size() const { return sprites_.size(); }

 private:
  void load(SDL_Renderer* renderer, const std::filesystem::path& file);
  std::map<std::string, SpriteTexture> sprites_;
  std::map<std::string, bool> reported_;
};

}  // namespace horde::frontend
