// Level timers. Timer is the level clock: a routine that ticks once a second
// of game time and shows "mm : ss" on the object named "TimerText". The
// countdowns MissionsTimer, KrepkiyNagrada and TimerMissions are one
// implementation whose rows differ in the scene they load when the time runs
// out. Both stand still while the time scale is 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace horde {

template <class T>
class ClassBuilder;

// `value` with at least `digits` digits, zero-padded after any minus sign:
// 5 -> "05", 100 -> "100", -1 -> "-01".
std::string formatPadded(int32_t value, int digits);

class Timer : public Behaviour {
 public:
  int32_t sec = 0;
  int32_t min = 0;
  ComponentRef<Label> timerText;  // the label of the object named "TimerText"
  int32_t delta = 0;              // seconds added at each tick; set by the level designer

  void onFirstFrame() override;
  // The clock: roll over only when sec is exactly 59, add delta, show, wait.
  Routine tick();

  static void describe(ClassBuilder<Timer>& b);
};

struct CountdownRow {
  const char* className;
  int targetScene;  // build index loaded when the time has run out
};

class Countdown : public Behaviour {
 public:
  explicit Countdown(const CountdownRow& row) : row_(row) {}

  float timeStart = 0;
  ComponentRef<Label> textTimer;
  bool timerRunning = true;

  void onFirstFrame() override;
  void onFrame() override;

  const CountdownRow& row() const { return row_; }
  static std::span<const CountdownRow> rows();
  static void describe(ClassBuilder<Countdown>& b, const CountdownRow& row);

 private:
  void show(float value);
  const CountdownRow& row_;
};

}  // namespace horde
