// A scene file held compactly: a read-only JSON tree in one block of nodes,
// read straight from a JSON reader's tokens without a document (whose
// per-member allocations cost more than the reading itself). Values mean what
// they mean in nlohmann::json: an object's members are in key order (a
// repeated key is refused: RepeatedJsonKey); numbers keep their kind (whole, unsigned,
// fractional). The queries keep nlohmann's names, so code reads alike on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace horde {

class JsonNode {
 public:
  enum class Type : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return is_number_integer() || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_number_float() const { return type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  // Members of an object or elements of an array; as in nlohmann::json, null
  // has none and any other value counts as one.
  size_t size() const;
  bool empty() const { return size() == 0; }
  // A container's children; any other value is its own one element.
  const JsonNode* begin() const { return isContainer() ? value_.first : this; }
  const JsonNode* end() const { return begin() + size(); }

  // Element `i` of an array (std::out_of_range past the end).
  const JsonNode& operator[](size_t i) const;
  // The member `key` of an object, or null when it has none.
  const JsonNode* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // The member `key` (std::out_of_range when absent).
  const JsonNode& operator[](std::string_view key) const;
  // The key of a member of an object.
  const std::string& key() const { return *key_; }

  // The value as bool, a number type or std::string; a boolean or number for
  // a number type, as nlohmann converts. Callers check the type first: any
  // other is std::logic_error.
  template <class T>
  T get() const;
  template <class T>
  T get_ref() const {
    static_assert(std::is_same_v<T, const std::string&>, "only the text of a string");
    return text();
  }

  // The same value as a nlohmann::json document.
  nlohmann::json toJson() const;

 private:
  friend class JsonTree;
  friend class JsonTreeBuilder;

  bool isContainer() const { return type_ == Type::Array || type_ == Type::Object; }
  const std::string& text() const;

  const std::string* key_ = nullptr;  // set on members of an object
  union {
    bool boolean;
    int64_t integer;
    uint64_t unsignedInteger;
    double number;
    const std::string* string;
    const JsonNode* first;  // a container's children, side by side
    size_t index;           // while building: where the children or the text are
  } value_{};
  uint32_t count_ = 0;  // children of a container
  Type type_ = Type::Null;
};

template <class T>
T JsonNode::get() const {
  if constexpr (std::is_same_v<T, std::string>) {
    return text();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (type_ != Type::Boolean) throw std::logic_error("JSON value is not a boolean");
    return value_.boolean;
  } else {
    static_assert(std::is_arithmetic_v<T>, "a bool, a number or a string");
    switch (type_) {
      case Type::Integer:
        return static_cast<T>(value_.integer);
      case Type::Unsigned:
        return static_cast<T>(value_.unsignedInteger);
      case Type::Float:
        return static_cast<T>(value_.number);
      case Type::Boolean:
        return static_cast<T>(value_.boolean);
      default:
        throw std::logic_error("JSON value is not a number");
    }
  }
}

// Owns the nodes and texts; it is itself the root value. Moving keeps every
// node where it is (the moved-from tree is null).
class JsonTree : public JsonNode {
 public:
  JsonTree() = default;
  // From a parsed document (tests and tools build scenes from those). A
  // template, so that nothing else converts through nlohmann::json.
  template <class Document, std::enable_if_t<std::is_same_v<Document, nlohmann::json>, int> = 0>
  JsonTree(const Document& document) {  // NOLINT(google-explicit-constructor)
    read(document);
  }
  JsonTree(JsonTree&& other) noexcept;
  JsonTree& operator=(JsonTree&& other) noexcept;
  JsonTree(const JsonTree&) = delete;
  JsonTree& operator=(const JsonTree&) = delete;

  // Which reader reads the text: RapidJSON's tokenizer, handing what it
  // declines to nlohmann's (the same values and errors, several times
  // faster), or nlohmann's alone, the reference the errors are written in.
  enum class Reader { Fast, Reference };

  // Reads JSON text (comments allowed). A syntax error throws the JSON
  // library's own exception, as nlohmann::json::parse does.
  static JsonTree parse(const std::string& text, Reader reader = Reader::Fast);

 private:
  friend class JsonTreeBuilder;
  void read(const nlohmann::json& document);
  // Takes `other`'s root value (its nodes already moved here); `other` is null.
  void takeRoot(JsonTree& other);

  std::vector<JsonNode> nodes_;
  std::deque<std::string> texts_;  // keys and strings; a deque keeps them where they are
};

}  // namespace horde
