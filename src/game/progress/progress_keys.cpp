/*
 * Builds the access key in one place, so reads and writes of an item named "Knife" both meet at
 * "KnifeAccess".
 */
#include "game/progress/progress_keys.h"

#include "engine/pref_store.h"

namespace horde {

std::string accessKey(const std::string& objectName) { return objectName + "Access"; }

int32_t readAccess(const PrefStore& prefs, const std::string& objectName) {
  return prefs.readInt(accessKey(objectName));
}

void writeAccess(PrefStore& prefs, const std::string& objectName, int32_t value) {
  prefs.writeInt(accessKey(objectName), value);
}

void clearProgress(PrefStore& prefs) { prefs.clearAll(); }

}  // namespace horde
