// SPDX-License-Identifier: MIT
// An integer written with a comma between groups of three digits, straight into place: inline,
// as it is most of the cost of writing a grouped integer and the callers' own work is small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "integer_powers.h"
#include "little_endian.h"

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
// packed into two 64-bit words, the text "d,ddd,ddd,ddd" with its first character in the lowest
// byte of the low one; the characters before the number's own (leading zeros and commas) are
// shifted out of the pair and both words stored whole, 16 bytes.
inline constexpr std::size_t kFullWidth = 13;  // "4,294,967,295"

// The 16 bytes of `low` then `high` at `out`, the lowest first.
inline void store_word_pair(std::uint64_t low, std::uint64_t high, char* out) {
  if (kLittleEndian) {
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + sizeof low, &high, sizeof high);
    return;
  }
  for (int i = 0; i < 8; ++i) {
    out[i] = static_cast<char>(low >> (8 * i));
    out[8 + i] = static_cast<char>(high >> (8 * i));
  }
}

// The digits alone, `size` bytes once grouped (kGroupedWidths of the digit count, or more for
// leading zeros, at most kFullWidth).
inline void store_grouped_word(std::uint32_t magnitude, std::size_t size, char* out) {
  auto group = [](std::uint32_t n) {
    return std::uint64_t{load_little_endian<std::uint32_t>(kCommaGroups.text[n])};
  };
  const std::uint32_t thousands = magnitude / 1000;
  const std::uint32_t millions = magnitude / 1000000;
  const std::uint32_t billions = magnitude / 1000000000;
  const std::uint64_t units = group(magnitude - thousands * 1000);
  const std::uint64_t thousands_group = group(thousands - millions * 1000);
  const std::uint64_t millions_group = group(millions - billions * 1000);
  std::uint64_t low = ('0' + billions) | millions_group << 8 | thousands_group << 40;
  std::uint64_t high = thousands_group >> 24 | units << 8;
  // Shifted right by 0 to 104 bits as one 128-bit word, without a branch (the length varies from
  // value to value): by 64 as a masked choice of word, then by the rest; (high << 1) << (63 - s)
  // is high << (64 - s) with no shift by 64.
  const unsigned bits = static_cast<unsigned>(8 * (kFullWidth - size));
  const std::uint64_t by_a_word = 0 - static_cast<std::uint64_t>(bits >> 6);  // all ones or none
  low = (high & by_a_word) | (low & ~by_a_word);
  high &= ~by_a_word;
  const unsigned rest = bits & 63;
  low = low >> rest | (high << 1) << (63 - rest);
  high >>= rest;
  store_word_pair(low, high, out);
}

inline std::size_t write_grouped_word(std::uint32_t magnitude, bool negative, char* out) {
  const std::size_t size = kGroupedWidths.width[digit_count32(magnitude)];
  // The sign without a branch, as signs may come in any order: a '-' always, the digits after
  // it or over it.
  out[0] = '-';
  out += negative;
  store_grouped_word(magnitude, size, out);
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

// How long n digits are grouped.
constexpr std::size_t grouped_size(std::size_t n) {
  return n > 0 ? n + (n - 1) / 3 : 0;
}

// Zeros grouped as the digits they stand for are, "...0,000,000": the last n bytes before `end`
// are the text of grouped zeros n bytes long, ready to have a number's own grouped digits written
// over their end.
template <std::size_t kLongest>
struct GroupedZeros {
  char text[kLongest];

  constexpr GroupedZeros() : text() {
    for (std::size_t i = 0; i < kLongest; ++i) {
      const std::size_t from_end = kLongest - i;  // 1 for the last byte
      text[i] = from_end % 4 == 0 ? ',' : '0';
    }
  }
  constexpr const char* end() const { return text + kLongest; }
};

// Writes the `digits` digits of `magnitude` grouped, grouped_size(digits) bytes, at `out`; the
// bytes past them, up to 17 from `out`, may be overwritten.
inline void write_grouped_digits(unsigned long long magnitude, std::size_t digits, char* out) {
  if (magnitude <= 0xffffffffu) {
    grouped_integer::store_grouped_word(static_cast<std::uint32_t>(magnitude), grouped_size(digits),
                                        out);
  } else {
    grouped_integer::write_grouped_wide(magnitude, false, out);
  }
}

// Writes `magnitude`, after a '-' when `negative`, with a comma between groups of three digits,
// at the start of `out`; returns its size. `out` has kGroupedIntegerCapacity bytes of room, and
// the bytes past the text, up to 17 from `out`, may be overwritten.
inline std::size_t write_grouped_integer(unsigned long long magnitude, bool negative, char* out) {
  return magnitude <= 0xffffffffu ? grouped_integer::write_grouped_word(
                                        static_cast<std::uint32_t>(magnitude), negative, out)
                                  : grouped_integer::write_grouped_wide(magnitude, negative, out);
}

}  // namespace valio::detail
