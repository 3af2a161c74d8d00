// SPDX-License-Identifier: MIT
// vpr, prec and VIN allocate nothing: this program replaces the C library's allocator and the
// global operator new with versions that count the calls made while a test is watching. It is a
// program of its own so the replacement reaches nothing else. (glibc: the counting versions hand
// on to glibc's own __libc_malloc and friends.)
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "../support/fixed_sink.h"
#include "valio/console.h"
#include "valio/valio.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

bool watching = false;
std::size_t allocations = 0;

void note_allocation() {
  if (watching) ++allocations;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  note_allocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  note_allocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  note_allocation();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  note_allocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  note_allocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  note_allocation();
  void* p = __libc_memalign(alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  __libc_free(p);
}
}

void* operator new(std::size_t size) {
  note_allocation();
  void* p = __libc_malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  note_allocation();
  void* p = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}

namespace {

using testing_support::FixedSink;

// Counts what `calls` allocates, with the console on memory that was set up beforehand.
template <typename Calls>
std::size_t allocations_during(const std::string& replies, Calls calls) {
  FixedSink sink;
  valio::console::StringInput input(replies);
  valio::console::redirect(&sink, &input);
  allocations = 0;
  watching = true;
  calls();
  watching = false;
  valio::console::redirect(nullptr, nullptr);
  EXPECT_GT(sink.written(), 0u);
  std::printf("%zu allocations\n", allocations);
  return allocations;
}

const double kDoubles[] = {60,      1000,     1.5,      0.125,        1.0 / 3,  -1234.5,
                           1e300,   -DBL_MAX, DBL_MIN,  DBL_TRUE_MIN, -0.0,     4e-10,
                           12345.0, 1.5e10,   0.012345, std::nan(""), INFINITY, -INFINITY};
const char* const kRealSpecs[] = {"lf",      "le",     "lg",  "lF",       "lf\n",     "%8.2lf",
                                  "%.512lf", "%+.3le", "%lf", "%#12.4lg", "%'010.2lf"};

template <typename T>
void write_integers(const char* spec) {
  for (long long v : {0LL, 1LL, -1LL, 1234LL, -32768LL, 65535LL, 2147483647LL}) {
    T x = static_cast<T>(v);
    valio::vpr("n", &x, spec);
  }
}

// Runs first, so that whatever the library sets up on its first call is counted too.
TEST(AllocationTest, VprAndPrecAllocateNothing) {
  std::size_t n = allocations_during("", [] {
    for (double v : kDoubles) {
      for (const char* spec : kRealSpecs) {
        valio::vpr("Value", &v, spec);
        valio::prec(&v, spec);
      }
      float f = static_cast<float>(v);
      for (const char* spec : {"f", "e", "g", "%.2f"}) {
        valio::vpr("", &f, spec);
        valio::prec(&f, spec);
      }
    }
    write_integers<std::int16_t>("d");
    write_integers<std::uint16_t>("u");
    write_integers<std::int32_t>("ld");
    write_integers<std::uint32_t>("%12lu");
    write_integers<std::int32_t>("%-+012.7ld|");
    write_integers<std::int32_t>("%010ld");
    write_integers<std::int32_t>("%'-40.15ld|");  // the general field writer
    write_integers<std::int8_t>("hd");
    char c = 'A';
    valio::vpr("c", static_cast<const void*>(&c), "c");
    char text[40] = "abc";
    valio::vpr("s", text, "%-10s|");
    double v = 1;
    valio::vpr("bad", &v, "x");
    valio::prec(&v, "x");
  });
  EXPECT_EQ(n, 0u);
}

TEST(AllocationTest, VinAllocatesNothing) {
  std::size_t n = allocations_during("\n75\n  75 psi\nabc\n1e3\n-2.5\n70000\nx\nxyz\n", [] {
    double d = 0;
    valio::VIN("Steam pressure", &d, "lf", 60, "psi");
    valio::VIN("Steam pressure", &d, "lf", 60, "psi");
    valio::VIN("Steam pressure", &d, "lf", 60, "psi");
    valio::VIN("Steam pressure", &d, "le", 60, "psi");
    float f = 0;
    valio::VIN("f", &f, "f", 1.5, "");
    std::int16_t i = 0;
    valio::VIN("i", &i, "d", 40000, "");
    std::uint32_t u = 0;
    valio::VIN("u", &u, "lu", 7, "");
    char c = 0;
    valio::VIN("c", static_cast<void*>(&c), "c", 65, "");
    char text[40] = "abc";
    valio::VIN("Name", text, "s", 0, "");
    valio::VIN("Label", &d, "x", 1, "");
    valio::VIN("after the end of input", &d, "lf", 2, "");
  });
  EXPECT_EQ(n, 0u);
}

TEST(AllocationTest, ScanReplyAllocatesNothing) {
  std::size_t n = allocations_during("", [] {
    double d;
    float f;
    std::int32_t i;
    for (const char* reply : {"", "75", "  75 psi", "abc", "1e999", "nan", "0x1p3", "-12"}) {
      valio::scan_reply(reply, &d, 9);
      valio::scan_reply(reply, &f, 8);
      valio::scan_reply(reply, &i, 6);
    }
    valio::console::write("done");
  });
  EXPECT_EQ(n, 0u);
}

// The string is the one allocation: a text longer than a message's buffer, which reaches the
// string in parts, included; a text that fits in the string itself needs none.
TEST(AllocationTest, FormatAllocatesOnlyItsString) {
  const std::size_t in_place = std::string().capacity();
  double values[] = {1e300, -DBL_MAX, 1.0 / 3, 1234567.25, 1.5};
  for (const char* spec : {"lf", "%.512lf", "le", "%-500.3lf|"}) {
    for (double& v : values) {
      const std::size_t size = valio::format(&v, spec).size();
      ASSERT_GT(size, 0u) << spec;
      std::size_t n =
          allocations_during("", [&] { valio::console::write(valio::format(&v, spec)); });
      EXPECT_EQ(n, size > in_place ? 1u : 0u) << spec << " " << v;
    }
  }
  // A text whose first part fills the message's buffer exactly, the rest following.
  const char name[] = "abc";
  const std::string spec = "%-" + std::to_string(valio::console::Message::kCapacity) + "s|";
  ASSERT_EQ(valio::format(name, spec).size(), valio::console::Message::kCapacity + 1);
  EXPECT_EQ(allocations_during("", [&] { valio::console::write(valio::format(name, spec)); }), 1u);
}

// The counting is live: an allocation by new, and one inside the C library, are seen.
TEST(AllocationTest, CountingSeesAllocations) {
  std::size_t n = allocations_during("", [] {
    std::string grown(1000, 'x');
    valio::console::write(grown);
    char* copy = strdup("copied by the C library");
    valio::console::write(copy);
    free(copy);
  });
  EXPECT_EQ(n, 2u);
}

}  // namespace
