// The loadout: selection buttons that store an index (Vibor, ViborArmor),
// the level behaviours that create the stored choice (PlayerChange,
// ArmorChange), the background choice and a two-picture swap button.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "engine/vec.h"

namespace horde {

template <class T>
class ClassBuilder;

// Vibor / ViborArmor: a button that writes its index under its key.
struct ChoiceRow {
  const char* className;
  const char* keyField;   // "objectName" / "objectNamee"
  const char* idField;    // "id" / "idi"
  const char* operation;  // "SaveInt" / "SaveIntArmor"
};

class ChoiceButton : public Behaviour {
 public:
  // The rows differ only in the names they describe (describe).
  explicit ChoiceButton(const ChoiceRow& /*row*/) {}
  std::string key;
  int32_t index = 0;

  void save();
  static std::span<const ChoiceRow> rows();
  static void describe(ClassBuilder<ChoiceButton>& b, const ChoiceRow& row);
};

// PlayerChange / ArmorChange: creates the stored entry of its list when created.
struct ChosenSpawnRow {
  const char* className;
  const char* listField;  // "character" / "Armor"
  const char* key;        // "character" / "Armor"
};

class ChosenSpawn : public Behaviour {
 public:
  explicit ChosenSpawn(const ChosenSpawnRow& row) : row_(row) {}
  std::vector<ObjectRef> choices;
  Vec3 position;
  int32_t characterId = 0;

  void onCreate() override;
  static std::span<const ChosenSpawnRow> rows();
  static void describe(ClassBuilder<ChosenSpawn>& b, const ChosenSpawnRow& row);

 private:
  const ChosenSpawnRow& row_;
};

// The black (1) or white (2) background, stored under objectName + "Access".
class Background : public Behaviour {
 public:
  int32_t access = 0;
  ObjectRef block;  // the black background
  ObjectRef white;
  std::string objectName;

  void onCreate() override;
  void chooseBlack();
  void chooseWhite();
  static void describe(ClassBuilder<Background>& b);

 private:
  void accessUpdate();
};

class ChangeImage : public Behaviour {
 public:
  ComponentRef<SpriteRenderer> spriteRenderer;
  ComponentRef<Image> image;
  Picture spritePicture;  // given to spriteRenderer
  Picture imagePicture;   // given to image

  void changeSprite();
  static void describe(ClassBuilder<ChangeImage>& b);
};

}  // namespace horde
