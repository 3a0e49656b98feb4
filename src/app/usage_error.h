// A command line that asks for something impossible: the command stops with
// exit code 2 and says what to give instead.
#pragma once

#include <stdexcept>

namespace horde {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace horde
