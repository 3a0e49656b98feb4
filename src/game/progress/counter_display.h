// A counter display: a behaviour on a text label that totals one counter
// event while it is enabled and keeps the total under one PrefStore key.
//   enable:  find the label, total = stored value, subscribe, show
//   amount:  total += amount, show, then the achievement checks (if any)
//   disable: unsubscribe, store the total
// The eleven displays are rows of DisplaySpec; the statistics displays
// derive from CounterDisplay and add their achievement checks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/progress/counter_event.h"

namespace horde {

struct DisplaySpec {
  const char* className;
  const char* labelField;  // name of the label field in the dump
  const char* totalField;  // name of the total field
  bool totalPublic;        // the total may be set in level data
  int32_t* sharedTotal;    // class-level total, or nullptr for one per display
  CounterEvent* event;
  const char* key;
};

class CounterDisplay : public Behaviour {
 public:
  explicit CounterDisplay(const DisplaySpec& row) : spec_(row) {}
  // A display freed without being disabled (a world torn down without a
  // shutdown) leaves no handler behind in the class-level event; it
  // stores nothing, as when the process is killed.
  ~CounterDisplay() override;

  void onEnable() override;
  void onDisable() override;
  // The event's handler: add, show, then the achievement checks.
  virtual void displayUpdate(int32_t amount);

  int32_t total() const { return spec_.sharedTotal ? *spec_.sharedTotal : ownTotal_; }
  const DisplaySpec& row() const { return spec_; }

  // Registers the label and total fields under the row's names.
  template <class T>
  static void describe(ClassBuilder<T>& b, const DisplaySpec& row);

 protected:
  // Step 4 of enable: show the total, then the checks; a statistic may
  // replace it (the coin statistic runs displayUpdate(0) instead).
  virtual void showOnEnable();
  // Achievement checks of the statistics displays; nothing by default.
  virtual void achievementChecks() {}
  void show();
  int32_t& totalRef() { return spec_.sharedTotal ? *spec_.sharedTotal : ownTotal_; }

  ComponentRef<Label> label_;
  int32_t ownTotal_ = 0;

 private:
  const DisplaySpec& spec_;
};

template <class T>
void CounterDisplay::describe(ClassBuilder<T>& b, const DisplaySpec& row) {
  b.state(row.labelField, &CounterDisplay::label_);
  if (row.sharedTotal)
    b.state(row.totalField, &CounterDisplay::ownTotal_);  // mirrors the shared total
  else if (row.totalPublic)
    b.field(row.totalField, &CounterDisplay::ownTotal_);
  else
    b.state(row.totalField, &CounterDisplay::ownTotal_);
}

}  // namespace horde
