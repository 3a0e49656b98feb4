#include "frontend/sprite_bank.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace horde::frontend {

namespace fs = std::filesystem;

SpriteBank::SpriteBank(SDL_Renderer* renderer, const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  try {
    for (const fs::path& file : files) load(renderer, file);
  } catch (...) {
    for (auto& [name, sprite] : sprites_) SDL_DestroyTexture(sprite.texture);
    throw;
  }
}

void SpriteBank::load(SDL_Renderer* renderer, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string shown = "sprites/" + file.filename().string();
  SpriteImage image = parseSprite(text.str(), shown);
  std::vector<uint8_t> bytes;
  bytes.reserve(image.pixels.size() * 4);
  for (Rgba p : image.pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (!t) throw SpriteError(shown + ": no texture: " + SDL_GetError());
  SDL_UpdateTexture(t, nullptr, bytes.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // crisp pixel art
  sprites_[file.stem().string()] = {t, image.width, image.height, image.tile, image.border};
}

SpriteBank::~SpriteBank() {
  for (auto& [name, s] : sprites_) SDL_DestroyTexture(s.texture);
}

const SpriteTexture* SpriteBank::find(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  if (!reported_[name])
    std::fprintf(stderr, "horde: warning: no picture \"%s\" in data/sprites/\n", name.c_str());
  reported_[name] = true;
  return nullptr;
}

}  // namespace horde::frontend
