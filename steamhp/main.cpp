// SPDX-License-Identifier: MIT
// steamhp: the indicated horsepower of a reciprocating steam engine, asked for on the console.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "csv.h"
#include "dialogue.h"
#include "explain.h"
#include "mode_dialogue.h"
#include "mode_explain.h"
#include "options.h"
#include "screen/screen.h"
#include "valio/console.h"
#include "wrap.h"

namespace {

// Yellow text on green, on a cleared screen (of whatever width the terminal has).
constexpr steamhp::screen::ScreenColours kColours = steamhp::screen::kYellowOnGreen;

void set_up_screen_for_dialogue(steamhp::ColourWhen colour_when) {
  namespace screen = steamhp::screen;
  screen::Environment environment = screen::process_environment();
  environment.colour_when = colour_when;
  screen::ScreenPlan plan = screen::plan_for(environment, kColours);
  screen::guard_terminal(plan, environment.is_terminal);
  screen::set_up_screen(plan);
}

void write_to_stderr(std::string_view text) {
  ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

int report_write_error(int error) {
  const char* reason = std::strerror(error);
  const std::string_view parts[] = {"steamhp: write error: ", reason, "\n"};
  for (std::string_view part : parts) write_to_stderr(part);
  return steamhp::kStatusWriteError;
}

// Hands on what is left of standard output; a failed write turns `status` into the write error.
int finish(int status) {
  int error = valio::console::finish_output();
  return error == 0 ? status : report_write_error(error);
}

// Help, the version or a usage error: plain text, and no screen control. The console's streams
// start first, which readies the standard streams for the program's bytes (binary mode on
// Windows), standard error's too.
int write_text_only(const steamhp::CommandLine& command) {
  valio::console::write(command.out);
  write_to_stderr(command.err);
  return finish(command.status);
}

// Whatever standard input has ready, so that lines typed on a terminal are answered as they come;
// 0 at its end (or on a read error, which ends the input as it does for the dialogue).
std::size_t read_input(char* bytes, unsigned size) {
  while (true) {
    const auto n = ::read(STDIN_FILENO, bytes, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

void write_csv_text(steamhp::CsvText& text) {
  valio::console::write(text.out);
  write_to_stderr(text.err);
  text = {};
}

// Engines from standard input to results on standard output, plain text as well. The header
// goes first, which also readies the standard streams.
int run_csv(const steamhp::CommandLine& command) {
  steamhp::CsvTable table(command.explain, command.settings);
  valio::console::write(table.header());
  steamhp::CsvText text;
  // On the heap: inlined into main, an array this size on the stack put four more pages of stack
  // under the dialogue's calls too.
  constexpr unsigned kReadSize = 16384;
  std::vector<char> bytes(kReadSize);
  for (std::size_t n; (n = read_input(bytes.data(), kReadSize)) > 0;) {
    table.feed(std::string_view(bytes.data(), n), text);
    write_csv_text(text);
  }
  table.finish(text);
  write_csv_text(text);
  return finish(table.skipped_a_line() ? steamhp::kStatusSkippedLine : 0);
}

// The working; on a terminal broken at spaces to its width (to no less than kNarrowestWrap), and
// where it leaves the `result_rows` rows of results out of sight, followed by them again
// (`write_results`).
template <typename WriteResults>
void write_working(std::string working, std::ptrdiff_t result_rows, WriteResults write_results) {
  const steamhp::screen::WindowSize size = steamhp::screen::output_size();
  if (size.columns <= 0) return valio::console::write(working);
  const auto width = static_cast<std::size_t>(size.columns);
  working = steamhp::wrap_to_width(working, std::max(width, steamhp::kNarrowestWrap));
  valio::console::write(working);
  // The results' rows, the working's lines, and the row the cursor is on.
  const auto rows = result_rows + std::count(working.begin(), working.end(), '\n') + 1;
  if (width < steamhp::kNarrowestWrap || rows > size.rows) write_results();
}

// The dialogue the options choose, and its working with --explain; the exit status.
int run_calculation(const steamhp::CommandLine& command) {
  const steamhp::Settings& settings = command.settings;
  if (!steamhp::uses_modes(settings)) {
    const steamhp::Engine engine = steamhp::run_dialogue(settings);
    if (!command.explain) return 0;
    // An empty line, three results and the brake power's line where it is asked for.
    const std::ptrdiff_t result_rows = settings.efficiency_pct > 0 ? 5 : 4;
    write_working(steamhp::explanation(engine, settings), result_rows, [&] {
      steamhp::report(steamhp::indicated_horsepower(engine, settings.acting), settings);
    });
    return 0;
  }
  const steamhp::ModePlan plan = steamhp::plan_modes(settings);
  steamhp::Answers answers;
  if (!steamhp::run_mode_dialogue(plan, answers)) {
    write_to_stderr("steamhp: the input ended without a reply that could be taken\n");
    return steamhp::kStatusRefusedReply;
  }
  if (!command.explain) return 0;
  const std::vector<steamhp::ResultLine> results = steamhp::final_results(plan, answers);
  write_working(steamhp::mode_explanation(plan, answers),
                static_cast<std::ptrdiff_t>(results.size()) + 1,
                [&] { steamhp::write_results(results); });
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const steamhp::CommandLine command = steamhp::parse_command_line(argc, argv);
  if (command.action == steamhp::Action::csv) return run_csv(command);
  if (command.action != steamhp::Action::dialogue) return write_text_only(command);
  set_up_screen_for_dialogue(command.colour);
  int status = 0;
  {
    steamhp::screen::RecordedDialogue dialogue;
    status = run_calculation(command);
  }
  steamhp::screen::reset_terminal_at_exit();
  steamhp::screen::hold_own_window();
  return finish(status);
}
