// The loadout: selection buttons that store an index (Vibor, ViborArmor),
// the level behaviours that create the stored choice (PlayerChange,
// ArmorChange), the background choice and a two-picture swap button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "engine/vec.h"

namespace horde {

// Vibor / ViborArmor: a button that writes its index under its key.
struct ChoiceSpec {
  const char* className;
  const char* keyField;   // "objectName" / "objectNamee"
  const char* idField;    // "id" / "idi"
  const char* operation;  // "SaveInt" / "SaveIntArmor"
};

class ChoiceButton : public Behaviour {
 public:
  explicit ChoiceButton(const ChoiceSpec& row) : spec_(row) {}
  std::string key;
  int32_t index = 0;

  void save();
  static void describe(ClassBuilder<ChoiceButton>& b, const ChoiceSpec& row);

 private:
  const ChoiceSpec& spec_;
};

// PlayerChange / ArmorChange: creates the stored entry of its list when created.
struct ChosenSpawnSpec {
  const char* className;
  const char* listField;  // "character" / "Armor"
  const char* key;        // "character" / "Armor"
};

class ChosenSpawn : public Behaviour {
 public:
  explicit ChosenSpawn(const ChosenSpawnSpec& row) : spec_(row) {}
  std::vector<ObjectRef> choices;
  Vec3 position;
  int32_t characterId = 0;

  void onCreate() override;
  static void describe(ClassBuilder<ChosenSpawn>& b, const ChosenSpawnSpec& row);

 private:
  const ChosenSpawnSpec& spec_;
};

// The black (1) or white (2) background, stored under objectName + "Access".
class Background : public Behaviour {
 public:
  int32_t access = 0;
  ObjectRef block;  // the black background
  ObjectRef white;
  std::string objectName;

  void onCreate() override;
  void Black();
  void White();
  static void describe(ClassBuilder<Background>& b);

 private:
  void AccessUpdate();
};

class ChangeImage : public Behaviour {
 public:
  ComponentRef<SpriteRenderer> Sprite;
  ComponentRef<Image> img;
  Picture sprite;   // given to Sprite
  Picture sprite1;  // given to img

  void ChangeSprite();
  static void describe(ClassBuilder<ChangeImage>& b);
};

void registerLoadout(ClassRegistry& r);

}  // namespace horde
