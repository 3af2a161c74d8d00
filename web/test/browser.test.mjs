// SPDX-License-Identifier: MIT
// The page in headless Chromium and in Firefox ESR (over WebDriver BiDi), served from
// 127.0.0.1: run() against the native program's piped output, with --explain too; dialogues
// typed, edited, pasted and recalled, read back from the terminal's screen; the working shown
// under them; phone screens; the link with replies; a visit without a network; colours, print,
// keyboard focus, the screen reader's text and axe; the page's sizes and time to the first
// prompt.
//
//   node --test web/test/browser.test.mjs      (from the top of the tree, after `make web`)
//
// STEAMHP_SITE (build-web/site), STEAMHP_NATIVE (build/bin/steamhp), STEAMHP_ARTIFACTS
// (build-web/artifacts) say where things are; the browsers are found on PATH (chromium,
// firefox-esr or firefox), or named by CHROMIUM and FIREFOX. STEAMHP_BROWSERS=chromium (or
// firefox) tests one of them alone.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

const site = path.resolve(process.env.STEAMHP_SITE ?? 'build-web/site');
const native = path.resolve(process.env.STEAMHP_NATIVE ?? 'build/bin/steamhp');
const artifacts = path.resolve(process.env.STEAMHP_ARTIFACTS ?? 'build-web/artifacts');
const here = path.dirname(fileURLToPath(import.meta.url));
const axeSource = path.join(here, '..', 'node_modules', 'axe-core', 'axe.min.js');

// The first of `names` on PATH.
function onPath(...names) {
  for (const name of names) {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
      const file = path.join(dir, name);
      if (dir && fs.existsSync(file)) return file;
    }
  }
  return null;
}

const browsers = {
  chromium: () => ({
    browser: 'chrome',
    executablePath: process.env.CHROMIUM ?? onPath('chromium', 'chromium-browser'),
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Root cannot have Chromium's sandbox.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  }),
  firefox: () => ({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? onPath('firefox-esr', 'firefox'),
    extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false },
  }),
};
const tested = (process.env.STEAMHP_BROWSERS ?? 'chromium,firefox').split(',');

// The PC text palette's bright yellow on the page's green, as the page sets them.
const GREEN = [0x00, 0x7a, 0x00];
const YELLOW = [0xff, 0xff, 0x55];

// Reply lines as one text, and what they exercise.
const cases = [
  ['every default', '\n\n\n\n\n'],
  ['a double-acting engine', '100\n12\n200\n8\n2\n'],
  ['single acting: rod 0', '\n\n\n\n0\n'],
  ['a locomotive cylinder', '200\n28\n300\n20\n4\n'],
  ['a negative rod, squared', '100\n12\n200\n8\n-2\n'],
  ['a rod wider than the piston', '\n\n\n2\n3\n'],
  ['units and spaces after the figure', '80psi\n  75 psi\n\t1000 rpm\n8 in\n2in\n'],
  ['words, signs and lone points', 'abc\n-\n.\n+.5\n,5\n'],
  ['exponents, whole and cut short', '1e3\n1e\n2E-1x\n1e+\n.5e1\n'],
  ['hexadecimal, infinity and not-a-number', '0x1A\ninf\nnan\n-INFINITY\n0x\n'],
  ['huge and tiny figures', '1e308\n1e308\n1e308\n1e308\n1e-320\n'],
  ['Windows line ends', '100\r\n12\r\n200\r\n8\r\n2\r\n'],
  [
    'over-long replies, kept to 39 characters',
    `${'1'.repeat(60)}\n0.${'0'.repeat(37)}15\n${' '.repeat(45)}9\n${'x'.repeat(5000)}\n7\n`,
  ],
  ['a reply of two million characters, more than the page starts with', `${'5'.repeat(2e6)}\n`],
  ['end of input before any reply', ''],
  ['end of input after two replies', '100\n12\n'],
  ['end of input inside a reply', '100\n12'],
  ['more lines than prompts', '1\n2\n3\n4\n5\n6\n7\n'],
  ['bytes beyond ASCII, a NUL, a DEL', 'é\n½ 3\n\0 5\n😀\n\x7f\n'],
];

function nativeOutput(replies, args = []) {
  const run = spawnSync(native, args, { input: replies });
  assert.equal(run.status, 0, `${native} failed: ${run.stderr}`);
  return run.stdout;
}

// The working the native program writes with --explain after the results, as the page shows it:
// without the empty line that parts it from them.
function nativeWorking(replies) {
  const plain = nativeOutput(replies);
  const explained = nativeOutput(replies, ['--explain']);
  assert.ok(explained.subarray(0, plain.length).equals(plain), 'the same dialogue first');
  const working = explained.subarray(plain.length).toString();
  assert.match(working, /^\n\S/);
  return working.slice(1);
}

// Ticks or unticks "Show the working" on `page`.
async function setShowWorking(page, on) {
  if ((await page.$eval('#show-working', (box) => box.checked)) !== on)
    await page.click('#show-working');
}

// The rows of a `cols` by `rows` terminal that has shown `text` from its top: a line longer than
// a row wraps onto the next; each row right-trimmed.
function screenOf(text, { cols = 80, rows = 25 } = {}) {
  const wrap = new RegExp(`.{1,${cols}}`, 'gu');
  const lines = text.split('\n').flatMap((line) => line.match(wrap) ?? ['']);
  while (lines.length < rows) lines.push('');
  return lines.slice(0, rows).map((row) => row.trimEnd());
}

// What the native program's dialogue shows on a terminal for replies typed and entered: each
// whole reply line's echo after its prompt, its Enter ending the line; the prompts after the
// end of the input show none.
function typedText(replies) {
  const lines = replies.split('\n').slice(0, -1);
  let i = 0;
  return nativeOutput(replies)
    .toString()
    .replace(/\] \? /g, (prompt) => (i < lines.length ? `${prompt}${lines[i++]}\n` : prompt));
}
const typedScreen = (replies, size) => screenOf(typedText(replies), size);

