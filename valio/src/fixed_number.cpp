// SPDX-License-Identifier: MIT
#include "fixed_number.h"

#include <charconv>
#include <cstring>

#include "grouped_integer.h"

namespace valio::detail {
namespace {

// The two digits of each number from 0 to 99.
struct TwoDigits {
  char text[100][2];

  constexpr TwoDigits() : text() {
    for (int n = 0; n < 100; ++n) {
      text[n][0] = static_cast<char>('0' + n / 10);
      text[n][1] = static_cast<char>('0' + n % 10);
    }
  }
};

constexpr TwoDigits kTwoDigits;

// `decimals` digits (up to nine) of `units`, with leading zeros, written at `out`, two at a time
// from the right; nine of them as a group of five and a group of four, whose divisions run side
// by side.
void write_nine_digits_at_most(std::uint32_t units, int decimals, char* out) {
  int i = decimals;
  if (i > 4) {
    std::uint32_t low = units % 10000;
    units /= 10000;
    std::memcpy(out + i - 2, kTwoDigits.text[low % 100], 2);
    std::memcpy(out + i - 4, kTwoDigits.text[low / 100], 2);
    i -= 4;
  }
  for (; i >= 2; i -= 2, units /= 100) std::memcpy(out + i - 2, kTwoDigits.text[units % 100], 2);
  if (i == 1) out[0] = static_cast<char>('0' + units);
}

std::size_t write_point_and_decimals(const FixedNumber& number, char* out) {
  if (number.decimals == 0) return 0;
  out[0] = '.';
  write_decimal_digits(number.decimal_units, number.decimals, out + 1);
  return 1 + static_cast<std::size_t>(number.decimals);
}

}  // namespace

std::size_t write_fixed_number(const FixedNumber& number, char* out) {
  std::size_t n = 0;
  if (number.negative) out[n++] = '-';
  if (number.integer < 100) {  // an engineering mantissa's, mostly: no call
    if (number.integer >= 10) {
      std::memcpy(out + n, kTwoDigits.text[number.integer], 2);
      n += 2;
    } else {
      out[n++] = static_cast<char>('0' + number.integer);
    }
  } else {
    n = static_cast<std::size_t>(
        std::to_chars(out + n, out + kFixedNumberCapacity, number.integer).ptr - out);
  }
  return n + write_point_and_decimals(number, out + n);
}

std::size_t write_grouped_fixed_number(const FixedNumber& number, char* out) {
  const std::size_t n = write_grouped_integer(number.integer, number.negative, out);
  return n + write_point_and_decimals(number, out + n);
}

// Nine digits at a time from the right, in 32-bit words.
void write_decimal_digits(std::uint64_t units, int count, char* out) {
  constexpr std::uint32_t kNine = 1000000000;
  for (; count > 9; count -= 9, units /= kNine) {
    write_nine_digits_at_most(static_cast<std::uint32_t>(units % kNine), 9, out + count - 9);
  }
  write_nine_digits_at_most(static_cast<std::uint32_t>(units), count, out);
}

}  // namespace valio::detail
