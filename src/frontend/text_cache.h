// Textures of rendered text, one per label or text field, re-made only when
// what they show changes: the component's revision (bumped by each text
// change), the text itself (in case it was written directly), the size, the
// colour or the wrap width. Entries not used in a frame are dropped at the
// frame's end, so a destroyed label's texture goes with it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "frontend/color.h"

namespace horde::frontend {

struct TextStyle {
  int size = 32;
  Rgba color;
  int wrapWidth = 0;  // 0: one line
  int align = 0;      // lines of wrapped text: 0 left, 1 centre, 2 right
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

template <class Texture>
class TextCache {
 public:
  using Make = std::function<Texture(const std::string& text, const TextStyle& style)>;
  using Free = std::function<void(Texture&)>;

  TextCache(Make make, Free free) : make_(std::move(make)), free_(std::move(free)) {}
  ~TextCache() { clear(); }
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture for `component` showing `text`; made now only when the
  // cached one shows something else.
  Texture& get(const Component& component, uint64_t revision, const std::string& text,
               const TextStyle& style) {
    Key key{component.object().id().index, component.object().id().generation, component.slot()};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
      Entry& e = it->second;
      e.used = true;
      if (e.revision == revision && e.text == text && e.style == style) return e.texture;
      free_(e.texture);
      e.texture = make_(text, style);
      e.revision = revision;
      e.text = text;
      e.style = style;
      ++made_;
      return e.texture;
    }
    ++made_;
    Entry e{revision, text, style, make_(text, style), true};
    return entries_.emplace(key, std::move(e)).first->second.texture;
  }

  // End of a frame: frees what was not used since the last sweep.
  void sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (!it->second.used) {
        free_(it->second.texture);
        it = entries_.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }

  void clear() {
    for (auto& [k, e] : entries_) free_(e.texture);
    entries_.clear();
  }

  size_t size() const { return entries_.size(); }
  uint64_t made() const { return made_; }  // textures made so far

 private:
  struct Key {
    uint32_t index, generation, slot;
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  struct Entry {
    uint64_t revision;
    std::string text;
    TextStyle style;
    Texture texture;
    bool used;
  };
  Make make_;
  Free free_;
  std::map<Key, Entry> entries_;
  uint64_t made_ = 0;
};

}  // namespace horde::frontend
