#include "content/json_stream.h"

namespace horde {

using ojson = nlohmann::ordered_json;

// The serializer appends straight to `out` (no buffer of its own), so its
// scalars and the brackets written here stay in order.
JsonStream::JsonStream(std::string& out, int indent)
    : out_(out), indent_(indent), serializer_(nlohmann::detail::output_adapter<char>(out), ' ') {}

void JsonStream::newline(size_t depth) {
  out_ += '\n';
  out_.append(depth * static_cast<size_t>(indent_), ' ');
}

// Before a value or a key: the separator from the one before and, pretty,
// the new line and indent. A value right after its key needs neither.
void JsonStream::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (empty_.empty()) return;
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
  if (indent_ >= 0) newline(empty_.size());
}

void JsonStream::open(char bracket) {
  beforeValue();
  out_ += bracket;
  empty_.push_back(true);
}

void JsonStream::close(char bracket) {
  bool wasEmpty = empty_.back();
  empty_.pop_back();
  if (!wasEmpty && indent_ >= 0) newline(empty_.size());
  out_ += bracket;
}

namespace {
// Text that nlohmann writes as it stands between its quotes: printable
// ASCII without a quote or a backslash (most keys and names).
bool plain(std::string_view s) {
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}
}  // namespace

void JsonStream::quoted(std::string_view s) {
  if (plain(s)) {
    out_ += '"';
    out_.append(s);
    out_ += '"';
  } else {
    scalar(ojson(std::string(s)));
  }
}

void JsonStream::key(std::string_view name) {
  beforeValue();
  quoted(name);
  out_ += indent_ >= 0 ? ": " : ":";
  afterKey_ = true;
}

void JsonStream::scalar(const ojson& v) { serializer_.dump(v, false, false, 0); }

void JsonStream::value(const ojson& v) {
  if (v.is_object()) {
    beginObject();
    for (auto it = v.begin(); it != v.end(); ++it) {
      key(it.key());
      value(it.value());
    }
    endObject();
  } else if (v.is_array()) {
    beginArray();
    for (const ojson& item : v) value(item);
    endArray();
  } else if (v.is_string()) {
    value(std::string_view(v.get_ref<const std::string&>()));
  } else {
    beforeValue();
    scalar(v);
  }
}

void JsonStream::value(std::string_view s) {
  beforeValue();
  quoted(s);
}

void JsonStream::value(bool b) {
  beforeValue();
  out_ += b ? "true" : "false";
}

void JsonStream::value(int64_t i) {
  beforeValue();
  scalar(ojson(i));
}

void JsonStream::value(uint64_t u) {
  beforeValue();
  scalar(ojson(u));
}

void JsonStream::value(double d) {
  beforeValue();
  scalar(ojson(d));
}

void JsonStream::null() {
  beforeValue();
  out_ += "null";
}

}  // namespace horde
