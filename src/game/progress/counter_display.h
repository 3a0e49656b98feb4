// A counter display: a behaviour on a text label that totals one counter
// event while it is enabled and keeps the total under one PrefStore key.
//   enable:  find the label, total = stored value, subscribe, show
//   amount:  total += amount, show, then the achievement checks (if any)
//   disable: unsubscribe, store the total
// The seven currency displays are rows of CounterDisplayRow; the four
// statistics displays derive from CounterDisplay and add their achievement
// checks.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/progress/counter_event.h"

namespace horde {

struct CounterDisplayRow {
  const char* className;
  const char* labelField;          // name of the label field in the dump
  const char* totalField;          // name of the total field
  bool totalPublic = false;        // the total may be set in level data
  int32_t* sharedTotal = nullptr;  // class-level total, or nullptr for one per display
  CounterEvent* event;
  const char* key;
};

class CounterDisplay : public Behaviour {
 public:
  explicit CounterDisplay(const CounterDisplayRow& row) : row_(row) {}
  // A display freed without being disabled (a world torn down without a
  // shutdown) leaves no handler behind in the class-level event; it
  // stores nothing, as when the process is killed.
  ~CounterDisplay() override;

  void onEnable() override;
  void onDisable() override;
  // The event's handler: add, show, then the achievement checks.
  virtual void displayUpdate(int32_t amount);

  int32_t total() const { return row_.sharedTotal ? *row_.sharedTotal : ownTotal_; }
  const CounterDisplayRow& row() const { return row_; }

  // The currency displays (the table is in currency_displays.cpp).
  static std::span<const CounterDisplayRow> rows();
  static void describe(ClassBuilder<CounterDisplay>& b, const CounterDisplayRow& row);

 protected:
  // The label and total fields under the row's names, for every display.
  template <class T>
  static void describeCounter(ClassBuilder<T>& b, const CounterDisplayRow& row);

  // What enabling shows once the total is read and the handler subscribed:
  // the total, then the checks, so an achievement earned while no display
  // was enabled shows at once. A statistic may go through displayUpdate(0).
  virtual void showOnEnable();
  // Achievement checks of the statistics displays; nothing by default.
  virtual void achievementChecks() {}
  void show();
  int32_t& totalRef() { return row_.sharedTotal ? *row_.sharedTotal : ownTotal_; }

  ComponentRef<Label> label_;
  int32_t ownTotal_ = 0;

 private:
  const CounterDisplayRow& row_;
};

template <class T>
void CounterDisplay::describeCounter(ClassBuilder<T>& b, const CounterDisplayRow& row) {
  b.state(row.labelField, &CounterDisplay::label_);
  if (row.sharedTotal)
    b.state(row.totalField, &CounterDisplay::ownTotal_);  // mirrors the shared total
  else if (row.totalPublic)
    b.field(row.totalField, &CounterDisplay::ownTotal_);
  else
    b.state(row.totalField, &CounterDisplay::ownTotal_);
}

}  // namespace horde
