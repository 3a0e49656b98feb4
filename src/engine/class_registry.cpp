/*
 * Keeps the component classes by name and hands them out with their fields and operations filled
 * in. Both find() and all() pass through described(), which runs a class's describe step on first
 * use; create() goes through find() and then calls the class's factory. The free functions rank
 * similar names and check or convert operation arguments.
 */
#include "engine/class_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace horde {

const FieldInfo* ClassInfo::field(const std::string& n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* ClassInfo::operation(const std::string& n) const {
  for (const OperationInfo& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

ClassInfo& ClassRegistry::insert(std::unique_ptr<ClassInfo> info) {
  const std::string name = info->name;
  if (classes_.count(name)) throw std::logic_error("class \"" + name + "\" registered twice");
  // The ClassInfo stays at its place on the heap when the pointer moves into the map, so this
  // reference stays good as more classes are added.
  ClassInfo& ref = *info;
  classes_[name] = std::move(info);
  return ref;
}

// A const lookup may still fill in fields here, as the map holds pointers to non-const infos.
// Threads asking at once wait until the one running describe is done.
const ClassInfo& ClassRegistry::described(ClassInfo& info) {
  std::call_once(info.described_, [&info] {
    if (info.describe_) info.describe_(info, info.row_);
  });
  return info;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &described(*it->second);
}

namespace {
// Beyond this many characters two names are compared by their beginnings only, so a pasted
// page of text costs no more than a long name.
constexpr size_t kComparedLength = 64;

// Levenshtein distance ignoring case, kept in one row: after pass i, row[j] is the cost of turning
// the first i characters of a into the first j of b. "Coins" to "coin" costs 1.
size_t editDistance(std::string_view a, std::string_view b) {
  a = a.substr(0, kComparedLength);
  b = b.substr(0, kComparedLength);
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // diag keeps the previous pass's value for j - 1, which the row itself has already
    // overwritten.
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                  std::tolower(static_cast<unsigned char>(b[j - 1]));
      // In order: drop a character of a, insert one of b, or keep or replace the current one.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}
}  // namespace

std::vector<std::string> nearestNames(const std::string& name, std::vector<std::string> names,
                                      size_t count) {
  // Each distance once, then a stable order by it (ties keep the order given).
  std::vector<std::pair<size_t, size_t>> ranked;  // distance, index in names
  ranked.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) ranked.emplace_back(editDistance(name, names[i]), i);
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) {
    out.push_back(std::move(names[ranked[i].second]));
  }
  return out;
}

std::string operationArgumentProblem(ArgKind kind, double value) {
  constexpr double kIntMin = std::numeric_limits<int32_t>::min();
  constexpr double kIntMax = std::numeric_limits<int32_t>::max();
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  switch (kind) {
    case ArgKind::Int:
      // The negated range test also refuses NaN, which fails both comparisons; 2.5 is refused
      // because trunc gives 2.
      if (!(value >= kIntMin && value <= kIntMax) || value != std::trunc(value))
        return "expected a whole number from -2147483648 to 2147483647";
      return {};
    case ArgKind::Float:
      if (!(value >= -kFloatMax && value <= kFloatMax))
        return "expected a finite float, from -3.4e38 to 3.4e38";
      return {};
    case ArgKind::None:
      break;
  }
  return "takes no argument";
}

int32_t toInt32Argument(double value) {
  if (std::isnan(value)) return 0;
  // The ends are handled before the cast, which is undefined for values out of range: 3e9 gives
  // 2147483647, while -2.7 reaches the cast and gives -2.
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

std::vector<std::string> ClassRegistry::nearest(const std::string& name, size_t count) const {
  // Uses the map's keys alone, so suggesting names runs no describe.
  std::vector<std::string> names;
  for (auto& [n, _] : classes_) names.push_back(n);
  return nearestNames(name, names, count);
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
  std::vector<const ClassInfo*> out;
  // Listing describes each class not yet looked up.
  for (auto& [_, info] : classes_) out.push_back(&described(*info));
  return out;
}

std::unique_ptr<Component> ClassRegistry::create(const std::string& name) const {
  const ClassInfo* info = find(name);
  if (!info) throw std::out_of_range("unknown class \"" + name + "\"");
  return info->create();
}

}  // namespace horde
