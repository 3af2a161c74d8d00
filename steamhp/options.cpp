// SPDX-License-Identifier: MIT
#include "options.h"

#include <cstdio>
#include <string_view>

#include "chars.h"
#include "units.h"
#include "valio/valio.h"

namespace steamhp {
namespace {

// Set by the build from the project's version.
constexpr std::string_view kVersion = STEAMHP_VERSION;

// What follows the name and version, in the words GNU programs use.
constexpr std::string_view kCopyright = R"(Copyright (C) 2026 the steamhp authors
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";

constexpr std::string_view kUsage = R"(Usage: steamhp [OPTION]...
Ask for the steam pressure, stroke, strokes per minute, piston diameter and
piston rod diameter of a reciprocating steam engine, and print the indicated
horsepower produced at each end of the piston and in total.

Replies are read from standard input, one line each. An empty reply, one that
does not begin with a number, or the end of the input takes the default shown
in brackets. A reply may name its unit after the number, and is converted:
psi, bar, kPa or MPa for the pressure; in, inch, inches, mm, cm, m, ft, foot or
feet for the lengths ('7 bar', '300mm'). The strokes per minute are the working
strokes at each end: the crank's revolutions per minute. A piston rod diameter
of 0 describes a single-acting engine, unless --acting says otherwise.

  -e, --explain       after the results, show how they were found: the formula,
                      the areas, the piston speed (2 x stroke x strokes per
                      minute), and each end's power in hp and kW too (1 hp =
                      745.69987158227022 W); with --csv, add the piston speed
                      and the kW columns
      --csv           read engines from standard input as CSV instead of
                      asking, and write the results as CSV (see below)
      --color[=WHEN]  colour the screen: WHEN is 'auto' (the default: on a
                      terminal, unless NO_COLOR is set), 'always' (even with
                      NO_COLOR, and on output that is not a terminal: the
                      colours alone, no screen control) or 'never'; --color
                      alone is 'always'
      --acting=WHICH  double: both ends work, a rod of 0 is a rod neglected;
                      single: the rod end gives nothing, and the rod is not
                      asked for
      --units=SYSTEM  metric: ask in bar and mm and give the results in kW;
                      imperial (the default): in psi and inches, results in hp
      --power=UNIT    give the results in hp, kW or PS (735.49875 W)
      --efficiency=PCT
                      add the brake power at PCT % mechanical efficiency
                      (above 0, at most 100; 80 to 90 is usual)
      --mep=SOURCE    find the mean effective pressure rather than ask for it;
                      cards: from each end's indicator card, the spring's
                      scale x the card's area / its length; cutoff: from the
                      absolute supply and back pressures (a reply in psig or
                      barg has the atmosphere added), the cut-off and the
                      clearance (% of the stroke) and the diagram factor,
                      with hyperbolic expansion; boiler[=PCT]: PCT % (85) of
                      the boiler pressure, a rule of thumb
      --cylinders=N   an engine of N cylinders (2 to 4), high pressure first,
                      of a common stroke and speed: each one's power, the
                      total, and the mean effective pressure referred to the
                      low-pressure cylinder
      --tractive=D    a locomotive's tractive effort, two cylinders alike on
                      driving wheels of D in (mm with metric units):
                      MEP x bore^2 x stroke / D lbf (kN); not with
                      --cylinders
  -h, --help          display this help and exit
      --version       output version information and exit

Example, with the five replies on a pipe:
  printf '100\n12\n200\n8\n2\n' | steamhp

With --csv, each line of standard input is an engine, in CSV (RFC 4180): the
pressure, stroke, strokes per minute, piston and piston rod diameter. Each
field is read as a reply is ("1,500" in quotes reads 1500, 80psi reads 80, an
empty or missing field takes the default), and a field whose number is followed
by anything but a unit of its column is an error for its line. A first line
without a number is a header and is skipped, and so are empty lines; a line
with more than 5 fields, a broken quote or such a field is reported on standard
error with its number and skipped. The output is a header line, then for each
engine the five values used in the units asked (with the decimals the prompts
show them with) and the primary, secondary and total power with four decimals
(then the brake power with --efficiency, the piston speed and kW with
--explain), never grouped, '.' the point:
  $ printf '100,12,200,8,2\n' | steamhp --csv
  pressure_psi,stroke_in,strokes_per_min,piston_in,rod_in,primary_hp,...
  100,12,200,8,2,30.4639,28.5599,59.0239
With --mep, --cylinders or --tractive the fields are the replies in the order
the dialogue asks for them, and the output adds what it finds.

With those options a reply that makes a figure meaningless (a card of no
length, a cut-off of 0 or over 100 %, a clearance below 0, a diagram factor
above 1 or not above 0, a rod not narrower than the piston) is refused: the
dialogue says why and asks again (status 1 if the input ends first), and CSV
skips its line.

Environment:
  TERM      the type of the terminal, whose terminfo entry decides the colours
            and screen control sent; none when TERM is unset, empty, dumb or
            has no entry
  NO_COLOR  when set and not empty, no colours are sent (unless --color=always)
Output that is not a terminal gets no control sequences: piped output is plain
text (unless --color=always).

Exit status:
  0  the results were written, or this help, or the version
  1  standard output could not be written, a CSV line was skipped, or the
     input ended on a reply the dialogue refuses
  2  the command line was not understood
)";

