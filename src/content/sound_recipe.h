// Sound recipes (data/sounds/<name>.json, docs/sounds.md) read into notes:
// every note of every track with its wave, pitch, envelope and length, the
// defaults of its track and recipe applied. Reading needs no sound device, so
// horde check and the window read every recipe before anything plays; the
// frontend renders what is read (frontend/sound_synth.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace horde {

constexpr double kMaxSoundSeconds = 60;
// What one recipe may ask to be rendered, so that no recipe holds up the
// start: tracks, and seconds of notes summed over all tracks and repeats.
constexpr size_t kMaxRecipeTracks = 16;
constexpr double kMaxRecipeNoteSeconds = 240;

enum class Wave { Sine, Square, Triangle, Saw, Noise, Rest };

// What a note plays; a track's and the recipe's keys give the defaults.
struct NoteSpec {
  Wave wave = Wave::Square;
  double freq = 440;
  double to = -1;  // sweep end; < 0: none
  bool expSweep = true;
  double duration = 0.1;
  double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
  double volume = 1;
  double duty = 0.5;
  double noise = 0;
  uint32_t seed = 1;
};

struct RecipeTrack {
  double gain = 1;              // the recipe's volume times the track's
  std::vector<NoteSpec> notes;  // one after another
};

struct SoundRecipe {
  int rate = 22050;
  std::vector<RecipeTrack> tracks;  // mixed together
};

// Throws SceneError (file, path in the recipe, what was expected).
SoundRecipe readRecipe(const nlohmann::json& recipe, const std::string& fileName);
// From the recipe's text (comments allowed).
SoundRecipe parseRecipe(const std::string& text, const std::string& fileName);

// Every recipe of `folder` (data/sounds/) by name. Without `problems` the
// first broken recipe throws SceneError; with it each is added there
// ("sounds/x.json: /tracks/0/notes: what was expected") and reading goes on.
std::map<std::string, SoundRecipe> readRecipeFolder(const std::filesystem::path& folder,
                                                    std::vector<std::string>* problems = nullptr);

// Frequency of a note name such as "A4", "C#5" or "Eb3", in Hz; 0 when the
// text is not one.
double noteFrequency(const std::string& name);

}  // namespace horde
