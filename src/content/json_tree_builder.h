// Lays a JSON text's values out as a JsonTree, from a reader's events: the
// JSON library's SAX interface (nlohmann's names), or the same calls made by
// the fast token reader (json_token_reader.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/json_duplicates.h"
#include "content/json_tree.h"

namespace horde {

// Takes the JSON library's reading events (its SAX interface) and lays the
// values out: a container's children are appended to the tree side by side
// when it closes, so each container is one run of nodes.
class JsonTreeBuilder {
 public:
  using Type = JsonNode::Type;
  explicit JsonTreeBuilder(JsonTree& tree) : tree_(tree) {}

  bool null() {
    add(Type::Null);
    return true;
  }
  bool boolean(bool b) {
    add(Type::Boolean).value_.boolean = b;
    return true;
  }
  bool number_integer(int64_t v) {
    add(Type::Integer).value_.integer = v;
    return true;
  }
  bool number_unsigned(uint64_t v) {
    add(Type::Unsigned).value_.unsignedInteger = v;
    return true;
  }
  bool number_float(double v, const std::string&) {
    add(Type::Float).value_.number = v;
    return true;
  }
  bool string(std::string& s) {
    add(Type::String).value_.string = keep(std::move(s));
    return true;
  }
  void string(std::string_view s) { add(Type::String).value_.string = keep(std::string(s)); }
  bool binary(nlohmann::json::binary_t&) { throw std::logic_error("binary value in JSON text"); }
  // Keys repeat in every object; one copy of each serves them all.
  bool key(std::string& k) {
    key(std::string_view(k));
    return true;
  }
  // Every key is kept once, so equal keys are the same pointer. The few
  // keys a scene uses over and over are found again in a small cache
  // before the hash map is asked.
  void key(std::string_view k) {
    const std::string*& cached = recentKeys_[recentSlot(k)];
    if (cached && *cached == k) {
      key_ = cached;
      return;
    }
    auto it = keys_.find(k);
    if (it == keys_.end()) {
      const std::string* kept = keep(std::string(k));
      it = keys_.emplace(std::string_view(*kept), kept).first;
    }
    key_ = cached = it->second;
  }
  bool start_object(size_t) { return open(); }
  bool start_array(size_t) { return open(); }
  bool end_object() { return close(Type::Object); }
  bool end_array() { return close(Type::Array); }
  // The library's own exception, of its own type, as its document reader
  // throws it.
  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& e) {
    throw e;
  }

  // Containers open around the next value.
  size_t depth() const { return frames_.size(); }

  // Makes the last value read the tree's root.
  void finish() {
    if (pending_.size() != 1 || !frames_.empty())
      throw std::logic_error("JSON text read to no single value");
    JsonNode* base = tree_.nodes_.data();
    for (JsonNode& n : tree_.nodes_) place(n, base);
    JsonNode& root = tree_;
    root = pending_.front();
    place(root, base);
  }

  // Replays a parsed document's values.
  void feed(const nlohmann::json& v) {
    switch (v.type()) {
      case nlohmann::json::value_t::object:
        open();
        for (auto it = v.begin(); it != v.end(); ++it) {
          std::string k = it.key();
          key(k);
          feed(it.value());
        }
        close(Type::Object);
        return;
      case nlohmann::json::value_t::array:
        open();
        for (const auto& e : v) feed(e);
        close(Type::Array);
        return;
      case nlohmann::json::value_t::string: {
        std::string s = v.get<std::string>();
        string(s);
        return;
      }
      case nlohmann::json::value_t::boolean:
        boolean(v.get<bool>());
        return;
      case nlohmann::json::value_t::number_integer:
        number_integer(v.get<int64_t>());
        return;
      case nlohmann::json::value_t::number_unsigned:
        number_unsigned(v.get<uint64_t>());
        return;
      case nlohmann::json::value_t::number_float:
        number_float(v.get<double>(), {});
        return;
      default:
        null();
        return;
    }
  }

 private:
  struct Frame {
    size_t start;            // the container's first child in pending_
    const std::string* key;  // the container's own key, in an object
  };

  const std::string* keep(std::string&& s) { return &tree_.texts_.emplace_back(std::move(s)); }

  JsonNode& add(Type type) {
    JsonNode& n = pending_.emplace_back();
    n.type_ = type;
    n.key_ = key_;
    key_ = nullptr;
    return n;
  }

  bool open() {
    frames_.push_back({pending_.size(), key_});
    key_ = nullptr;
    return true;
  }

  bool close(Type type) {
    Frame frame = frames_.back();
    frames_.pop_back();
    auto first = pending_.begin() + static_cast<std::ptrdiff_t>(frame.start);
    auto last = pending_.end();
    if (type == Type::Object) last = orderMembers(first, last);
    std::vector<JsonNode>& nodes = tree_.nodes_;
    size_t index = nodes.size();
    nodes.insert(nodes.end(), first, last);
    size_t count = nodes.size() - index;
    pending_.resize(frame.start);
    key_ = frame.key;
    JsonNode& n = add(type);
    n.value_.index = index;
    n.count_ = static_cast<uint32_t>(count);
    return true;
  }

  // Sorts members by key; a repeated key is refused (RepeatedJsonKey).
  // Returns the new end.
  using Iter = std::vector<JsonNode>::iterator;
  static Iter orderMembers(Iter first, Iter last) {
    // std::string's order (bytes as unsigned char), told by the first
    // byte where it can (a string's byte at size() is its NUL).
    auto less = [](const JsonNode& a, const JsonNode& b) {
      auto x = static_cast<unsigned char>((*a.key_)[0]);
      auto y = static_cast<unsigned char>((*b.key_)[0]);
      return x != y ? x < y : *a.key_ < *b.key_;
    };
    if (last - first <= 16) {
      // Stable insertion sort: objects are small, and std::stable_sort
      // takes a buffer from the heap each time.
      for (Iter i = first + (first != last); i < last; ++i) {
        JsonNode n = *i;
        Iter j = i;
        for (; j > first && less(n, *(j - 1)); --j) *j = *(j - 1);
        *j = n;
      }
    } else {
      std::stable_sort(first, last, less);
    }
    Iter out = first;
    for (Iter i = first; i < last; ++i) {
      if (i + 1 < last && (i + 1)->key_ == i->key_) throw RepeatedJsonKey(*i->key_);
      *out++ = *i;
    }
    return out;
  }

  static void place(JsonNode& n, JsonNode* base) {
    if (n.isContainer()) n.value_.first = base + n.value_.index;
  }

  JsonTree& tree_;
  std::vector<JsonNode> pending_;  // values read whose container is still open
  std::vector<Frame> frames_;      // the open containers
  const std::string* key_ = nullptr;
  std::unordered_map<std::string_view, const std::string*> keys_;  // views of kept keys
  static constexpr size_t kRecentKeys = 64;
  static size_t recentSlot(std::string_view k) {
    size_t n = k.size();
    return n == 0 ? 0
                  : (n * 7 + static_cast<unsigned char>(k[0]) * 3 +
                     static_cast<unsigned char>(k[n - 1])) %
                        kRecentKeys;
  }
  std::array<const std::string*, kRecentKeys> recentKeys_{};
};

}  // namespace horde