// What an option does: answers at once (help, version), or chooses how the run goes.
enum class Effect {
  help,
  version,
  explain,
  csv,
  acting,
  units,
  power,
  efficiency,
  mep,
  cylinders,
  tractive,
  colour,
};

struct LongOption {
  std::string_view name;
  Effect effect;
  bool takes_argument = false;
};
constexpr LongOption kLongOptions[] = {
    {"help", Effect::help},           {"version", Effect::version},
    {"explain", Effect::explain},     {"csv", Effect::csv},
    {"acting", Effect::acting, true}, {"units", Effect::units, true},
    {"power", Effect::power, true},   {"efficiency", Effect::efficiency, true},
    {"mep", Effect::mep, true},       {"cylinders", Effect::cylinders, true},
    {"tractive", Effect::tractive, true}, {"color", Effect::colour}};

// The words an option's argument may be, and what each chooses.
template <typename T>
struct Choice {
  std::string_view name;
  T value;
};
constexpr Choice<Acting> kActings[] = {{"double", Acting::double_acting},
                                       {"single", Acting::single_acting}};
constexpr Choice<UnitSystem> kUnitSystems[] = {{"imperial", UnitSystem::imperial},
                                               {"metric", UnitSystem::metric}};
constexpr Choice<PowerUnit> kPowerUnits[] = {
    {"hp", PowerUnit::hp}, {"kW", PowerUnit::kw}, {"PS", PowerUnit::ps}};
constexpr Choice<MepSource> kMepSources[] = {
    {"cards", MepSource::cards}, {"cutoff", MepSource::cutoff}, {"boiler", MepSource::boiler}};
constexpr Choice<int> kCylinderCounts[] = {{"2", 2}, {"3", 3}, {"4", 4}};
// --color's arguments as GNU ls takes them, each also by any prefix that is no other's.
constexpr Choice<ColourWhen> kColourArguments[] = {
    {"always", ColourWhen::always},   {"yes", ColourWhen::always},
    {"force", ColourWhen::always},    {"never", ColourWhen::never},
    {"no", ColourWhen::never},        {"none", ColourWhen::never},
    {"auto", ColourWhen::automatic},  {"tty", ColourWhen::automatic},
    {"if-tty", ColourWhen::automatic}};

char folded(char c, bool ignore_case) {
  return ignore_case ? lower(c) : c;
}

bool starts_with(std::string_view name, std::string_view given, bool ignore_case) {
  if (given.size() > name.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (folded(name[i], ignore_case) != folded(given[i], ignore_case)) return false;
  }
  return true;
}

// The entry named `given` in full, or else the one entry it is a prefix of; nullptr for none, and
// `ambiguous` set where it begins several names.
template <typename Entry, std::size_t N>
const Entry* find_named(const Entry (&entries)[N], std::string_view given, bool ignore_case,
                        bool& ambiguous) {
  const Entry* found = nullptr;
  ambiguous = false;
  if (given.empty()) return nullptr;
  for (const Entry& entry : entries) {
    if (!starts_with(entry.name, given, ignore_case)) continue;
    if (entry.name.size() == given.size()) return ambiguous = false, &entry;
    ambiguous = found != nullptr;
    found = &entry;
  }
  return ambiguous ? nullptr : found;
}

struct ShortOption {
  char letter;
  Effect effect;
};
constexpr ShortOption kShortOptions[] = {{'h', Effect::help}, {'e', Effect::explain}};

