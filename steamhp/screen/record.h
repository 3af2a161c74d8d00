// SPDX-License-Identifier: MIT
// The dialogue as the terminal shows it, kept by the program so that it can draw the screen again
// (after the terminal's size changed), and the console's streams led through that record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen/plan.h"
#include "valio/console.h"

namespace steamhp::screen {

// What the program wrote through the console since the screen was set up, and each reply line
// as the terminal echoed it (the line and its Enter): the last kCapacity bytes of it, more than
// the whole dialogue. In fixed storage, so that a program killed by a signal leaves nothing on
// the heap.
class ScreenRecord {
 public:
  static constexpr std::size_t kCapacity = 4096;

  void wrote(std::string_view bytes) { text_.append_keeping_end(bytes); }
  void echoed(std::string_view reply) {
    wrote(reply);
    wrote("\n");
  }
  std::string_view text() const { return text_.view(); }

  // What was typed at the waiting prompt, taken from the terminal at a resize where it could not
  // be handed back (screen.h): the start of the reply, shown after the prompt.
  void keep_typed(std::string_view bytes) { typed_.append_keeping_end(bytes); }
  std::string_view typed() const { return typed_.view(); }
  void forget_typed() { typed_.assign({}); }

  // What the screen shows: the text, then what is kept of the reply being typed.
  std::string shown() const { return std::string(text()) + std::string(typed()); }

 private:
  SignalSafeText<kCapacity> text_;
  SignalSafeText<256> typed_;
};

// For the life of the object the console's streams go through the record to the ones in use
// before: output is recorded and handed on; each reply waits through `await_reply` (screen.h),
// begins with what the record kept of it, and is shown as read (`show_as_read`); a reply that
// met the end of input at a terminal that leaves its line open gets the newline the Enter would
// have echoed, so later prompts and the results start lines of their own. At the end, the screen
// is shown as the record has it (`show_as_written`).
class RecordedDialogue {
 public:
  RecordedDialogue();
  ~RecordedDialogue();
  RecordedDialogue(const RecordedDialogue&) = delete;
  RecordedDialogue& operator=(const RecordedDialogue&) = delete;

 private:
  class Output final : public valio::console::Output {
   public:
    Output(valio::console::Output& next, ScreenRecord& record) : next_(next), record_(record) {}
    void write(std::string_view bytes) override;
    // The cursor has come to a new line (a newline written, or a reply's Enter echoed): the
    // platform's new_row_paint (screen.h) goes out.
    void paint_new_row();
    void flush() override { next_.flush(); }
    int error() const override { return next_.error(); }
    void lock() override { next_.lock(); }
    void unlock() override { next_.unlock(); }

   private:
    valio::console::Output& next_;
    ScreenRecord& record_;
  };

  class Input final : public valio::console::Input {
   public:
    Input(valio::console::Input& next, RecordedDialogue& dialogue)
        : next_(next), dialogue_(dialogue) {}
    std::size_t read_line(char* line, std::size_t cap) override;
    bool ended() const override { return next_.ended(); }

   private:
    valio::console::Input& next_;
    RecordedDialogue& dialogue_;
  };

  ScreenRecord record_;
  Output output_;
  Input input_;
  valio::console::Redirect redirect_;
};

}  // namespace steamhp::screen
