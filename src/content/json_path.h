// A place inside a JSON document, for messages: a chain of keys and list
// indices, each link living on the caller's stack (or kept by the reader for
// places read again later). Spelt out only when a message needs it:
// `/objects/3 ("Zombie")/components/0/class`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace horde {

struct JsonPath {
  const JsonPath* parent = nullptr;  // null: the document itself
  std::string_view key;
  size_t index = 0;
  bool isIndex = false;
  std::string_view label;  // the name of the object at this place, once read

  JsonPath operator/(std::string_view k) const { return {this, k, 0, false, {}}; }
  JsonPath operator/(size_t i) const { return {this, {}, i, true, {}}; }

  std::string str() const {
    if (!parent) return "";
    std::string s = parent->str();
    s += '/';
    if (isIndex)
      s += std::to_string(index);
    else
      s += key;
    if (!label.empty()) {
      s += " (\"";
      s += label;
      s += "\")";
    }
    return s;
  }
};

}  // namespace horde
