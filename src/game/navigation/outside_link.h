// Discord (ChatLink): opens the players' chat invite, the "chatLink" setting of
// data/settings.json, in the system browser. The world opens plain http and
// https links only, and never through a shell.
#pragma once

#include "engine/behaviour.h"

namespace horde {

template <class T>
class ClassBuilder;

class ChatLink : public Behaviour {
 public:
  static constexpr const char* kLinkSetting = "chatLink";

  void open();
  static void describe(ClassBuilder<ChatLink>& b);
};

}  // namespace horde
