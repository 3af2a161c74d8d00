// SPDX-License-Identifier: MIT
// The calculator in a web page: the program's own dialogue, over the lines the visitor has typed.
//
// The dialogue and the library run unchanged; only the console's streams differ. The dialogue
// does not wait for the visitor: each time a reply is entered it runs again from the start over
// all the lines typed so far, and the page is handed what it wrote up to its read of the line
// after them, where it would wait. What it writes depends only on the lines read before, so that
// text is the last run's with the new reply's part added; once the dialogue reads no more, its
// whole text and its working (the text `steamhp --explain` writes after the results) go to the
// page. Both run under the program's options the page hands over; steamhp_refusal names one it
// does not run with. steamhp_run
// serves the page's run(): the dialogue over given reply lines, its text collected as a pipe
// would receive it (with --explain's text after it when asked). steamhp_reading tells the page
// the figure a reply is read as, for its note on a comma.
//
// Built twice: steamhp.wasm, which the page loads first, runs the plain dialogue; with
// STEAMHP_PAGE_MODES, steamhp-modes.wasm runs the other modes too (the pressure from cards, the
// cut-off or the boiler, more cylinders, the tractive effort), and the page fetches it only when
// one is chosen, so that they cost the first visit nothing.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "valio/console.h"
#include "valio/valio.h"
#include "dialogue.h"
#include "explain.h"
#include "units.h"
#ifdef STEAMHP_PAGE_MODES
#include "mode_dialogue.h"
#include "mode_explain.h"
#include "modes.h"
#include "options.h"
#endif

// The page's side, in page.js. The bytes are copied out of the module's memory before it can
// change.
EM_JS(void, page_stepped, (const char* bytes, std::size_t size, bool ended, const char* working,
                           std::size_t working_size),
      {
        Module["stepped"](HEAPU8.slice(bytes, bytes + size), ended,
                          HEAPU8.slice(working, working + working_size));
      });
