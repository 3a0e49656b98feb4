/*
 * Sorts an argument list into values, flags and positionals in one pass and converts values when
 * they are asked for. Unknown options and missing values are thrown by the constructor, while a
 * malformed number is noticed only by the getter that reads it.
 */
#include "app/options.h"

#include <charconv>

namespace horde {

Options::Options(const std::vector<std::string>& args, size_t from, std::set<std::string> valued,
                 std::set<std::string> flags) {
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a double dash marks an option, so "-5" becomes a positional.
    if (a.rfind("--", 0) != 0) {
      positional_.push_back(a);
      continue;
    }
    std::string name = a.substr(2);
    if (flags.count(name)) {
      flags_.insert(name);
    } else if (valued.count(name)) {
      if (i + 1 >= args.size()) throw UsageError("--" + name + " needs a value");
      // The next argument is taken as it stands, even if it starts with "--". When an option is
      // repeated, the last value wins.
      values_[name] = args[++i];
    } else {
      throw UsageError("unknown option " + a);
    }
  }
}

std::optional<std::string> Options::get(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Options::get(const std::string& name, const std::string& fallback) const {
  return get(name).value_or(fallback);
}

long long Options::integer(const std::string& name, long long fallback) const {
  auto v = get(name);
  if (!v) return fallback;
  long long out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  if (ec != std::errc() || p != v->data() + v->size())
    throw UsageError("--" + name + " expects a whole number, got \"" + *v + "\"");
  return out;
}

double Options::number(const std::string& name, double fallback) const {
  auto v = get(name);
  if (!v) return fallback;
  try {
    size_t used = 0;
    double d = std::stod(*v, &used);
    // Thrown only to reach the catch below, so "1.5x" gets the same message as text std::stod
    // cannot read.
    if (used != v->size()) throw std::invalid_argument("trailing");
    return d;
  } catch (const std::exception&) {
    throw UsageError("--" + name + " expects a number, got \"" + *v + "\"");
  }
}

}  // namespace horde
