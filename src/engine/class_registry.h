// The one table of every component class the level data may use: its
// designer fields (name, kind, fresh value via a fresh instance) and its
// button operations. The scene reader, the template copier, the validator,
// button bindings, `horde classes` and the state dump all read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/field_kinds.h"
#include "engine/field_types.h"
#include "engine/vec.h"

namespace horde {

// Bounds a number field keeps (each coordinate, for a vector), both ends
// included; the scene reader refuses values outside them.
struct FieldRange {
  double min;
  double max;
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  bool list = false;           // std::vector of the kind's type (a Bindings value is one list)
  std::string componentClass;  // for Component: required class (C++ base or registered name)
  bool designer = true;        // false: run-time state, shown in the dump, not settable
  // For a list: element i (after resize); for a scalar: the value (i ignored).
  std::function<void*(Component&, size_t)> element;
  std::function<size_t(Component&)> size;          // lists only
  std::function<void(Component&, size_t)> resize;  // lists only
  // Whether a component is acceptable for a Component field.
  std::function<bool(const Component&)> accepts;
  std::optional<FieldRange> range;  // Int, Float, Vec2, Vec3 only
  std::vector<std::string> oneOf;   // String only: the words it may hold (empty: any text)

  const FieldKindOps& ops() const { return fieldKindOps(kind); }
  // Number of values: the list's length, or 1.
  size_t count(Component& c) const { return list ? size(c) : 1; }
};

enum class ArgKind { None, Int, Float };

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, double)> call;
};

// Hooks a behaviour class has its own code for (ClassInfo::hooks): the
// engine calls only those.
enum BehaviourHook : uint8_t {
  kHookTriggerBegin = 1,
  kHookTriggerStay = 2,
  kHookCollisionBegin = 4,
  kHookCollisionStay = 8,
  kHookContacts = 15,
  kHookPhysicsStep = 16,
};

// Empty when `value` can be given to an operation taking `kind`; otherwise what is expected
// instead. An int argument is a whole number within 32 bits, a float one a finite float.
std::string operationArgumentProblem(ArgKind kind, double value);

// An operation argument as a 32-bit integer: truncated, saturated at the ends, NaN as 0, so no
// argument from anywhere is undefined behaviour.
int32_t toInt32Argument(double value);

struct ClassInfo {
  std::string name;
  bool isBehaviour = false;
  uint8_t hooks = 0;    // BehaviourHook bits
  std::string summary;  // one line for `horde classes`
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Which engine components the class is (World::componentKind), found the
  // first time one is made and kept with the class.
  static constexpr uint8_t kKindKnown = 0x80;
  mutable uint8_t engineKind = 0;

  const FieldInfo* field(const std::string& n) const;
  const OperationInfo* operation(const std::string& n) const;

 private:
  friend class ClassRegistry;
  // The class's describe, run the first time the registry hands the class
  // out: a run reads the fields of the classes its scenes use, not of all.
  void (*describe_)(ClassInfo&, const void* row) = nullptr;
  const void* row_ = nullptr;
  std::once_flag described_;
};

namespace detail {
// The hooks T overrides. A hook T cannot name here (declared private)
// counts as overridden.
template <class T>
constexpr uint8_t hooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using Hook = void (Behaviour::*)(Collider&);
    uint8_t bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerBegin), Hook>; })
      bits |= kHookTriggerBegin;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerStay), Hook>; })
      bits |= kHookTriggerStay;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onCollisionBegin), Hook>; })
      bits |= kHookCollisionBegin;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onCollisionStay), Hook>; })
      bits |= kHookCollisionStay;
    using Step = void (Behaviour::*)();
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onPhysicsStep), Step>; })
      bits |= kHookPhysicsStep;
    return bits;
  }
}

template <class V>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<ComponentRef<T>> : std::true_type {
  using Target = T;
};
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};
}  // namespace detail

