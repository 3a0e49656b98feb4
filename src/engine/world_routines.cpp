// The routine scheduler: waits, starting, stopping and resuming routines.
#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

namespace world_internal {
// Routines are coroutines that run on game time. startRoutine takes one over and runs it up to its
// first wait, Wait stores the time at which to go on, and runRoutines resumes those that are due.
// Stopping marks an entry as cancelled, and entries without a handle are swept out at the end of a
// pass. g_current tells a Wait whose clock to read.
World* g_current = nullptr;
}  // namespace world_internal

using world_internal::g_current;
using world_internal::kTimeEpsilon;
using world_internal::withCurrent;

void Wait::await_suspend(Routine::Handle h) const noexcept {
  World* w = World::current();
  // At game time 2.0 a wait of 0.5 seconds is due at 2.5.
  h.promise().resumeAt = (w ? w->gameTime() : 0.0) + static_cast<double>(seconds);
  h.promise().waiting = true;
}

World* World::current() { return g_current; }

void World::startRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // A routine of an owner that is not live is destroyed without running.
  if (!owner.live_) {
    h.destroy();
    return;
  }
  routines_.push_back({h, &owner});
  resumeRoutine(routines_.size() - 1);
}

void World::stopRoutines(Behaviour& owner) {
  for (RoutineEntry& r : routines_) {
    if (r.owner != &owner || r.cancelled) continue;
    r.cancelled = true;
    // The running routine cannot be destroyed from within itself; it is only marked, and
    // resumeRoutine destroys it once it gives back control.
    if (r.handle && r.handle != running_) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void World::resumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].handle;
  Routine::Handle previous = running_;
  running_ = h;
  h.promise().waiting = false;
  withCurrent(this, [&] { h.resume(); });
  running_ = previous;
  // The entry may have moved (routines started meanwhile); find it again.
  for (RoutineEntry& r : routines_) {
    if (r.handle != h) continue;
    if (h.done() || r.cancelled) {
      // The error lives in the coroutine's frame, so it is copied out before destroy.
      std::exception_ptr error = h.promise().error;
      h.destroy();
      r.handle = {};
      r.cancelled = true;
      if (error) std::rethrow_exception(error);
    }
    break;
  }
}

void World::runRoutines() {
  // The count is fixed up front: routines started during the pass are appended behind it and have
  // already had their first run.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (r.cancelled || !r.handle || !r.handle.promise().waiting) continue;
    if (gameTime_ + kTimeEpsilon < r.handle.promise().resumeAt) continue;
    resumeRoutine(i);
  }
  cleanRoutines();
}

void World::cleanRoutines() {
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

}  // namespace horde
