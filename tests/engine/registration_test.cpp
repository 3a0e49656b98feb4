// The registry's two ways in: a class declares its own fields through
// describe when it is added, and a family adds one class per row of its table.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/class_registry.h"

namespace horde::test {
namespace {

// Keeps the order of info.fields, so the comparisons below check the order of the fields as well
// as their names.
std::vector<std::string> fieldNames(const ClassInfo& info) {
  std::vector<std::string> names;
  for (const FieldInfo& f : info.fields) names.push_back(f.name);
  return names;
}

class Counter : public Behaviour {
 public:
  // Starts at 3, so one bump gives 4, which neither a fresh Counter nor one counting from zero
  // would show.
  int32_t count = 3;
  void bump() { ++count; }
  static void describe(ClassBuilder<Counter>& b) {
    b.summary("counts presses").field("count", &Counter::count).operation("Bump", &Counter::bump);
  }
};

struct LampRow {
  const char* className;
  float brightness;
  bool dimmable = false;
};

const LampRow kLamps[] = {
    {.className = "SmallLamp", .brightness = 1},
    {.className = "BigLamp", .brightness = 4, .dimmable = true},
};

class Lamp : public Behaviour {
 public:
  // Brightness is copied, so a lamp can change its own without touching the table; the row itself
  // is only referred to.
  explicit Lamp(const LampRow& row) : brightness(row.brightness), row_(row) {}
  float brightness;
  float dim = 0;

  const LampRow& row() const { return row_; }
  static std::span<const LampRow> rows() { return kLamps; }
  // Runs with one row at a time, so classes of the same C++ type can differ in fields: SmallLamp
  // gets brightness alone, BigLamp gets dim too.
  static void describe(ClassBuilder<Lamp>& b, const LampRow& row) {
    b.field("brightness", &Lamp::brightness);
    if (row.dimmable) b.field("dim", &Lamp::dim);
  }

 private:
  // A reference, so the row must outlive the lamp; kLamps is static and does.
  const LampRow& row_;
};

TEST(Registration, AddingAClassTakesItsFieldsAndOperationsFromDescribe) {
  ClassRegistry r;
  r.add<Counter>("Counter");
  const ClassInfo* info = r.find("Counter");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->summary, "counts presses");
  // "enabled" comes first although describe never names it.
  EXPECT_EQ(fieldNames(*info), (std::vector<std::string>{"enabled", "count"}));
  ASSERT_NE(info->operation("Bump"), nullptr);
  auto made = r.create("Counter");
  info->operation("Bump")->call(*made, 0);
  EXPECT_EQ(static_cast<Counter&>(*made).count, 4);
}

// Counts its describe calls: a class is described the first time it is looked up, once.
class Watched : public Behaviour {
 public:
  static inline int described = 0;
  float speed = 1;
  static void describe(ClassBuilder<Watched>& b) {
    ++described;
    b.field("speed", &Watched::speed);
  }
};

TEST(Registration, AClassIsDescribedOnceWhenFirstLookedUp) {
  // The count is static and outlives a test, so a repeated run in the same process would start
  // from the old value without this.
  Watched::described = 0;
  ClassRegistry r;
  r.add<Watched>("Watched");
  r.add<Counter>("Counter");
  EXPECT_EQ(Watched::described, 0);
  ASSERT_NE(r.find("Watched"), nullptr);
  EXPECT_EQ(fieldNames(*r.find("Watched")), (std::vector<std::string>{"enabled", "speed"}));
  EXPECT_NE(r.create("Watched"), nullptr);
  // Counter has not been looked up by name yet, so its fields being there shows that listing
  // describes a class too.
  for (const ClassInfo* info : r.all()) EXPECT_FALSE(info->fields.empty()) << info->name;
  EXPECT_EQ(Watched::described, 1);
}

TEST(Registration, AFamilyAddsOneClassPerRowBuiltFromThatRow) {
  ClassRegistry r;
  r.addRows<Lamp>();
  for (const LampRow& row : kLamps) {
    SCOPED_TRACE(row.className);
    const ClassInfo* info = r.find(row.className);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> expected{"enabled", "brightness"};
    if (row.dimmable) expected.push_back("dim");
    EXPECT_EQ(fieldNames(*info), expected);
    auto made = r.create(row.className);
    auto* lamp = dynamic_cast<Lamp*>(made.get());
    ASSERT_NE(lamp, nullptr);
    // Compares addresses, not values: the lamp must hold the table's own row, and a copy with
    // equal contents would fail.
    EXPECT_EQ(&lamp->row(), &row);
    EXPECT_EQ(lamp->brightness, row.brightness);
  }
}

}  // namespace
}  // namespace horde::test