// Declares the fields and operations of class T, one line each:
//   b.field("health", &ZombieHealth::health);
//   b.templateField("objToSpawn", &ZombieHealth::objToSpawn);
//   b.operation("TakeDamage", &ZombieHealth::takeDamage);
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Any supported value, list of values, ComponentRef<X> or list of them.
  template <class V, class B>
  ClassBuilder& field(const std::string& name, V B::*member, bool designer = true) {
    info_.fields.push_back(makeField(name, member, designer, false));
    return *this;
  }
  // Run-time state shown in the dump but not settable in level data.
  template <class V, class B>
  ClassBuilder& state(const std::string& name, V B::*member) {
    return field(name, member, false);
  }
  // Bounds for the field declared last: a number or vector field.
  ClassBuilder& range(double min, double max) {
    if (info_.fields.empty()) throw std::logic_error(info_.name + ": range before any field");
    FieldInfo& f = info_.fields.back();
    if (f.kind != FieldKind::Int && f.kind != FieldKind::Float && f.kind != FieldKind::Vec2 &&
        f.kind != FieldKind::Vec3)
      throw std::logic_error(info_.name + "." + f.name + ": a range needs a number field");
    if (!(min <= max)) throw std::logic_error(info_.name + "." + f.name + ": empty range");
    f.range = FieldRange{min, max};
    return *this;
  }
  // The words the string field declared last may hold; the reader refuses
  // any other.
  ClassBuilder& oneOf(std::initializer_list<std::string> words) {
    if (info_.fields.empty()) throw std::logic_error(info_.name + ": oneOf before any field");
    FieldInfo& f = info_.fields.back();
    if (f.kind != FieldKind::String || f.list || words.size() == 0)
      throw std::logic_error(info_.name + "." + f.name + ": oneOf needs a string field and words");
    f.oneOf.assign(words);
    return *this;
  }
  // An ObjectRef (or list) that must point at a template.
  template <class V, class B>
  ClassBuilder& templateField(const std::string& name, V B::*member) {
    info_.fields.push_back(makeField(name, member, true, true));
    return *this;
  }
  // A field with a registered component class that is not a distinct C++
  // type (rows of a family): accepts components made as `className`.
  template <class V, class B>
  ClassBuilder& componentField(const std::string& name, V B::*member,
                               const std::string& className) {
    FieldInfo f = makeField(name, member, true, false);
    f.componentClass = className;
    f.accepts = [className](const Component& c) { return c.className() == className; };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A field of a struct member: `outer.inner`, shown under `name`.
  template <class S, class V, class B>
  ClassBuilder& nestedField(const std::string& name, S B::*outer, V S::*inner) {
    FieldInfo f;
    f.name = name;
    describe<V>(f, false);
    f.element = [outer, inner](Component& c, size_t) -> void* {
      return &((static_cast<T&>(c).*outer).*inner);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class B>
  ClassBuilder& bindings(const std::string& name, Bindings B::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldKind::Bindings;
    f.element = [member](Component& c, size_t) -> void* { return &(static_cast<T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& operation(const std::string& name, void (T::*fn)()) {
    info_.operations.push_back(
        {name, ArgKind::None, [fn](Component& c, double) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  ClassBuilder& operation(const std::string& name, void (T::*fn)(int32_t)) {
    info_.operations.push_back({name, ArgKind::Int, [fn](Component& c, double a) {
                                  (static_cast<T&>(c).*fn)(toInt32Argument(a));
                                }});
    return *this;
  }
  ClassBuilder& operation(const std::string& name, void (T::*fn)(float)) {
    info_.operations.push_back({name, ArgKind::Float, [fn](Component& c, double a) {
                                  (static_cast<T&>(c).*fn)(static_cast<float>(a));
                                }});
    return *this;
  }
  // An operation without argument given as a callable on the instance, for
  // operations that are rows of a table rather than member functions.
  ClassBuilder& operation(const std::string& name, std::function<void(T&)> fn) {
    info_.operations.push_back({name, ArgKind::None, [fn = std::move(fn)](Component& c, double) {
                                  fn(static_cast<T&>(c));
                                }});
    return *this;
  }
  ClassBuilder& summary(std::string text) {
    info_.summary = std::move(text);
    return *this;
  }

 private:
  template <class V, class B>
  static FieldInfo makeField(const std::string& name, V B::*member, bool designer,
                             bool isTemplate) {
    static_assert(std::is_base_of_v<B, T>, "field of another class");
    FieldInfo f;
    f.name = name;
    f.designer = designer;
    if constexpr (detail::IsVector<V>::value) {
      using E = typename detail::IsVector<V>::Element;
      f.list = true;
      describe<E>(f, isTemplate);
      f.element = [member](Component& c, size_t i) -> void* {
        return static_cast<AnyOf<E>*>(&(static_cast<T&>(c).*member)[i]);
      };
      f.size = [member](Component& c) { return (static_cast<T&>(c).*member).size(); };
      f.resize = [member](Component& c, size_t n) { (static_cast<T&>(c).*member).resize(n); };
    } else {
      describe<V>(f, isTemplate);
      f.element = [member](Component& c, size_t) -> void* {
        return static_cast<AnyOf<V>*>(&(static_cast<T&>(c).*member));
      };
    }
    return f;
  }
  // Storage type seen through the type-erased pointer.
  template <class V>
  using AnyOf = std::conditional_t<detail::IsComponentRef<V>::value, AnyComponentRef, V>;

  template <class V>
  static void describe(FieldInfo& f, bool isTemplate) {
    if constexpr (detail::IsComponentRef<V>::value) {
      using Target = typename detail::IsComponentRef<V>::Target;
      f.kind = FieldKind::Component;
      f.componentClass = typeLabel<Target>();
      f.accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
    } else {
      f.kind = isTemplate ? FieldKind::Template : fieldKindOf<V>();
    }
  }
  template <class X>
  static std::string typeLabel() {
    if constexpr (requires { X::kClassLabel; }) return X::kClassLabel;
    return "component";
  }

  ClassInfo& info_;
};

// The name a family row registers under: its `className`. A row type that
// keeps the name elsewhere overloads this beside its definition.
template <class Row>
const char* rowClassName(const Row& row) {
  return row.className;
}

class ClassRegistry {
 public:
  // Registers class T under `name`; `make` builds a fresh instance (default:
  // T()). When T has `static void describe(ClassBuilder<T>&)`, it declares
  // the class's fields and operations, so a class costs this one call; it
  // runs when the class is first looked up (find, all, create), and this
  // returns nothing. A class without one gets its fields from the builder
  // returned. A duplicate name is an error, here.
  template <class T>
  auto add(const std::string& name, std::function<std::unique_ptr<T>()> make = nullptr) {
    ClassInfo& info = start<T>(name, std::move(make));
    if constexpr (requires(ClassBuilder<T> & b) { T::describe(b); }) {
      info.describe_ = [](ClassInfo& i, const void*) {
        ClassBuilder<T> builder = firstFields<T>(i);
        T::describe(builder);
      };
    } else {
      return firstFields<T>(info);
    }
  }

  // Registers one row of a family: every instance is T(row), and
  // `T::describe(builder, row)` declares the fields this row has (when the
  // class is first looked up, as for add). The row must outlive the
  // registry (family tables are static).
  template <class T, class Row>
  void addRow(const Row& row) {
    ClassInfo& info = start<T>(rowClassName(row), [&row] { return std::make_unique<T>(row); });
    info.row_ = &row;
    info.describe_ = [](ClassInfo& i, const void* r) {
      ClassBuilder<T> builder = firstFields<T>(i);
      T::describe(builder, *static_cast<const Row*>(r));
    };
  }

  // Registers every row of the family T, the table `T::rows()`.
  template <class T>
  void addRows() {
    for (const auto& row : T::rows()) addRow<T>(row);
  }

  const ClassInfo* find(const std::string& name) const;
  // Names nearest to `name` (edit distance), for error messages.
  std::vector<std::string> nearest(const std::string& name, size_t count = 3) const;
  std::vector<const ClassInfo*> all() const;  // sorted by name

  // Makes a component of the named class; throws std::out_of_range if unknown.
  std::unique_ptr<Component> create(const std::string& name) const;

 private:
  template <class T>
  ClassInfo& start(const std::string& name, std::function<std::unique_ptr<T>()> make) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->isBehaviour = std::is_base_of_v<Behaviour, T>;
    // Read from T: a factory makes T itself, not a class derived from it.
    info->hooks = detail::hooksOf<T>();
    if constexpr (std::is_default_constructible_v<T>) {
      if (!make) make = [] { return std::make_unique<T>(); };
    }
    if (!make) throw std::logic_error("class \"" + name + "\" needs a factory");
    info->create = [make] { return std::unique_ptr<Component>(make()); };
    return insert(std::move(info));
  }
  // The fields every class of T's kind starts with.
  template <class T>
  static ClassBuilder<T> firstFields(ClassInfo& info) {
    ClassBuilder<T> builder(info);
    if constexpr (std::is_base_of_v<Behaviour, T>) builder.field("enabled", &Behaviour::enabled);
    return builder;
  }
  // Runs the class's describe once, whoever asks first.
  static const ClassInfo& described(ClassInfo& info);
  ClassInfo& insert(std::unique_ptr<ClassInfo> info);
  std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

// The `count` names of `names` nearest to `name` by edit distance.
std::vector<std::string> nearestNames(const std::string& name, std::vector<std::string> names,
                                      size_t count = 3);

// The engine's own components (body, colliders, UI, audio, camera).
void registerEngineComponents(ClassRegistry& r);

}  // namespace horde
