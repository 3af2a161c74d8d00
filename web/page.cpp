// SPDX-License-Identifier: MIT
// The calculator in a web page: the program's own dialogue, on the page's terminal.
//
// The dialogue and the library run unchanged; only the console's streams differ. The terminal's
// output hands each write to the page, which draws it; the terminal's input waits, through
// Asyncify, for the line the user types and enters, so that the library's blocking read of a
// reply stays as it is. Each dialogue's end hands the page the working behind its results, the
// text `steamhp --explain` writes after them. steamhp_run serves the page's run(): the dialogue
// over given reply lines, its text collected as a pipe would receive it (with --explain's text
// after it when asked).
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>

#include "valio/console.h"
#include "dialogue.h"
#include "explain.h"

// The page's side, in page.js: draw bytes, hand over typed bytes, hear of the dialogue's end (with
// its working) and of run()'s result. The bytes are copied out of the module's memory before it
// can change.
EM_JS(void, page_show, (const char* bytes, std::size_t size),
      { Module["show"](HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, page_dialogue_ended, (const char* working, std::size_t size),
      { Module["dialogueEnded"](HEAPU8.slice(working, working + size)); });
EM_JS(void, page_ran, (const char* bytes, std::size_t size),
      { Module["ran"](HEAPU8.slice(bytes, bytes + size)); });
// Waits for up to `capacity` bytes that the user has entered (whole lines, each with its
// newline); none once the user has ended the input.
EM_ASYNC_JS(std::size_t, page_take_typed, (char* buffer, std::size_t capacity), {
  const bytes = await Module["typed"](capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

namespace {

class TerminalOutput final : public valio::console::Output {
 public:
  void write(std::string_view bytes) override { page_show(bytes.data(), bytes.size()); }
};

class TerminalInput final : public valio::console::BufferedInput {
 protected:
  std::size_t read_some(char* buffer, std::size_t capacity) override {
    return page_take_typed(buffer, capacity);
  }
};

// In static storage rather than on the stack, which run() uses while the dialogue waits. Each
// dialogue starts with an input of its own: nothing typed for an earlier one, and not ended.
TerminalOutput terminal_output;
std::optional<TerminalInput> terminal_input;

}  // namespace

extern "C" {

// One dialogue on the terminal; returns to the page at each wait for a reply. The working is
// handed over rather than written: the page shows it apart from the terminal, when asked.
EMSCRIPTEN_KEEPALIVE void steamhp_dialogue() {
  terminal_input.emplace();
  valio::console::Redirect terminal(&terminal_output, &*terminal_input);
  const std::string working = steamhp::explanation(steamhp::run_dialogue());
  page_dialogue_ended(working.data(), working.size());
}

// The dialogue over `size` bytes of reply lines, and with `explain` its working after it, as the
// program writes them with --explain; the text goes to the page in one piece.
EMSCRIPTEN_KEEPALIVE void steamhp_run(const char* replies, std::size_t size, bool explain) {
  valio::console::StringOutput text;
  valio::console::StringInput lines(std::string(replies, size));
  {
    valio::console::Redirect pipe(&text, &lines);
    const steamhp::Engine engine = steamhp::run_dialogue();
    if (explain) valio::console::write(steamhp::explanation(engine));
  }
  page_ran(text.text().data(), text.text().size());
}

}  // extern "C"
