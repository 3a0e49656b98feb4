// Class registration: a name belongs to one class, so a second registration
// of it (a class listed in two folders, or one list run twice) stops
// start-up with the name in the message instead of silently replacing the
// first.
#include "engine/class_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.h"

namespace horde::test {
namespace {

// The message of the logic_error `register` throws, or "" when it throws none.
template <class F>
std::string registrationError(F&& register_) {
  try {
    register_();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(ClassRegistry, ASecondClassUnderATakenNameFailsAndTheFirstStays) {
  ClassRegistry r;
  r.add<Holder>("Holder").field("count", &Holder::count);
  std::string error = registrationError([&] { r.add<Pusher>("Holder"); });
  EXPECT_EQ(error, "class \"Holder\" registered twice");

  const ClassInfo* info = r.find("Holder");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->field("count"), nullptr);
  EXPECT_EQ(info->field("force"), nullptr);
  EXPECT_NE(dynamic_cast<Holder*>(r.create("Holder").get()), nullptr);
  EXPECT_EQ(r.all().size(), 1u);
}

TEST(ClassRegistry, AListRegisteredTwiceFails) {
  ClassRegistry r;
  registerEngineComponents(r);
  size_t classes = r.all().size();
  std::string error = registrationError([&] { registerEngineComponents(r); });
  EXPECT_NE(error.find("registered twice"), std::string::npos) << error;
  EXPECT_EQ(r.all().size(), classes);
}

}  // namespace
}  // namespace horde::test
