/*
 * Turns a recipe's text into WAV bytes in three stages: parse, synthesize into floats, encode as
 * 16-bit samples. Within a track the notes follow one another; every track starts at sample 0 and
 * is added onto the same buffer. Noise comes from a generator seeded by the note itself, so the
 * output does not depend on earlier calls.
 */
#include "frontend/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace horde::frontend {

namespace {

constexpr double kTwoPi = 6.283185307179586;

uint32_t xorshift(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

double unitNoise(uint32_t& s) { return (xorshift(s) & 0xFFFFFF) / double(0x7FFFFF) - 1.0; }

// Adds one note at `start` (in samples) into `out`; returns its length.
size_t renderNote(const NoteSpec& n, double gain, int rate, size_t start, std::vector<float>& out) {
  size_t count = static_cast<size_t>(std::llround(n.duration * rate));
  // The buffer only grows, with silence, so a shorter track mixes into what a longer one left.
  // This comes before the rest check so that a rest at the end still lengthens the sound.
  if (out.size() < start + count) out.resize(start + count, 0.0f);
  if (n.wave == Wave::Rest) return count;
  double a = n.attack, d = n.decay, r = n.release;
  double parts = a + d + r;
  // An envelope longer than its note is squeezed in proportion: 0.1 + 0.1 + 0.2 s in a 0.2 s note
  // becomes 0.05 + 0.05 + 0.1.
  if (parts > n.duration) {
    double k = n.duration / parts;
    a *= k, d *= k, r *= k;
  }
  // Zero would stay zero through every xorshift step and give no noise.
  uint32_t seed = n.seed ? n.seed : 1;
  double phase = 0, held = unitNoise(seed);
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double u = n.duration > 0 ? t / n.duration : 0;
    double f = n.freq;
    // A negative target means no sweep. Halfway from 400 to 100 the exponential sweep is at 200,
    // the linear one at 250; the ratio needs both ends above 0.
    if (n.to >= 0) {
      if (n.expSweep && n.freq > 0 && n.to > 0)
        f = n.freq * std::pow(n.to / n.freq, u);
      else
        f = n.freq + (n.to - n.freq) * u;
    }
    double env;
    // A zero attack or decay makes its test fail, so neither division is reached with 0.
    if (t < a)
      env = t / a;
    else if (t < a + d)
      env = 1 - (1 - n.sustain) * (t - a) / d;
    else if (t < n.duration - r)
      env = n.sustain;
    else
      env = r > 0 ? n.sustain * std::max(0.0, (n.duration - t) / r) : n.sustain;
    double s = 0;
    switch (n.wave) {
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        s = phase < n.duty ? 1 : -1;
        break;
      case Wave::Triangle:
        s = 4 * std::fabs(phase - 0.5) - 1;
        break;
      case Wave::Saw:
        s = 2 * phase - 1;
        break;
      case Wave::Noise:
        s = held;
        break;
      case Wave::Rest:
        break;
    }
    if (n.noise > 0) s = s * (1 - n.noise) + unitNoise(seed) * n.noise;
    out[start + i] += static_cast<float>(s * env * n.volume * gain);
    // Phase is accumulated rather than computed from t, so a sweep bends the pitch without jumps
    // in the wave.
    double next = phase + f / rate;
    // Noise takes a new value every half period (every sample without a pitch).
    if (n.wave == Wave::Noise && (f <= 0 || std::floor(next * 2) != std::floor(phase * 2)))
      held = unitNoise(seed);
    phase = next - std::floor(next);
  }
  return count;
}

}  // namespace

SampleBuffer synthesize(const SoundRecipe& recipe) {
  SampleBuffer buffer;
  buffer.rate = recipe.rate;
  for (const RecipeTrack& track : recipe.tracks) {
    size_t at = 0;
    for (const NoteSpec& n : track.notes)
      at += renderNote(n, track.gain, buffer.rate, at, buffer.samples);
  }
  // Clamped only once all tracks are summed; the encoder relies on this range to fit 16 bits.
  for (float& s : buffer.samples) s = std::clamp(s, -1.0f, 1.0f);
  return buffer;
}

std::vector<uint8_t> encodeWav(const SampleBuffer& buffer) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  uint32_t dataBytes = static_cast<uint32_t>(buffer.samples.size() * 2);
  out.reserve(44 + dataBytes);
  tag("RIFF");
  // The RIFF size leaves out the first 8 bytes of the 44-byte header.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(buffer.rate));
  u32(static_cast<uint32_t>(buffer.rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (float s : buffer.samples)
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  return out;
}

std::vector<uint8_t> recipeToWav(const std::string& text, const std::string& fileName) {
  return encodeWav(synthesize(parseRecipe(text, fileName)));
}

}  // namespace horde::frontend
