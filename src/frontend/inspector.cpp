/*
 * Holds the inspector's selection, scroll position and pause state, and builds the panel's text
 * from the live world. The selection is an id that is resolved at each use, so it may outlast its
 * object. Clicks and arrow keys both end in select(), and lines() then reads the chosen object
 * through the state dump's writer and adds its children and contacts. A step is left in step_
 * until the host collects it with takeStep().
 */
#include "frontend/inspector.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/json_stream.h"
#include "content/state_dump.h"
#include "engine/physics.h"

namespace horde::frontend {

namespace {

constexpr size_t kLongest = 110;  // characters of a value shown before it is cut

std::string valueText(const nlohmann::ordered_json& v) {
  std::string text = v.dump();
  // The dots count towards the limit: 107 characters of the value and 3 dots make 110.
  if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
  return text;
}

// The siblings of `o`: its parent's children, or the roots of the world.
std::vector<SceneObject*> siblingsOf(const World& world, const SceneObject& o) {
  if (o.parent()) return o.parent()->children();
  std::vector<SceneObject*> roots;
  for (SceneObject* r : world.objects())
    if (!r->parent()) roots.push_back(r);
  return roots;
}

// The objects `o` touches now (or overlaps, for a trigger), by the physics' contacts.
std::vector<std::string> contactsOf(World& world, const SceneObject& o) {
  std::vector<std::string> out;
  Physics& physics = world.physics();
  // This is the list of the whole physics world, so every call walks all contacts, not just those
  // of `o`.
  for (b2Contact* c = physics.native().GetContactList(); c; c = c->GetNext()) {
    // Box2D also lists pairs whose bounding boxes overlap while the shapes do not touch.
    if (!c->IsTouching()) continue;
    Collider* a = physics.colliderOf(c->GetFixtureA()->GetUserData().pointer);
    Collider* b = physics.colliderOf(c->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) continue;
    bool sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    // Takes the collider on the far side of the contact; nullptr means `o` is on neither side.
    const Collider* other = &a->object() == &o ? b : &b->object() == &o ? a : nullptr;
    if (!other) continue;
    std::string line = other->object().path() + (sensor ? " (trigger)" : "");
    // Two objects can share several contacts, one for each pair of fixtures, and are listed once.
    // A solid and a trigger contact with the same object remain two lines, as their texts differ.
    if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
  }
  return out;
}

}  // namespace

void Inspector::setShown(bool on) {
  shown_ = on;
  if (!on) paused_ = false;  // closed, the game runs on as it would have
}

SceneObject* Inspector::selected(const World& world) const {
  return selected_.valid() ? world.resolve(selected_) : nullptr;
}

void Inspector::select(const SceneObject* object) {
  selected_ = object ? object->id() : ObjectId{};
  // The old scroll position belonged to another object's lines, so a new selection starts at the
  // top.
  scroll_ = 0;
}

void Inspector::walk(const World& world, Walk way) {
  SceneObject* o = selected(world);
  // With nothing selected, or the selected object gone, any direction lands on the first object
  // that has no parent.
  if (!o) {
    World::ObjectView all = world.objects();
    auto root = std::find_if(all.begin(), all.end(), [](SceneObject* r) { return !r->parent(); });
    if (root != all.end()) select(*root);
    return;
  }
  switch (way) {
    case Walk::Left:
      if (o->parent()) select(o->parent());
      return;
    case Walk::Right:
      if (!o->children().empty()) select(o->children().front());
      return;
    case Walk::Up:
    case Walk::Down: {
      std::vector<SceneObject*> row = siblingsOf(world, *o);
      auto at = std::find(row.begin(), row.end(), o);
      if (at == row.end()) return;
      // The ends do not wrap: at the first or last sibling the selection stays, and so does the
      // scroll position, since select() is not called.
      if (way == Walk::Up && at != row.begin()) select(*(at - 1));
      if (way == Walk::Down && at + 1 != row.end()) select(*(at + 1));
      return;
    }
  }
}

// Stops at the first line: from 3, scrolling by -10 gives 0.
void Inspector::scrollBy(int lines) { scroll_ = std::max(0, scroll_ + lines); }

// Pausing comes with the request, so a step asked for while the game runs also stops it. A second
// request before the host takes the first replaces it.
void Inspector::askStep(Step step) {
  paused_ = true;
  step_ = step;
}

// Reading clears the request, so each one is run once.
Inspector::Step Inspector::takeStep() { return std::exchange(step_, Step::None); }

std::vector<std::string> Inspector::lines(World& world) const {
  std::vector<std::string> out;
  out.push_back(std::string("F3 close, click: select, arrows: walk the tree, PgUp/PgDn: scroll, ") +
                kPauseKey + ": " + (paused_ ? "run on" : "pause") + ", " + kFrameKey +
                ": one frame, " + kPhysicsStepKey + ": one physics step");
  SceneObject* o = selected(world);
  if (!o) {
    out.push_back("click an object (or press an arrow key) to look inside it");
    return out;
  }
  // The dump's own reading of the object.
  std::string text;
  // The object is written as JSON text and parsed back, and ordered_json keeps the fields in the
  // order they were written.
  JsonStream stream(text, -1);
  stream.beginObject();
  writeObjectFields(stream, *o);
  stream.endObject();
  auto entry = nlohmann::ordered_json::parse(text);
  out.push_back(entry["path"].get<std::string>());
  // Tag, layer and active are read without a check, like the path, and get() throws if one is
  // missing, so writeObjectFields has to write them. Rotation, components and fields may be absent
  // and are tested first.
  std::string place = "tag " + entry["tag"].get<std::string>() + ", layer " +
                      entry["layer"].get<std::string>() +
                      (entry["active"].get<bool>() ? ", active" : ", inactive") + ", position " +
                      valueText(entry["position"]);
  if (entry.contains("rotation")) place += ", rotation " + valueText(entry["rotation"]);
  out.push_back(place);
  if (entry.contains("components"))
    for (auto& c : entry["components"]) {
      out.push_back(c["class"].get<std::string>());
      if (c.contains("fields"))
        for (auto& [name, value] : c["fields"].items())
          out.push_back("    " + name + ": " + valueText(value));
    }
  const auto& children = o->children();
  out.push_back(children.empty() ? "no children"
                                 : "children (" + std::to_string(children.size()) + "):");
  for (const SceneObject* child : children) out.push_back("    " + child->name());
  std::vector<std::string> contacts = contactsOf(world, *o);
  out.push_back(contacts.empty() ? "no contacts" : "contacts:");
  for (const std::string& c : contacts) out.push_back("    " + c);
  return out;
}

}  // namespace horde::frontend
