/*
 * Answers lookups in a tree of nodes and fills that tree from text or from a parsed document.
 * Either way a JsonTreeBuilder takes the values, and its finish() must run before the tree is
 * used: it turns child indexes into pointers and copies the root value into the tree object
 * itself. The tree owns its nodes and texts, so a reference got from a lookup lasts no longer than
 * they do.
 */
#include "content/json_tree.h"

#include <algorithm>

#include "content/json_token_reader.h"
#include "content/json_tree_builder.h"

namespace horde {

size_t JsonNode::size() const {
  if (isContainer()) return count_;
  return type_ == Type::Null ? 0 : 1;
}

const JsonNode& JsonNode::operator[](size_t i) const {
  if (type_ != Type::Array || i >= count_) throw std::out_of_range("no JSON list element there");
  return value_.first[i];
}

const JsonNode* JsonNode::find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  // Members are in key order.
  const JsonNode* it = std::lower_bound(
      begin(), end(), key, [](const JsonNode& m, std::string_view k) { return m.key() < k; });
  // lower_bound stops at the first key not less than the one sought, which may be another: seeking
  // b among a, c and d stops at c, so the answer is null.
  return it != end() && it->key() == key ? it : nullptr;
}

const JsonNode& JsonNode::operator[](std::string_view key) const {
  const JsonNode* m = find(key);
  if (!m) throw std::out_of_range("no JSON member \"" + std::string(key) + "\"");
  return *m;
}

const std::string& JsonNode::text() const {
  if (type_ != Type::String) throw std::logic_error("JSON value is not a string");
  return *value_.string;
}

nlohmann::json JsonNode::toJson() const {
  switch (type_) {
    case Type::Null:
      return nullptr;
    case Type::Boolean:
      return value_.boolean;
    case Type::Integer:
      return value_.integer;
    case Type::Unsigned:
      return value_.unsignedInteger;
    case Type::Float:
      return value_.number;
    case Type::String:
      return *value_.string;
    case Type::Array: {
      nlohmann::json list = nlohmann::json::array();
      for (const JsonNode& e : *this) list.push_back(e.toJson());
      return list;
    }
    case Type::Object: {
      nlohmann::json object = nlohmann::json::object();
      for (const JsonNode& m : *this) object[m.key()] = m.toJson();
      return object;
    }
  }
  return nullptr;
}

void JsonTree::read(const nlohmann::json& document) {
  JsonTreeBuilder b(*this);
  b.feed(document);
  b.finish();
}

JsonTree::JsonTree(JsonTree&& other) noexcept
    : nodes_(std::move(other.nodes_)), texts_(std::move(other.texts_)) {
  takeRoot(other);
}

JsonTree& JsonTree::operator=(JsonTree&& other) noexcept {
  // Without this, takeRoot() would end by setting the tree's own root to null.
  if (this == &other) return *this;
  nodes_ = std::move(other.nodes_);
  texts_ = std::move(other.texts_);
  takeRoot(other);
  return *this;
}

void JsonTree::takeRoot(JsonTree& other) {
  const JsonNode& root = other;
  static_cast<JsonNode&>(*this) = root;
  // The old root may point at nodes this tree now owns, so it must not stay behind.
  static_cast<JsonNode&>(other) = JsonNode();
}

JsonTree JsonTree::parse(const std::string& text, Reader reader) {
  if (reader == Reader::Fast) {
    // A declined text can leave values half laid out, so the second reader gets a new tree and
    // builder.
    JsonTree tree;
    JsonTreeBuilder b(tree);
    if (readJsonTokens(text, b)) {
      b.finish();
      return tree;
    }
  }
  JsonTree tree;
  JsonTreeBuilder b(tree);
  if (!nlohmann::json::sax_parse(text, &b, nlohmann::json::input_format_t::json, /*strict=*/true,
                                 /*ignore_comments=*/true))
    throw std::logic_error("JSON reader stopped without an error");
  b.finish();
  return tree;
}

}  // namespace horde
