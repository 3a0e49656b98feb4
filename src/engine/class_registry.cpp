#include "engine/class_registry.h"

#include <algorithm>
#include <stdexcept>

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
  ClassInfo& ref = *info;
  classes_[name] = std::move(info);
  return ref;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

namespace {
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                  std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}
}  // namespace

std::vector<std::string> nearestNames(const std::string& name, std::vector<std::string> names,
                                      size_t count) {
  std::stable_sort(names.begin(), names.end(), [&](const std::string& x, const std::string& y) {
    return editDistance(name, x) < editDistance(name, y);
  });
  if (names.size() > count) names.resize(count);
  return names;
}

std::vector<std::string> ClassRegistry::nearest(const std::string& name, size_t count) const {
  std::vector<std::string> names;
  for (auto& [n, _] : classes_) names.push_back(n);
  return nearestNames(name, names, count);
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
  std::vector<const ClassInfo*> out;
  for (auto& [_, info] : classes_) out.push_back(info.get());
  return out;
}

std::unique_ptr<Component> ClassRegistry::create(const std::string& name) const {
  const ClassInfo* info = find(name);
  if (!info) throw std::out_of_range("unknown class \"" + name + "\"");
  return info->create();
}

}  // namespace horde
