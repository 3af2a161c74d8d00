// SPDX-License-Identifier: MIT
#include "units.h"

#include <cmath>

#include "chars.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter of any script (a byte of a UTF-8 sequence) or a digit: what may not follow a unit's
// word, so that '7 barrels' and 'in2' name no unit.
bool continues_a_word(char c) {
  return is_ascii_letter(c) || is_digit(c) || static_cast<unsigned char>(c) >= 0x80;
}

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::size_t skip_digits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos;
}

bool is_group(std::string_view text, std::size_t pos) {
  return pos + 3 < text.size() && text[pos] == ',' && is_digit(text[pos + 1]) &&
         is_digit(text[pos + 2]) && is_digit(text[pos + 3]);
}

// The end of the integer digits from `begin`: one to three digits and groups of a comma and three
// digits, up to the last group that no digit follows, as the reply's scan drops their commas; or
// the plain run of digits where they are not so grouped.
std::size_t integer_digits_end(std::string_view reply, std::size_t begin) {
  const std::size_t plain = skip_digits(reply, begin);
  if (plain == begin || plain - begin > 3 || reply.size() >= valio::kTextCapacity) return plain;
  std::size_t end = plain;
  for (std::size_t p = plain; is_group(reply, p); p += 4) {
    if (p + 4 == reply.size() || !is_digit(reply[p + 4])) end = p + 4;
  }
  return end;
}

// The end of an exponent at `pos` ('e', a sign, digits), or `pos` where none is.
std::size_t exponent_end(std::string_view reply, std::size_t pos) {
  if (pos == reply.size() || lower(reply[pos]) != 'e') return pos;
  std::size_t p = pos + 1;
  if (p < reply.size() && (reply[p] == '+' || reply[p] == '-')) ++p;
  const std::size_t digits = skip_digits(reply, p);
  return digits == p ? pos : digits;
}

}  // namespace

const Unit* unit_named(std::string_view word) {
  for (const Unit& unit : kUnits) {
    if (same_word(unit.word, word)) return &unit;
  }
  return nullptr;
}

double convert(double value, const Unit& from, const Unit& to) {
  if (from.size == to.size) return value;
  const double whole = from.size / to.size;
  if (whole == std::floor(whole)) return value * whole;
  return value / (to.size / from.size);
}

std::size_t decimal_number_end(std::string_view reply) {
  std::size_t p = 0;
  while (p < reply.size() && is_scan_space(reply[p])) ++p;
  if (p < reply.size() && (reply[p] == '+' || reply[p] == '-')) ++p;
  const std::size_t begin = p;
  p = integer_digits_end(reply, begin);
  bool digits = p != begin;
  if (p < reply.size() && reply[p] == '.') {
    const std::size_t decimals = skip_digits(reply, p + 1);
    digits = digits || decimals != p + 1;
    p = decimals;
  }
  return digits ? exponent_end(reply, p) : 0;
}

namespace {

// The word of ASCII letters after the reply's number and blanks, when it is a word of its own (no
// letter of any script or digit after it): its start in `begin`, its end in `end`. False when the
// reply does not begin with a number; an empty word when it ends after the blanks or goes on with
// something else.
bool word_after_number(std::string_view reply, std::size_t& begin, std::size_t& end) {
  std::size_t p = decimal_number_end(reply);
  if (p == 0) return false;
  while (p < reply.size() && is_blank(reply[p])) ++p;
  begin = end = p;
  while (end < reply.size() && is_ascii_letter(reply[end])) ++end;
  if (end < reply.size() && continues_a_word(reply[end])) end = begin;
  return true;
}

}  // namespace

Trailing trailing_of(std::string_view reply, const Unit* prompt_unit) {
  Trailing t;
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!word_after_number(reply, begin, end)) return t;
  t.kind = Trailing::other;
  if (begin == reply.size()) {
    t.kind = Trailing::nothing;
    return t;
  }
  const Unit* unit = unit_named(reply.substr(begin, end - begin));
  if (unit == nullptr || prompt_unit == nullptr || unit->quantity != prompt_unit->quantity) {
    return t;
  }
  t.kind = Trailing::unit_word;
  t.unit = unit;
  t.rest = reply.substr(end);
  return t;
}

double in_prompt_unit(double value, std::string_view reply, std::string_view prompt_unit) {
  const Unit* unit = unit_named(prompt_unit);
  const Trailing t = trailing_of(reply, unit);
  return t.kind == Trailing::unit_word ? convert(value, *t.unit, *unit) : value;
}

namespace {

// Nothing after a unit's word but a '.' and blanks, as 'in.' is written.
bool nothing_more(std::string_view rest) {
  if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
  return rest.empty();
}

// The absolute and gauge pressure words: the unit they are in, and whether the standard
// atmosphere is to be added.
struct PressureBasis {
  std::string_view word;
  std::string_view unit;
  bool gauge;
};
constexpr PressureBasis kPressureBases[] = {
    {"psia", "psi", false}, {"psig", "psi", true}, {"bara", "bar", false}, {"barg", "bar", true}};

// The absolute or gauge word after the reply's number, with what follows it; nullptr for none.
const PressureBasis* pressure_basis(std::string_view reply, std::string_view& rest) {
  std::size_t begin = 0;
  std::size_t end = 0;
  if (!word_after_number(reply, begin, end)) return nullptr;
  for (const PressureBasis& basis : kPressureBases) {
    if (same_word(basis.word, reply.substr(begin, end - begin))) {
      rest = reply.substr(end);
      return &basis;
    }
  }
  return nullptr;
}

}  // namespace

bool says_only_its_number(std::string_view field, std::string_view column_unit) {
  const Trailing t = trailing_of(field, unit_named(column_unit));
  if (t.kind != Trailing::unit_word) return t.kind != Trailing::other;
  return nothing_more(t.rest);
}

double in_absolute_pressure(double value, std::string_view reply, std::string_view prompt_unit) {
  std::string_view rest;
  const PressureBasis* basis = pressure_basis(reply, rest);
  const Unit* to = unit_named(prompt_unit);
  if (basis == nullptr || to == nullptr) return in_prompt_unit(value, reply, prompt_unit);
  const double absolute = convert(value, *unit_named(basis->unit), *to);
  return basis->gauge ? absolute + kPascalsPerAtmosphere / to->size : absolute;
}

bool says_only_its_absolute_pressure(std::string_view field, std::string_view column_unit) {
  std::string_view rest;
  if (pressure_basis(field, rest) != nullptr) return nothing_more(rest);
  return says_only_its_number(field, column_unit);
}

double metres_per_second(double feet_per_minute) {
  return feet_per_minute * 0.3048 / 60;
}

double power_in(double hp, PowerUnit unit) {
  switch (unit) {
    case PowerUnit::kw:
      return hp * kWattsPerHp / 1000;
    case PowerUnit::ps:
      return hp * kWattsPerHp / kWattsPerPs;
    case PowerUnit::hp:
      break;
  }
  return hp;
}

std::string_view power_word(PowerUnit unit) {
  switch (unit) {
    case PowerUnit::kw:
      return "kW";
    case PowerUnit::ps:
      return "PS";
    case PowerUnit::hp:
      break;
  }
  return "hp";
}

std::string_view power_column(PowerUnit unit) {
  switch (unit) {
    case PowerUnit::kw:
      return "kw";
    case PowerUnit::ps:
      return "ps";
    case PowerUnit::hp:
      break;
  }
  return "hp";
}

}  // namespace steamhp
