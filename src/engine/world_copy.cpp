// The template copier: a copy of a template tree, references into it re-pointed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>

#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::asBehaviour;

SceneObject* World::copy(const ObjectRef& templateRef, Vec3 position) {
  SceneObject* source = templateRef.get();
  if (!source) return nullptr;
  // A template of a few objects (most of them) is copied without a heap
  // block of its own; copy runs again from the hooks of what it starts.
  std::array<std::byte, 1024> scratch;
  std::pmr::monotonic_buffer_resource arena(scratch.data(), scratch.size());
  CopyMap mapping(&arena);
  std::pmr::vector<SceneObject*> made(&arena);
  SceneObject* root = cloneTree(*source, nullptr, mapping, made);
  std::sort(mapping.begin(), mapping.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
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
  // The hooks of the copy's start have already run by now, while it had no parent.
  if (c && parent) c->setParent(parent, true);
  return c;
}

SceneObject* World::cloneTree(const SceneObject& source, SceneObject* parent, CopyMap& mapping,
                              std::pmr::vector<SceneObject*>& made) {
  SceneObject& o = createObject(source.name_, parent, false);
  o.isTemplate_ = false;
  if (!o.staged_) {
    o.staged_ = true;
    staged_.push_back(&o);
  }
  made.push_back(&o);
  mapping.emplace_back(source.id_.index, &o);
  o.tag_ = source.tag_;
  o.layer_ = source.layer_;
  o.activeSelf_ = source.activeSelf_;
  o.invalidate(SceneObject::kStaleAll);  // no longer a template
  o.localPosition_ = source.localPosition_;
  o.localRotation_ = source.localRotation_;
  o.localScale_ = source.localScale_;
  o.components_.reserve(source.components_.size());
  o.behaviours_.reserve(source.behaviours_.size());
  o.colliders_.reserve(source.colliders_.size());
  for (auto& c : source.components_) {
    std::unique_ptr<Component> fresh = c->class_->create();
    fresh->object_ = &o;
    fresh->world_ = this;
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

// Objects of the template by slot index (sorted), mapped to their copies.
template <class Map>
class SlotMapping final : public CopyMapping {
 public:
  explicit SlotMapping(const Map& copies) : copies_(copies) {}
  ObjectRef operator()(const ObjectRef& ref) const override {
    SceneObject* target = ref.get();
    if (!target) return ref;
    uint32_t index = target->id().index;
    auto it = std::lower_bound(copies_.begin(), copies_.end(), index,
                               [](const auto& entry, uint32_t i) { return entry.first < i; });
    return it == copies_.end() || it->first != index ? ref : it->second->ref();
  }

 private:
  const Map& copies_;
};

}  // namespace

void World::copyFields(const Component& from, Component& to, const CopyMap& mapping) {
  auto& src = const_cast<Component&>(from);
  SlotMapping<CopyMap> map(mapping);
  for (const FieldInfo& f : from.classInfo().fields) {
    if (!f.designer) continue;
    size_t n = f.count(src);
    if (f.list) f.resize(to, n);
    for (size_t i = 0; i < n; ++i) f.ops().copy(f.element(src, i), f.element(to, i), map);
  }
}

}  // namespace horde
