// PrefStore that lives only as long as the process; also the read cache of the SQLite store.
#include <map>

#include "engine/pref_store.h"

namespace horde {
namespace {

class MemoryPrefStore final : public PrefStore {
 public:
  using PrefStore::readInt;

  int32_t readInt(const std::string& key, int32_t fallback) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : fallback;
  }

  void writeInt(const std::string& key, int32_t value) override { values_[key] = value; }

  float readFloat(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
  }

  void writeFloat(const std::string& key, float value) override { values_[key] = value; }

  void clearAll() override { values_.clear(); }

  std::vector<PrefEntry> entries() const override {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  // std::string orders bytewise, so entries() comes out sorted by key.
  std::map<std::string, std::variant<int32_t, float>> values_;
};

}  // namespace

std::unique_ptr<PrefStore> makeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace horde
