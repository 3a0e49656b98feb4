/*
 * Keeps track of the one focused text field and turns platform text and keys into input events for
 * it. The field is held by id and resolved anew on each use, so its object may vanish between
 * calls. Typed bytes pass through the assembler before they are sent, and blur() is the single way
 * out of focus, resetting the field, the unfinished bytes and the platform's input together.
 */
#include "frontend/text_editing.h"

#include "engine/ui.h"

namespace horde::frontend {
namespace {

// Bytes a character takes, from its first byte; 0 for a byte that cannot start one.
size_t sequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

std::string Utf8Assembler::feed(const std::string& bytes) {
  tail_ += bytes;
  // Find where the last, possibly unfinished, character starts.
  size_t start = tail_.size();
  // Steps back over at most three continuation bytes, the most a character can have after its
  // first.
  while (start > 0 && (static_cast<unsigned char>(tail_[start - 1]) & 0xC0) == 0x80 &&
         tail_.size() - start < 3)
    --start;
  size_t cut = tail_.size();
  if (start > 0) {
    size_t lead = start - 1;
    size_t need = sequenceLength(static_cast<unsigned char>(tail_[lead]));
    // After E2 82 the lead asks for 3 bytes and 2 are there, so both stay in the tail; a following
    // AC completes the character.
    if (need > 1 && tail_.size() - lead < need) cut = lead;  // wait for the rest
  }
  std::string whole = tail_.substr(0, cut);
  tail_.erase(0, cut);
  return whole;
}

TextField* TextEditing::current(World& world) const {
  SceneObject* o = world.resolve(field_);
  return o && o->activeInHierarchy() ? o->get<TextField>() : nullptr;
}

void TextEditing::focus(World& world, SceneObject& object, const LogicalRect& where) {
  // Touching the focused field again keeps its unfinished bytes and doesn't restart the platform's
  // input.
  if (field_ == object.id()) return;
  blur(world);
  TextField* f = object.get<TextField>();
  if (!f) return;
  field_ = object.id();
  f->focused = true;
  switch_(true, where);
}

void TextEditing::blur(World& world) {
  if (!field_.valid()) return;
  // Resolved directly because current() gives nullptr for a hidden object, whose flag must be
  // cleared too.
  if (SceneObject* o = world.resolve(field_))
    if (TextField* f = o->get<TextField>()) f->focused = false;
  field_ = {};
  utf8_.clear();
  switch_(false, {});
}

void TextEditing::validate(World& world) {
  if (field_.valid() && !current(world)) blur(world);
}

void TextEditing::send(InputEvent::Type type, World& world, std::string text) {
  SceneObject* o = world.resolve(field_);
  if (!o) return;
  InputEvent e;
  e.type = type;
  e.target = o->path();
  e.targetId = o->id();
  e.text = std::move(text);
  emit_(std::move(e));
}

void TextEditing::text(World& world, const std::string& utf8) {
  if (!current(world)) return;
  std::string whole = utf8_.feed(utf8);
  if (!whole.empty()) send(InputEvent::Type::Type, world, std::move(whole));
}

bool TextEditing::key(World& world, const std::string& name) {
  if (!current(world)) return false;
  if (name == "Backspace") {
    if (utf8_.pending())
      utf8_.clear();  // an unfinished character goes first
    else
      send(InputEvent::Type::Backspace, world);
  } else if (name == "Return" || name == "Keypad Enter") {
    // Submit goes before blur(), which empties the id that send() needs.
    send(InputEvent::Type::Submit, world);
    blur(world);
  } else if (name == "Escape") {
    blur(world);
  }
  // Every other key belongs to the field while it has focus.
  return true;
}

}  // namespace horde::frontend
