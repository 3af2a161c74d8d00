// The caller's variable, read and written through its address at its own width. memcpy, because
// the address carries no type and may not be aligned for it.
#pragma once

#include <cstdint>
#include <cstring>

#include "valio/valio.h"

namespace valio::detail {

template <typename T>
T load(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

template <typename T>
void store(void* address, T value) {
  std::memcpy(address, &value, sizeof value);
}

// The real of code 8 (float) or 9 (double), as a double.
inline double load_real(const void* address, TypeCode code) {
  return code == 8 ? load<float>(address) : load<double>(address);
}

// The integer of code 0 or 2 to 7, sign- or zero-extended.
inline std::int64_t load_integer(const void* address, TypeCode code) {
  switch (code) {
    case 0:
    case 2:
      return load<std::int8_t>(address);
    case 3:
      return load<std::uint8_t>(address);
    case 4:
      return load<std::int16_t>(address);
    case 5:
      return load<std::uint16_t>(address);
    case 6:
      return load<std::int32_t>(address);
    default:
      return load<std::uint32_t>(address);
  }
}

}  // namespace valio::detail
