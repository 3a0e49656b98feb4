/*
 * Turns a JSON sound recipe into tracks of fully resolved notes. Defaults flow downwards by copy:
 * readRecipe lays the recipe's keys over a fresh NoteSpec, readTrack lays the track's keys over
 * its own copy, and each note starts from that. One Reader serves a whole recipe and carries the
 * file name for errors and the running total of note seconds, so limits that span tracks hold.
 * parseRecipe and readRecipeFolder put text and files in front of the same path.
 */
#include "content/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "content/json_file.h"
#include "content/text_file.h"

namespace horde {

using nlohmann::json;

namespace {

// Pairs a recipe's spelling with its wave. A wave added here also has to go into the error text in
// Reader::apply, which lists the names by hand.
struct WaveName {
  const char* name;
  Wave wave;
};
constexpr WaveName kWaves[] = {{"sine", Wave::Sine},         {"square", Wave::Square},
                               {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
                               {"noise", Wave::Noise},       {"rest", Wave::Rest}};

// Checks and converts single values for one recipe. Its methods are const so it can be passed by
// const reference, which is why the running total `spent` is mutable.
class Reader {
 public:
  Reader(std::string file) : file_(std::move(file)) {}
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw SceneError(file_, path, what);
  }
  double number(const json& j, const std::string& path, double lo, double hi) const {
    if (!j.is_number()) fail(path, "expected a number");
    double v = j.get<double>();
    // Written as a negated in-range test so that a NaN, which fails every comparison, is refused
    // as well.
    if (!(v >= lo && v <= hi)) fail(path, "expected a number from " + fmt(lo) + " to " + fmt(hi));
    return v;
  }
  // Takes a note name or a plain number of Hz. noteFrequency answers 0 for text it cannot read, so
  // a string such as "440" is refused while the number 440 passes.
  double pitch(const json& j, const std::string& path) const {
    if (j.is_string()) {
      double f = noteFrequency(j.get<std::string>());
      if (f <= 0) fail(path, "expected a frequency in Hz or a note name like \"A4\" or \"C#5\"");
      return f;
    }
    return number(j, path, 0, 20000);
  }
  // Applies the keys of `j` that describe notes onto `note`; `own` lists
  // the other keys this level of the recipe may hold.
  void apply(const json& j, const std::string& path, NoteSpec& note,
             std::initializer_list<const char*> own) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      std::string p = path + "/" + k;
      const json& v = it.value();
      // The caller's own keys are passed over here and must be read by the caller. "volume" is
      // such a key at every level, so it never becomes a note default through this method.
      if (std::find(own.begin(), own.end(), k) != own.end()) continue;
      if (k == "wave") {
        bool found = false;
        if (v.is_string())
          for (const WaveName& w : kWaves)
            if (v.get<std::string>() == w.name) note.wave = w.wave, found = true;
        if (!found) fail(p, "expected one of sine, square, triangle, saw, noise, rest");
      } else if (k == "freq") {
        note.freq = pitch(v, p);
      } else if (k == "to") {
        // The range starts at 0, so the -1 that means no sweep comes from NoteSpec's default or
        // from a text note, not from this key.
        note.to = pitch(v, p);
      } else if (k == "sweep") {
        if (!v.is_string() || (v != "exp" && v != "linear"))
          fail(p, "expected \"exp\" or \"linear\"");
        note.expSweep = v == "exp";
      } else if (k == "duration") {
        note.duration = number(v, p, 0.001, kMaxSoundSeconds);
      } else if (k == "attack" || k == "decay" || k == "release") {
        double& slot = k == "attack" ? note.attack : k == "decay" ? note.decay : note.release;
        slot = number(v, p, 0, kMaxSoundSeconds);
      } else if (k == "sustain") {
        note.sustain = number(v, p, 0, 1);
      } else if (k == "duty") {
        note.duty = number(v, p, 0.01, 0.99);
      } else if (k == "noise") {
        note.noise = number(v, p, 0, 1);
      } else if (k == "seed") {
        // A double holds every 32-bit integer exactly, so the largest seed survives the
        // conversion; a fraction is cut off.
        note.seed = static_cast<uint32_t>(number(v, p, 0, 4294967295.0));
      } else {
        fail(p, "unknown key; see docs/sounds.md for what a recipe holds");
      }
    }
  }

 private:
  static std::string fmt(double v) {
    // Stream output drops trailing zeros: 0.001 prints as "0.001" and 20000 as "20000", where
    // std::to_string would add six decimals.
    std::ostringstream s;
    s << v;
    return s.str();
  }
  std::string file_;

