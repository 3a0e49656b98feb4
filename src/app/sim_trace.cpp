/*
 * Writes one JSON line per call about a single object, found by its path. The first match is
 * remembered by id, and each later call resolves that id again instead of comparing paths. So a
 * second object with the same path never takes over once the first is gone.
 */
#include "app/sim_trace.h"

#include "content/json_stream.h"
#include "content/state_dump.h"

namespace horde {

SimTrace::SimTrace(std::ostream& out, std::string path) : out_(out), path_(std::move(path)) {}

void SimTrace::frame(World& world) {
  if (!followed_) {
    for (SceneObject* o : world.objects()) {
      if (o->path() != path_) continue;
      followed_ = o->id();
      break;
    }
  }
  SceneObject* object = followed_ ? world.resolve(*followed_) : nullptr;
  // The buffer is kept between calls and has to be emptied before the next line.
  line_.clear();
  JsonStream out(line_, -1);
  out.beginObject();
  out.field("frame", world.frame());
  // As the dump writes its game time.
  out.field("gameTime", floatJson(static_cast<float>(world.gameTime())));
  if (object) {
    writeObjectFields(out, *object);
  } else {
    out.field("path", path_);
    out.field("absent", followed_ ? "gone" : "not yet");
  }
  out.endObject();
  line_ += '\n';
  out_ << line_;
}

}  // namespace horde
