// The world's construction and its services: warnings, listener, links, sound log.
#include "engine/world.h"

#include <algorithm>
#include <cstdio>

#include "engine/outside_link.h"
#include "engine/text_format.h"

namespace horde {

World::World(PrefStore& prefs, const ClassRegistry& classes)
    : prefs_(&prefs),
      classes_(classes),
      scenes_(*this),
      physics_(std::make_unique<Physics>(*this)) {}

World::~World() {
  // Routines go first, while the objects and services they may refer to still exist.
  destroyAllRoutines();
  // Box2D bodies go with the physics world; components must not touch it.
  for (auto& slot : slots_)
    if (slot.object)
      for (auto& c : slot.object->components_) c->attached_ = false;
  // Reset by hand because members are destroyed in reverse order of declaration: slots_ would
  // otherwise free the components before the physics went.
  physics_.reset();
}

void World::warn(const std::string& message) {
  // Escaped for the terminal only; the log gets the message as given.
  std::fprintf(stderr, "horde: warning: %s\n", forTerminal(message).c_str());
  log_.addWarning(message);
}

void WorldLog::addWarning(const std::string& message) {
  if (recentLimit > 0) {
    append(warnings, message);
    return;
  }
  // The first time inserts a count of 0, so a message given three times is listed once with a
  // count of 2.
  auto [it, first] = repeats.try_emplace(message, 0);
  if (first) {
    warnings.push_back(message);
  } else {
    ++it->second;
  }
}

void World::setListener(float volume, bool paused) {
  listener_.volume = volume;
  listener_.paused = paused;
  if (audioSink_) audioSink_->listenerChanged(volume, paused);
}

void World::openLink(const std::string& url) {
  if (std::string problem = outsideLinkProblem(url); !problem.empty()) {
    warn("outside link refused (" + problem + "; only http/https links to a host on the " +
         "internet open): \"" + url + "\"");
    // A refused link leaves a warning but no entry among the links.
    return;
  }
  log_.addLink({frame_, url});
  if (app_.openLinkHook) app_.openLinkHook(url);
}

void World::logSound(const AudioSource& source, const SoundClip& clip, bool layered) {
  // The path and clip name are kept as strings, so the entry outlives the object.
  log_.addSound({frame_, source.object().path(), clip.name, layered});
}

}  // namespace horde
