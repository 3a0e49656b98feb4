// Destroyd: removes its own scene object 20 seconds of game time after its
// first frame.
#pragma once

#include "engine/behaviour.h"

namespace horde {

class ClassRegistry;

class Destroyd : public Behaviour {
 public:
  static constexpr float kLifetime = 20.0f;

  void onFirstFrame() override;
};

void registerDestroyd(ClassRegistry& r);

}  // namespace horde
