// The template copier: a copy of a template tree, references into it re-pointed.
#include <algorithm>

#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::asBehaviour;

SceneObject* World::copy(const ObjectRef& templateRef, Vec3 position) {
  SceneObject* source = templateRef.get();
  if (!source) return nullptr;
  std::map<uint32_t, SceneObject*> mapping;
  std::vector<SceneObject*> made;
  SceneObject* root = cloneTree(*source, nullptr, mapping, made);
  for (auto& [index, clone] : mapping) {
    const SceneObject& original = *slots_[index].object;
    for (size_t i = 0; i < original.components_.size(); ++i)
      copyFields(*original.components_[i], *clone->components_[i], mapping);
  }
  root->localPosition_ = position;
  root->localRotation_ = 0;
  root->invalidatePlacement();
  // The clones are started on their own, apart from any scene being built.
  // They were staged last, in this order: a big template costs no search.
  size_t n = made.size();
  if (staged_.size() >= n &&
      std::equal(made.begin(), made.end(), staged_.end() - static_cast<std::ptrdiff_t>(n)))
    staged_.resize(staged_.size() - n);
  else
    std::erase_if(staged_, [&](SceneObject* o) {
      return std::find(made.begin(), made.end(), o) != made.end();
    });
  startObjects(made);
  return root;
}

SceneObject* World::copyUnder(const ObjectRef& templateRef, Vec3 position, SceneObject* parent) {
  SceneObject* c = copy(templateRef, position);
  if (c && parent) c->setParent(parent, true);
  return c;
}

SceneObject* World::cloneTree(const SceneObject& source, SceneObject* parent,
                              std::map<uint32_t, SceneObject*>& mapping,
                              std::vector<SceneObject*>& made) {
  SceneObject& o = createObject(source.name_, parent, false);
  o.isTemplate_ = false;
  if (!o.staged_) {
    o.staged_ = true;
    staged_.push_back(&o);
  }
  made.push_back(&o);
  mapping[source.id_.index] = &o;
  o.tag_ = source.tag_;
  o.layer_ = source.layer_;
  o.activeSelf_ = source.activeSelf_;
  o.invalidate(SceneObject::kStaleAll);  // no longer a template
  o.localPosition_ = source.localPosition_;
  o.localRotation_ = source.localRotation_;
  o.localScale_ = source.localScale_;
  for (auto& c : source.components_) {
    std::unique_ptr<Component> fresh = c->class_->create();
    fresh->object_ = &o;
    fresh->class_ = c->class_;
    fresh->slot_ = static_cast<uint32_t>(o.components_.size());
    if (auto* b = asBehaviour(fresh.get())) o.behaviours_.push_back(b);
    noteComponent(o, *fresh);
    o.components_.push_back(std::move(fresh));
  }
  for (SceneObject* child : source.children_) cloneTree(*child, &o, mapping, made);
  return &o;
}

namespace {

// Objects of the template by slot index, mapped to their copies.
class SlotMapping final : public CopyMapping {
 public:
  explicit SlotMapping(const std::map<uint32_t, SceneObject*>& copies) : copies_(copies) {}
  ObjectRef operator()(const ObjectRef& ref) const override {
    SceneObject* target = ref.get();
    if (!target) return ref;
    auto it = copies_.find(target->id().index);
    return it == copies_.end() ? ref : it->second->ref();
  }

 private:
  const std::map<uint32_t, SceneObject*>& copies_;
};

}  // namespace

void World::copyFields(const Component& from, Component& to,
                       const std::map<uint32_t, SceneObject*>& mapping) {
  auto& src = const_cast<Component&>(from);
  SlotMapping map(mapping);
  for (const FieldInfo& f : from.classInfo().fields) {
    if (!f.designer) continue;
    size_t n = f.count(src);
    if (f.list) f.resize(to, n);
    for (size_t i = 0; i < n; ++i) f.ops().copy(f.element(src, i), f.element(to, i), map);
  }
}

}  // namespace horde
