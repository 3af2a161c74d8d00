#include "console/console.h"
#include "valio/valio.h"

namespace valio {
namespace {

// The reply line: at most 39 characters are read.
constexpr std::size_t kReplyCapacity = 40;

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
  console::write(label);
  console::write(" [");
  TypeCode code = cf(spec);
  if (code < 0 || !accepts(spec)) return console::write_line("VIN ERROR");

  char reply[kReplyCapacity];
  if (code == 1) {
    console::write(static_cast<const char*>(address));
    console::write("] ? ");
    console::read_reply(reply, sizeof reply);
    scan_reply(reply, address, code);
    return;
  }
  alignas(8) unsigned char shown_default[8];
  store_default(shown_default, code, default_value);
  vpr("", shown_default, spec);
  write_closing(unit);
  console::read_reply(reply, sizeof reply);
  if (!scan_reply(reply, address, code)) store_default(address, code, default_value);
}

}  // namespace valio
