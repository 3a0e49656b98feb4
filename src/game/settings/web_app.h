// WebApp: pauses and mutes all sound while the application is in the
// background or has lost the focus; the latest notification wins. Source
// volumes are left as they are.
#pragma once

#include "engine/behaviour.h"

namespace horde {

template <class T>
class ClassBuilder;

class WebApp : public Behaviour {
 public:
  void onFocus(bool hasFocus) override;
  void onPause(bool paused) override;
  static void describe(ClassBuilder<WebApp>& b);

 private:
  // Listener paused with volume 0 when true; running at volume 1 otherwise.
  void silence(bool silence);
};

}  // namespace horde
