/*
 * Schedules removal of the behaviour's own object on its first frame, taking the delay from the
 * table row given at construction.
 */
#include "game/navigation/timed_removal.h"

#include "engine/class_registry.h"

namespace horde {
namespace {

const TimedRemovalRow kRows[] = {
    {.className = "Destroyd",
     .summary = "removes its object 20 s of game time after its first frame",
     .lifetime = 20},
    {.className = "AchivmentsDestroy",
     .summary = "removes its own object 7 s after it starts",
     .lifetime = 7},
};

}  // namespace

// The table is static, so references to its rows stay valid after the span is gone.
std::span<const TimedRemovalRow> TimedRemoval::rows() { return kRows; }

void TimedRemoval::onFirstFrame() { destroySelf(row_.lifetime); }

void TimedRemoval::describe(ClassBuilder<TimedRemoval>& b, const TimedRemovalRow& row) {
  b.summary(row.summary);
}

}  // namespace horde
