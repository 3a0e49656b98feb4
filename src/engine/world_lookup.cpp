// Lookups: objects by handle, name, tag and path.
#include <algorithm>

#include "engine/world.h"

namespace horde {

// Finds objects by handle, name, tag or path, and keeps byTag_, the index behind tag lookups. A
// handle resolves only while its slot has the same generation, which freeing the object raises.
// The other lookups go through started objects in order, or through templates, and return the
// first match. Changes of an object's active state or tag must be reported through indexActive and
// tagChanged, or findByTag works from a stale index.
SceneObject* World::resolve(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  if (s.generation != id.generation || !s.object) return nullptr;
  return s.object.get();
}

SceneObject* World::findByName(const std::string& name) const {
  for (SceneObject* o : order_)
    if (o->name_ == name && o->activeInHierarchy()) return o;
  return nullptr;
}

SceneObject* World::findByTag(const std::string& tag) const {
  // Only some tags are indexed; for the others the whole object order is searched.
  if (!indexedTag(tag)) {
    for (SceneObject* o : order_)
      if (o->tag_ == tag && o->activeInHierarchy()) return o;
    return nullptr;
  }
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  // Destroyed ones stay listed until the end of the batch.
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

void World::indexActive(SceneObject& object) {
  // Objects not started yet are skipped; startObjects enters them when they get their place in the
  // order.
  if (!object.tagIndexed_ || !indexedTag(object.tag_)) return;
  bool active = object.activeInHierarchy();
  auto it = byTag_.find(object.tag_);
  if (it == byTag_.end()) {
    if (active) byTag_.try_emplace(object.tag_, &tagNodes_).first->second.insert(&object);
    return;
  }
  if (active) {
    it->second.insert(&object);
  } else if (it->second.erase(&object) && it->second.empty()) {
    // A set goes with its last object, so the index keeps no empty ones here.
    byTag_.erase(it);
  }
}

void World::indexActive(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) indexActive(*o);
}

// object.tag_ must already hold the new tag: the old entry is found through oldTag, the new one
// through the object.
void World::tagChanged(SceneObject& object, const std::string& oldTag) {
  if (auto it = indexedTag(oldTag) ? byTag_.find(oldTag) : byTag_.end(); it != byTag_.end())
    if (it->second.erase(&object) && it->second.empty()) byTag_.erase(it);
  indexActive(object);
}

SceneObject* World::findByPath(const std::string& path, bool activeOnly) const {
  // A leading '#' searches templates instead: "#Enemy/Gun" is the child Gun of the template Enemy.
  // activeOnly has no effect on templates.
  bool isTemplate = !path.empty() && path[0] == '#';
  std::string rest = isTemplate ? path.substr(1) : path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = rest.find('/', start);
    // On the last part slash is npos, so the length runs past the end and substr takes the rest.
    // An empty path gives one empty part.
    parts.push_back(rest.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  auto matches = [&](SceneObject* o) { return !activeOnly || o->activeInHierarchy(); };
  if (parts.size() == 1 && !isTemplate) {
    // A plain name: a root first, else any object of that name.
    for (SceneObject* o : order_)
      if (!o->parent_ && o->name_ == parts[0] && matches(o)) return o;
    for (SceneObject* o : order_)
      if (o->name_ == parts[0] && matches(o)) return o;
    return nullptr;
  }
  const std::vector<SceneObject*>& roots = isTemplate ? templates_ : order_;
  for (SceneObject* root : roots) {
    // Roots may share a name, so a root whose chain of children breaks off only moves the search
    // to the next one.
    if (root->parent_ || root->name_ != parts[0]) continue;
    SceneObject* cur = root;
    for (size_t i = 1; cur && i < parts.size(); ++i) cur = cur->child(parts[i]);
    if (cur && (isTemplate || matches(cur))) return cur;
  }
  return nullptr;
}

std::vector<SceneObject*> World::templates() const { return templates_; }

}  // namespace horde
