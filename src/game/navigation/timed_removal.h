// Timed removal: Destroyd and AchivmentsDestroy remove their own scene
// object a fixed time of game time after their first frame (20 s for a
// left-over effect or item, 7 s for an achievement pop-up). One
// implementation; each class is a row with its lifetime.
#pragma once

#include <span>

#include "engine/behaviour.h"

namespace horde {

template <class T>
class ClassBuilder;

struct TimedRemovalRow {
  const char* className;
  const char* summary;
  float lifetime;  // seconds of game time after the first frame
};

class TimedRemoval : public Behaviour {
 public:
  explicit TimedRemoval(const TimedRemovalRow& row) : row_(row) {}

  void onFirstFrame() override;

  const TimedRemovalRow& row() const { return row_; }
  static std::span<const TimedRemovalRow> rows();
  static void describe(ClassBuilder<TimedRemoval>& b, const TimedRemovalRow& row);

 private:
  const TimedRemovalRow& row_;
};

}  // namespace horde
