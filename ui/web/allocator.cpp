// The page's allocator, in place of emscripten's (linked with -sMALLOC=none):
// every block is a power of two bytes taken from the top of the heap, and a
// freed block waits on the list of its size for the next request of that
// size. The page allocates little (its forms once, a few texts a press), so
// the memory a block rounds up to matters less than the bytes of code that
// every first visit downloads: this is a few hundred, emmalloc some two
// thousand. Single-threaded, as the page is.
#include <emscripten/heap.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" char __heap_base;  // wasm-ld's: the first byte that no data or stack holds

namespace {

// Each block starts with its header; what malloc hands out follows it, so
// aligned as the header's size is. An aligned_alloc pointer lies further
// into its block, with a header of its own just before it.
struct THeader {
  int Class;          // the block is 2^Class bytes
  std::size_t Shift;  // from what malloc handed out to this pointer
};
constexpr std::size_t kHeader = 16;
static_assert(sizeof(THeader) <= kHeader && kHeader % alignof(std::max_align_t) == 0);
constexpr int kSmallestClass = 5;
constexpr int kLargestClass = 31;  // 2 GiB, all that wasm32 memory holds

void* freeBlocks[kLargestClass + 1];  // a free block's first word: the next one
std::uintptr_t top;

THeader& HeaderOf(void* pointer) { return *reinterpret_cast<THeader*>(static_cast<char*>(pointer) - kHeader); }

std::size_t Usable(void* pointer) {
  const THeader& header = HeaderOf(pointer);
  return (std::size_t{1} << header.Class) - kHeader - header.Shift;
}

// A new block of 2^k bytes at the top of the heap, or null when memory
// cannot grow that far.
void* NewBlock(int k) {
  if (top == 0) top = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kHeader - 1) / kHeader * kHeader;
  const std::uintptr_t end = top + (std::uintptr_t{1} << k);
  if (end < top) return nullptr;
  if (end > emscripten_get_heap_size() && !emscripten_resize_heap(end)) return nullptr;
  void* pointer = reinterpret_cast<char*>(top) + kHeader;
  HeaderOf(pointer) = {k, 0};
  top = end;
  return pointer;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  int k = kSmallestClass;
  while ((std::size_t{1} << k) - kHeader < size) {
    if (++k > kLargestClass) return nullptr;
  }
  void* pointer = freeBlocks[k];
  if (pointer == nullptr) return NewBlock(k);
  freeBlocks[k] = *static_cast<void**>(pointer);
  return pointer;
}

extern "C" void free(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - HeaderOf(pointer).Shift;
  *static_cast<void**>(block) = freeBlocks[HeaderOf(block).Class];
  freeBlocks[HeaderOf(block).Class] = block;
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* pointer = malloc(count * size);
  if (pointer != nullptr) std::memset(pointer, 0, count * size);
  return pointer;
}

extern "C" void* realloc(void* pointer, std::size_t size) {
  if (pointer == nullptr) return malloc(size);
  const std::size_t usable = Usable(pointer);
  if (size <= usable) return pointer;
  void* moved = malloc(size);
  if (moved != nullptr) {
    std::memcpy(moved, pointer, usable);
    free(pointer);
  }
  return moved;
}

extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  if (alignment <= kHeader) {
    *out = malloc(size);
    return *out != nullptr ? 0 : ENOMEM;
  }
  // Both are multiples of kHeader: an aligned pointer other than the block's
  // own leaves room for its header inside the block.
  if (size > SIZE_MAX - alignment) return ENOMEM;
  void* pointer = malloc(size + alignment - kHeader);
  if (pointer == nullptr) return ENOMEM;
  const auto address = reinterpret_cast<std::uintptr_t>(pointer);
  const std::size_t shift = (alignment - address % alignment) % alignment;
  void* aligned = static_cast<char*>(pointer) + shift;
  if (shift != 0) HeaderOf(aligned) = {HeaderOf(pointer).Class, shift};
  *out = aligned;
  return 0;
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
  void* pointer = nullptr;
  return posix_memalign(&pointer, alignment, size) == 0 ? pointer : nullptr;
}

extern "C" void* memalign(std::size_t alignment, std::size_t size) { return aligned_alloc(alignment, size); }

// The names by which the C library's own code (atexit, the locales) and
// emscripten's runtime (its file systems, for the tests) call the allocator.
extern "C" void* __libc_malloc(std::size_t size) __attribute__((alias("malloc")));
extern "C" void* __libc_calloc(std::size_t count, std::size_t size) __attribute__((alias("calloc")));
extern "C" void* __libc_realloc(void* pointer, std::size_t size) __attribute__((alias("realloc")));
extern "C" void __libc_free(void* pointer) __attribute__((alias("free")));
extern "C" void* emscripten_builtin_malloc(std::size_t size) __attribute__((alias("malloc")));
extern "C" void emscripten_builtin_free(void* pointer) __attribute__((alias("free")));
extern "C" void* emscripten_builtin_memalign(std::size_t alignment, std::size_t size)
    __attribute__((alias("memalign")));