// The all-defaults dialogue, from the fixture the C++ tests and the CI scripts read too, and the
// text of a dialogue that waits for its first reply: it up to its first prompt.
const allDefaultsDialogue = fs.readFileSync(
  new URL('../../tests/support/all_defaults_dialogue.txt', import.meta.url),
  'utf8',
);
const firstPromptText = allDefaultsDialogue.slice(0, allDefaultsDialogue.indexOf('? ') + 2);

// A static server for the site on a free port of 127.0.0.1, which serves a file's brotli or
// gzip copy to a browser that takes it, and fails every request while `offline` is set. With
// `nextBuild` set, index.html is served as a later build would change it: with that text at
// the end of its head.
function serve(root) {
  const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
  };
  const server = http.createServer((request, response) => {
    if (server.offline) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
      Vary: 'Accept-Encoding',
    };
    const accepted = request.headers['accept-encoding'] ?? '';
    let sent = file;
    for (const [encoding, suffix] of [
      ['br', '.br'],
      ['gzip', '.gz'],
    ]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        sent = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    if (server.nextBuild && file.endsWith('index.html')) {
      delete headers['Content-Encoding'];
      const page = fs.readFileSync(file, 'utf8').replace('</head>', `${server.nextBuild}</head>`);
      response.writeHead(200, headers).end(page);
      return;
    }
    response.writeHead(200, headers);
    fs.createReadStream(sent).pipe(response);
  });
  server.offline = false;
  server.nextBuild = null;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server;
