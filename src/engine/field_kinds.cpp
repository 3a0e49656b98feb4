// The untyped view of every field kind's row, generated from the rows.
#include "engine/field_kinds.h"

#include <array>

namespace horde {
namespace {

template <FieldKind K>
constexpr FieldKindOps opsOf() {
  using Traits = FieldKindTraits<K>;
  using Value = typename Traits::Value;
  // The lambda captures nothing, so it converts to the plain function pointer in FieldKindOps.
  // Both pointers must address a Value of kind K; nothing checks it.
  return {K, Traits::name, [](const void* from, void* to, const CopyMapping& map) {
            Traits::copy(*static_cast<const Value*>(from), *static_cast<Value*>(to), map);
          }};
}

template <size_t... I>
constexpr std::array<FieldKindOps, kFieldKindCount> opsTable(std::index_sequence<I...>) {
  return {opsOf<static_cast<FieldKind>(I)>()...};
}

// Built at compile time in enum order, so a kind's value is its index.
constexpr auto kOps = opsTable(std::make_index_sequence<kFieldKindCount>{});

}  // namespace

// A value past Bindings makes at() throw std::out_of_range.
const FieldKindOps& fieldKindOps(FieldKind kind) { return kOps.at(static_cast<size_t>(kind)); }

}  // namespace horde
