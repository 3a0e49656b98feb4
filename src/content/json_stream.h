// JSON text written as it goes, with no tree built first: byte for byte
// what nlohmann's dump(indent) gives for the same values (the state dump's
// text is compared byte for byte). Scalars are written by nlohmann's own
// serializer, so numbers and the escaping of strings are its own.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace horde {

class JsonStream {
 public:
  // `indent` < 0: compact, as dump() with no indent.
  JsonStream(std::string& out, int indent);

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  // The next value's key, inside an object.
  void key(std::string_view name);

  void value(const nlohmann::ordered_json& v);  // a whole (small) tree
  void value(std::string_view s);
  void value(const std::string& s) { value(std::string_view(s)); }
  void value(const char* s) { value(std::string_view(s)); }
  void value(bool b);
  void value(int64_t i);
  void value(uint64_t u);
  void value(int32_t i) { value(static_cast<int64_t>(i)); }
  void value(double d);
  void null();

  // key(name), then value(v).
  template <class T>
  void field(std::string_view name, const T& v) {
    key(name);
    value(v);
  }

 private:
  void open(char bracket);
  void close(char bracket);
  void beforeValue();
  void newline(size_t depth);
  void scalar(const nlohmann::ordered_json& v);
  void quoted(std::string_view s);

  std::string& out_;
  int indent_;
  nlohmann::detail::serializer<nlohmann::ordered_json> serializer_;
  std::vector<bool> empty_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace horde
