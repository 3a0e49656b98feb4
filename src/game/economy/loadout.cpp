#include "game/economy/loadout.h"

#include <array>
#include <memory>

#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

constexpr std::array<ChoiceSpec, 2> kChoices{{
    {"Vibor", "objectName", "id", "SaveInt"},
    {"ViborArmor", "objectNamee", "idi", "SaveIntArmor"},
}};

constexpr std::array<ChosenSpawnSpec, 2> kSpawns{{
    {"PlayerChange", "character", keys::kCharacter},
    {"ArmorChange", "Armor", keys::kArmor},
}};

}  // namespace

void ChoiceButton::save() { world().prefs().WriteInt(key, index); }

void ChoiceButton::describe(ClassBuilder<ChoiceButton>& b, const ChoiceSpec& row) {
  b.summary("selection button: stores its index under its key")
      .field(row.keyField, &ChoiceButton::key)
      .field(row.idField, &ChoiceButton::index)
      .operation(row.operation, &ChoiceButton::save);
}

void ChosenSpawn::onCreate() {
  characterId = world().prefs().ReadInt(spec_.key);
  // A stored index outside the list creates nothing.
  if (characterId < 0 || static_cast<size_t>(characterId) >= choices.size()) return;
  copy(choices[static_cast<size_t>(characterId)], position);
}

void ChosenSpawn::describe(ClassBuilder<ChosenSpawn>& b, const ChosenSpawnSpec& row) {
  b.summary(std::string("creates the stored \"") + row.key + "\" choice of its list")
      .templateField(row.listField, &ChosenSpawn::choices)
      .field("position", &ChosenSpawn::position)
      .state("characterId", &ChosenSpawn::characterId);
}

void Background::onCreate() { AccessUpdate(); }

void Background::AccessUpdate() {
  access = readAccess(world().prefs(), objectName);
  if (access == 1) {
    setActive(block, true);
    setActive(white, false);
  } else if (access == 2) {
    setActive(white, true);
    setActive(block, false);
  }
}

void Background::Black() {
  writeAccess(world().prefs(), objectName, 1);
  AccessUpdate();
}

void Background::White() {
  writeAccess(world().prefs(), objectName, 2);
  AccessUpdate();
}

void Background::describe(ClassBuilder<Background>& b) {
  b.summary("black or white background, stored and shown")
      .field("access", &Background::access)
      .field("block", &Background::block)
      .field("white", &Background::white)
      .field("objectName", &Background::objectName)
      .operation("Black", &Background::Black)
      .operation("White", &Background::White);
}

void ChangeImage::ChangeSprite() {
  if (SpriteRenderer* s = Sprite.get()) s->picture = sprite;
  if (Image* i = img.get()) i->picture = sprite1;
}

void ChangeImage::describe(ClassBuilder<ChangeImage>& b) {
  b.summary("button that sets two pictures")
      .field("Sprite", &ChangeImage::Sprite)
      .field("img", &ChangeImage::img)
      .field("sprite", &ChangeImage::sprite)
      .field("sprite1", &ChangeImage::sprite1)
      .operation("ChangeSprite", &ChangeImage::ChangeSprite);
}

void registerLoadout(ClassRegistry& r) {
  for (const ChoiceSpec& row : kChoices) {
    auto b =
        r.add<ChoiceButton>(row.className, [&row] { return std::make_unique<ChoiceButton>(row); });
    ChoiceButton::describe(b, row);
  }
  for (const ChosenSpawnSpec& row : kSpawns) {
    auto b =
        r.add<ChosenSpawn>(row.className, [&row] { return std::make_unique<ChosenSpawn>(row); });
    ChosenSpawn::describe(b, row);
  }
  auto bg = r.add<Background>("Background");
  Background::describe(bg);
  auto ci = r.add<ChangeImage>("ChangeImage");
  ChangeImage::describe(ci);
}

}  // namespace horde