CommandLine text_only_run(Action action) {
  CommandLine run;
  run.action = action;
  if (action == Action::help) {
    run.out = kUsage;
  } else {
    run.out = "steamhp " + std::string(kVersion) + "\n" + std::string(kCopyright);
  }
  return run;
}

CommandLine usage_error(const std::string& message);
std::string shown(std::string_view arg);

// The choice that `argument` names into `chosen`; a usage error, which decides the run, when it
// names none, as GNU's argmatch words it.
template <typename T, std::size_t N>
bool choose(const Choice<T> (&choices)[N], std::string_view option, std::string_view argument,
            T& chosen, CommandLine& run) {
  bool ambiguous = false;
  if (const Choice<T>* choice = find_named(choices, argument, true, ambiguous)) {
    chosen = choice->value;
    return false;
  }
  std::string message = std::string(ambiguous ? "ambiguous" : "invalid") + " argument '" +
                        shown(argument) + "' for '--" + std::string(option) +
                        "'\nValid arguments are:";
  for (const Choice<T>& choice : choices) message += "\n  - '" + std::string(choice.name) + "'";
  run = usage_error(message);
  return true;
}

// A decimal number and nothing after it but `suffix`, if given.
bool read_number(std::string_view argument, std::string_view suffix, double& value) {
  const std::string text(argument);
  std::size_t end = decimal_number_end(text);
  if (end > 0 && !suffix.empty() && text.compare(end, suffix.size(), suffix) == 0) {
    end += suffix.size();
  }
  return end == text.size() && valio::scan_reply(text.c_str(), &value, valio::codes::kDouble);
}

// A percentage above 0 and at most 100, written as a number with '%' after it or not.
bool read_percentage(std::string_view argument, double& percent) {
  return read_number(argument, "%", percent) && percent > 0 && percent <= 100;
}

bool choose_efficiency(std::string_view argument, CommandLine& run) {
  if (read_percentage(argument, run.settings.efficiency_pct)) return false;
  run = usage_error("invalid mechanical efficiency '" + shown(argument) +
                    "': give a percentage above 0 and at most 100");
  return true;
}

// cards, cutoff, boiler, or boiler=PCT for another share of the boiler pressure than 85 %.
bool choose_mep(std::string_view argument, CommandLine& run) {
  const std::size_t equals = argument.find('=');
  const std::string_view source = argument.substr(0, equals);
  bool ambiguous = false;
  const Choice<MepSource>* boiler = find_named(kMepSources, source, true, ambiguous);
  if (equals == std::string_view::npos || boiler == nullptr ||
      boiler->value != MepSource::boiler) {
    return choose(kMepSources, "mep", argument, run.settings.mep, run);
  }
  run.settings.mep = MepSource::boiler;
  if (read_percentage(argument.substr(equals + 1), run.settings.boiler_share_pct)) return false;
  run = usage_error("invalid share of the boiler pressure '" + shown(argument.substr(equals + 1)) +
                    "': give a percentage above 0 and at most 100");
  return true;
}

// The WHEN of --color=WHEN, whole or shortened; a usage error when it names none, or more than one
// choice. Synonyms sharing a prefix ("n" of never, no, none) name one choice.
bool choose_colour(std::string_view argument, CommandLine& run) {
  bool found = false;
  for (const Choice<ColourWhen>& choice : kColourArguments) {
    if (choice.name == argument) {
      run.colour = choice.value;
      return false;
    }
    if (argument.empty() || !starts_with(choice.name, argument, false)) continue;
    if (found && choice.value != run.colour) {
      found = false;
      break;
    }
    found = true;
    run.colour = choice.value;
  }
  if (found) return false;
  run = usage_error("invalid argument '" + shown(argument) +
                    "' for '--color'\nValid arguments are:\n  - 'always', 'yes', 'force'\n"
                    "  - 'never', 'no', 'none'\n  - 'auto', 'tty', 'if-tty'");
  return true;
}

bool choose_driver(std::string_view argument, CommandLine& run) {
  if (read_number(argument, "", run.settings.driver) && run.settings.driver > 0) return false;
  run = usage_error("invalid driving wheel diameter '" + shown(argument) +
                    "': give a number above 0");
  return true;
}

