// Blocks of one size carved from large chunks, handed out again once given
// back (the last given first). Objects, components and routine frames of a
// busy scene come from these: made in bulk they sit side by side, so a pass
// over them in the order they were made reads memory in order, and making
// and freeing one is a push or a pop.
//
// A pool never shrinks; the engine's pools are kept for the life of the
// process. Not for use from more than one thread.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace horde {

class BlockPool {
 public:
  // `blockSize` a multiple of `alignment`, itself a power of two up to 64.
  BlockPool(std::size_t blockSize, std::size_t alignment);
  // Frees the chunks: no block may be in use then.
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* take();
  void give(void* block) noexcept;
  std::size_t blockSize() const { return blockSize_; }

 private:
  void grow();
  std::size_t blockSize_;
  std::size_t alignment_;
  std::vector<void*> free_;
  std::byte* next_ = nullptr;  // the unused rest of the newest chunk
  std::byte* end_ = nullptr;
  std::vector<std::byte*> chunks_;
  std::size_t carved_ = 0;  // blocks in all the chunks
};

// Pools by size, in steps of 16 bytes up to kLargest; a larger block comes
// from the heap as usual. With AddressSanitizer every block comes from the
// heap, so its checks see each one made and freed.
class SizedPools {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 1024;
  explicit SizedPools(std::size_t alignment = kGrain) : alignment_(alignment) {}
  ~SizedPools();
  SizedPools(const SizedPools&) = delete;
  SizedPools& operator=(const SizedPools&) = delete;
  void* take(std::size_t size);
  void give(void* block, std::size_t size) noexcept;

 private:
  std::size_t alignment_;
  std::array<BlockPool*, kLargest / kGrain> pools_{};
};

}  // namespace horde