let base;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web`);
  assert.ok(fs.existsSync(native), `no native program ${native}: run make program`);
  fs.mkdirSync(artifacts, { recursive: true });
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
});

after(() => {
  server?.closeAllConnections();
  server?.close();
});

const DESKTOP = { width: 1280, height: 800 };
const PHONES = [
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
];

// Keys in turn: text is typed, a name in braces ({ArrowLeft}) pressed, {Control+v} with Control
// held.
async function keys(page, ...steps) {
  for (const step of steps) {
    const named = /^\{(?:(Control|Shift)\+)?(\w+)\}$/.exec(step);
    if (!named) {
      await page.keyboard.type(step);
    } else if (named[1]) {
      await page.keyboard.down(named[1]);
      await page.keyboard.press(named[2]);
      await page.keyboard.up(named[1]);
    } else {
      await page.keyboard.press(named[2]);
    }
  }
}

const screen = (page) => page.evaluate(() => window.steamhp.screen());
const size = (page) => page.evaluate(() => window.steamhp.size());
const ended = (page) => page.evaluate(() => window.steamhp.ended());

// Resolves once the dialogue waits for its reply at row `row` (counted from the top).
async function waitForPrompt(page, row) {
  await page.waitForFunction(
    async (r) => (await window.steamhp.screen())[r]?.endsWith('?'),
    { polling: 20 },
    row,
  );
}

// The page's text and background colours of an element, as [r, g, b].
function colours(page, selector) {
  return page.$eval(selector, (element) => {
    const rgb = (css) => css.match(/\d+/g).slice(0, 3).map(Number);
    let back = element;
    while (getComputedStyle(back).backgroundColor.match(/\d+/g)?.[3] === '0')
      back = back.parentElement;
    const style = getComputedStyle(element);
    return { text: rgb(style.color), background: rgb(getComputedStyle(back).backgroundColor) };
  });
}

// WCAG's contrast ratio of two sRGB colours given as '#rrggbb' or [r, g, b].
function contrast(a, b) {
  const channels = (c) =>
    typeof c === 'string' ? [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16)) : c;
  const luminance = (c) => {
    const [r, g, bl] = channels(c).map((v) => {
      const s = v / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// Counts of the pixels of a PNG by colour class, decoded in the page: exactly `colours[name]`,
// or a blend on the line between the first two (a glyph's edges), or other.
function countPixels(page, png, named) {
  return page.evaluate(
    async (data, named) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const [first, second] = Object.values(named);
      const span = second.map((v, c) => v - first[c]);
      const big = span.reduce((k, v, c) => (Math.abs(v) > Math.abs(span[k]) ? c : k), 0);
      const blend = (p) => {
        const t = (p[big] - first[big]) / span[big];
        return (
          t >= -0.02 && t <= 1.02 && p.every((v, c) => Math.abs(first[c] + t * span[c] - v) <= 8)
        );
      };
      const counted = { blend: 0, other: 0, all: pixels.length / 4 };
      for (const name of Object.keys(named)) counted[name] = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        const p = [pixels[i], pixels[i + 1], pixels[i + 2]];
        const name = Object.keys(named).find((n) => named[n].every((v, k) => v === p[k]));
        if (name) ++counted[name];
        else if (blend(p)) ++counted.blend;
        else ++counted.other;
      }
      return counted;
    },
    png.toString('base64'),
    named,
  );
}

// The fill colours a PDF's pages set ('r g b rg'), from its streams.
function pdfFillColours(pdf) {
  const found = new Set();
  const text = pdf.toString('latin1');
  const streams = /stream\r?\n/g;
  let match;
  while ((match = streams.exec(text))) {
    const start = match.index + match[0].length;
    const end = text.indexOf('endstream', start);
    let body;
    try {
      body = zlib.inflateSync(pdf.subarray(start, end)).toString('latin1');
    } catch {
      body = text.slice(start, end);
    }
    for (const fill of body.matchAll(/(?:^|\s)([\d.]+) ([\d.]+) ([\d.]+) rg\b/g)) {
      found.add(
        fill
          .slice(1, 4)
          .map((v) => Math.round(Number(v) * 255))
          .join(','),
      );
    }
  }
  return [...found].map((c) => c.split(',').map(Number));
}

const figures = {};

for (const name of tested) {
  describe(`in ${name}`, () => {
    let browser;
    let profile;
    let page;
    const requested = [];

    // A page on `url` at `viewport`, its errors failing the test.
    async function open(url, viewport = DESKTOP, context = browser.defaultBrowserContext()) {
      const opened = await context.newPage();
      opened.on('pageerror', (error) => assert.fail(`page error: ${error}`));
      opened.on('request', (request) => requested.push(request.url()));
      opened.setDefaultTimeout(10000);
      await opened.setViewport(viewport);
      await opened.goto(url);
      return opened;
    }

    before(async () => {
      const options = browsers[name]();
      assert.ok(options.executablePath, `no ${name} on PATH`);
      profile = fs.mkdtempSync(path.join(os.tmpdir(), `steamhp-${name}-`));
      browser = await puppeteer.launch({
        headless: true,
        userDataDir: profile,
        protocolTimeout: 20000,
        ...options,
      });
      figures[name] = [`${name}: ${await browser.version()}`];
      page = await open(base);
      await page.evaluate(() => window.steamhp.firstPrompt);
    });

    after(async () => {
      await browser?.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    });

    test('run() writes what the program writes to a pipe, for each table case, with --explain too', async () => {
      for (const [what, replies] of cases) {
        const web = await page.evaluate((r) => window.steamhp.run(r), replies);
        const expected = nativeOutput(replies);
        assert.ok(Buffer.from(web).equals(expected), `${what}: the same text, byte for byte`);
        const explained = await page.evaluate(
          (r) => window.steamhp.run(r, { explain: true }),
          replies,
        );
        const working = nativeOutput(replies, ['--explain']);
        assert.ok(Buffer.from(explained).equals(working), `${what}: the same working too`);
      }
    });

    test('the page waits for the first reply, its title and prompt on an 80 by 25 screen', async () => {
      assert.deepEqual(await size(page), { cols: 80, rows: 25, scrolled: 0 });
      assert.deepEqual(await screen(page), screenOf(firstPromptText));
    });

    test('a dialogue typed key by key, with a backspace, shows what a terminal shows', async () => {
      await page.focus('.xterm-helper-textarea');
      // 1000, rubbed out to 100; then a reply long enough to wrap onto the next row, rubbed out
      // back across the wrap to 12.
      await keys(page, '1000', '{Backspace}', '{Enter}', `12${'9'.repeat(70)}`);
      for (let i = 0; i < 70; ++i) await keys(page, '{Backspace}');
      await keys(page, '{Enter}', '200', '{Enter}', '8', '{Enter}', '2', '{Enter}');
      await ended(page);
      assert.deepEqual(await screen(page), typedScreen('100\n12\n200\n8\n2\n'));
      await page.$eval('#terminal', (terminal) => terminal.scrollIntoView());
      await (
        await page.$('#terminal')
      ).screenshot({
        path: path.join(artifacts, `dialogue-${name}.png`),
      });
      await page.screenshot({ path: path.join(artifacts, `desktop-${name}.png`) });
    });

    test('the terminal is yellow on green, every pixel of it', async () => {
      const png = fs.readFileSync(path.join(artifacts, `dialogue-${name}.png`));
      const counts = await countPixels(page, png, { green: GREEN, yellow: YELLOW });
      const all = JSON.stringify(counts);
      assert.equal(counts.other, 0, `colours other than yellow on green: ${all}`);
      assert.ok(counts.green > counts.all * 0.7, `mostly green: ${all}`);
      assert.ok(counts.yellow > 0, `some cells drawn in yellow: ${all}`);
    });

    test('the cursor is hidden once the dialogue has ended; Enter runs it again', async () => {
      assert.equal(await page.$('.xterm-cursor'), null);
      await keys(page, '{Enter}');
      await waitForPrompt(page, 2);
      assert.deepEqual(await screen(page), screenOf(firstPromptText));
      assert.notEqual(await page.$('.xterm-cursor'), null);
    });

    test('Left, Right, Home, End, Delete and Backspace edit the reply in place', async () => {
      // Each prompt's keys and the reply they make: 10 Left 5 is 150; a reply wider than the
      // terminal is edited across its rows.
      const edits = [
        [['10', '{ArrowLeft}', '5'], '150'],
        [['1234', '{Home}', '{Delete}', '{End}', '{Backspace}', '9'], '239'],
        [['12', '{Home}', '9', '{ArrowRight}', '{ArrowRight}', '{ArrowRight}', '7'], '9127'],
        [['x'.repeat(90), '{Home}', '8', '{End}', ...Array(90).fill('{Backspace}')], '8'],
        [['2', '{ArrowLeft}', '{ArrowLeft}', '{Delete}', '{Delete}', '-3', '{ArrowRight}'], '-3'],
      ];
      for (const [steps] of edits) await keys(page, ...steps, '{Enter}');
      await ended(page);
      const replies = edits.map(([, reply]) => `${reply}\n`).join('');
      assert.deepEqual(await screen(page), typedScreen(replies));
    });

    test('Run again, then Up and Enter at each prompt, recomputes with one figure changed', async () => {
      await page.click('#again');
      await waitForPrompt(page, 2);
      // Up goes back through the earlier dialogues' replies at the same prompt, Down forward
      // to the line being typed.
      await keys(page, '{ArrowUp}', '{ArrowUp}', '{Enter}'); // 100, then 150
      await keys(page, '{ArrowUp}', '{ArrowUp}', '{ArrowDown}', '{Enter}'); // 239, 12, 239
      await keys(page, '5', '{ArrowUp}', '{ArrowDown}', '{Enter}'); // 9127, back to 5
      await keys(page, '{ArrowUp}', '{Backspace}', '9', '{Enter}'); // 8 becomes 9
      await keys(page, '{ArrowUp}', '{ArrowUp}', '{ArrowUp}', '{Enter}'); // -3, 2, no older: 2
      await ended(page);
      assert.deepEqual(await screen(page), typedScreen('100\n239\n5\n9\n2\n'));
    });

    test('Ctrl+V pastes five lines, each reply after its own prompt', async () => {
      const lines = '100\n12\n200\n8\n2\n';
      // The lines reach the clipboard through the browser's own copy of a selected text.
      await page.evaluate((text) => {
        const source = document.createElement('textarea');
        source.id = 'clipboard-source';
        source.value = text;
        document.body.append(source);
        source.select();
      }, lines);
      await keys(page, '{Control+c}');
      await page.$eval('#clipboard-source', (source) => source.remove());
      await page.click('#again');
      await waitForPrompt(page, 2);
      await keys(page, '{Control+v}');
      await ended(page);
      assert.deepEqual(await screen(page), typedScreen(lines));
      // Pasted after the results, the lines run the dialogue again.
      const before = await page.evaluate(() => window.steamhp.dialogues());
      await keys(page, '{Control+v}');
      await page.waitForFunction((n) => window.steamhp.dialogues() > n, {}, before);
      await ended(page);
      assert.deepEqual(await screen(page), typedScreen(lines));
    });

    test('Tab and Shift+Tab leave the terminal for the controls and come back, with a ring', async () => {
      await page.click('#again');
      await waitForPrompt(page, 2);
      const focused = () =>
        page.evaluate(() => {
          const element = document.activeElement;
          const ringed = element.closest('#terminal') ?? element;
          const style = getComputedStyle(ringed);
          return {
            id: element.id || element.className,
            ring: `${style.outlineStyle} ${parseFloat(style.outlineWidth) >= 2}`,
          };
        });
      assert.deepEqual(await focused(), { id: 'xterm-helper-textarea', ring: 'solid true' });
      await keys(page, '{Tab}');
      assert.deepEqual(await focused(), { id: 'again', ring: 'solid true' });
      await keys(page, '{Shift+Tab}');
      assert.deepEqual(await focused(), { id: 'xterm-helper-textarea', ring: 'solid true' });
      // Nothing was typed into the reply on the way.
      assert.deepEqual(await screen(page), screenOf(firstPromptText));
    });

    test('a screen reader hears each prompt and result once, the prompt naming the input', async () => {
      const labels = [];
      for (const reply of ['100', '12', '200', '8', '2']) {
        labels.push(
          await page.$eval('.xterm-helper-textarea', (t) => t.getAttribute('aria-label')),
        );
        await keys(page, reply, '{Enter}');
        if (reply !== '2')
          await page.waitForFunction(
            (l) =>
              document.querySelector('.xterm-helper-textarea').getAttribute('aria-label') !== l,
            {},
            labels.at(-1),
          );
      }
      await ended(page);
      assert.deepEqual(labels, [
        'Steam pressure [60 psi] ?',
        'Stroke [1.5 in] ?',
        'Strokes per minute [1,000] ?',
        'Piston diameter [1.5 in] ?',
        'Con rod diameter for double acting engine [0.25 in] ?',
      ]);
      const heard = await page.evaluate(() => {
        const live = [
          ...document.querySelectorAll('[aria-live], [role=log], [role=status], [role=alert]'),
        ];
        return {
          log: [...document.querySelectorAll('#said > *')].map((e) => e.textContent),
          live: live.map((e) => e.textContent).join('\n'),
          region: document.querySelector('#dialogue').getAttribute('aria-label'),
          hidden: document.querySelector('.xterm-rows').getAttribute('aria-hidden'),
        };
      });
      assert.deepEqual(
        heard.log,
        nativeOutput('100\n12\n200\n8\n2\n')
          .toString()
          .replace(/\] \? /g, '] ? \n')
          .split('\n')
          .filter((l) => l.trim() !== ''),
      );
      for (const result of heard.log.slice(-3)) {
        assert.equal(heard.live.split(result).length - 1, 1, `${result} in one live region once`);
      }
      assert.equal(heard.region, 'Calculator dialogue');
      assert.equal(heard.hidden, 'true');
    });

    test('selected text is copied', async () => {
      const copied = page.evaluate(
        () =>
          new Promise((resolve) =>
            document.addEventListener(
              'copy',
              (e) => resolve(e.clipboardData.getData('text/plain')),
              { once: true },
            ),
          ),
      );
      // A double click on the title's second word, in its 11th column, selects the word.
      const [x, y] = await page.$eval('.xterm-rows > div', (row) => {
        const box = row.getBoundingClientRect();
        return [box.left + (box.width * 10.5) / 80, box.top + box.height / 2];
      });
      await page.mouse.click(x, y, { count: 2, clickCount: 2 });
      await keys(page, '{Control+c}');
      assert.equal(await copied, 'ENGINE');
    });

    test('Run again during a dialogue starts afresh; Ctrl+D there ends its input', async () => {
      await page.focus('.xterm-helper-textarea');
      await keys(page, '100', '{Enter}', '5');
      await page.click('#again');
      await waitForPrompt(page, 2);
      assert.deepEqual(await screen(page), screenOf(firstPromptText));
      // Every prompt left takes its default at once, none of them ended by an echoed Enter.
      await keys(page, '{Control+d}');
      await ended(page);
      assert.deepEqual(await screen(page), screenOf(nativeOutput('').toString()));
    });

    test('a reply being typed survives a resize, and is edited on at the new width', async () => {
      await page.click('#again');
      await waitForPrompt(page, 2);
      await keys(page, '1'.repeat(70), '{ArrowLeft}', '{ArrowLeft}');
      await page.setViewport(PHONES[1]);
      await page.waitForFunction(() => window.steamhp.size().cols < 80);
      await keys(page, '2', '{Home}', '3', '{End}', '4', '{Enter}', '{Control+d}');
      await ended(page);
      const reply = `3${'1'.repeat(68)}2114`;
      assert.deepEqual(await screen(page), typedScreen(`${reply}\n`, await size(page)));
      await page.setViewport(DESKTOP);
      await page.waitForFunction(() => window.steamhp.size().cols === 80);
    });

    test('Show the working, reached by keyboard, adds the --explain text; it stays on over Run again', async (t) => {
      const shown = await open(base);
      t.after(() => shown.close());
      await shown.evaluate(() => window.steamhp.firstPrompt);
      // Whether the block shows, its text once a dialogue has ended (null before), whether the
      // box is ticked, and what has the keyboard's focus, with its ring.
      const working = () =>
        shown.evaluate(() => {
          const text = document.querySelector('#working-text');
          const focused = document.activeElement;
          const style = getComputedStyle(focused.closest('#terminal') ?? focused);
          const ring = `${style.outlineStyle} ${parseFloat(style.outlineWidth) >= 2}`;
          return {
            shown: document.querySelector('#working').checkVisibility(),
            text: text.checkVisibility() ? text.textContent : null,
            ticked: document.querySelector('#show-working').checked,
            focus: `${focused.id || focused.className} ${ring}`,
          };
        });
      const expectWorking = async (shown, text, ticked, focus) =>
        assert.deepEqual(await working(), { shown, text, ticked, focus });
      const textarea = 'xterm-helper-textarea solid true';
      await expectWorking(false, null, false, textarea);
      await keys(shown, '{Enter}', '{Enter}', '{Enter}', '{Enter}', '{Enter}');
      await ended(shown);
      // Past Run again and Copy link; Space ticks it.
      await keys(shown, '{Tab}', '{Tab}', '{Tab}');
      const box = 'show-working solid true';
      await expectWorking(false, null, false, box);
      await keys(shown, ' ');
      const defaults = nativeWorking('\n\n\n\n\n');
      await expectWorking(true, defaults, true, box);
      // Run again: still ticked, the block waits for the new dialogue's end and shows its working.
      await shown.click('#again');
      await waitForPrompt(shown, 2);
      await expectWorking(true, null, true, textarea);
      await keys(shown, '100', '{Enter}', '12', '{Enter}', '200', '{Enter}', '8', '{Enter}');
      await keys(shown, '2', '{Enter}');
      await ended(shown);
      const engine = nativeWorking('100\n12\n200\n8\n2\n');
      await expectWorking(true, engine, true, textarea);
      await shown.screenshot({ path: path.join(artifacts, `working-${name}.png`), fullPage: true });
      // A region named by its heading, in no live region: read when visited, not announced.
      const region = await shown.evaluate(() => {
        const block = document.querySelector('#working');
        const heading = document.getElementById(block.getAttribute('aria-labelledby'));
        const live = '[aria-live], [role=log], [role=status], [role=alert]';
        return { tag: block.tagName, name: heading?.textContent, live: block.closest(live) };
      });
      assert.deepEqual(region, { tag: 'SECTION', name: 'The working', live: null });
      // Unticked, the block goes.
      await shown.click('#show-working');
      assert.equal((await working()).shown, false);
    });

    test('a link with replies runs them; Copy link gives the link of the replies just used', async () => {
      // Replies percent-encoded, one missing (the default) and the input ending after four.
      const linked = await open(`${base}#80%20psi//1e3/8%2F`);
      await ended(linked);
      assert.deepEqual(await screen(linked), typedScreen('80 psi\n\n1e3\n8/\n'));
      await linked.close();
      const link = `${base}#100/12/200/8/2`;
      const shared = await open(link);
      await ended(shared);
      assert.deepEqual(await screen(shared), typedScreen('100\n12\n200\n8\n2\n'));
      await shared.close();
      // The page's own dialogue has ended with Ctrl+D: its link carries no replies; the one
      // before it, typed, carries five.
      await page.click('#again');
      await waitForPrompt(page, 2);
      await keys(
        page,
        '100',
        '{Enter}',
        '12',
        '{Enter}',
        '200',
        '{Enter}',
        '8',
        '{Enter}',
        '2',
        '{Enter}',
      );
      await ended(page);
      await page.click('#copy-link');
      await page.waitForFunction(() => document.querySelector('#status').textContent !== '');
      assert.match(
        await page.$eval('#status', (s) => s.textContent),
        new RegExp(`${link.replace(/[.?*+^$[\]\\(){}|-]/g, '\\$&')}$`),
      );
      assert.equal(await page.evaluate(() => location.href), link);
      // A new fragment on the open page runs its replies.
      const before = await page.evaluate(() => window.steamhp.dialogues());
      await page.evaluate(() => {
        location.hash = '200/28/300/20/4';
      });
      await page.waitForFunction((n) => window.steamhp.dialogues() > n, {}, before);
      await ended(page);
      assert.deepEqual(await screen(page), typedScreen('200\n28\n300\n20\n4\n'));
    });

    test('on phones every prompt, reply and result shows, with no sideways scroll', async () => {
      const replies = '100\n12\n200\n8\n2\n';
      for (const viewport of PHONES) {
        const phone = await open(`${base}#100/12/200/8/2`, viewport);
        await ended(phone);
        const fit = await phone.evaluate(() => ({
          scrollWidth: document.documentElement.scrollWidth,
          right: document.querySelector('#terminal').getBoundingClientRect().right,
          font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
          inputmode: document.querySelector('.xterm-helper-textarea').getAttribute('inputmode'),
        }));
        const grid = await size(phone);
        const what = `${viewport.width}x${viewport.height}: ${JSON.stringify({ ...fit, ...grid })}`;
        assert.ok(fit.scrollWidth <= viewport.width, what);
        assert.ok(fit.right <= viewport.width, what);
        assert.ok(fit.font >= 14, what);
        assert.equal(fit.inputmode, 'decimal');
        assert.ok(grid.cols >= 30 && grid.cols < 80, what);
        assert.equal(grid.scrolled, 0, `nothing scrolled out of sight: ${what}`);
        assert.deepEqual(await screen(phone), typedScreen(replies, grid), what);
        await phone.screenshot({
          path: path.join(artifacts, `phone-${viewport.width}x${viewport.height}-${name}.png`),
        });
        // The working's 80 columns scroll inside their block, not the page.
        await setShowWorking(phone, true);
        const working = await phone.evaluate(() => ({
          scrollWidth: document.documentElement.scrollWidth,
          right: document.querySelector('#working-text').getBoundingClientRect().right,
          lines: document.querySelector('#working-text').textContent.split('\n').length,
        }));
        assert.ok(working.scrollWidth <= viewport.width, `working: ${JSON.stringify(working)}`);
        assert.ok(working.right <= viewport.width, `working: ${JSON.stringify(working)}`);
        assert.ok(working.lines > 10, `working: ${JSON.stringify(working)}`);
        await phone.screenshot({
          path: path.join(artifacts, `phone-working-${viewport.width}x${viewport.height}-${name}.png`),
          fullPage: true,
        });
        await setShowWorking(phone, false);
        // Turned on its side the terminal widens and keeps its text, reflowed.
        await phone.setViewport({ ...viewport, width: viewport.height, height: viewport.width });
        await phone.waitForFunction((cols) => window.steamhp.size().cols > cols, {}, grid.cols);
        const turned = await size(phone);
        const shown = await phone.evaluate(async () => (await window.steamhp.screen()).join('\n'));
        const expected = typedScreen(replies, { ...turned, rows: turned.rows + turned.scrolled })
          .slice(turned.scrolled)
          .join('\n');
        assert.equal(shown, expected, `turned: ${JSON.stringify(turned)}`);
        await phone.close();
      }
    });

    test('after one visit the page opens and runs with the network off', async () => {
      const context = await browser.createBrowserContext();
      const visit = await open(base, DESKTOP, context);
      await visit.evaluate(() => window.steamhp.firstPrompt);
      await visit.evaluate(() => navigator.serviceWorker.ready);
      await visit.waitForFunction(() => navigator.serviceWorker.controller !== null);
      server.offline = true;
      try {
        await visit.reload();
        const time = await visit.evaluate(() => window.steamhp.firstPrompt);
        figures[name].push(`first prompt, offline after one visit: ${time.toFixed(0)} ms`);
        assert.deepEqual(await screen(visit), screenOf(firstPromptText));
        await keys(visit, '100', '{Enter}', '12', '{Enter}', '{Control+d}');
        await ended(visit);
        assert.deepEqual(await screen(visit), typedScreen('100\n12\n'));
        // Back online, a new build of the page is what the next visit gets.
        server.offline = false;
        server.nextBuild = '<meta name="build" content="next">';
        await visit.reload();
        await visit.evaluate(() => window.steamhp.firstPrompt);
        assert.equal(await visit.$eval('meta[name=build]', (m) => m.content), 'next');
      } finally {
        server.offline = false;
        server.nextBuild = null;
        await context.close();
      }
    });

    test('opened from a file, the page says why it cannot run and how to serve it', async () => {
      const file = await open(`file://${path.join(site, 'index.html')}`);
      const said = await file.$eval('#status', (s) => s.textContent);
      // One sentence: why, and the command.
      assert.match(
        said,
        /^The calculator cannot run from a file because .*`python3 -m http\.server`.*\.$/,
        said,
      );
      assert.equal(said.split(/[.;:] [A-Z]/).length, 1, said);
      assert.equal(await file.$eval('#dialogue', (d) => d.getBoundingClientRect().height), 0);
      await file.close();
    });

    test('printed, the page and its working are dark text on white without buttons', async () => {
      const printed = await open(`${base}#100/12/200/8/2`);
      await ended(printed);
      await setShowWorking(printed, true);
      const pdf = Buffer.from(await printed.pdf({ printBackground: true }));
      fs.writeFileSync(path.join(artifacts, `print-${name}.pdf`), pdf);
      const fills = pdfFillColours(pdf);
      assert.ok(fills.length > 0, 'the PDF sets colours');
      for (const fill of fills) {
        const white = fill.every((v) => v === 255);
        assert.ok(white || contrast(fill, [255, 255, 255]) >= 7, `fill ${fill} on white`);
      }
      if (name === 'chromium') {
        // Chromium also shows it: a screenshot with print media, its pixels black, white or
        // between.
        await printed.emulateMediaType('print');
        assert.equal(await printed.$eval('#controls', (c) => getComputedStyle(c).display), 'none');
        const shot = await printed.screenshot({ path: path.join(artifacts, 'print-chromium.png') });
        const counts = await countPixels(printed, Buffer.from(shot), {
          white: [255, 255, 255],
          black: [0, 0, 0],
        });
        const box = await printed.$eval('#terminal', (t) => t.getBoundingClientRect().toJSON());
        assert.ok(box.width > 0);
        assert.ok(counts.other < counts.all * 0.002, `print colours: ${JSON.stringify(counts)}`);
        assert.ok(counts.black > 0, `print colours: ${JSON.stringify(counts)}`);
      }
      await printed.close();
    });

    test('axe finds no violations and leaves nothing incomplete, colour contrast included', async () => {
      const checked = await open(`${base}#100/12/200/8/2`);
      await ended(checked);
      await setShowWorking(checked, true); // the working shown, and checked with the rest
      await checked.addScriptTag({ path: axeSource });
      const results = await checked.evaluate(async () => {
        const r = await window.axe.run(document, {
          runOnly: {
            type: 'tag',
            values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'],
          },
        });
        const brief = (list) =>
          list.map((i) => ({ id: i.id, nodes: i.nodes.map((n) => n.target.join(' ')) }));
        return {
          violations: brief(r.violations),
          incomplete: brief(r.incomplete),
          passes: r.passes.length,
        };
      });
      fs.writeFileSync(
        path.join(artifacts, `axe-${name}.json`),
        `${JSON.stringify(results, null, 2)}\n`,
      );
      figures[name].push(
        `axe: ${results.violations.length} violations, ${results.passes} rules passed, incomplete: ${JSON.stringify(results.incomplete)}`,
      );
      assert.deepEqual(results.violations, []);
      // Nothing left for a person to judge either, colour contrast included.
      assert.deepEqual(results.incomplete, []);
      await checked.close();
    });

    test("the terminal's palette and the page's own text pass 4.5:1", async () => {
      const { foreground, background } = await page.evaluate(() => window.steamhp.palette());
      assert.deepEqual([foreground, background], ['#ffff55', '#007a00']);
      assert.ok(contrast(foreground, background) >= 4.5, `${foreground} on ${background}`);
      for (const selector of ['h1', 'p.help', '#again', '#working-text']) {
        const { text, background } = await colours(page, selector);
        assert.ok(contrast(text, background) >= 4.5, `${selector}: ${text} on ${background}`);
      }
    });

    test('with more contrast asked for, the page and its terminal are black on white', async (t) => {
      // Firefox has no emulation of the wish over BiDi; it comes from the system's settings.
      if (name !== 'chromium')
        return t.skip('the wish for more contrast is emulated in Chromium only');
      const contrasted = await open(base);
      // Puppeteer's emulateMediaFeatures knows no prefers-contrast; Chromium itself does.
      await (
        await contrasted.createCDPSession()
      ).send('Emulation.setEmulatedMedia', {
        features: [{ name: 'prefers-contrast', value: 'more' }],
      });
      await contrasted.waitForFunction(
        () => getComputedStyle(document.querySelector('.xterm-rows')).color === 'rgb(0, 0, 0)',
      );
      const { foreground, background } = await contrasted.evaluate(() => window.steamhp.palette());
      assert.ok(contrast(foreground, background) >= 7, `${foreground} on ${background}`);
      const blackOnWhite = { text: [0, 0, 0], background: [255, 255, 255] };
      for (const selector of ['.xterm-rows', 'h1', '#again', '#working-text']) {
        assert.deepEqual(await colours(contrasted, selector), blackOnWhite, selector);
      }
      await contrasted.close();
    });

    test('a browser may install the page', async (t) => {
      if (name !== 'chromium') return t.skip('only Chromium reports what stops an install');
      const installed = await open(base);
      await installed.evaluate(() => navigator.serviceWorker.ready);
      const session = await installed.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await (await fetch(`${base}manifest.webmanifest`)).json();
      assert.equal(manifest.display, 'standalone');
      await installed.close();
    });

    test('the page asks nothing of any server but its own', () => {
      assert.ok(requested.length > 0);
      // data: URLs (the test's own screenshots, decoded in the page) and the file are no network.
      for (const url of requested.filter((u) => !/^(data|file):/.test(u))) {
        assert.ok(url.startsWith(base), `requested ${url}`);
      }
    });

    test('time to the first prompt, nothing cached (figures in artifacts/figures.txt)', async () => {
      const times = [];
      for (let i = 0; i < 5; ++i) {
        const context = await browser.createBrowserContext();
        const fresh = await open(base, DESKTOP, context);
        times.push(await fresh.evaluate(() => window.steamhp.firstPrompt));
        await context.close();
      }
      times.sort((a, b) => a - b);
      figures[name].push(
        `first prompt after navigation: median ${times[2].toFixed(0)} ms, slowest ${times[4].toFixed(0)} ms (5 loads, nothing cached)`,
      );
    });
  });
}

test('the site keeps brotli and gzip copies beside its larger files; the sizes', () => {
  const sizes = [];
  for (const file of fs
    .readdirSync(site)
    .filter((f) => !/\.(br|gz)$/.test(f))
    .sort()) {
    const bytes = fs.readFileSync(path.join(site, file));
    if (bytes.length < 1024) continue;
    const gz = fs.readFileSync(path.join(site, `${file}.gz`));
    const br = fs.readFileSync(path.join(site, `${file}.br`));
    assert.ok(zlib.gunzipSync(gz).equals(bytes), `${file}.gz`);
    assert.ok(zlib.brotliDecompressSync(br).equals(bytes), `${file}.br`);
    sizes.push(`${file}: ${bytes.length} bytes, ${gz.length} gzip, ${br.length} brotli`);
  }
  const wasm = fs.readdirSync(site).find((f) => f.endsWith('.wasm'));
  assert.ok(fs.statSync(path.join(site, wasm)).size < 100 * 1024, `${wasm} is small`);
  figures.sizes = sizes;
});

after(() => {
  const lines = Object.values(figures).flat();
  fs.writeFileSync(path.join(artifacts, 'figures.txt'), `${lines.join('\n')}\n`);
  console.log(lines.join('\n'));
});
