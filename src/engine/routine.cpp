// The pool routine frames come from (block_pool.h), kept for the life of
// the process (never torn down, so a routine ended during exit still finds
// it).
#include "engine/routine.h"

#include "engine/block_pool.h"

namespace horde {
namespace {

SizedPools& pool() {
  static SizedPools* p = new SizedPools;
  return *p;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return pool().take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  pool().give(frame, size);
}

}  // namespace horde
