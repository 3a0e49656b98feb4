// Achivment (AchievementCover): a cover over an achievement that another
// behaviour earns; hidden when the shared access key holds 1.
#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/handles.h"

namespace horde {

template <class T>
class ClassBuilder;

class AchievementCover : public Behaviour {
 public:
  std::string objectName;
  int32_t access = 0;
  ObjectRef block;

  void onCreate() override;
  static void describe(ClassBuilder<AchievementCover>& b);
};

}  // namespace horde
