/*
 * Stores loadout choices as integers in the preferences and acts on them. A selection button
 * writes its index under a key, and a spawner created afterwards reads its own key and copies the
 * matching list entry into the level. The background choice is stored and shown in one step, while
 * the picture button stores nothing.
 */
#include "game/economy/loadout.h"

#include <array>

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/progress_keys.h"

namespace horde {
namespace {

constexpr std::array<ChoiceRow, 2> kChoices{{
    {.className = "Vibor", .keyField = "objectName", .idField = "id", .operation = "SaveInt"},
    {.className = "ViborArmor",
     .keyField = "objectNamee",
     .idField = "idi",
     .operation = "SaveIntArmor"},
}};

// A spawner's key is fixed here but a button's key is a field, so a choice reaches a spawner only
// when both keys match. Each spawner keeps a reference to its row, so the table must outlive it.
constexpr std::array<ChosenSpawnRow, 2> kSpawns{{
    {.className = "PlayerChange", .listField = "character", .key = keys::kCharacter},
    {.className = "ArmorChange", .listField = "Armor", .key = keys::kArmor},
}};

}  // namespace

std::span<const ChoiceRow> ChoiceButton::rows() { return kChoices; }
std::span<const ChosenSpawnRow> ChosenSpawn::rows() { return kSpawns; }

void ChoiceButton::save() { world().prefs().writeInt(key, index); }

void ChoiceButton::describe(ClassBuilder<ChoiceButton>& b, const ChoiceRow& row) {
  b.summary("selection button: stores its index under its key")
      .field(row.keyField, &ChoiceButton::key)
      .field(row.idField, &ChoiceButton::index)
      .operation(row.operation, &ChoiceButton::save);
}

void ChosenSpawn::onCreate() {
  // With three choices, a stored 0 to 2 creates a copy and a stored 3 creates none.
  characterId = world().prefs().readInt(row_.key);
  // A stored index outside the list creates nothing.
  if (characterId < 0 || static_cast<size_t>(characterId) >= choices.size()) return;
  copy(choices[static_cast<size_t>(characterId)], position);
}

void ChosenSpawn::describe(ClassBuilder<ChosenSpawn>& b, const ChosenSpawnRow& row) {
  b.summary(std::string("creates the stored \"") + row.key + "\" choice of its list")
      .templateField(row.listField, &ChosenSpawn::choices)
      .field("position", &ChosenSpawn::position)
      .state("characterId", &ChosenSpawn::characterId);
}

void Background::onCreate() { accessUpdate(); }

void Background::accessUpdate() {
  access = readAccess(world().prefs(), objectName);
  // Any value but 1 or 2 leaves both objects as the scene has them.
  if (access == 1) {
    setActive(block, true);
    setActive(white, false);
  } else if (access == 2) {
    setActive(white, true);
    setActive(block, false);
  }
}

void Background::chooseBlack() {
  // The write must come first because accessUpdate() reads the value back: with 2 stored, the
  // reverse order would show white again.
  writeAccess(world().prefs(), objectName, 1);
  accessUpdate();
}

void Background::chooseWhite() {
  writeAccess(world().prefs(), objectName, 2);
  accessUpdate();
}

void Background::describe(ClassBuilder<Background>& b) {
  b.summary("black or white background, stored and shown")
      .field("access", &Background::access)
      .field("block", &Background::block)
      .field("white", &Background::white)
      .field("objectName", &Background::objectName)
      .operation("Black", &Background::chooseBlack)
      .operation("White", &Background::chooseWhite);
}

void ChangeImage::changeSprite() {
  // Each target is optional, and a second press sets the same pictures again instead of swapping
  // back.
  if (SpriteRenderer* s = spriteRenderer.get()) s->picture = spritePicture;
  if (Image* i = image.get()) i->picture = imagePicture;
}

void ChangeImage::describe(ClassBuilder<ChangeImage>& b) {
  b.summary("button that sets two pictures")
      .field("Sprite", &ChangeImage::spriteRenderer)
      .field("img", &ChangeImage::image)
      .field("sprite", &ChangeImage::spritePicture)
      .field("sprite1", &ChangeImage::imagePicture)
      .operation("ChangeSprite", &ChangeImage::changeSprite);
}

}  // namespace horde
