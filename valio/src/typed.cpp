// The checks of the typed front, before the address-and-spec routines take over.
#include "valio/typed.h"

#include <cstring>

#include "console/console.h"

namespace valio::detail {
namespace {

bool fits_variable(TypeCode code, std::size_t size, const void* address, std::string_view spec) {
  if (classify(spec) != code) return false;
  return code != 1 || std::memchr(address, '\0', size) != nullptr;
}

}  // namespace

void vpr_variable(TypeCode code, std::size_t size, std::string_view label, const void* address,
                  std::string_view spec) {
  if (fits_variable(code, size, address, spec)) return vpr(label, address, spec);
  cf(spec);
  console::write_line("vpr ERROR");
}

void vin_variable(TypeCode code, std::size_t size, std::string_view label, void* address,
                  std::string_view spec, double default_value, std::string_view unit) {
  if (fits_variable(code, size, address, spec)) {
    return VIN(label, address, spec, default_value, unit);
  }
  console::write(label);
  console::write(" [");
  cf(spec);
  console::write_line("VIN ERROR");
}

}  // namespace valio::detail
