// SPDX-License-Identifier: MIT
// The page: the terminal, the line the user is typing, and window.steamhp for tests and scripts.
// The dialogue itself is the program's, in steamhp.wasm; this side draws what it writes and hands
// it the lines the user enters, as a terminal's line discipline would.
'use strict';

(() => {
  // The PC text palette's green (2) and bright yellow (14).
  const GREEN = '#00aa00';
  const YELLOW = '#ffff55';

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true, // the dialogue ends its lines with '\n' alone
    screenReaderMode: true,
    cursorBlink: false,
    theme: {
      background: GREEN,
      foreground: YELLOW,
      cursor: YELLOW,
      cursorAccent: GREEN,
      selectionBackground: '#ffffff',
      selectionForeground: GREEN,
    },
  });
  const terminalElement = document.getElementById('terminal');
  // Its frame in the terminal's own green, so that no other colour shows around the cells.
  terminalElement.style.background = GREEN;
  terminal.open(terminalElement);
  terminal.focus();

  // Resolves once everything written to the terminal so far is drawn (its write is
  // asynchronous).
  function drawn() {
    return new Promise((resolve) => terminal.write('', resolve));
  }

  // Ctrl+C (or Ctrl+Shift+C) with text selected copies it, as in a terminal window: the
  // terminal leaves the key to the browser, whose copy the terminal fills with the selection.
  terminal.attachCustomKeyEventHandler(
    (event) => !(event.ctrlKey && event.key.toLowerCase() === 'c' && terminal.hasSelection()));

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // What the user types for the running dialogue: the line being edited, the lines entered and
  // not yet read, whether Ctrl+D on an empty line has ended the input, and the dialogue's read
  // that waits for a line.
  let typing = '';
  let entered = new Uint8Array(0);
  let ended = false;
  let waiting = null;
  let running = false;

  function take(capacity) {
    const bytes = entered.slice(0, capacity);
    entered = entered.slice(bytes.length);
    return bytes;
  }

  function answerWaitingRead() {
    if (waiting === null || (entered.length === 0 && !ended)) return;
    const { capacity, resolve } = waiting;
    waiting = null;
    resolve(take(capacity));
  }

  function enter() {
    const line = encoder.encode(typing + '\n');
    typing = '';
    terminal.write('\r\n');
    const joined = new Uint8Array(entered.length + line.length);
    joined.set(entered);
    joined.set(line, entered.length);
    entered = joined;
    answerWaitingRead();
  }

  // Rubs out the last character; with reverse wraparound on, a backspace at the start of a row
  // goes back onto the row the line wrapped from.
  function rubOut() {
    if (typing === '') return;
    typing = Array.from(typing).slice(0, -1).join('');
    terminal.write('\b \b');
  }

  function key(ch) {
    switch (ch) {
      case '\r':
        return enter();
      case '\x7f':
      case '\b':
        return rubOut();
      case '\x04': // Ctrl+D on an empty line ends the input: the prompts left take their defaults
        if (typing === '') {
          ended = true;
          answerWaitingRead();
        }
        return;
      default:
        if (ch < ' ') return;
        typing += ch;
        terminal.write(ch);
    }
  }

  terminal.onData((data) => {
    // Cursor keys and other sequences do nothing: the line is edited with backspace alone.
    if (!running || data.startsWith('\x1b')) return;
    for (const ch of data) key(ch);
  });

  // The time from navigation to the first prompt on the screen, once it is there.
  let shownFirstPrompt;
  const firstPrompt = new Promise((resolve) => {
    shownFirstPrompt = resolve;
  });
  function noteFirstPrompt() {
    if (shownFirstPrompt === null) return;
    const shown = shownFirstPrompt;
    shownFirstPrompt = null;
    drawn().then(() =>
      requestAnimationFrame(() => shown(performance.mark('steamhp-first-prompt').startTime)));
  }

  const again = document.getElementById('again');
  let ranText = '';
  const module = createSteamhp({
    show: (bytes) => terminal.write(bytes),
    typed: (capacity) =>
      new Promise((resolve) => {
        waiting = { capacity, resolve };
        answerWaitingRead();
        if (waiting !== null) noteFirstPrompt();
      }),
    dialogueEnded: () => {
      running = false;
      again.disabled = false;
    },
    ran: (bytes) => {
      ranText = decoder.decode(bytes);
    },
    onAbort: (what) => {
      running = false;
      terminal.write(`\r\nThe calculator stopped: ${what}\r\n`);
    },
  });

  async function startDialogue() {
    again.disabled = true;
    const m = await module;
    typing = '';
    entered = new Uint8Array(0);
    ended = false;
    waiting = null;
    running = true;
    terminal.reset();
    terminal.write('\x1b[?45h'); // reverse wraparound, for rubOut
    terminal.focus();
    m._steamhp_dialogue();
  }
  again.addEventListener('click', startDialogue);

  module.then(startDialogue, (error) => {
    terminal.write(`The calculator could not be loaded: ${error}\r\n`);
  });

  window.steamhp = {
    // What the program writes to a pipe when `replies` (the reply lines as one text) are its
    // input. The page's own dialogue may be waiting for a line meanwhile; it is not disturbed.
    async run(replies) {
      const m = await module;
      const bytes = encoder.encode(String(replies));
      const at = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, at);
      m._steamhp_run(at, bytes.length);
      m._free(at);
      return ranText;
    },
    // The terminal's 25 rows, right-trimmed, once what has been written to it is drawn.
    async screen() {
      await drawn();
      const buffer = terminal.buffer.active;
      const rows = [];
      for (let y = buffer.viewportY; y < buffer.viewportY + terminal.rows; ++y) {
        rows.push(buffer.getLine(y).translateToString().trimEnd());
      }
      return rows;
    },
    // Resolves to the milliseconds from navigation to the first prompt on the screen.
    firstPrompt,
  };
})();
