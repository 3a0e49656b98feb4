// The routine scheduler: waits, starting, stopping and resuming routines.
// Routines sit in slots; waits are kept by the slice of time they run out
// in, so starting, waking and stopping a routine cost the same however many
// there are.
#include <algorithm>
#include <climits>
#include <cmath>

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

namespace {
int64_t sliceOf(double at, double slices) {
  double k = std::floor(at * slices);
  if (!(k >= -9e18)) return INT64_MIN;  // also not a number: due at once, as before
  if (k > 9e18) return INT64_MAX;
  return static_cast<int64_t>(k);
}
}  // namespace

void World::queueWake(const RoutineWake& wake) {
  int64_t key = sliceOf(wake.at, kWakeSlices);
  // Routines that wait alike go to one slice: remember the last.
  if (!lastWakeSlice_ || key != lastWakeKey_) {
    lastWakeKey_ = key;
    auto [it, fresh] = wakes_.try_emplace(key);
    // A new slice reuses the storage of one already taken.
    if (fresh && !spareSlices_.empty()) {
      it->second = std::move(spareSlices_.back());
      spareSlices_.pop_back();
    }
    lastWakeSlice_ = &it->second;
  }
  lastWakeSlice_->push_back(wake);
}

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
  if (!owner.live_) {
    h.destroy();
    return;
  }
  uint32_t slot;
  if (!freeRoutines_.empty()) {
    slot = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  uint64_t serial = nextRoutineSerial_++;
  routines_[slot] = {h, &owner, serial, false};
  auto& mine = owner.routines_;
  if (mine.size() == mine.capacity()) dropEnded(owner);  // before growing: amortised O(1)
  mine.push_back({slot, serial});
  resumeRoutine(slot);
}

bool World::routineEnded(uint32_t slot, uint64_t serial) const {
  return slot >= routines_.size() || routines_[slot].serial != serial;
}

void World::dropEnded(Behaviour& owner) {
  std::erase_if(owner.routines_, [&](const std::pair<uint32_t, uint64_t>& e) {
    return routineEnded(e.first, e.second);
  });
}

void World::stopRoutines(Behaviour& owner) {
  if (owner.routines_.empty()) return;
  for (auto [slot, serial] : owner.routines_) {
    if (routineEnded(slot, serial)) continue;
    RoutineEntry& r = routines_[slot];
    if (r.cancelled) continue;
    r.cancelled = true;
    // The routine running now is freed when it suspends (resumeRoutine).
    if (r.handle && r.handle != running_) {
      r.handle.destroy();
      freeRoutine(slot);
    }
  }
  dropEnded(owner);
}

void World::freeRoutine(uint32_t slot) {
  routines_[slot] = {};
  freeRoutines_.push_back(slot);
}

void World::destroyAllRoutines() {
  for (auto& r : routines_)
    if (r.handle && r.handle != running_) r.handle.destroy();
  routines_.clear();
  freeRoutines_.clear();
  wakes_.clear();
  lastWakeSlice_ = nullptr;
}

void World::resumeRoutine(uint32_t slot) {
  Routine::Handle h = routines_[slot].handle;
  uint64_t serial = routines_[slot].serial;
  Routine::Handle previous = running_;
  running_ = h;
  h.promise().waiting = false;
  withCurrent(this, [&] { h.resume(); });
  running_ = previous;
  // Slots stay put while routines run; a new routine takes another one.
  if (slot >= routines_.size() || routines_[slot].serial != serial) return;  // scene unloaded
  RoutineEntry& r = routines_[slot];
  if (h.done() || r.cancelled) {
    std::exception_ptr error = h.promise().error;
    h.destroy();
    freeRoutine(slot);
    if (error) std::rethrow_exception(error);
    return;
  }
  if (h.promise().waiting) queueWake({h.promise().resumeAt, serial, slot});
}

void World::runRoutines() {
  // Every wait that has run out by now, resumed in start order; a routine
  // that waits again (even 0 s) is resumed next frame at the earliest.
  dueNow_.clear();
  notYet_.clear();
  double now = gameTime_ + kTimeEpsilon;
  int64_t lastKey = sliceOf(now, kWakeSlices);
  while (!wakes_.empty() && wakes_.begin()->first <= lastKey) {
    auto first = wakes_.begin();
    for (const RoutineWake& w : first->second) (now < w.at ? notYet_ : dueNow_).push_back(w);
    if (lastWakeSlice_ == &first->second) lastWakeSlice_ = nullptr;
    first->second.clear();
    if (spareSlices_.size() < 8) spareSlices_.push_back(std::move(first->second));
    wakes_.erase(first);
  }
  for (const RoutineWake& w : notYet_) queueWake(w);
  // Routines that wait alike wake in the order they began to wait, mostly
  // their start order already.
  auto byStart = [](const RoutineWake& a, const RoutineWake& b) { return a.serial < b.serial; };
  if (!std::is_sorted(dueNow_.begin(), dueNow_.end(), byStart))
    std::sort(dueNow_.begin(), dueNow_.end(), byStart);
  for (size_t i = 0; i < dueNow_.size(); ++i) {
    const RoutineWake& due = dueNow_[i];
    if (due.slot >= routines_.size()) continue;
    RoutineEntry& r = routines_[due.slot];
    if (r.serial != due.serial || r.cancelled || !r.handle || !r.handle.promise().waiting) continue;
    try {
      resumeRoutine(due.slot);
    } catch (...) {
      // The rest keep their waits for the next frame.
      for (size_t k = i + 1; k < dueNow_.size(); ++k) queueWake(dueNow_[k]);
      throw;
    }
  }
}

}  // namespace horde
