// Sounds from recipes: notes of simple waves with a pitch sweep and an
// envelope, in one or more tracks mixed together, rendered into 16-bit mono
// WAV data in memory. The recipe format is described in docs/sounds.md.
// The same recipe always gives the same bytes.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace horde::frontend {

struct SampleBuffer {
  int rate = 22050;
  std::vector<float> samples;  // -1..1
};

constexpr double kMaxSoundSeconds = 60;
// What one recipe may ask to be rendered, so that no recipe holds up the
// start: tracks, and seconds of notes summed over all tracks and repeats.
constexpr size_t kMaxRecipeTracks = 16;
constexpr double kMaxRecipeNoteSeconds = 240;

// Throws SceneError (file, path in the recipe, what was expected).
SampleBuffer synthesize(const nlohmann::json& recipe, const std::string& fileName);
// A RIFF/WAVE file of 16-bit signed mono PCM.
std::vector<uint8_t> encodeWav(const SampleBuffer& buffer);
// Reads the recipe text (comments allowed) and renders it as WAV data.
std::vector<uint8_t> recipeToWav(const std::string& text, const std::string& fileName);

// Frequency of a note name such as "A4", "C#5" or "Eb3", in Hz; 0 when the
// text is not one.
double noteFrequency(const std::string& name);

}  // namespace horde::frontend
