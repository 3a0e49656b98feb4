// Sounds from recipes: notes of simple waves with a pitch sweep and an
// envelope, in one or more tracks mixed together, rendered into 16-bit mono
// WAV data in memory. The recipe format is described in docs/sounds.md.
// The same recipe always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/sound_recipe.h"

namespace horde::frontend {

struct SampleBuffer {
  int rate = 22050;
  std::vector<float> samples;  // -1..1
};

// Renders what the recipe reader read.
SampleBuffer synthesize(const SoundRecipe& recipe);
// A RIFF/WAVE file of 16-bit signed mono PCM.
std::vector<uint8_t> encodeWav(const SampleBuffer& buffer);
// Reads the recipe text (comments allowed) and renders it as WAV data; throws SceneError.
std::vector<uint8_t> recipeToWav(const std::string& text, const std::string& fileName);

}  // namespace horde::frontend
