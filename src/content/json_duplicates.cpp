#include "content/json_duplicates.h"

#include <vector>

namespace horde {

void RepeatedKeyWatch::operator()(nlohmann::json::parse_event_t event,
                                  const nlohmann::json& parsed) {
  using E = nlohmann::json::parse_event_t;
  switch (event) {
    case E::object_start:
      if (open_.size() == depth_) open_.emplace_back();
      open_[depth_++].clear();
      return;
    case E::object_end:
      if (depth_ > 0) --depth_;
      return;
    case E::key:
      if (depth_ > 0 && parsed.is_string() &&
          !open_[depth_ - 1].insert(parsed.get<std::string>()).second)
        throw RepeatedJsonKey(parsed.get<std::string>());
      return;
    default:
      return;
  }
}

namespace {

// One open container while the text is walked again.
struct Open {
  bool object = false;
  bool expectKey = false;  // in an object: the next string is a key
  size_t index = 0;        // in an array: the element being read
  std::string key;         // in an object: the member being read
  std::unordered_set<std::string> keys;
};

std::string pathOf(const std::vector<Open>& open) {
  std::string path;
  for (size_t i = 0; i + 1 < open.size(); ++i) {
    path += '/';
    path += open[i].object ? open[i].key : std::to_string(open[i].index);
  }
  return path;
}

}  // namespace

std::optional<RepeatedKeyPlace> locateRepeatedKey(std::string_view text) {
  std::vector<Open> open;
  size_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      for (i += 2;
           i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/'); ++i)
        if (text[i] == '\n') ++line;
      ++i;
    } else if (c == '{' || c == '[') {
      open.push_back({});
      open.back().object = c == '{';
      open.back().expectKey = c == '{';
    } else if (c == '}' || c == ']') {
      if (!open.empty()) open.pop_back();
    } else if (c == ',') {
      if (!open.empty()) {
        ++open.back().index;
        open.back().expectKey = open.back().object;
      }
    } else if (c == '"') {
      size_t start = i;
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      if (open.empty() || !open.back().expectKey) continue;
      Open& o = open.back();
      o.expectKey = false;
      // The key as the reader decoded it (escapes and all); the text is valid JSON.
      nlohmann::json key = nlohmann::json::parse(text.substr(start, i + 1 - start), nullptr, false);
      o.key = key.is_string() ? key.get<std::string>() : std::string();
      if (!o.keys.insert(o.key).second) {
        open.push_back({});  // pathOf names the members of all but the last
        return RepeatedKeyPlace{pathOf(open), line};
      }
    }
  }
  return std::nullopt;
}

}  // namespace horde
