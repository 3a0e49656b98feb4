// The sprite batch on a software renderer drawing into a surface.
#include "frontend/sprite_batch.h"

#include <gtest/gtest.h>

namespace horde::frontend {
namespace {

// Text textures are made and freed every frame; one made where a freed one
// was must be drawn at its own size (the F3 overlay's lines came out cut off
// or stretched when the batch took the new texture for the old).
TEST(SpriteBatch, ATextureMadeWhereAFreedOneWasIsDrawnWhole) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 60, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  SpriteBatch batch(r);
  auto white = [&](int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
  };
  for (int round = 0; round < 8; ++round) {
    int w = round % 2 ? 300 : 100;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Texture* t = white(w, 20);
    batch.quad(t, true, {0, 0, w, 20}, {0, 0, static_cast<float>(w), 20}, {255, 255, 255, 255});
    batch.flush();
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    int lit = 0;
    for (int x = 0; x < 400; ++x)
      lit += (static_cast<Uint32*>(target->pixels)[10 * target->pitch / 4 + x] & 0xFF) > 128;
    EXPECT_EQ(lit, w) << "round " << round;
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace horde::frontend
