// A sound recipe: read, and when it reads, held to what the renderer relies on
// (track and note counts, lengths within the caps).
#include <cmath>
#include <cstdint>
#include <string>

#include "content/json_file.h"
#include "content/sound_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    SoundRecipe r = parseRecipe(text, "sounds/fuzzed.json");
    if (r.rate < 8000 || r.rate > 48000 || r.tracks.empty() || r.tracks.size() > kMaxRecipeTracks)
      __builtin_trap();
    double seconds = 0;
    for (const RecipeTrack& t : r.tracks)
      for (const NoteSpec& n : t.notes) {
        if (!(n.duration > 0 && n.duration <= kMaxSoundSeconds) || !std::isfinite(n.freq))
          __builtin_trap();
        seconds += n.duration;
      }
    if (seconds > kMaxRecipeNoteSeconds + 1e-9) __builtin_trap();
  } catch (const SceneError&) {
  }
  return 0;
}
