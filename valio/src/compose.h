// SPDX-License-Identifier: MIT
// The texts of vpr and VIN, gathered into a console message so that each call's text reaches the
// stream in one write (compose.cpp). Declared here too, for the sources that share them: the
// string forms' text (vpr.cpp), a text view's layout (format.cpp) and VIN of a std::string
// (vin.cpp).
#pragma once

#include <string>
#include <string_view>

#include "valio/console.h"
#include "valio/valio.h"

namespace valio::detail {

// The refusal lines.
inline constexpr std::string_view kCfError = "cf ERROR\n";
inline constexpr std::string_view kVprError = "vpr ERROR\n";
inline constexpr std::string_view kVinError = "VIN ERROR\n";

// What `cf` writes, into `message`: the line "cf ERROR" when the code is negative.
void report_unrecognised(console::Message& message, TypeCode code);

// What `vpr` writes, into `message`: the label and the value, or the refusal lines. False when
// refused.
bool compose_vpr(console::Message& message, std::string_view label, const void* address,
                 const Spec& spec);

// What `vpr` writes of a number or character after its label, under a spec already accepted for
// its type: the prompt's default that VIN shows.
void compose_number(console::Message& message, const void* address, const Spec& spec);

// What `vpr` writes for a text given as a view, which may hold NULs and needs no terminator.
bool compose_vpr_view(console::Message& message, std::string_view label, std::string_view text,
                      const Spec& spec);
std::string format_text_view(std::string_view text, const Spec& spec);

// `layout_text` of a text given as a view.
bool layout_view(std::string_view text, const Spec& spec, TextLayout& layout);

// What `VIN` does for a std::string, under a spec already checked against it.
VinResult vin_string(console::Input& input, console::Output& output, TextArg label,
                     std::string& text, const Spec& spec);

}  // namespace valio::detail
