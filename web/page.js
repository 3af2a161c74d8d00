// SPDX-License-Identifier: MIT
// The page: the terminal, the line the user is typing, and window.steamhp for tests and scripts.
// The dialogue itself is the program's, in steamhp.wasm; this side draws what it writes and hands
// it the lines the user enters, one per prompt, as a terminal's line editor would.
//
// Pieces, each on its own below: the palettes, the terminal and its fit to the page, the line
// editor, the text a screen reader is given, the dialogue's input, the controls under the
// terminal and the working they show, and the link that carries replies. A new control goes in
// #controls (index.html) with its listener in the controls section; a new block of text goes
// after #terminal, or under the controls as #working does.
'use strict';

(() => {
  // ---- Palettes -------------------------------------------------------------------------------
  // The terminal's text and background, from page.css: the program's yellow on a green deepened
  // until the pair passes 4.5:1, or black on white when the visitor asks for more contrast.
  const moreContrast = matchMedia('(prefers-contrast: more)');
  function palette() {
    const style = getComputedStyle(document.documentElement);
    return {
      foreground: style.getPropertyValue('--screen-text').trim(),
      background: style.getPropertyValue('--screen-back').trim(),
    };
  }

  function themeOf({ foreground, background }) {
    return {
      background,
      foreground,
      cursor: foreground,
      cursorAccent: background,
      selectionBackground: foreground,
      selectionForeground: background,
    };
  }

  // ---- The terminal and its fit ---------------------------------------------------------------
  const MAX_COLS = 80;
  const MAX_ROWS = 25;
  const MIN_COLS = 20;
  const MIN_ROWS = 12;
  const ROOM_BELOW = 24; // CSS px under the controls, for their margins and the status line

  const terminalElement = document.getElementById('terminal');
  const controls = document.getElementById('controls');
  const status = document.getElementById('status');

  // Served from a file, the page cannot fetch its WebAssembly: it says so instead of failing.
  if (location.protocol === 'file:') {
    terminalElement.hidden = true;
    controls.hidden = true;
    status.textContent =
      'The calculator cannot run from a file because browsers load no WebAssembly from file: ' +
      'addresses; serve its folder with `python3 -m http.server` run there, then open ' +
      'http://localhost:8000/.';
    return;
  }

  const terminal = new Terminal({
    cols: MAX_COLS,
    rows: MAX_ROWS,
    fontSize: 15,
    convertEol: true, // the dialogue ends its lines with '\n' alone
    cursorBlink: false,
    theme: themeOf(palette()),
  });
  terminal.open(terminalElement);
  moreContrast.addEventListener('change', () => {
    terminal.options.theme = themeOf(palette());
  });

  const input = terminal.textarea;
  input.setAttribute('inputmode', 'decimal');
  input.setAttribute('autocomplete', 'off');
  input.setAttribute('aria-label', 'Reply');
  // The screen's cells are drawn text: a screen reader reads the dialogue from #said instead.
  terminalElement.querySelector('.xterm-rows').setAttribute('aria-hidden', 'true');
  terminal.focus();

  // Resolves once everything written to the terminal so far is drawn (its write is
  // asynchronous).
  function drawn() {
    return new Promise((resolve) => terminal.write('', resolve));
  }

  // The columns and rows that fit the space the page gives the terminal: its frame's width, and
  // the window's height below the terminal's top less the controls under it. The cell's size is
  // the screen's own at the current grid.
  function fittedSize() {
    const screen = terminalElement.querySelector('.xterm-screen').getBoundingClientRect();
    const cellWidth = screen.width / terminal.cols;
    const cellHeight = screen.height / terminal.rows;
    const frame = getComputedStyle(terminalElement);
    const padding = (side) => parseFloat(frame[`padding${side}`]);
    const width = terminalElement.parentElement.clientWidth - padding('Left') - padding('Right');
    const top = terminalElement.getBoundingClientRect().top + window.scrollY;
    const below =
      controls.getBoundingClientRect().height + padding('Top') + padding('Bottom') + ROOM_BELOW;
    const height = window.innerHeight - top - below;
    const clamp = (n, low, high) => Math.max(low, Math.min(high, n));
    return {
      cols: clamp(Math.floor(width / cellWidth), MIN_COLS, MAX_COLS),
      rows: clamp(Math.floor(height / cellHeight), MIN_ROWS, MAX_ROWS),
    };
  }

  // The terminal reflows its text, the reply being typed with it, to the new width itself.
  function fit() {
    const { cols, rows } = fittedSize();
    if (cols === terminal.cols && rows === terminal.rows) return;
    terminal.resize(cols, rows);
    editor.refit();
    drawn().then(growToContent);
  }

  // A window too short for the dialogue at this width (a phone whose fonts take more height)
  // gets a taller terminal, up to MAX_ROWS, rather than one whose first lines scroll out of
  // sight: the page scrolls instead, as pages do.
  function growToContent() {
    const hidden = terminal.buffer.active.baseY;
    if (hidden === 0 || terminal.rows >= MAX_ROWS) return;
    terminal.resize(terminal.cols, Math.min(MAX_ROWS, terminal.rows + hidden));
    editor.refit();
  }
  let fitPending = false;
  window.addEventListener('resize', () => {
    if (fitPending) return;
    fitPending = true;
    requestAnimationFrame(() => {
      fitPending = false;
      fit();
    });
  });

  // ---- The line editor ------------------------------------------------------------------------
  // The reply being typed after a prompt: its characters, the cursor's place among them, and the
  // terminal row the cursor is on counted from the prompt's last row. Every change is drawn by
  // moving to the first character that changed, writing from there to the end and clearing what
  // is left, then moving to the cursor. Rows are moved by count and columns set absolutely, so a
  // reply that wraps is edited across its rows.
  const editor = {
    chars: [],
    cursor: 0,
    row: 0,
    start: 0, // the prompt's length, whose end the reply starts at

    begin(promptLength) {
      this.chars = [];
      this.cursor = 0;
      this.row = 0;
      this.start = promptLength;
      // A prompt that fills its last row leaves the terminal waiting to wrap: wrap now.
      if (promptLength > 0 && promptLength % terminal.cols === 0) terminal.write(' \b');
    },
    text() {
      return this.chars.join('');
    },
    rowOf(index) {
      const cols = terminal.cols;
      return Math.floor(((this.start % cols) + index) / cols);
    },
    moveTo(index) {
      const row = this.rowOf(index);
      const col = ((this.start % terminal.cols) + index) % terminal.cols;
      const rows = row - this.row;
      this.row = row;
      return (rows < 0 ? `\x1b[${-rows}A` : rows > 0 ? `\x1b[${rows}B` : '') + `\x1b[${col + 1}G`;
    },
    // Draws from `from` to the end and puts the cursor in its place.
    redraw(from) {
      let out = this.moveTo(from) + this.chars.slice(from).join('');
      const end = this.chars.length;
      this.row = this.rowOf(end);
      // Text that ends a row leaves the cursor waiting to wrap: a space wraps it and is erased.
      if (end > from && ((this.start % terminal.cols) + end) % terminal.cols === 0) out += ' \b';
      terminal.write(`${out}\x1b[J${this.moveTo(this.cursor)}`);
    },
    // After a resize: the terminal has reflowed the prompt and the reply; the row is found again
    // from the cursor, which the reflow keeps beside the same character.
    refit() {
      this.row = this.rowOf(this.cursor);
    },
    insert(text) {
      const added = Array.from(text);
      this.chars.splice(this.cursor, 0, ...added);
      const from = this.cursor;
      this.cursor += added.length;
      this.redraw(from);
    },
    replace(text) {
      this.chars = Array.from(text);
      this.cursor = this.chars.length;
      this.redraw(0);
    },
    backspace() {
      if (this.cursor === 0) return;
      this.chars.splice(--this.cursor, 1);
      this.redraw(this.cursor);
    },
    deleteForward() {
      if (this.cursor === this.chars.length) return;
      this.chars.splice(this.cursor, 1);
      this.redraw(this.cursor);
    },
    go(index) {
      this.cursor = Math.max(0, Math.min(this.chars.length, index));
      terminal.write(this.moveTo(this.cursor));
    },
    // Ends the line: the cursor goes past the reply and the line is ended as Enter ends it.
    finish() {
      terminal.write(`${this.moveTo(this.chars.length)}\r\n`);
      return this.text();
    },
  };

  // The replies given at each prompt in this visit's dialogues, oldest first, and where Up and
  // Down have got to in the current prompt's list (with the line being typed kept aside).
  const replyHistory = {
    replies: [],
    at: 0,
    draft: '',

    begin(prompt) {
      this.list = this.replies[prompt] ??= [];
      this.at = this.list.length;
      this.draft = '';
    },
    remember(reply) {
      if (reply !== '' && this.list[this.list.length - 1] !== reply) this.list.push(reply);
    },
    // The reply `step` places older (-1) or newer (+1), or null at either end.
    recall(step, current) {
      const at = this.at + step;
      if (at < 0 || at > this.list.length) return null;
      if (this.at === this.list.length) this.draft = current;
      this.at = at;
      return at === this.list.length ? this.draft : this.list[at];
    },
  };

  // ---- What a screen reader is given ----------------------------------------------------------
  // Each line the dialogue writes, once, in a log (#said) that is announced as it grows; a
  // prompt is added when the dialogue waits for its reply, and also names the input.
  const said = document.getElementById('said');
  const textDecoder = new TextDecoder();
  let lineSoFar = '';

  function say(text) {
    if (text.trim() === '') return;
    const entry = document.createElement('p');
    entry.textContent = text;
    said.append(entry);
  }

  function hear(bytes) {
    const lines = (lineSoFar + textDecoder.decode(bytes, { stream: true })).split('\n');
    lineSoFar = lines.pop();
    lines.forEach(say);
  }

  // The prompt now waiting, said and made the input's name; its length in cells.
  function sayPrompt() {
    const prompt = lineSoFar;
    lineSoFar = '';
    say(prompt);
    input.setAttribute('aria-label', prompt.trim());
    return Array.from(prompt).length;
  }

  // ---- The dialogue's input -------------------------------------------------------------------
  // Keys and pasted text wait in `keys` until a prompt waits for its reply; the editor then takes
  // them up to the next Enter, so lines typed ahead or pasted are each shown after their own
  // prompt. Whole lines given beforehand (a link's replies) wait in `lines`; with `endAfterLines`
  // the input ends once they are used, as the end of a pipe does.
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const dialogue = {
    state: 'starting', // 'starting', 'busy', 'waiting' (for a reply), 'ended'
    keys: '',
    lines: [],
    endAfterLines: false,
    inputEnded: false,
    unread: new Uint8Array(0), // what is left of a line longer than the read took
    read: null, // { capacity, resolve } of the dialogue's waiting read
    prompt: 0, // the index of the prompt waiting
    replies: [], // the replies given in this dialogue, for the link
    abandoned: false,
  };

  function hand(bytes) {
    const { capacity, resolve } = dialogue.read;
    dialogue.read = null;
    dialogue.state = 'busy';
    dialogue.unread = bytes.slice(capacity);
    resolve(bytes.slice(0, capacity));
  }

  function enterLine(reply) {
    dialogue.replies.push(reply);
    replyHistory.remember(reply);
    ++dialogue.prompt;
    hand(encoder.encode(`${reply}\n`));
  }

  function endInput() {
    dialogue.inputEnded = true;
    hand(new Uint8Array(0));
  }

  // The dialogue's read of a reply: the rest of a long line, a line given beforehand, or, once
  // the prompt is drawn, what the user types.
  async function waitForReply(capacity) {
    dialogue.read = { capacity, resolve: null };
    const promise = new Promise((resolve) => {
      dialogue.read.resolve = resolve;
    });
    if (dialogue.unread.length > 0) {
      hand(dialogue.unread);
      return promise;
    }
    const promptLength = sayPrompt();
    replyHistory.begin(dialogue.prompt);
    if (dialogue.inputEnded) {
      endInput();
      return promise;
    }
    if (dialogue.lines.length > 0) {
      const reply = dialogue.lines.shift();
      terminal.write(`${reply}\r\n`);
      enterLine(reply);
      return promise;
    }
    if (dialogue.endAfterLines) {
      endInput();
      return promise;
    }
    await drawn();
    noteFirstPrompt();
    editor.begin(promptLength);
    dialogue.state = 'waiting';
    takeKeys();
    return promise;
  }

  // One key's sequence at the front of `keys`: an escape sequence whole, or one character.
  const KEY_SEQUENCE = /^\x1b(\[[0-9;]*[~A-Za-z]|O[A-Za-z])?/u;
  function nextKey() {
    const match = KEY_SEQUENCE.exec(dialogue.keys);
    const key = match ? match[0] : Array.from(dialogue.keys)[0];
    dialogue.keys = dialogue.keys.slice(key.length);
    return key;
  }

  const KEYS = {
    '\r': () => enterLine(editor.finish()),
    '\x7f': () => editor.backspace(),
    '\b': () => editor.backspace(),
    '\x1b[3~': () => editor.deleteForward(),
    '\x1b[D': () => editor.go(editor.cursor - 1),
    '\x1b[C': () => editor.go(editor.cursor + 1),
    '\x1b[H': () => editor.go(0),
    '\x1bOH': () => editor.go(0),
    '\x1b[1~': () => editor.go(0),
    '\x01': () => editor.go(0), // Ctrl+A
    '\x1b[F': () => editor.go(editor.chars.length),
    '\x1bOF': () => editor.go(editor.chars.length),
    '\x1b[4~': () => editor.go(editor.chars.length),
    '\x05': () => editor.go(editor.chars.length), // Ctrl+E
    '\x1b[A': () => recall(-1),
    '\x1b[B': () => recall(+1),
    // Ctrl+D ends the input on an empty line (the prompts left take their defaults), and
    // deletes the character under the cursor otherwise.
    '\x04': () => (editor.chars.length === 0 ? endInput() : editor.deleteForward()),
  };

  function recall(step) {
    const reply = replyHistory.recall(step, editor.text());
    if (reply !== null) editor.replace(reply);
  }

  function takeKeys() {
    while (dialogue.state === 'waiting' && dialogue.keys !== '') {
      const key = nextKey();
      const action = KEYS[key];
      if (action) action();
      else if (key >= ' ' && key !== '\x7f') editor.insert(key);
      // Other control characters and sequences do nothing.
    }
  }

  terminal.onData((data) => {
    if (dialogue.state === 'ended') {
      // Enter after the results runs the dialogue again, and what follows it is for the new
      // dialogue's prompts; so are lines pasted there.
      if (!data.includes('\r')) return;
      dialogue.state = 'starting';
      dialogue.keys = data.startsWith('\r') ? data.slice(1) : data;
      startDialogue();
      return;
    }
    dialogue.keys += data;
    takeKeys();
  });

  // Tab and Shift+Tab leave the terminal for the page's controls; Ctrl+V and Shift+Insert paste
  // through the browser, whose paste the terminal receives; Ctrl+C with text selected copies it.
  terminal.attachCustomKeyEventHandler((event) => {
    const key = event.key.toLowerCase();
    if (key === 'tab') return false;
    if (event.ctrlKey && !event.altKey && key === 'v') return false;
    if (event.shiftKey && key === 'insert') return false;
    return !(event.ctrlKey && key === 'c' && terminal.hasSelection());
  });

  // ---- The first prompt's time ----------------------------------------------------------------
  let shownFirstPrompt;
  const firstPrompt = new Promise((resolve) => {
    shownFirstPrompt = resolve;
  });
  function noteFirstPrompt() {
    if (shownFirstPrompt === null) return;
    const shown = shownFirstPrompt;
    shownFirstPrompt = null;
    requestAnimationFrame(() => shown(performance.mark('steamhp-first-prompt').startTime));
  }

  // ---- The module -----------------------------------------------------------------------------
  // steamhp.wasm under its name in the site (with its content's hash), from the page's preload.
  const wasmUrl = document.querySelector('link[rel=preload][as=fetch]').href;
  let ranText = '';
  const module = createSteamhp({
    locateFile: (name) => (name.endsWith('.wasm') ? wasmUrl : name),
    show: (bytes) => {
      if (dialogue.abandoned) return;
      terminal.write(bytes, growToContent);
      hear(bytes);
    },
    typed: waitForReply,
    dialogueEnded: (working) => dialogueEnded(decoder.decode(working)),
    ran: (bytes) => {
      ranText = decoder.decode(bytes);
    },
    onAbort: (what) => {
      dialogue.state = 'ended';
      terminal.write(`\r\nThe calculator stopped: ${what}\r\n`);
    },
  });

  // ---- Running a dialogue ---------------------------------------------------------------------
  let lastReplies = null;
  let running = null; // the end of the dialogue on the screen, while it runs
  let dialogues = 0; // how many have started
  let dialogueEnded;

  // Runs one dialogue to its end, with `lines` entered in turn first (the input then ends when
  // `endAfterLines`). A dialogue still running is first ended unseen: its input ends and what
  // it writes is dropped.
  async function startDialogue({ lines = [], endAfterLines = false } = {}) {
    const m = await module;
    while (running) {
      dialogue.abandoned = true;
      dialogue.inputEnded = true;
      if (dialogue.read) endInput();
      await running;
    }
    dialogue.abandoned = false;
    Object.assign(dialogue, {
      state: 'busy',
      keys: dialogue.state === 'starting' ? dialogue.keys : '', // typed while it started
      lines: [...lines],
      endAfterLines,
      inputEnded: false,
      unread: new Uint8Array(0),
      read: null,
      prompt: 0,
      replies: [],
    });
    lineSoFar = '';
    said.replaceChildren();
    setWorking('');
    terminal.reset();
    terminal.write('\x1b[?25h');
    terminal.focus();
    running = new Promise((resolve) => {
      dialogueEnded = resolve;
    });
    ++dialogues;
    m._steamhp_dialogue();
    const working = await running;
    running = null;
    if (dialogue.abandoned) return;
    setWorking(working);
    dialogue.state = 'ended';
    terminal.write('\x1b[?25l'); // no cursor once there is nothing to type
    input.setAttribute('aria-label', 'Press Enter to run again');
    lastReplies = dialogue.replies;
    copyLink.disabled = false;
    await drawn();
    terminalElement.dispatchEvent(new Event('steamhp-ended'));
  }

  // ---- The link that carries replies ----------------------------------------------------------
  // `#100/12/200/8/2`: the replies, each percent-encoded, separated by '/'.
  function repliesOfFragment(fragment) {
    if (fragment === '' || fragment === '#') return null;
    return fragment
      .slice(1)
      .split('/')
      .map((part) => {
        try {
          return decodeURIComponent(part);
        } catch {
          return part; // not percent-encoding after all: taken as it is
        }
      });
  }

  function linkTo(replies) {
    const url = new URL(location.href);
    url.hash = replies.map(encodeURIComponent).join('/');
    return url.href;
  }

  function runFragment() {
    const lines = repliesOfFragment(location.hash);
    return lines ? startDialogue({ lines, endAfterLines: true }) : startDialogue();
  }
  window.addEventListener('hashchange', runFragment);

  // ---- The controls under the terminal --------------------------------------------------------
  const again = document.getElementById('again');
  const copyLink = document.getElementById('copy-link');
  again.addEventListener('click', () => startDialogue());
  copyLink.addEventListener('click', async () => {
    const link = linkTo(lastReplies);
    history.replaceState(null, '', link);
    try {
      await navigator.clipboard.writeText(link);
      status.textContent = `Link copied: ${link}`;
    } catch {
      status.textContent = `Copy this link: ${link}`;
    }
  });

  // "Show the working" shows, under the controls, the text `steamhp --explain` writes after the
  // results of the dialogue that ended last, without the empty line that parts it from them. It
  // is read under its heading, not announced.
  const showWorking = document.getElementById('show-working');
  const workingBlock = document.getElementById('working');
  const workingText = document.getElementById('working-text');
  const workingPending = document.getElementById('working-pending');
  function setWorking(text) {
    workingText.textContent = text.replace(/^\n/, '');
    workingText.hidden = text === '';
    workingPending.hidden = text !== '';
  }
  function showOrHideWorking() {
    workingBlock.hidden = !showWorking.checked;
  }
  showWorking.addEventListener('change', showOrHideWorking);
  showOrHideWorking(); // the box may come ticked, kept by the browser over a reload

  window.addEventListener('load', () => fit());
  module.then(
    () => {
      fit();
      return runFragment();
    },
    (error) => {
      terminal.write(`The calculator could not be loaded: ${error}\r\n`);
    },
  );

  // The service worker keeps the page's files for visits without a network.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});

  // ---- For tests and scripts ------------------------------------------------------------------
  window.steamhp = {
    // What the program writes to a pipe when `replies` (the reply lines as one text) are its
    // input, and run with --explain when `explain`. The page's own dialogue may be waiting for a
    // line meanwhile; it is not disturbed.
    async run(replies, { explain = false } = {}) {
      const m = await module;
      const bytes = encoder.encode(String(replies));
      const at = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, at);
      m._steamhp_run(at, bytes.length, explain);
      m._free(at);
      return ranText;
    },
    // The terminal's rows on the screen, right-trimmed, once what has been written is drawn.
    async screen() {
      await drawn();
      const buffer = terminal.buffer.active;
      const rows = [];
      for (let y = buffer.viewportY; y < buffer.viewportY + terminal.rows; ++y) {
        rows.push(buffer.getLine(y).translateToString().trimEnd());
      }
      return rows;
    },
    // The grid's size and how many rows have scrolled off its top.
    size: () => ({
      cols: terminal.cols,
      rows: terminal.rows,
      scrolled: terminal.buffer.active.baseY,
    }),
    // How many dialogues have started on the screen since the page opened.
    dialogues: () => dialogues,
    // Resolves once the dialogue on the screen has ended.
    ended: () =>
      dialogue.state === 'ended'
        ? Promise.resolve()
        : new Promise((resolve) =>
            terminalElement.addEventListener('steamhp-ended', resolve, { once: true }),
          ),
    // The terminal's colours now, as '#rrggbb'.
    palette,
    // Resolves to the milliseconds from navigation to the first prompt on the screen.
    firstPrompt,
  };
})();
