#include "frontend/startup_times.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace horde::frontend {
namespace {

// A "Name:   1234 kB" line of /proc/self/status, in MiB.
double statusMiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  return 0;
}

// Taken while the program's statics are set up, after the dynamic loader
// has mapped every library: a finer clock than the kernel's start time.
const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();

}  // namespace

StartupTimes::StartupTimes() {
  const char* env = std::getenv("HORDE_TIMINGS");
  enabled_ = env && *env && std::string(env) != "0";
  if (!enabled_) return;
  double loaded =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
  loadedAt_ = sinceProcessStart() - loaded;
  std::fprintf(stderr, "horde: start-up %-22s %7.1f ms           rss %6.1f MiB\n",
               "libraries loaded", loadedAt_, residentMiB());
  last_ = loadedAt_;
}

double StartupTimes::sinceProcessStart() {
  // Field 22 of /proc/self/stat: the start time in clock ticks after boot,
  // on the same clock as CLOCK_BOOTTIME.
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;) ++i;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return 0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double started = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - started) * 1000;
}

double StartupTimes::residentMiB() { return statusMiB("VmRSS"); }
double StartupTimes::peakResidentMiB() { return statusMiB("VmHWM"); }

void StartupTimes::mark(const char* phase) {
  if (!enabled_) return;
  double now =
      loadedAt_ +
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
  std::fprintf(stderr, "horde: start-up %-22s %7.1f ms (+%6.1f)  rss %6.1f MiB\n", phase, now,
               now - last_, residentMiB());
  last_ = now;
}

}  // namespace horde::frontend
