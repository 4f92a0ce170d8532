// The page's allocator (ui/web/allocator.cpp), linked into this program in
// place of emscripten's: GoogleTest itself runs on it too.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

bool Aligned(const void* pointer, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(pointer) % alignment == 0;
}

// Size is the number of bytes asked for, not what the allocator may have set aside. The struct
// owns nothing, so each test frees Pointer itself.
struct TBlock {
  unsigned char* Pointer;
  std::size_t Size;
};

// Byte i becomes seed + i modulo 256: with seed 7, byte 248 is 255 and byte 249 is 0. Blocks with
// different seeds hold different bytes at the same index, so Holds notices one written over
// another.
void Fill(const TBlock& block, unsigned char seed) {
  for (std::size_t i = 0; i < block.Size; ++i) block.Pointer[i] = static_cast<unsigned char>(seed + i);
}

bool Holds(const TBlock& block, unsigned char seed) {
  for (std::size_t i = 0; i < block.Size; ++i) {
    if (block.Pointer[i] != static_cast<unsigned char>(seed + i)) return false;
  }
  return true;
}

// Sizes at and around the edges of the size classes.
const std::vector<std::size_t> kSizes = {0, 1, 15, 16, 17, 47, 48, 49, 111, 112, 113, 1000, 4080, 4081, 70000};

TEST(Allocator, BlocksAreAlignedAndApartAndComeBackAfterFree) {
  std::vector<TBlock> blocks;
  // All 45 blocks stay allocated together, three of each size, so overlaps within a size and
  // between sizes can show.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : kSizes) {
      auto* pointer = static_cast<unsigned char*>(std::malloc(size));
      // Size 0 must give a real pointer too, though the C standard would also permit null.
      ASSERT_NE(pointer, nullptr) << size;
      EXPECT_TRUE(Aligned(pointer, alignof(std::max_align_t))) << size;
      blocks.push_back({pointer, size});
      // The seed is the count after the push, so block i carries i + 1, which the check below
      // relies on.
      Fill(blocks.back(), static_cast<unsigned char>(blocks.size()));
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(Holds(blocks[i], static_cast<unsigned char>(i + 1))) << i;
  // A freed block is the next one of its size.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    std::free(blocks[i].Pointer);
    void* again = std::malloc(blocks[i].Size);
    EXPECT_EQ(again, blocks[i].Pointer) << blocks[i].Size;
    std::free(again);
  }
  std::free(nullptr);
}

TEST(Allocator, ReallocKeepsTheContentsAndCallocClearsAReusedBlock) {
  TBlock block{static_cast<unsigned char*>(std::malloc(10)), 10};
  Fill(block, 7);
  // block.Size stays 10 throughout, so after each growth Holds compares just the bytes written at
  // the start.
  for (std::size_t size : {std::size_t{16}, std::size_t{100}, std::size_t{5000}, std::size_t{300000}}) {
    block.Pointer = static_cast<unsigned char*>(std::realloc(block.Pointer, size));
    ASSERT_NE(block.Pointer, nullptr) << size;
    EXPECT_TRUE(Holds(block, 7)) << size;
  }
  // Shrinking from 300000 to 3 bytes must leave the block where it is.
  EXPECT_EQ(std::realloc(block.Pointer, 3), block.Pointer);
  std::free(block.Pointer);

  void* null_grown = std::realloc(nullptr, 40);
  ASSERT_NE(null_grown, nullptr);
  std::memset(null_grown, 0xFF, 40);
  std::free(null_grown);
  auto* cleared = static_cast<unsigned char*>(std::calloc(5, 8));
  // Without the same block coming back, zeros could simply be untouched memory and would not show
  // that calloc clears the 0xFF bytes.
  ASSERT_EQ(cleared, null_grown);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(cleared[i], 0) << i;
  std::free(cleared);
}

TEST(Allocator, AlignedBlocksOfEveryAlignment) {
  for (std::size_t alignment = sizeof(void*); alignment <= 65536; alignment *= 2) {
    for (std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{10000}}) {
      void* pointer = nullptr;
      ASSERT_EQ(posix_memalign(&pointer, alignment, size), 0) << alignment << " " << size;
      EXPECT_TRUE(Aligned(pointer, alignment)) << alignment;
      TBlock block{static_cast<unsigned char*>(pointer), size};
      Fill(block, 3);
      void* grown = std::realloc(pointer, size * 3);
      ASSERT_NE(grown, nullptr);
      EXPECT_TRUE(Holds({static_cast<unsigned char*>(grown), size}, 3)) << alignment << " " << size;
      std::free(grown);
      void* other = aligned_alloc(alignment, size);
      EXPECT_TRUE(Aligned(other, alignment)) << alignment;
      std::free(other);
    }
  }
  void* pointer = nullptr;
  // 24 is a multiple of the pointer size but no power of two; 2 is a power of two but smaller than
  // a pointer.
  EXPECT_EQ(posix_memalign(&pointer, 24, 8), EINVAL);
  EXPECT_EQ(posix_memalign(&pointer, 2, 8), EINVAL);
  // Aligned with new too, as an over-aligned type asks.
  struct alignas(256) TWide {
    char bytes[256];
  };
  auto* wide = new TWide;
  EXPECT_TRUE(Aligned(wide, 256));
  delete wide;
}

TEST(Allocator, LargeBlocksGrowTheMemoryAndImpossibleOnesFail) {
  const std::size_t size = std::size_t{96} << 20;  // beyond the memory the program starts with
  auto* large = static_cast<unsigned char*>(std::malloc(size));
  ASSERT_NE(large, nullptr);
  large[0] = 1;
  large[size - 1] = 2;
  EXPECT_EQ(large[0] + large[size - 1], 3);
  std::free(large);

  EXPECT_EQ(std::malloc(SIZE_MAX), nullptr);
  EXPECT_EQ(std::malloc(SIZE_MAX / 2 + 1), nullptr);
  // The product wraps around to SIZE_MAX - 7, so calloc has to notice the overflow or refuse that
  // size.
  EXPECT_EQ(std::calloc(SIZE_MAX / 4, 8), nullptr);
  void* pointer = nullptr;
  // Adding the alignment to this size would wrap to 3995, a request that could wrongly succeed.
  EXPECT_EQ(posix_memalign(&pointer, 4096, SIZE_MAX - 100), ENOMEM);
  // Being volatile, the size is read at run time, so the compiler cannot treat it as a known
  // constant.
  volatile std::size_t impossible = SIZE_MAX / 2 + 1;
  EXPECT_THROW(::operator delete(::operator new(impossible)), std::bad_alloc);
}

}  // namespace