EM_JS(void, page_ran, (const char* bytes, std::size_t size),
      { Module["ran"](HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, page_read, (const char* bytes, std::size_t size),
      { Module["read"](HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, page_refused, (const char* bytes, std::size_t size),
      { Module["refused"](HEAPU8.slice(bytes, bytes + size)); });

namespace {

// The lines typed so far as the dialogue's input, one per read; the read after the last is where
// the dialogue would wait for the visitor, and how much it had written by then is noted. That
// read and any after it meet the end of the input.
class TypedLines final : public valio::console::Input {
 public:
  TypedLines(std::string lines, const valio::console::StringOutput& written)
      : count_(count_lines(lines)), lines_(std::move(lines)), written_(written) {}

  std::size_t read_line(char* line, std::size_t cap) override {
    if (reads_ == count_ && !waited_) {
      waited_ = true;
      written_at_wait_ = written_.text().size();
    }
    ++reads_;
    return lines_.read_line(line, cap);
  }
  bool ended() const override { return lines_.ended(); }

  bool waited() const { return waited_; }
  std::size_t written_at_wait() const { return written_at_wait_; }

 private:
  static std::size_t count_lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  const std::size_t count_;
  valio::console::StringInput lines_;
  const valio::console::StringOutput& written_;
  std::size_t reads_ = 0;
  bool waited_ = false;
  std::size_t written_at_wait_ = 0;
};

// The program's options that the page offers, as the command line writes them ("--units=metric")
// and reads them into the dialogue's settings. The page hands over only the values its controls
// offer, and a text control's as typed; a value the program would refuse is refused here too.
// (The command line's own reader brings its help text and its rules for abbreviations and
// operands, more than the page's whole budget for them.)
using Setter = bool (*)(std::string_view value, steamhp::Settings& settings);

template <typename T, T steamhp::Settings::*field, T value>
bool set(std::string_view, steamhp::Settings& settings) {
  settings.*field = value;
  return true;
}

// A percentage above 0 and at most 100, with '%' after it or not, as --efficiency takes it.
bool set_efficiency(std::string_view value, steamhp::Settings& settings) {
  const std::string text(value);
  std::size_t end = steamhp::decimal_number_end(text);
  if (end > 0 && end < text.size() && text[end] == '%') ++end;
  double percent = 0;
  if (end != text.size() || !valio::scan_reply(text.c_str(), &percent, valio::codes::kDouble) ||
      !(percent > 0 && percent <= 100))
    return false;
  settings.efficiency_pct = percent;
  return true;
}

#ifdef STEAMHP_PAGE_MODES
bool set_by_command_line(std::string_view, steamhp::Settings&) { return true; }

// The command line read as the program reads it, over `arguments` after the program's name.
steamhp::CommandLine command_line_of(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"steamhp"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return steamhp::parse_command_line(static_cast<int>(argv.size()), argv.data());
}
#endif

using steamhp::Acting;
using steamhp::PowerUnit;
using steamhp::Settings;
using steamhp::UnitSystem;
struct PageOption {
  std::string_view argument;  // "--name=value", or "--name=" for a value of any text
  Setter set;
};
constexpr PageOption kPageOptions[] = {
    {"--units=imperial", set<UnitSystem, &Settings::units, UnitSystem::imperial>},
    {"--units=metric", set<UnitSystem, &Settings::units, UnitSystem::metric>},
    {"--power=hp", set<PowerUnit, &Settings::power, PowerUnit::hp>},
    {"--power=kW", set<PowerUnit, &Settings::power, PowerUnit::kw>},
    {"--power=PS", set<PowerUnit, &Settings::power, PowerUnit::ps>},
    {"--acting=double", set<Acting, &Settings::acting, Acting::double_acting>},
    {"--acting=single", set<Acting, &Settings::acting, Acting::single_acting>},
    {"--efficiency=", set_efficiency},
#ifdef STEAMHP_PAGE_MODES
    // Their values, and how they go together, are the command line's to read (settings_of).
    {"--mep=", set_by_command_line},
    {"--cylinders=", set_by_command_line},
    {"--tractive=", set_by_command_line},
#endif
};

// Reads one option into `settings`; false when the page offers no such option or value.
bool read_option(std::string_view argument, Settings& settings) {
  for (const PageOption& option : kPageOptions) {
    const bool any_value = option.argument.back() == '=';
    if (any_value ? argument.compare(0, option.argument.size(), option.argument) == 0
                  : argument == option.argument)
      return option.set(argument.substr(any_value ? option.argument.size() : argument.size()),
                        settings);
  }
  return false;
}

// The settings that `size` bytes of options, one a line, choose, as the command line chooses
// them (metric units give kW unless the power unit is given); `refused` the first option that is
// none of the page's. With the other modes, each option taken is read again by the program's own
// reader with those taken before it, so that the values and pairings it refuses (--tractive with
// --cylinders) are refused here too.
Settings settings_of(const char* args, std::size_t size, std::string& refused) {
  Settings settings;
  bool power_given = false;
#ifdef STEAMHP_PAGE_MODES
  std::vector<std::string> taken;
#endif
  const std::string_view text(args, size);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view argument = text.substr(at, end - at);
    at = end + 1;
    bool read = read_option(argument, settings);
#ifdef STEAMHP_PAGE_MODES
    taken.emplace_back(argument);
    read = read && command_line_of(taken).action == steamhp::Action::dialogue;
    if (!read) taken.pop_back();
#endif
    if (!read && refused.empty()) refused = argument;
    power_given = power_given || argument.compare(0, 8, "--power=") == 0;
  }
  if (settings.units == UnitSystem::metric && !power_given) settings.power = PowerUnit::kw;
#ifdef STEAMHP_PAGE_MODES
  settings = command_line_of(taken).settings;
#endif
  return settings;
}

// Runs the dialogue the settings choose on the console, and returns its working, the text
// `steamhp --explain` writes after its results (nothing when it ended on a refused reply, and
// with it the program, before any results).
std::string run_dialogue_and_explain(const Settings& settings) {
#ifdef STEAMHP_PAGE_MODES
  if (steamhp::uses_modes(settings)) {
    const steamhp::ModePlan plan = steamhp::plan_modes(settings);
    steamhp::Answers answers;
    if (!steamhp::run_mode_dialogue(plan, answers)) return {};
    return steamhp::mode_explanation(plan, answers);
  }
#endif
  const steamhp::Engine engine = steamhp::run_dialogue(settings);
  return steamhp::explanation(engine, settings);
}

}  // namespace

extern "C" {

// The first of the options `args` (one a line) that the dialogue does not run with, or nothing.
EMSCRIPTEN_KEEPALIVE void steamhp_refusal(const char* args, std::size_t size) {
  std::string refused;
  settings_of(args, size, refused);
  page_refused(refused.data(), refused.size());
}

// The dialogue under the options `args` (one a line, which it runs with) over `size` bytes of
// whole reply lines typed so far: its text up to where it waits for the next, or, when it reads no
// more, its whole text and its working.
EMSCRIPTEN_KEEPALIVE void steamhp_step(const char* lines, std::size_t size, const char* args,
                                       std::size_t args_size) {
  std::string refused;
  const Settings settings = settings_of(args, args_size, refused);
  valio::console::StringOutput text;
  TypedLines typed(std::string(lines, size), text);
  std::string working;
  {
    valio::console::Redirect screen(&text, &typed);
    working = run_dialogue_and_explain(settings);
  }
  if (typed.waited()) {
    page_stepped(text.text().data(), typed.written_at_wait(), false, nullptr, 0);
    return;
  }
  page_stepped(text.text().data(), text.text().size(), true, working.data(), working.size());
}

// The dialogue over `size` bytes of reply lines as the program runs it with the options `args`
// (one a line), and with `explain` its working after it, as the program writes them with
// --explain; the text goes to the page in one piece, or an option it does not run with to
// page_refused.
EMSCRIPTEN_KEEPALIVE void steamhp_run(const char* replies, std::size_t size, const char* args,
                                      std::size_t args_size, bool explain) {
  std::string refused;
  const Settings settings = settings_of(args, args_size, refused);
  if (!refused.empty()) {
    page_refused(refused.data(), refused.size());
    return;
  }
  valio::console::StringOutput text;
  valio::console::StringInput lines(std::string(replies, size));
  {
    valio::console::Redirect pipe(&text, &lines);
    const std::string working = run_dialogue_and_explain(settings);
    if (explain) valio::console::write(working);
  }
  page_ran(text.text().data(), text.text().size());
}

// The figure the dialogue reads from the reply line `reply` (`size` bytes), asked and read as its
// prompts ask and read, and written as they write figures; nothing when it reads none and takes
// the default.
EMSCRIPTEN_KEEPALIVE void steamhp_reading(const char* reply, std::size_t size) {
  valio::console::StringOutput unseen;
  valio::console::StringInput line(std::string(reply, size) + "\n");
  double value = 0;
  const bool read = valio::VIN(line, unseen, "", &value, steamhp::kAnswerSpec, 0, "").outcome ==
                    valio::Outcome::reply;
  const std::string text = read ? valio::format(&value, steamhp::kAnswerSpec) : std::string();
  page_read(text.data(), text.size());
}

}  // extern "C"
