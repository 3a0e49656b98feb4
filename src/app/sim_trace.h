// `horde sim --trace`: one object's state after every frame, as JSON lines,
// for a designer's plots. Each line is the object's entry of the dump at that
// frame with the frame and the game time before it. See docs/dump.md.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "engine/world.h"

namespace horde {

class SimTrace {
 public:
  // `path` names the object as the dump does ("Canvas/Coins").
  SimTrace(std::ostream& out, std::string path);

  // The line for the frame the world has just run (frame 0: the start).
  // The first object with the path is followed until it is destroyed; a
  // frame without it writes a line saying "not yet" or "gone".
  void frame(World& world);

  bool found() const { return followed_.has_value(); }
  const std::string& path() const { return path_; }

 private:
  std::ostream& out_;
  std::string path_;
  std::optional<ObjectId> followed_;
  std::string line_;
};

}  // namespace horde
