/*
 * Carves fixed-size blocks out of large chunks and keeps returned ones on a free list; a table of
 * such pools, each made on first use, serves mixed sizes. Chunks go back to the heap only when
 * their pool is destroyed. Under AddressSanitizer a pool's blocks are poisoned except while handed
 * out, and the sized pools go straight to the heap.
 */
#include "engine/block_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HORDE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HORDE_ASAN 1
#endif
#endif

#ifdef HORDE_ASAN
#include <sanitizer/asan_interface.h>
#define HORDE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HORDE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HORDE_POISON(p, n) ((void)(p), (void)(n))
#define HORDE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace horde {
namespace {
// About 64 KiB a chunk, and at least 16 blocks.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kLeastBlocks = 16;
}  // namespace

BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment)
    : blockSize_(blockSize), alignment_(alignment) {}

BlockPool::~BlockPool() {
  // Must give the same count as grow(), so that the whole chunk is unpoisoned: 48-byte blocks give
  // 65536 / 48 = 1365.
  std::size_t blocks = kChunkBytes / blockSize_;
  if (blocks < kLeastBlocks) blocks = kLeastBlocks;
  for (std::byte* chunk : chunks_) {
    HORDE_UNPOISON(chunk, blocks * blockSize_);
    ::operator delete(chunk, std::align_val_t(alignment_));
  }
}

void BlockPool::grow() {
  std::size_t blocks = kChunkBytes / blockSize_;
  if (blocks < kLeastBlocks) blocks = kLeastBlocks;
  std::size_t bytes = blocks * blockSize_;
  // Room is made before the chunk exists, so the push_back below cannot throw and leak it.
  chunks_.reserve(chunks_.size() + 1);
  auto* chunk = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(alignment_)));
  chunks_.push_back(chunk);
  carved_ += blocks;
  free_.reserve(carved_);  // so give() never has to grow it
  next_ = chunk;
  end_ = chunk + bytes;
  HORDE_POISON(chunk, bytes);
}

void* BlockPool::take() {
  void* block;
  if (!free_.empty()) {
    block = free_.back();
    free_.pop_back();
  } else {
    // Both are null in a new pool, so the first take() gets its chunk here.
    if (next_ == end_) grow();
    block = next_;
    next_ += blockSize_;
  }
  HORDE_UNPOISON(block, blockSize_);
  return block;
}

void BlockPool::give(void* block) noexcept {
  HORDE_POISON(block, blockSize_);
  // Room for every block of every chunk was reserved as the chunk came.
  free_.push_back(block);
}

SizedPools::~SizedPools() {
  for (BlockPool* pool : pools_) delete pool;
}

void* SizedPools::take(std::size_t size) {
#ifdef HORDE_ASAN
  return ::operator new(size, std::align_val_t(alignment_));
#else
  // Sizes 1 to 16 give 0 and 17 to 32 give 1; 1024 gives 63, the last pool, and 1025 gives 64,
  // which goes to the heap.
  std::size_t c = size == 0 ? 0 : (size - 1) / kGrain;
  if (c >= pools_.size()) return ::operator new(size, std::align_val_t(alignment_));
  BlockPool*& pool = pools_[c];
  if (!pool) {
    std::size_t block = (c + 1) * kGrain;
    // Rounded up so that each block in a chunk starts aligned: with alignment 64, 16 bytes become
    // 64.
    block = (block + alignment_ - 1) / alignment_ * alignment_;
    pool = new BlockPool(block, alignment_);
  }
  return pool->take();
#endif
}

void SizedPools::give(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef HORDE_ASAN
  ::operator delete(block, std::align_val_t(alignment_));
  (void)size;
#else
  // The size alone picks the pool, so it must fall in the same step as the size given to take().
  std::size_t c = size == 0 ? 0 : (size - 1) / kGrain;
  if (c >= pools_.size()) {
    ::operator delete(block, std::align_val_t(alignment_));
    return;
  }
  pools_[c]->give(block);
#endif
}

}  // namespace horde