// Applies an option to the run being put together; true when it decides the whole run instead.
bool apply(Effect effect, std::string_view argument, CommandLine& run) {
  switch (effect) {
    case Effect::help:
      run = text_only_run(Action::help);
      return true;
    case Effect::version:
      run = text_only_run(Action::version);
      return true;
    case Effect::explain:
      run.explain = true;
      return false;
    case Effect::csv:
      run.action = Action::csv;
      return false;
    case Effect::acting:
      return choose(kActings, "acting", argument, run.settings.acting, run);
    case Effect::units:
      return choose(kUnitSystems, "units", argument, run.settings.units, run);
    case Effect::power:
      run.power_given = true;
      return choose(kPowerUnits, "power", argument, run.settings.power, run);
    case Effect::efficiency:
      return choose_efficiency(argument, run);
    case Effect::mep:
      return choose_mep(argument, run);
    case Effect::cylinders:
      return choose(kCylinderCounts, "cylinders", argument, run.settings.cylinders, run);
    case Effect::tractive:
      return choose_driver(argument, run);
    case Effect::colour:
      return choose_colour(argument, run);
  }
  return false;
}

CommandLine usage_error(const std::string& message) {
  CommandLine run;
  run.action = Action::usage_error;
  run.err = "steamhp: " + message + "\nTry 'steamhp --help' for more information.\n";
  run.status = kStatusUsageError;
  return run;
}

// An argument as a message quotes it: control bytes as octal escapes, so an escape sequence
// passed as an argument is shown rather than acted on by the terminal.
std::string shown(std::string_view arg) {
  std::string text;
  for (char c : arg) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text;
}

// "--name", "--name=value" or "--name value" (the next argument, at `next`, taken for an option
// that takes one), the name given in full or as a prefix of no other's. True when it decided.
bool long_option(std::string_view arg, const char* next, bool& took_next, CommandLine& run) {
  const std::string_view body = arg.substr(2);
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  bool ambiguous = false;
  const LongOption* option = find_named(kLongOptions, name, false, ambiguous);
  if (ambiguous) {
    std::string message = "option '" + shown(arg) + "' is ambiguous; possibilities:";
    for (const LongOption& o : kLongOptions) {
      if (starts_with(o.name, name, false)) message += " '--" + std::string(o.name) + "'";
    }
    run = usage_error(message);
    return true;
  }
  if (option == nullptr) {
    run = usage_error("unrecognized option '" + shown(arg) + "'");
    return true;
  }
  const std::string full_name(option->name);
  if (option->effect == Effect::colour && equals == std::string_view::npos) {
    run.colour = ColourWhen::always;  // --color alone
    return false;
  }
  if (option->effect == Effect::colour) return apply(option->effect, body.substr(equals + 1), run);
  if (!option->takes_argument) {
    if (equals == std::string_view::npos) return apply(option->effect, "", run);
    run = usage_error("option '--" + full_name + "' doesn't allow an argument");
    return true;
  }
  if (equals != std::string_view::npos) return apply(option->effect, body.substr(equals + 1), run);
  if (next == nullptr) {
    run = usage_error("option '--" + full_name + "' requires an argument");
    return true;
  }
  took_next = true;
  return apply(option->effect, next, run);
}

// "-xyz", each letter an option of its own, taken in turn until one decides.
bool short_options(std::string_view arg, CommandLine& run) {
  for (const char& letter : arg.substr(1)) {
    const ShortOption* found = nullptr;
    for (const ShortOption& option : kShortOptions) {
      if (option.letter == letter) found = &option;
    }
    if (found == nullptr) {
      run = usage_error("invalid option -- '" + shown(std::string_view(&letter, 1)) + "'");
      return true;
    }
    if (apply(found->effect, "", run)) return true;
  }
  return false;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const argv[]) {
  CommandLine run;
  bool options_ended = false;
  const char* first_operand = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--") {
      options_ended = true;
    } else if (option && arg[1] == '-') {
      bool took_next = false;
      if (long_option(arg, i + 1 < argc ? argv[i + 1] : nullptr, took_next, run)) return run;
      if (took_next) ++i;
    } else if (option) {
      if (short_options(arg, run)) return run;
    } else if (first_operand == nullptr) {
      first_operand = argv[i];
    }
  }
  if (first_operand != nullptr) {
    return usage_error("extra operand '" + shown(first_operand) + "'");
  }
  if (run.settings.cylinders > 1 && run.settings.driver > 0) {
    return usage_error(
        "--tractive is for a locomotive of two simple cylinders alike, not with --cylinders");
  }
  if (run.settings.units == UnitSystem::metric && !run.power_given) {
    run.settings.power = PowerUnit::kw;
  }
  return run;
}

}  // namespace steamhp
