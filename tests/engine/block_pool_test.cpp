// The pools objects, components and routine frames come from.
#include "engine/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace horde::test {
namespace {

// Every block is filled to its end while all 1000 are held, then checked, so a write into a
// neighbour shows up as well as an overlap of addresses.
TEST(BlockPool, BlocksAreDistinctAlignedAndGivenAgainLastFirst) {
  for (std::size_t align : {std::size_t{16}, std::size_t{64}}) {
    BlockPool pool(192, align);
    // More than one chunk's worth: blocks from every chunk are whole and apart.
    std::vector<void*> taken;
    std::set<std::uintptr_t> seen;
    for (int i = 0; i < 1000; ++i) {
      void* b = pool.take();
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % align, 0u) << "block " << i;
      std::memset(b, i & 0xff, pool.blockSize());
      // Two blocks are apart when one ends at or before the start of the other.
      for (std::uintptr_t other : seen) {
        auto at = reinterpret_cast<std::uintptr_t>(b);
        ASSERT_TRUE(at + pool.blockSize() <= other || other + pool.blockSize() <= at)
            << "block " << i << " overlaps another";
      }
      seen.insert(reinterpret_cast<std::uintptr_t>(b));
      taken.push_back(b);
    }
    // The fill value repeats every 256 blocks; the address check above covers pairs that share
    // one.
    for (int i = 0; i < 1000; ++i)
      ASSERT_EQ(static_cast<unsigned char*>(taken[i])[pool.blockSize() - 1], i & 0xff)
          << "block " << i << " was written over";
    // Given in the order 3, 7, so 7 comes back first.
    pool.give(taken[3]);
    pool.give(taken[7]);
    EXPECT_EQ(pool.take(), taken[7]);
    EXPECT_EQ(pool.take(), taken[3]);
    // Blocks 3 and 7 were taken again, so each block is given back exactly once.
    for (void* b : taken) pool.give(b);
  }
}

TEST(BlockPool, SizedPoolsServeEverySizeAndTheLargeOnesFromTheHeap) {
  SizedPools pools(64);
  std::vector<std::pair<void*, std::size_t>> taken;
  // The sizes sit on both sides of a limit: 16 and 17, `kLargest` and one more.
  for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200},
                           SizedPools::kLargest, SizedPools::kLargest + 1, std::size_t{5000}}) {
    void* b = pools.take(size);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 64, 0u) << size;
    std::memset(b, 0xab, size);
    taken.emplace_back(b, size);
  }
  // A block goes back with the size it was taken with.
  for (auto [b, size] : taken) pools.give(b, size);
  pools.give(nullptr, 8);
}

}  // namespace
}  // namespace horde::test
