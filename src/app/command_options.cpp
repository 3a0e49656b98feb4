/*
 * Checks numbers as text before the option's own reader sees them, and binds the shared options to
 * a `WorldOptions`. The validators return an empty string to accept and a message to refuse.
 * Options write through references, so the `WorldOptions` must outlive parsing.
 */
#include "app/command_options.h"

#include <charconv>
#include <limits>

namespace horde {

namespace {

template <class T>
CLI::Validator wholeNumberOf(T min, T max) {
  // A maximum at the type's limit is worded "0 or more"; `--scene`, capped at int's maximum but
  // checked as long long, says "from 0 to 2147483647".
  std::string range = max == std::numeric_limits<T>::max()
                          ? std::to_string(min) + " or more"
                          : "from " + std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        T value{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "12x" stops early, " 12" and "+12" do not start a
        // number, and an overflow sets `ec`.
        if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
          return "expects a whole number " + range + ", got \"" + text + "\"";
        text = std::to_string(value);  // the option's own reader takes "010" as octal
        return {};
      },
      "");
}

}  // namespace

// Two overloads, as seeds span the full unsigned range, which long long cannot hold. Two plain int
// arguments would be ambiguous, hence the typed zeros in the calls below.
CLI::Validator wholeNumber(long long min, long long max) { return wholeNumberOf(min, max); }
CLI::Validator wholeNumber(uint64_t min, uint64_t max) { return wholeNumberOf(min, max); }

CLI::Validator numberAbove(double above, double atMost) {
  // Trims the six decimals of to_string: "0.500000" becomes "0.5", and "10.000000" becomes "10."
  // and then "10". The dot stops the trimming before it reaches the zero of ten.
  auto clip = [](double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  std::string range = "above " + clip(above) + " and at most " + clip(atMost);
  return CLI::Validator(
      [above, atMost, range](std::string& text) -> std::string {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Written as negated comparisons so that "nan", which from_chars accepts, is refused.
        if (ec != std::errc() || end != text.data() + text.size() || !(value > above) ||
            !(value <= atMost))
          return "expects a number " + range + ", got \"" + text + "\"";
        return {};
      },
      "");
}

void addDataOptions(CLI::App& command, WorldOptions& o) {
  command
      .add_option("--data", o.dataDir,
                  "the data folder (default: $HORDE_DATA, ./data or the program's)")
      ->type_name("DIR");
  command.add_option("--order", o.orderFile, "the build order in the data folder")
      ->type_name("FILE")
      ->capture_default_str();
}

// The `each` callbacks run only for options present on the line, so the Given flags tell a typed
// value from an equal default. Defaults shown in help are captured here, so `o` must already hold
// them.
void addWorldOptions(CLI::App& command, WorldOptions& o) {
  addDataOptions(command, o);
  command.add_option("--scene", o.scene, "the build order's index of the scene started first")
      ->type_name("N")
      ->transform(wholeNumber(0LL, std::numeric_limits<int>::max()))
      ->each([&o](const std::string&) { o.sceneGiven = true; })
      ->capture_default_str();
  command.add_option("--seed", o.seed, "the seed of the world's random numbers")
      ->type_name("S")
      ->transform(wholeNumber(uint64_t{0}, std::numeric_limits<uint64_t>::max()))
      ->each([&o](const std::string&) { o.seedGiven = true; })
      ->capture_default_str();
  command
      .add_option("--input", o.inputScript,
                  "a script of timed input, or a saved run (docs/input-script.md)")
      ->type_name("SCRIPT");
}

}  // namespace horde
