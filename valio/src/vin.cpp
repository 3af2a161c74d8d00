#include "console/console.h"
#include "routines.h"
#include "valio/valio.h"

namespace valio {
namespace {

void write_closing(std::string_view unit) {
  if (!unit.empty()) {
    console::write(" ");
    console::write(unit);
  }
  console::write("] ? ");
}

}  // namespace

void VIN(std::string_view label, void* address, std::string_view spec, double default_value,
         std::string_view unit) {
  VIN(label, address, parse_spec(spec), default_value, unit);
}

void VIN(std::string_view label, void* address, const Spec& spec, double default_value,
         std::string_view unit) {
  console::write(label);
  console::write(" [");
  detail::report_unrecognised(spec.code);
  if (!spec.accepted) return console::write_line("VIN ERROR");

  char reply[kTextCapacity];
  if (spec.code == codes::kText) {
    console::write(static_cast<const char*>(address));
    console::write("] ? ");
    console::read_reply(reply, sizeof reply);
    scan_reply(reply, address, spec.code);
    return;
  }
  alignas(double) unsigned char shown_default[sizeof(double)];  // the widest variable
  store_default(shown_default, spec.code, default_value);
  vpr("", shown_default, spec);
  write_closing(unit);
  console::read_reply(reply, sizeof reply);
  if (!scan_reply(reply, address, spec.code)) store_default(address, spec.code, default_value);
}

}  // namespace valio
