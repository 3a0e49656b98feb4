// Options that more than one command takes, declared once so that they read,
// check and explain themselves alike, and the checks numbers get.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "app/world_setup.h"

namespace horde {

// A decimal whole number from `min` to `max`; "010" is ten, as a person
// means it, not eight. A transform (Option::transform), as it rewrites the
// text for the option's own reader.
CLI::Validator wholeNumber(long long min, long long max);
CLI::Validator wholeNumber(uint64_t min, uint64_t max);
// A number above `above` and at most `atMost`.
CLI::Validator numberAbove(double above, double atMost);

// --data DIR and --order FILE.
void addDataOptions(CLI::App& command, WorldOptions& options);
// The data options and what a run starts with: --scene N, --seed S and
// --input SCRIPT.
void addWorldOptions(CLI::App& command, WorldOptions& options);

}  // namespace horde