 public:
  // Seconds of notes rendered so far, over all tracks: what the recipe costs.
  mutable double spent = 0;
};

// Notes written as text: "C4 E4 G4:2 - C5:0.5" (pitch or "-" for a rest,
// optional length in beats).
std::vector<std::pair<std::string, double>> parseNoteText(const std::string& text,
                                                          const Reader& reader,
                                                          const std::string& path) {
  std::vector<std::pair<std::string, double>> out;
  std::istringstream in(text);
  for (std::string token; in >> token;) {
    double beats = 1;
    size_t colon = token.find(':');
    // Without a colon `colon` is npos, and substr then takes the whole token as the pitch.
    std::string pitch = token.substr(0, colon);
    if (colon != std::string::npos) {
      try {
        size_t used = 0;
        beats = std::stod(token.substr(colon + 1), &used);
        // stod stops at the first character it cannot use, so "C5:2x" uses 1 of 2 characters and
        // is refused. The throw joins stod's own exceptions in the catch below. "inf" gets through
        // here, and the length check in readTrack refuses it.
        if (used != token.size() - colon - 1 || !(beats > 0)) throw 0;
      } catch (...) {
        reader.fail(path, "note \"" + token + "\": expected PITCH:BEATS with BEATS above 0");
      }
    }
    // Checking the name here lets readTrack use noteFrequency's result without testing for 0
    // again.
    if (pitch != "-" && noteFrequency(pitch) <= 0)
      reader.fail(path, "note \"" + token + "\": expected a note name like A4, C#5 or \"-\"");
    out.emplace_back(pitch, beats);
  }
  return out;
}

// Reads one track into `out`; `at` counts its samples as the renderer will lay them.
RecipeTrack readTrack(const json& track, const std::string& path, NoteSpec base, double gain,
                      int rate, const Reader& reader) {
  if (!track.is_object()) reader.fail(path, "expected a track object with \"notes\"");
  // `base` is this track's own copy, so its keys do not reach the next track.
  reader.apply(track, path, base, {"notes", "volume", "repeat", "beat"});
  RecipeTrack out;
  // Volumes multiply: a recipe at 0.5 with a track at 2 gives a gain of 1.
  out.gain = gain;
  if (track.contains("volume")) out.gain *= reader.number(track["volume"], path + "/volume", 0, 4);
  int repeat = 1;
  if (track.contains("repeat"))
    repeat = static_cast<int>(reader.number(track["repeat"], path + "/repeat", 1, 256));
  // Seconds per beat. With the default, "G4" lasts 0.25 seconds and "G4:2" lasts 0.5.
  double beat = 0.25;
  if (track.contains("beat")) beat = reader.number(track["beat"], path + "/beat", 0.001, 10);
  if (!track.contains("notes")) reader.fail(path + "/notes", "expected the track's notes");
  const json& notes = track["notes"];
  size_t at = 0;
  uint32_t noteIndex = 0;
  auto add = [&](const NoteSpec& n) {
    // Tested before the length is turned into samples, so a huge or infinite length never reaches
    // llround.
    if ((static_cast<double>(at) / rate + n.duration) > kMaxSoundSeconds)
      reader.fail(path, "a sound is at most 60 seconds long");
    // The total lives in the reader, not in this call, so it keeps growing over repeats and over
    // the recipe's other tracks.
    reader.spent += n.duration;
    if (reader.spent > kMaxRecipeNoteSeconds)
      reader.fail(path, "a recipe holds at most " +
                            std::to_string(static_cast<int>(kMaxRecipeNoteSeconds)) +
                            " seconds of notes over all its tracks");
    // Each note is rounded to whole samples by itself: 0.25 seconds at 22050 Hz is 5512.5 samples
    // and counts as 5513.
    at += static_cast<size_t>(std::llround(n.duration * rate));
    out.notes.push_back(n);
  };
  // noteIndex is not reset between rounds, so a repeated note gets a new seed each time.
  for (int r = 0; r < repeat; ++r) {
    if (notes.is_string()) {
      for (auto& [pitch, beats] :
           parseNoteText(notes.get<std::string>(), reader, path + "/notes")) {
        NoteSpec n = base;
        // The text's beats always set the length; a "duration" from the recipe or track has no
        // effect on text notes.
        n.duration = beats * beat;
        if (pitch == "-")
          n.wave = Wave::Rest;
        else
          n.freq = noteFrequency(pitch), n.to = -1;
        n.seed = base.seed + noteIndex++;
        add(n);
      }
    } else if (notes.is_array()) {
      for (size_t i = 0; i < notes.size(); ++i) {
        std::string p = path + "/notes/" + std::to_string(i);
        if (!notes[i].is_object()) reader.fail(p, "expected a note object");
        NoteSpec n = base;
        // Set before apply, so a "seed" in the note itself replaces the counted one.
        n.seed = base.seed + noteIndex++;
        reader.apply(notes[i], p, n, {"volume", "beats"});
        if (notes[i].contains("volume"))
          n.volume = reader.number(notes[i]["volume"], p + "/volume", 0, 4);
        // Read after apply, so "beats" wins when the note also gives a "duration".
        if (notes[i].contains("beats"))
          n.duration = reader.number(notes[i]["beats"], p + "/beats", 0.001, 1000) * beat;
        add(n);
      }
    } else {
      reader.fail(path + "/notes", "expected a list of notes or a text like \"C4 E4 G4:2 -\"");
    }
  }
  return out;
}

}  // namespace

// Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8. The
// result is equal temperament around A4 = 440 Hz.
double noteFrequency(const std::string& name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // The length is compared first, so for "A#", where no digit is left, the character tests are not
  // reached.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
  // Twelve semitones an octave, with C first: A4 is (4 + 1) * 12 + 9 = 69 and gives 440 Hz; C5 is
  // 72 and gives about 523.25. Cb4 is 59, the same as B3.
  int midi = (name[i] - '0' + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundRecipe readRecipe(const json& recipe, const std::string& fileName) {
  Reader reader(fileName);
  if (!recipe.is_object()) reader.fail("", "expected a sound recipe object");
  SoundRecipe out;
  if (recipe.contains("rate"))
    out.rate = static_cast<int>(reader.number(recipe["rate"], "/rate", 8000, 48000));
  double gain = 1;
  if (recipe.contains("volume")) gain = reader.number(recipe["volume"], "/volume", 0, 4);
  NoteSpec base;
  reader.apply(recipe, "", base, {"rate", "volume", "tracks", "notes", "beat", "repeat"});
  if (recipe.contains("tracks")) {
    const json& tracks = recipe["tracks"];
    if (!tracks.is_array() || tracks.empty()) reader.fail("/tracks", "expected a list of tracks");
    if (tracks.size() > kMaxRecipeTracks)
      reader.fail("/tracks",
                  "a recipe has at most " + std::to_string(kMaxRecipeTracks) + " tracks");
    for (size_t i = 0; i < tracks.size(); ++i)
      out.tracks.push_back(
          readTrack(tracks[i], "/tracks/" + std::to_string(i), base, gain, out.rate, reader));
  } else if (recipe.contains("notes")) {
    // A recipe with bare notes is wrapped as a single track. "volume" is left out because `gain`
    // already holds it, and the empty path makes errors read "/notes".
    json track = json::object();
    track["notes"] = recipe["notes"];
    if (recipe.contains("beat")) track["beat"] = recipe["beat"];
    if (recipe.contains("repeat")) track["repeat"] = recipe["repeat"];
    out.tracks.push_back(readTrack(track, "", base, gain, out.rate, reader));
  } else {
    reader.fail("", "expected \"notes\" or \"tracks\"");
  }
  return out;
}

SoundRecipe parseRecipe(const std::string& text, const std::string& fileName) {
  return readRecipe(parseJsonFile(text, fileName), fileName);
}

std::map<std::string, SoundRecipe> readRecipeFolder(const std::filesystem::path& folder,
                                                    std::vector<std::string>* problems) {
  namespace fs = std::filesystem;
  std::map<std::string, SoundRecipe> out;
  std::error_code ec;
  // A folder that is not there gives an empty map, not an error.
  if (!fs::is_directory(folder, ec)) return out;
  for (auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    // A recipe that cannot be read parses as empty, and its parser says what is wrong.
    std::string text = readTextFile(entry.path()).value_or(std::string());
    try {
      // The right side is evaluated before the map is touched, so a recipe that throws leaves no
      // entry behind.
      out[entry.path().stem().string()] =
          parseRecipe(text, "sounds/" + entry.path().filename().string());
    } catch (const SceneError& e) {
      if (!problems) throw;
      problems->push_back(e.what());
    }
  }
  return out;
}

}  // namespace horde
