// SPDX-License-Identifier: MIT
// The page: the dialogue as text, the reply typed in place after its prompt, and window.steamhp
// for tests and scripts. The dialogue itself is the program's, in steamhp.wasm; this side shows
// what it writes and hands it the lines the visitor enters, one per prompt.
//
// Pieces, each on its own below: the text on the screen, the reply field, the dialogue (its
// replies, Enter, recall and paste), the note on what a reply was read as, the module, the
// program's options, the link that follows the dialogue, the controls and the working they show.
// An option of the program is a control in #options (index.html) with a data-option attribute;
// nothing here names one.
'use strict';

(() => {
  const screen = document.getElementById('screen');
  const said = document.getElementById('said');
  const field = document.getElementById('reply');
  const note = document.getElementById('note');
  const status = document.getElementById('status');
  const controls = document.getElementById('controls');

  // Served from a file, the page cannot fetch its WebAssembly: it says so instead of failing.
  if (location.protocol === 'file:') {
    screen.hidden = true;
    controls.hidden = true;
    status.textContent =
      'The calculator cannot run from a file because browsers load no WebAssembly from file: ' +
      'addresses; serve its folder with `python3 -m http.server` run there, then open ' +
      'http://localhost:8000/.';
    return;
  }

  // ---- The text on the screen -----------------------------------------------------------------
  // The log is the text on the screen: the program's bytes, with each reply after its prompt and
  // ended by its Enter, as a terminal echoes it. Each piece is added once and whole (the title
  // and first prompt, a reply, the next prompt, the results), so a screen reader hears each once.
  function add(text) {
    if (text === '') return;
    const piece = document.createElement('span');
    piece.textContent = text;
    said.append(piece);
  }

  // ---- The reply field ------------------------------------------------------------------------
  // Its width follows what is typed, in the dialogue's columns, so it sits after the prompt as
  // the reply would and moves to the next row, whole, when the row is full.
  function fitField() {
    field.style.width = `${Array.from(field.value).length + 1}ch`;
  }
  field.addEventListener('input', fitField);

  // The replies given at each prompt in this visit's dialogues, oldest first, and where Up and
  // Down have got to in the current prompt's list (with the line being typed kept aside).
  const replyHistory = {
    replies: [],
    list: [],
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

  // ---- The dialogue ---------------------------------------------------------------------------
  // The replies entered so far, and how much of the dialogue's text is on the screen. Each reply
  // runs the dialogue over all of them (steamhp_step in page.cpp), and the text it wrote after
  // what is shown is added after the reply.
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const dialogue = {
    ended: true,
    options: [], // the program's options it runs with: [name, value] pairs
    replies: [],
    shown: 0,
    working: '',
  };
  let stepped; // what the last step handed back: { text, ended, working }

  // Calls the module's function `name` with each text of `args` as the address and length of its
  // bytes in the module's memory, which they keep for the call alone, and the other values after
  // them.
  function callWith(m, name, ...args) {
    const texts = args.filter((arg) => typeof arg === 'string');
    const blocks = texts.map((text) => {
      const bytes = encoder.encode(text);
      const at = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, at);
      return [at, bytes.length];
    });
    m[`_${name}`](...blocks.flat(), ...args.slice(texts.length));
    for (const [at] of blocks) m._free(at);
  }

  function step() {
    const lines = dialogue.replies.map((reply) => `${reply}\n`).join('');
    callWith(module, 'steamhp_step', lines, argumentsOf(dialogue.options));
    const added = stepped.text.slice(dialogue.shown);
    add(added);
    dialogue.shown = stepped.text.length;
    if (!stepped.ended) {
      const prompt = added.slice(added.lastIndexOf('\n') + 1).trim();
      field.setAttribute('aria-label', prompt);
      replyHistory.begin(dialogue.replies.length);
      return;
    }
    dialogue.ended = true;
    endDialogue(stepped.working);
  }

  // Starts a dialogue on the screen under the program's options `options`, `lines` entered in
  // turn as far as it reads them; the rest of its prompts wait for the visitor.
  function startDialogue(lines = [], options = dialogue.options) {
    ++dialogues;
    Object.assign(dialogue, { ended: false, options, replies: [], shown: 0 });
    said.replaceChildren();
    note.textContent = '';
    setWorking('');
    field.hidden = false;
    step();
    for (const line of lines) {
      if (dialogue.ended) break;
      enterLine(line);
    }
    followLink();
    if (!dialogue.ended) noteFirstPrompt();
  }

  function enterLine(reply) {
    add(`${reply}\n`);
    dialogue.replies.push(reply);
    replyHistory.remember(reply);
    sayWhatWasRead(reply);
    step();
  }

  // Enter: the reply is the dialogue's, and the lines waiting after it (a paste's) follow it.
  let waitingLines = [];
  function enter() {
    const lines = [field.value, ...waitingLines];
    waitingLines = [];
    field.value = '';
    if (module === undefined) {
      typedAhead.push(...lines); // before the page has loaded: for its first prompts
    } else {
      for (const line of lines) if (!dialogue.ended) enterLine(line);
      followLink();
    }
    if (pasteRest !== '') {
      field.value = pasteRest;
      pasteRest = '';
    }
    fitField();
  }
  const typedAhead = [];

  function recall(step) {
    const reply = replyHistory.recall(step, field.value);
    if (reply === null) return;
    field.value = reply;
    fitField();
    field.setSelectionRange(reply.length, reply.length);
  }

  const KEYS = {
    Enter: enter,
    ArrowUp: () => recall(-1),
    ArrowDown: () => recall(+1),
  };
  field.addEventListener('keydown', (event) => {
    const action = KEYS[event.key];
    if (!action || event.altKey || event.ctrlKey || event.metaKey || event.isComposing) return;
    event.preventDefault();
    action();
  });

  // Pasted lines are replies in turn: the first completes the reply being typed, what follows
  // the last line break stays in the field for the prompt it reaches.
  let pasteRest = '';
  const LINE_BREAK = /\r\n|\r|\n/;
  field.addEventListener('paste', (event) => {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (!LINE_BREAK.test(text)) return;
    event.preventDefault();
    const lines = text.split(LINE_BREAK);
    const { selectionStart: from, selectionEnd: to, value } = field;
    pasteRest = lines.pop() + value.slice(to);
    field.value = value.slice(0, from) + lines.shift();
    waitingLines = lines;
    enter();
  });

  // ---- What a reply was read as ---------------------------------------------------------------
  // A comma in a figure is read as the program reads it: as a thousands separator between groups
  // of three digits, and as the end of the figure anywhere else. A phone's keypad may type one
  // for the decimal point, so a reply with a comma is followed by a note of the figure read.
  let module;
  let plain; // steamhp.wasm's, once loaded
  function sayWhatWasRead(reply) {
    if (!reply.includes(',')) {
      note.textContent = '';
      return;
    }
    const read = reading(reply);
    note.textContent =
      read === ''
        ? `"${reply}" was read as no figure, so the default was taken.`
        : `"${reply}" was read as ${read}: a comma parts groups of three digits; ` +
          'for decimals, type a point.';
  }

  // The figure the program reads from `reply`, as it writes it, or '' when it reads none.
  let readText = '';
  function reading(reply) {
    callWith(module, 'steamhp_reading', reply);
    return readText;
  }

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
  let dialogues = 0; // how many have started
  const hooks = {
    stepped: (bytes, ended, working) => {
      stepped = { text: decoder.decode(bytes), ended, working: decoder.decode(working) };
    },
    ran: (bytes) => {
      ranText = decoder.decode(bytes);
    },
    read: (bytes) => {
      readText = decoder.decode(bytes);
    },
    refused: (bytes) => {
      refusedText = decoder.decode(bytes);
    },
  };
  const located = (wasm) => ({
    ...hooks,
    locateFile: (name) => (name.endsWith('.wasm') ? wasm : name),
  });
  const loaded = createSteamhp(located(wasmUrl));

  // The other modes (data-modes controls) are steamhp-modes.wasm's, which runs the plain dialogue
  // too: it is fetched when one is first chosen, and from then on runs every dialogue.
  const modesFiles = document.getElementById('options').dataset;
  let modesLoaded;
  function withModes() {
    modesLoaded ??= new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = modesFiles.modesScript;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${script.src} did not load`));
      document.head.append(script);
    })
      .then(() => createSteamhpModes(located(new URL(modesFiles.modesWasm, location.href).href)))
      .catch((error) => {
        modesLoaded = undefined;
        throw error;
      });
    return modesLoaded;
  }

  // The dialogue has read its last reply: its working is shown when asked for, the field goes,
  // and Enter on Run again, which takes the focus the field had, runs the dialogue again.
  function endDialogue(working) {
    setWorking(working);
    if (document.activeElement === field) again.focus({ preventScroll: true });
    field.hidden = true;
    screen.dispatchEvent(new Event('steamhp-ended'));
  }

  // ---- The program's options ------------------------------------------------------------------
  // Each control with a data-option attribute is an option of the program, --name=value, which
  // the dialogue runs with unless the control holds its default (the option left out). A change
  // runs the dialogue again over its replies, for they mean what they meant; a control marked
  // data-new-dialogue starts a new one instead, for its replies would be read in other units. A
  // value the dialogue does not run with (a text control's) is not taken: the control is marked,
  // and the note says what it takes (its data-takes).
  const optionControls = [...document.querySelectorAll('[data-option]')];
  const optionsNote = document.getElementById('options-note');
  let refusedText = '';

  // A control with data-refines adds its value to the option it names while that holds its
  // data-when, and shows only then: --mep=boiler=90.
  const refiners = [...document.querySelectorAll('[data-refines]')];
  const refinesOption = (r, control) => r.dataset.refines === control.dataset.option;
  const refinerOf = (control) =>
    refiners.find((r) => refinesOption(r, control) && r.dataset.when === control.value);
  function showRefiners() {
    for (const r of refiners)
      r.parentElement.hidden = !optionControls.some((c) => refinerOf(c) === r);
  }
  const valueOf = (control) => {
    const more = refinerOf(control)?.value.trim() ?? '';
    return control.value.trim() + (more === '' ? '' : `=${more}`);
  };
  const modeControls = optionControls.filter((c) => 'modes' in c.dataset);
  const needsModes = () => modeControls.some((c) => valueOf(c) !== defaultOf(c));
  const defaultOf = (control) =>
    control.options
      ? ([...control.options].find((o) => o.defaultSelected) ?? control.options[0]).value
      : control.defaultValue;
  const argumentsOf = (options) => options.map(([name, value]) => `--${name}=${value}\n`).join('');

  // The first of `options` that the dialogue does not run with, as --name=value, or ''.
  function refusalOf(options) {
    callWith(module, 'steamhp_refusal', argumentsOf(options));
    return refusedText;
  }

  // The options the controls hold that the program takes, each checked with those taken before
  // it; a refused value is marked on the control that holds it.
  function takenOptions() {
    const taken = [];
    const notes = [];
    for (const c of [...optionControls, ...refiners]) c.removeAttribute('aria-invalid');
    for (const control of optionControls) {
      const option = [control.dataset.option, valueOf(control)];
      const refused = option[1] === defaultOf(control) ? '' : refusalOf([...taken, option]);
      const holder = refinerOf(control)?.value.trim() ? refinerOf(control) : control;
      if (refused !== '') {
        holder.setAttribute('aria-invalid', 'true');
        notes.push(`"${holder.value.trim()}" is not taken: give ${holder.dataset.takes}.`);
        continue;
      }
      if (option[1] !== defaultOf(control)) taken.push(option);
    }
    optionsNote.textContent = notes.join(' ');
    return taken;
  }

  async function changeOptions(changed) {
    if (module === undefined) return; // the first dialogue takes what the controls hold then
    showRefiners();
    if (!(await modesIfNeeded())) return;
    const options = takenOptions();
    if (argumentsOf(options) === argumentsOf(dialogue.options)) return;
    startDialogue('newDialogue' in changed.dataset ? [] : dialogue.replies, options);
  }
  const optionsBlock = document.getElementById('options');
  optionsBlock.addEventListener('change', (event) => {
    if (event.target.matches('[data-option], [data-refines]')) changeOptions(event.target);
  });

  // The modes' module in `module` when the controls choose a mode; if it cannot be had (offline
  // before any visit has cached it), the status says why, the controls go back to the options of
  // the dialogue on the screen and it goes on: false.
  async function modesIfNeeded() {
    if (!needsModes()) return true;
    try {
      module = await withModes();
      return true;
    } catch (error) {
      status.textContent = `The other modes could not be loaded: ${error.message}`;
      setControls(dialogue.options);
      return false;
    }
  }
  // Enter in a text control gives its value, as it gives a reply.
  optionsBlock.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.target.tagName === 'INPUT') changeOptions(event.target);
  });

  // ---- The link that follows the dialogue -----------------------------------------------------
  // `#100/12/200/8/2`: the replies on the screen, each percent-encoded, separated by '/'; with
  // the program's options before them, `#units=metric&power=PS/7%20bar/300`. The address always
  // carries the options and replies of the dialogue on the screen; a link with fewer replies than
  // prompts asks the rest. A line break encoded in a link's reply parts two replies, as in a
  // paste. A reply as the page writes it has no '=', so the parts with one are the options.
  function decoded(part) {
    try {
      return decodeURIComponent(part);
    } catch {
      return part; // not percent-encoding after all: taken as it is
    }
  }

  function linkOf(fragment) {
    const parts = fragment === '' || fragment === '#' ? [] : fragment.slice(1).split('/');
    const options = [];
    while (parts.length > 0 && parts[0].includes('=')) {
      for (const pair of parts.shift().split('&')) {
        const [name, ...value] = pair.split('=');
        options.push([decoded(name), decoded(value.join('='))]);
      }
    }
    return { options, replies: parts.flatMap((part) => decoded(part).split(LINE_BREAK)) };
  }

  function linkTo(options, replies) {
    const url = new URL(location.href);
    const pairs = options.map(([name, value]) => `${name}=${encodeURIComponent(value)}`);
    url.hash = [...(pairs.length ? [pairs.join('&')] : []), ...replies.map(encodeURIComponent)].join('/');
    return url.href.replace(/#$/, '');
  }

  function followLink() {
    if (module === undefined) return;
    const link = linkTo(dialogue.options, dialogue.replies);
    if (link !== location.href) history.replaceState(null, '', link);
  }

  // Options on the controls, each other control at its default; those the page has no control or
  // choice for are left out (and so out of the address). A refiner's value follows its option's
  // first '='.
  function setControls(options) {
    const given = new Map(options);
    for (const control of optionControls) {
      const value = given.get(control.dataset.option) ?? defaultOf(control);
      const mine = refiners.filter((r) => refinesOption(r, control));
      for (const r of mine) r.value = '';
      const refined = mine.find((r) => value.startsWith(`${r.dataset.when}=`));
      control.value = refined ? refined.dataset.when : value;
      if (refined) refined.value = value.slice(refined.dataset.when.length + 1);
      if (control.selectedIndex === -1) control.value = defaultOf(control); // no such choice
    }
    showRefiners();
  }

  // A link opened: its options and replies, entered after the lines typed before the page had
  // loaded. Without the mode it names, its replies would mean other things, so they are left out.
  async function openLink(fragment, typed = []) {
    const link = linkOf(fragment);
    setControls(link.options);
    const replies = (await modesIfNeeded()) ? link.replies : [];
    module ??= plain; // the first dialogue's, when it needs no mode
    startDialogue([...replies, ...typed], takenOptions());
  }

  // A new fragment on the open page (typed into the address bar, or a link followed) runs its
  // replies; once the page has loaded, as the first dialogue runs those of the address.
  window.addEventListener('hashchange', () => {
    if (module !== undefined) openLink(location.hash);
  });

  // ---- The controls ---------------------------------------------------------------------------
  const again = document.getElementById('again');
  const copyLink = document.getElementById('copy-link');
  again.addEventListener('click', () => {
    field.value = '';
    startDialogue();
    field.focus({ preventScroll: true });
  });
  copyLink.addEventListener('click', async () => {
    const link = location.href;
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
  document.getElementById('working-link').addEventListener('click', () => {
    showWorking.checked = true;
    showOrHideWorking();
    workingBlock.scrollIntoView();
    (workingText.hidden ? showWorking : workingText).focus({ preventScroll: true });
  });

  field.focus({ preventScroll: true });
  loaded.then(
    (m) => {
      plain = m;
      openLink(location.hash, typedAhead);
    },
    (error) => {
      add(`The calculator could not be loaded: ${error}\n`);
    },
  );

  // The service worker keeps the page's files for visits without a network; it is registered
  // once the page has loaded, so that its downloads do not compete with the page's own.
  if ('serviceWorker' in navigator) {
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }

  // ---- For tests and scripts ------------------------------------------------------------------
  window.steamhp = {
    // What the program writes to a pipe when `replies` (the reply lines as one text) are its
    // input, run with the options `args` (['--units=metric', ...], of those the page offers),
    // and with --explain when `explain`. The page's own dialogue may be waiting for a line
    // meanwhile; it is not disturbed.
    async run(replies, { explain = false, args = [] } = {}) {
      const isMode = (a) => modeControls.some((c) => a.startsWith(`--${c.dataset.option}=`));
      const m = await (args.some(isMode) ? withModes() : loaded);
      ranText = null;
      callWith(m, 'steamhp_run', String(replies), args.map((a) => `${a}\n`).join(''), explain);
      if (ranText === null) throw new Error(`not an option of the page: ${refusedText}`);
      return ranText;
    },
    // The dialogue's text on the screen, as it is copied.
    transcript: () => said.textContent,
    // How many dialogues have started on the screen since the page opened.
    dialogues: () => dialogues,
    // How many replies the dialogue on the screen has read.
    replies: () => dialogue.replies.length,
    // Whether the dialogue waits for a reply.
    waiting: () => module !== undefined && !dialogue.ended,
    // Resolves once the dialogue on the screen has ended.
    ended: () =>
      module !== undefined && dialogue.ended
        ? Promise.resolve()
        : new Promise((resolve) => screen.addEventListener('steamhp-ended', resolve, { once: true })),
    // Resolves to the milliseconds from navigation to the first prompt on the screen.
    firstPrompt,
  };
})();
