// The contact sources that lower or raise a health pool: Damage, DamageArrow,
// DamageDesert, ArrowDamageDesert, DamageRadiationArrow, RadiationDamage,
// DamageSoyuznik and Heal. One implementation; each class is a row saying
// when it acts (every step of a contact, or when a collision begins), which
// tag it tests (exactly, case included), what it does to which health class
// on the other object, and what it does afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"

namespace horde {

class Collider;
template <class T>
class ClassBuilder;

struct ContactSourceRow {
  enum class When { CollisionStay, TriggerStay, CollisionBegin };
  enum class Effect {
    TakeHit,     // the target pool's TakeHit(collisionDamage)
    AddHealth,   // the target pool's health += collisionHeal, no bound
    HurtZombie,  // the target zombie's TakeDamage(damage)
  };
  const char* className;
  const char* summary;
  When when;
  const char* fixedTag = nullptr;  // tag tested; nullptr: the designer's collisionTag
  const char* targetClass;         // registered class looked for on the other object
  Effect effect;
  int32_t collisionDamage = 1;  // the field's value on a fresh instance
  // What a touch does after the effect, in this order.
  bool spawnAfter = false;  // copy objToSpawn at spawnPoint
  bool accessKey = false;   // write 1 under objectName + "Access"; read it when created
  bool destroyAfter = false;
  float lifetime = 0;  // seconds of game time after the first frame; 0: no limit
};

class ContactSource : public Behaviour {
 public:
  explicit ContactSource(const ContactSourceRow& row);

  int32_t collisionDamage = 1;
  int32_t collisionHeal = 100;
  float damage = 1.0f;
  std::string collisionTag;
  ObjectRef spawnPoint;
  ObjectRef objToSpawn;
  std::string objectName;
  int32_t access = 0;
  ObjectRef block;

  void onCreate() override;
  void onFirstFrame() override;
  void onCollisionBegin(Collider& other) override;
  void onCollisionStay(Collider& other) override;
  void onTriggerStay(Collider& other) override;

  const ContactSourceRow& row() const { return row_; }
  static std::span<const ContactSourceRow> rows();
  static void describe(ClassBuilder<ContactSource>& b, const ContactSourceRow& row);

 private:
  void touch(Collider& other);
  const ContactSourceRow& row_;
};

}  // namespace horde
