// Achivment: a cover over an achievement that another behaviour earns;
// hidden when the shared access key holds 1. AchivmentsDestroy removes its
// own object seven seconds after it starts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "engine/handles.h"

namespace horde {

class Achivment : public Behaviour {
 public:
  std::string objectName;
  int32_t access = 0;
  ObjectRef block;

  void onCreate() override;
  static void describe(ClassBuilder<Achivment>& b);
};

class AchivmentsDestroy : public Behaviour {
 public:
  static constexpr float kLifetime = 7;
  void onFirstFrame() override;
};

}  // namespace horde
