// A key given twice in one JSON object is refused rather than read as
// "the last one wins": the readers raise RepeatedJsonKey when they meet one,
// and locateRepeatedKey finds it again in the text for the message.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace horde {

struct RepeatedJsonKey : std::runtime_error {
  explicit RepeatedJsonKey(const std::string& key)
      : std::runtime_error("the key \"" + key + "\" is given twice in one object") {}
};

struct RepeatedKeyPlace {
  std::string path;  // of the second occurrence: "/objects/3/name"
  size_t line = 1;   // counted from 1
};

// Where the first repeated key of `text` (valid JSON, comments allowed) is;
// nullopt when no object repeats a key.
std::optional<RepeatedKeyPlace> locateRepeatedKey(std::string_view text);

// Watches a JSON library parse for repeated keys: call it from the parser
// callback with its event and value; it throws RepeatedJsonKey.
class RepeatedKeyWatch {
 public:
  void operator()(nlohmann::json::parse_event_t event, const nlohmann::json& parsed);

 private:
  std::vector<std::unordered_set<std::string>> open_;  // the keys of each open object
  size_t depth_ = 0;                                   // objects open (open_ keeps spare sets)
};

}  // namespace horde
