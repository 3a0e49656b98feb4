// The pool routine frames come from: a free list per size class, kept for
// the life of the process (never torn down, so a routine ended during exit
// still finds it).
#include "engine/routine.h"

#include <array>
#include <new>
#include <vector>

namespace horde {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // frames up to 1 KiB are pooled

class FramePool {
 public:
  void* take(std::size_t size) {
    std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    std::vector<void*>& list = free_[c];
    if (list.empty()) return ::operator new((c + 1) * kGrain);
    void* p = list.back();
    list.pop_back();
    return p;
  }
  void give(void* p, std::size_t size) noexcept {
    std::size_t c = classOf(size);
    if (c >= kClasses) {
      ::operator delete(p);
      return;
    }
    try {
      free_[c].push_back(p);
    } catch (...) {
      ::operator delete(p);
    }
  }

 private:
  static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
  std::array<std::vector<void*>, kClasses> free_;
};

FramePool& pool() {
  static FramePool* p = new FramePool;
  return *p;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return pool().take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  pool().give(frame, size);
}

}  // namespace horde
