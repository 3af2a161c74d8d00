#include "screen/record.h"

#include <cstdio>

#include "screen/screen.h"

namespace steamhp::screen {

RecordedDialogue::RecordedDialogue()
    : output_(valio::console::out(), record_),
      input_(valio::console::in(), *this),
      redirect_(&output_, &input_) {}

void RecordedDialogue::Output::write(std::string_view bytes) {
  record_.wrote(bytes);
  next_.write(bytes);
}

std::size_t RecordedDialogue::Input::read_line(char* line, std::size_t cap) {
  await_reply(dialogue_.record_);
  std::size_t kept = next_.read_line(line, cap);
  // The process's standard input, at its end: no Enter was echoed.
  if (std::feof(stdin) && input_end_leaves_line_open()) {
    dialogue_.record_.wrote(std::string_view(line, kept));
    dialogue_.output_.write("\n");
  } else {
    dialogue_.record_.echoed(std::string_view(line, kept));
  }
  return kept;
}

}  // namespace steamhp::screen
