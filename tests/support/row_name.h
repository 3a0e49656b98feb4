// Names for table-driven suites: each row carries its own name, so a test
// name reads as the case it checks and stays the same from build to build.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace horde::test {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace horde::test
