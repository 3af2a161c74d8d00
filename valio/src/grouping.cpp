// SPDX-License-Identifier: MIT
#include "grouping.h"

#include <cstdint>
#include <cstring>

#include "bounds.h"
#include "integer_powers.h"
#include "valio/detail/chars.h"

namespace valio::detail {
namespace {

// The position counted from, as a signed number so the walk below can pass zero.
long group_start(const char* text, std::size_t size) {
  for (std::size_t i = size; i-- > 0;) {
    if (text[i] == '.') return static_cast<long>(i) - 3;
  }
  for (std::size_t i = size; i-- > 0;) {
    if (is_digit(text[i])) return static_cast<long>(i) - 2;
  }
  return 0;  // neither point nor digit: nothing to group
}

// Each number from 0 to 999 as a comma and its three digits, ",ddd": a whole group is one
// four-byte store.
struct CommaGroups {
  char text[1000][4];

  constexpr CommaGroups() : text() {
    for (int n = 0; n < 1000; ++n) {
      text[n][0] = ',';
      text[n][1] = static_cast<char>('0' + n / 100);
      text[n][2] = static_cast<char>('0' + n / 10 % 10);
      text[n][3] = static_cast<char>('0' + n % 10);
    }
  }
};

constexpr CommaGroups kCommaGroups;

// How many decimal digits `magnitude` has, one at least: from its bit length, as 1233 / 4096
// is log10 2 closely enough, then one comparison.
std::size_t digit_count(unsigned long long magnitude) {
  magnitude |= 1;  // zero has one digit; no other count changes
  const int bit_length = 64 - __builtin_clzll(magnitude);
  const int guess = bit_length * 1233 >> 12;  // the digits, or one fewer
  return static_cast<std::size_t>(guess + (magnitude >= integer_ten_to_the(guess) ? 1 : 0));
}

// How wide n digits are once grouped, a comma before each three but the first: looked up, as
// the width is on the way to every store.
struct GroupedWidths {
  unsigned char width[21];

  constexpr GroupedWidths() : width() {
    for (int n = 1; n <= 20; ++n) width[n] = static_cast<unsigned char>(n + (n - 1) / 3);
  }
};

constexpr GroupedWidths kGroupedWidths;

// A magnitude past 32 bits, written straight into `out`, its size known from the digit count:
// the groups leftwards from its end, then the first group's digits without their leading zeros,
// then the sign.
std::size_t write_grouped_wide(unsigned long long magnitude, bool negative, char* out) {
  const std::size_t size = (negative ? 1 : 0) + kGroupedWidths.width[digit_count(magnitude)];
  char* end = out + size;
  for (; magnitude >= 1000; magnitude /= 1000) {
    end -= 4;
    std::memcpy(end, kCommaGroups.text[magnitude % 1000], 4);
  }
  const char* lead = kCommaGroups.text[magnitude];
  if (magnitude >= 100)
    *--end = lead[3], *--end = lead[2], *--end = lead[1];
  else if (magnitude >= 10)
    *--end = lead[3], *--end = lead[2];
  else
    *--end = lead[3];
  if (negative) *--end = '-';
  return size;
}

__extension__ typedef unsigned __int128 Unsigned128;

// A 32-bit magnitude with no branch on its length: all four groups are looked up at once and
// packed into one 128-bit word, the text "d,ddd,ddd,ddd" with its first character in the lowest
// byte; the characters before the number's own (leading zeros and commas) are shifted out, a
// sign shifted in, and the word stored whole. Writes 16 bytes at `out`.
constexpr std::size_t kFullWidth = 13;  // "4,294,967,295"

std::size_t write_grouped_word(std::uint32_t magnitude, bool negative, char* out) {
  auto group = [](std::uint32_t n) {
    std::uint32_t word;
    std::memcpy(&word, kCommaGroups.text[n], sizeof word);
    return Unsigned128{word};
  };
  const std::size_t size = kGroupedWidths.width[digit_count(magnitude)];
  Unsigned128 text = static_cast<Unsigned128>('0' + magnitude / 1000000000);
  text |= group(magnitude / 1000000 % 1000) << 8;
  text |= group(magnitude / 1000 % 1000) << 40;
  text |= group(magnitude % 1000) << 72;
  text >>= 8 * (kFullWidth - size);
  if (negative) text = text << 8 | '-';
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  for (int i = 0; i < 16; ++i) out[i] = static_cast<char>(text >> (8 * i));
#else
  std::memcpy(out, &text, sizeof text);
#endif
  return size + (negative ? 1 : 0);
}

}  // namespace

std::size_t write_grouped_integer(unsigned long long magnitude, bool negative, char* out) {
  return magnitude <= 0xffffffffu
             ? write_grouped_word(static_cast<std::uint32_t>(magnitude), negative, out)
             : write_grouped_wide(magnitude, negative, out);
}

std::size_t group_digits(char* text, std::size_t size, std::size_t cap) {
  const long start = group_start(text, size);
  std::size_t commas = 0;
  for (long k = start; k > 0; k -= 3) {
    if (is_digit(text[k - 1])) ++commas;
  }
  VALIO_CHECK_BOUND(size + commas <= cap);
  // One pass from the end: each group moves once, by the commas still to go before it. The text
  // before a group is not yet moved, so the digit tests read it as it was.
  const std::size_t grouped_size = size + commas;
  std::size_t from = size;
  std::size_t to = grouped_size;
  for (long k = start; commas > 0; k -= 3) {
    const std::size_t at = static_cast<std::size_t>(k);
    if (!is_digit(text[at - 1])) continue;
    to -= from - at;
    std::memmove(text + to, text + at, from - at);
    text[--to] = ',';
    from = at;
    --commas;
  }
  return grouped_size;
}

std::size_t copy_grouped(const char* text, std::size_t size, std::size_t integer_end, char* out) {
  std::size_t from = text[0] == '-' ? 1 : 0;
  std::size_t to = 0;
  if (from == 1) out[to++] = '-';
  const std::size_t digits = integer_end - from;
  const std::size_t group = (digits + 2) % 3 + 1;  // the first group: one to three digits
  std::memcpy(out + to, text + from, group);
  to += group;
  for (from += group; from < integer_end; from += 3) {
    out[to++] = ',';
    std::memcpy(out + to, text + from, 3);
    to += 3;
  }
  std::memcpy(out + to, text + integer_end, size - integer_end);
  return to + size - integer_end;
}

}  // namespace valio::detail
