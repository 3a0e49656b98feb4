// The way to the first shown frame, phase by phase: with HORDE_TIMINGS set
// in the environment, each phase's end is printed to stderr with the time
// since the process started and the resident memory at that point, so a
// slow or heavy start-up can be pinned down without a profiler.
#pragma once

#include <chrono>
#include <string>

namespace horde::frontend {

class StartupTimes {
 public:
  StartupTimes();
  bool enabled() const { return enabled_; }
  // Notes that `phase` has just ended (nothing when disabled).
  void mark(const char* phase);
  // Milliseconds since the process started (its exec, as the kernel counts it).
  static double sinceProcessStart();
  // The resident set of this process now, and its peak so far, in MiB (0 where unknown).
  static double residentMiB();
  static double peakResidentMiB();

 private:
  bool enabled_ = false;
  double loadedAt_ = 0;  // ms from exec to the program's statics (10 ms steps)
  double last_ = 0;
};

}  // namespace horde::frontend
