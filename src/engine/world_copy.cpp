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
  // The clones are started on their own, apart from any scene being built.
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
  o.localPosition_ = source.localPosition_;
  o.localRotation_ = source.localRotation_;
  o.localScale_ = source.localScale_;
  for (auto& c : source.components_) {
    std::unique_ptr<Component> fresh = c->class_->create();
    fresh->object_ = &o;
    fresh->class_ = c->class_;
    fresh->slot_ = static_cast<uint32_t>(o.components_.size());
    if (auto* b = asBehaviour(fresh.get())) o.behaviours_.push_back(b);
    o.components_.push_back(std::move(fresh));
  }
  for (SceneObject* child : source.children_) cloneTree(*child, &o, mapping, made);
  return &o;
}

namespace {

ObjectRef remap(const ObjectRef& ref, const std::map<uint32_t, SceneObject*>& mapping) {
  SceneObject* target = ref.get();
  if (!target) return ref;
  auto it = mapping.find(target->id().index);
  return it == mapping.end() ? ref : it->second->ref();
}

void copyValue(const FieldInfo& f, void* from, void* to,
               const std::map<uint32_t, SceneObject*>& mapping) {
  switch (f.kind) {
    case FieldKind::Int:
      *static_cast<int32_t*>(to) = *static_cast<int32_t*>(from);
      break;
    case FieldKind::Float:
      *static_cast<float*>(to) = *static_cast<float*>(from);
      break;
    case FieldKind::Bool:
      *static_cast<bool*>(to) = *static_cast<bool*>(from);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(to) = *static_cast<std::string*>(from);
      break;
    case FieldKind::Vec2:
      *static_cast<Vec2*>(to) = *static_cast<Vec2*>(from);
      break;
    case FieldKind::Vec3:
      *static_cast<Vec3*>(to) = *static_cast<Vec3*>(from);
      break;
    case FieldKind::Object:
    case FieldKind::Template:
      *static_cast<ObjectRef*>(to) = remap(*static_cast<ObjectRef*>(from), mapping);
      break;
    case FieldKind::Component: {
      auto& src = *static_cast<AnyComponentRef*>(from);
      *static_cast<AnyComponentRef*>(to) =
          AnyComponentRef(remap(src.object(), mapping), src.slot());
      break;
    }
    case FieldKind::LayerMask:
      *static_cast<LayerMask*>(to) = *static_cast<LayerMask*>(from);
      break;
    case FieldKind::Picture:
      *static_cast<Picture*>(to) = *static_cast<Picture*>(from);
      break;
    case FieldKind::Clip:
      *static_cast<SoundClip*>(to) = *static_cast<SoundClip*>(from);
      break;
    case FieldKind::Bindings: {
      Bindings copy = *static_cast<Bindings*>(from);
      for (Binding& b : copy) b.target = remap(b.target, mapping);
      *static_cast<Bindings*>(to) = std::move(copy);
      break;
    }
  }
}

}  // namespace

void World::copyFields(const Component& from, Component& to,
                       const std::map<uint32_t, SceneObject*>& mapping) {
  auto& src = const_cast<Component&>(from);
  for (const FieldInfo& f : from.classInfo().fields) {
    if (!f.designer) continue;
    if (f.list && f.kind != FieldKind::Bindings) {
      size_t n = f.size(src);
      f.resize(to, n);
      for (size_t i = 0; i < n; ++i) copyValue(f, f.element(src, i), f.element(to, i), mapping);
    } else {
      copyValue(f, f.element(src, 0), f.element(to, 0), mapping);
    }
  }
}

}  // namespace horde
