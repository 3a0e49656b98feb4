/*
 * Runs two kinds of level clock. Timer counts up in a routine that changes sec and min, writes the
 * label and then waits, so a text is written before the first wait. Countdown works per frame: it
 * subtracts the frame time, rewrites its label and requests a scene load once the time is below
 * zero.
 */
#include "game/waves/level_timers.h"

#include <cmath>
#include <cstdlib>

#include "engine/class_registry.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/progress/wrapping_int.h"

namespace horde {
namespace {

const CountdownRow kCountdowns[] = {
    {.className = "MissionsTimer", .targetScene = 6},
    {.className = "KrepkiyNagrada", .targetScene = 9},
    {.className = "TimerMissions", .targetScene = 10},
};

}  // namespace

std::span<const CountdownRow> Countdown::rows() { return kCountdowns; }

std::string formatPadded(int32_t value, int digits) {
  // Widened first, because the absolute value of the smallest int32_t does not fit in 32 bits.
  std::string text = std::to_string(std::llabs(static_cast<long long>(value)));
  // The sign is not counted as a digit and is added last, so the zeros land between it and the
  // number.
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

void Timer::onFirstFrame() {
  if (SceneObject* o = world().findByName("TimerText"))
    timerText = ComponentRef<Label>(o->get<Label>());
  startRoutine(tick());
}

Routine Timer::tick() {
  while (true) {
    if (sec == 59) {
      // The -1 makes up for the addition that follows: with delta 1, "00 : 59" is followed by "01
      // : 00".
      sec = -1;
      min = wrappingAdd(min, 1);
    }
    sec = wrappingAdd(sec, delta);
    if (Label* label = timerText.get())
      label->setText(formatPadded(min, 2) + " : " + formatPadded(sec, 2));
    co_await seconds(1);
  }
}

void Countdown::onFirstFrame() {
  // The starting time is shown unrounded; rounding begins with the first running frame.
  if (Label* label = textTimer.get()) label->setText(formatFloat(timeStart));
}

void Countdown::onFrame() {
  if (timerRunning) {
    // The starting value itself is used up, so from here on timeStart holds the remaining time.
    timeStart -= world().deltaTime();
    // Nearest whole number, halves to even (the default rounding mode).
    show(std::nearbyint(timeStart));
  }
  // Tested outside the running branch, so a negative time loads the scene even while the timer is
  // stopped; exactly 0 does not.
  if (timeStart < 0) {
    world().scenes().loadIndex(row_.targetScene);
    timeStart = 0;
  }
}

void Countdown::show(float value) {
  // A whole number has no sign at zero: a small negative time reads 0.
  if (Label* label = textTimer.get()) label->setText(formatFloat(value + 0.0f));
}

void Timer::describe(ClassBuilder<Timer>& b) {
  b.summary("level clock: \"mm : ss\" on the object named TimerText, delta seconds per tick")
      .state("sec", &Timer::sec)
      .state("min", &Timer::min)
      .state("_TimerText", &Timer::timerText)
      .field("delta", &Timer::delta);
}

void Countdown::describe(ClassBuilder<Countdown>& b, const CountdownRow& row) {
  b.summary("counts timeStart down on its label, then loads scene " +
            std::to_string(row.targetScene))
      .field("timeStart", &Countdown::timeStart)
      .field("textTimer", &Countdown::textTimer)
      .field("timerRunning", &Countdown::timerRunning);
}

}  // namespace horde
