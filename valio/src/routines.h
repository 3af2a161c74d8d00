// vpr and VIN on a spec already parsed, for the routines in front of them.
#pragma once

#include <string_view>

#include "valio/spec.h"

namespace valio::detail {

// What `cf` writes: the line "cf ERROR" when the code is negative.
void report_unrecognised(TypeCode code);

// vpr: the label and the value text, or the refusal ("cf ERROR" first for an unrecognised spec,
// then "vpr ERROR") when the spec is not accepted.
void write_value(std::string_view label, const void* address, const Spec& spec);

// VIN: the prompt and the reply stored, or after the label and " [" the refusal ("cf ERROR"
// first for an unrecognised spec, then "VIN ERROR") when the spec is not accepted.
void ask_value(std::string_view label, void* address, const Spec& spec, double default_value,
               std::string_view unit);

}  // namespace valio::detail
