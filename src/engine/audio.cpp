/*
 * Forwards each source's requests to the world's sink, if there is one. Starts are logged before
 * the sink is looked up, so a headless run logs them too. Empty clips are neither logged nor
 * played.
 */
#include "engine/audio.h"

#include "engine/world.h"

namespace horde {

void AudioSource::play() {
  if (clip.empty()) return;
  world().logSound(*this, clip, false);
  if (AudioSink* sink = world().audioSink()) sink->play(*this, clip, false);
}

void AudioSource::playOnce(const SoundClip& c) {
  if (c.empty()) return;
  world().logSound(*this, c, true);
  if (AudioSink* sink = world().audioSink()) sink->play(*this, c, true);
}

void AudioSource::stop() {
  if (AudioSink* sink = world().audioSink()) sink->stop(*this);
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (AudioSink* sink = world().audioSink()) sink->sourceVolumeChanged(*this);
}

void AudioSource::onAttach() {
  if (playOnCreate) play();
}

void AudioSource::onDetach() {
  // Tells the sink that this source is leaving, since calls to it pass the source by reference.
  if (AudioSink* sink = world().audioSink()) sink->sourceGone(*this);
}

}  // namespace horde
