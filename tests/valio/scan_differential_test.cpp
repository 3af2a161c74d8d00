// The library's own scan against the C library's on GNU/Linux, whose results it keeps: many
// generated replies made of the characters that numbers are spelt with, read into a variable of
// every numeric width, must store the same bits and convert exactly when sscanf does.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "valio/valio.h"

#if defined(__GLIBC__)

namespace {

// No comma: the grouped-reply mend rewrites those before the scan, which is not compared here.
constexpr char kAlphabet[] = "0000111999.+-eEpPxXaAfFnNiItTyY( )\t_";

std::string random_reply(std::mt19937& random) {
  std::uniform_int_distribution<int> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string reply;
  for (int n = length(random); n > 0; --n) reply += kAlphabet[pick(random)];
  return reply;
}

template <typename T>
void expect_same(const std::string& reply, valio::TypeCode code, const char* conversion) {
  T expected{};
  const bool expected_taken = std::sscanf(reply.c_str(), conversion, &expected) == 1;
  unsigned char variable[sizeof(long long)];
  std::memset(variable, 0xA5, sizeof variable);
  const bool taken = valio::scan_reply(reply.c_str(), variable, code);
  ASSERT_EQ(taken, expected_taken) << '"' << reply << "\" with " << conversion;
  if (!taken) return;
  // The variable keeps the low bytes of the wide result (a little-endian machine).
  const std::size_t width = code == 9 ? 8 : code == 6 || code == 7 || code == 8 ? 4 : 2;
  EXPECT_EQ(std::memcmp(variable, &expected, width), 0) << '"' << reply << "\" with " << conversion;
}

TEST(ScanDifferential, GeneratedRepliesStoreWhatSscanfStores) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  std::mt19937 random(20261222);
  for (int i = 0; i < 200000; ++i) {
    const std::string reply = random_reply(random);
    expect_same<long long>(reply, 4, "%lld");
    expect_same<long long>(reply, 6, "%lld");
    expect_same<unsigned long long>(reply, 5, "%llu");
    expect_same<unsigned long long>(reply, 7, "%llu");
    expect_same<float>(reply, 8, "%f");
    expect_same<double>(reply, 9, "%lf");
    if (HasFatalFailure()) return;
  }
}

}  // namespace

#endif
