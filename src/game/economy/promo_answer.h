// Where the promo panel answers a code: in its message label beside the
// field, the field cleared for the next code; a panel with no message label
// answers in the field itself.
#pragma once

#include <string>

#include "engine/ui.h"

namespace horde {

inline void showPromoAnswer(TextField* field, Label* message, const std::string& text) {
  if (message) {
    message->setText(text);
    if (field) field->setText("");
  } else if (field) {
    field->setText(text);
  }
}

}  // namespace horde
