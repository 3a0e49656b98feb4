// The untyped view of every field kind's row, generated from the rows.
#include "engine/field_kinds.h"

#include <array>
#include <stdexcept>
#include <string>

namespace horde {
namespace {

// The lambda captures nothing, so it converts to the plain function pointer in FieldKindOps.
// Callers must pass pointers to K's own Value type, as the casts check nothing.
template <FieldKind K>
constexpr FieldKindOps opsOf() {
  using Traits = FieldKindTraits<K>;
  using Value = typename Traits::Value;
  return {K, Traits::name, [](const void* from, void* to, const CopyMapping& map) {
            Traits::copy(*static_cast<const Value*>(from), *static_cast<Value*>(to), map);
          }};
}

template <size_t... I>
constexpr std::array<FieldKindOps, kFieldKindCount> opsTable(std::index_sequence<I...>) {
  return {opsOf<static_cast<FieldKind>(I)>()...};
}

constexpr auto kOps = opsTable(std::make_index_sequence<kFieldKindCount>{});

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  // The length is tested first, so text[0] exists. The digits after '#' are then 6 or 8, so text[i
  // + 1] below stays in bounds.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha stays 255 unless given: "#ff8000" yields 255, 128, 0, 255 and "#ff800040" yields 255,
  // 128, 0, 64.
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  Color c;
  c.text = std::string(text);
  c.r = channels[0];
  c.g = channels[1];
  c.b = channels[2];
  c.a = channels[3];
  return c;
}

Color Color::of(std::string_view text) {
  std::optional<Color> c = parse(text);
  if (!c) throw std::logic_error("not a colour: " + std::string(text));
  return *c;
}

const FieldKindOps& fieldKindOps(FieldKind kind) { return kOps.at(static_cast<size_t>(kind)); }

}  // namespace horde
