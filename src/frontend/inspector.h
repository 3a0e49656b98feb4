// The F3 inspector: one selected object and what the panel says of it (its
// path, its components and their fields as the state dump reads them, its
// children and the contacts it is in), walking the object tree, and the
// host's pause and single steps. Selection and stepping are presentation and
// host control: the world is only read here, and a step runs frames the
// world would have run anyway.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world.h"

namespace horde::frontend {

class Inspector {
 public:
  // The keys, as the panel and docs/level-design.md tell them.
  static constexpr const char* kPauseKey = "F5";
  static constexpr const char* kFrameKey = "F6";
  static constexpr const char* kPhysicsStepKey = "F7";

  bool shown() const { return shown_; }
  void setShown(bool on);

  // The selected object while it lives, else nullptr.
  SceneObject* selected(const World& world) const;
  void select(const SceneObject* object);

  enum class Walk { Up, Down, Left, Right };  // previous/next sibling, parent, first child
  // Moves the selection through the tree; with nothing selected, picks the first root.
  void walk(const World& world, Walk way);

  // The panel's lines for the selection (a hint when there is none).
  std::vector<std::string> lines(World& world) const;
  // The first panel line shown, for a panel taller than the screen.
  int scroll() const { return scroll_; }
  void scrollBy(int lines);

  // The host's pause: the world runs no frame but the steps asked for.
  bool paused() const { return paused_; }
  void setPaused(bool on) { paused_ = on; }
  enum class Step { None, Frame, PhysicsStep };
  // Pauses, and asks the host for one world frame or for the frames up to
  // and including the next physics step.
  void askStep(Step step);
  Step takeStep();

 private:
  bool shown_ = false;
  ObjectId selected_;
  int scroll_ = 0;
  bool paused_ = false;
  Step step_ = Step::None;
};

// Runs the step asked for (Inspector::takeStep) with `frame`, which runs one
// world frame: one call, or as many as it takes until the world has run one
// more physics step (at most `limit` frames: time may stand still). Returns
// the frames run.
template <class RunFrame>
int runStep(Inspector::Step step, const World& world, RunFrame frame, int limit = 120) {
  if (step == Inspector::Step::Frame) {
    frame();
    return 1;
  }
  if (step != Inspector::Step::PhysicsStep) return 0;
  uint64_t steps = world.physicsSteps();
  int ran = 0;
  while (world.physicsSteps() == steps && ran < limit) {
    frame();
    ++ran;
  }
  return ran;
}

}  // namespace horde::frontend
