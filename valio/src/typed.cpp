// The checks of the typed front, before the address-and-spec routines take over.
#include "valio/typed.h"

#include <cstring>

#include "compose.h"
#include "console/console.h"

namespace valio::detail {
namespace {

bool fits_variable(TypeCode code, std::size_t size, const void* address, std::string_view spec) {
  if (classify(spec) != code) return false;
  return code != 1 || std::memchr(address, '\0', size) != nullptr;
}

}  // namespace

bool vpr_variable(TypeCode code, std::size_t size, std::string_view label, const void* address,
                  std::string_view spec) {
  if (fits_variable(code, size, address, spec)) return vpr(label, address, spec);
  console::Message message(console::out());
  classify_into(message, spec);
  message.append(kVprError);
  return false;
}

bool vin_variable(TypeCode code, std::size_t size, std::string_view label, void* address,
                  std::string_view spec, double default_value, std::string_view unit) {
  if (fits_variable(code, size, address, spec)) {
    return VIN(label, address, spec, default_value, unit);
  }
  console::Message message(console::out());
  message.append(label);
  message.append(" [");
  classify_into(message, spec);
  message.append(kVinError);
  return false;
}

std::string format_variable(TypeCode code, std::size_t size, const void* address,
                            std::string_view spec) {
  return fits_variable(code, size, address, spec) ? format(address, spec) : std::string();
}

}  // namespace valio::detail
