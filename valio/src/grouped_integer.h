// SPDX-License-Identifier: MIT
// An integer written with a comma between groups of three digits, straight into place: inline,
// as it is most of the cost of writing a grouped integer and the callers' own work is small.
#pragma once

#include <cstddef>
#include <cstdint>

#include "integer_powers.h"
#include "little_endian.h"
#include "unsigned128.h"

namespace valio::detail {

// The room a grouped integer takes at most: a '-', 20 digits and 6 commas.
inline constexpr std::size_t kGroupedIntegerCapacity = 27;

namespace grouped_integer {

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

inline constexpr CommaGroups kCommaGroups;

// How wide n digits are once grouped, a comma before each three but the first: looked up, as
// the width is on the way to every store.
struct GroupedWidths {
  unsigned char width[21];

  constexpr GroupedWidths() : width() {
    for (int n = 1; n <= 20; ++n) width[n] = static_cast<unsigned char>(n + (n - 1) / 3);
  }
};

inline constexpr GroupedWidths kGroupedWidths;

// A magnitude past 32 bits, out of line as it is rare and long.
std::size_t write_grouped_wide(unsigned long long magnitude, bool negative, char* out);

// How many decimal digits a 32-bit `magnitude` has, one at least, with no comparison: for each
// bit length, an addend that carries into the upper word once the magnitude reaches the next
// power of ten (the digits of the bit length's least value, plus the carry). Kendall Willets'
// method (D. Lemire, "Computing the number of digits of an integer even faster", 2021).
struct Digits32 {
  std::uint64_t addend[32];

  constexpr Digits32() : addend() {
    for (int bits = 0; bits < 32; ++bits) {
      const std::uint64_t least = std::uint64_t{1} << bits;
      int digits = 1;
      std::uint64_t next = 10;
      while (next <= least) ++digits, next *= 10;
      // A next power from 2^32 on is never reached: no carry.
      addend[bits] = (std::uint64_t{static_cast<unsigned>(digits)} << 32) +
                     (next < (std::uint64_t{1} << 32) ? (std::uint64_t{1} << 32) - next : 0);
    }
  }
};

inline constexpr Digits32 kDigits32;

inline std::size_t digit_count32(std::uint32_t magnitude) {
  const int bit_index = 31 - __builtin_clz(magnitude | 1);
  return static_cast<std::size_t>((magnitude + kDigits32.addend[bit_index]) >> 32);
}

// How many decimal digits `magnitude` has, one at least: a 32-bit one as above, a wider one from
// its bit length, as 1233 / 4096 is log10 2 closely enough, then one comparison (S. E. Anderson,
// "Bit Twiddling Hacks", integer log base 10).
inline std::size_t digit_count(unsigned long long magnitude) {
  if (magnitude <= 0xffffffffu) return digit_count32(static_cast<std::uint32_t>(magnitude));
  const int bit_length = 64 - __builtin_clzll(magnitude);
  const int guess = bit_length * 1233 >> 12;  // the digits, or one fewer
  return static_cast<std::size_t>(guess + (magnitude >= integer_ten_to_the(guess) ? 1 : 0));
}

// A 32-bit magnitude with no branch on its length: all four groups are looked up at once and
// packed into one 128-bit word, the text "d,ddd,ddd,ddd" with its first character in the lowest
// byte; the characters before the number's own (leading zeros and commas) are shifted out and
// the word stored whole, after the sign. Writes 17 bytes at `out`.
inline constexpr std::size_t kFullWidth = 13;  // "4,294,967,295"

inline std::size_t write_grouped_word(std::uint32_t magnitude, bool negative, char* out) {
  auto group = [](std::uint32_t n) {
    return Unsigned128{load_little_endian<std::uint32_t>(kCommaGroups.text[n])};
  };
  const std::size_t size = kGroupedWidths.width[digit_count32(magnitude)];
  Unsigned128 text = static_cast<Unsigned128>('0' + magnitude / 1000000000);
  text |= group(magnitude / 1000000 % 1000) << 8;
  text |= group(magnitude / 1000 % 1000) << 40;
  text |= group(magnitude % 1000) << 72;
  text >>= static_cast<int>(8 * (kFullWidth - size));
  // The sign without a branch, as signs may come in any order: a '-' always, the digits after
  // it or over it.
  out[0] = '-';
  out += negative;
  store_little_endian(text, out);
  return size + negative;
}

// A magnitude below 1000, one group: its ",ddd" with the comma and the leading zeros shifted out,
// stored whole after the sign, as write_grouped_word stores its word. Writes 17 bytes at `out`.
// For a caller whose values are mostly that small (a prompt's default): on mixed integers the
// branch to it would cost more than it saves.
inline std::size_t write_one_group(std::uint32_t magnitude, bool negative, char* out) {
  const std::size_t size = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  const std::uint32_t text = load_little_endian<std::uint32_t>(kCommaGroups.text[magnitude]) >>
                             static_cast<int>(8 * (4 - size));
  out[0] = '-';
  out += negative;
  store_little_endian(Unsigned128{text}, out);
  return size + negative;
}

}  // namespace grouped_integer

// Writes `magnitude`, after a '-' when `negative`, with a comma between groups of three digits,
// at the start of `out`; returns its size. `out` has kGroupedIntegerCapacity bytes of room, and
// the bytes past the text, up to 17 from `out`, may be overwritten.
inline std::size_t write_grouped_integer(unsigned long long magnitude, bool negative, char* out) {
  return magnitude <= 0xffffffffu ? grouped_integer::write_grouped_word(
                                        static_cast<std::uint32_t>(magnitude), negative, out)
                                  : grouped_integer::write_grouped_wide(magnitude, negative, out);
}

}  // namespace valio::detail
