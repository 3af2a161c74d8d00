// SPDX-License-Identifier: MIT
// The page in headless Chromium and in Firefox ESR (over WebDriver BiDi), served from
// 127.0.0.1: run() against the native program's piped output, with --explain too; dialogues
// typed, edited, pasted and recalled, read back from the page's text; the working shown under
// them; the program's options and its other modes as controls, against the program run with
// them, the modes' build fetched only when one is chosen; phone screens with no figure split
// across rows; the address that follows the dialogue and short links; a note on replies with a comma; the footer's notices; a new build behind a server
// that sends no cache header, and a visit without a network; colours, print, keyboard focus, the
// screen reader's log and axe; Lighthouse's scores; the page's sizes and time to the first
// prompt.
//
//   node --test web/test/browser.test.mjs      (from the top of the tree, after `make web`)
//
// STEAMHP_SITE (build-web/site), STEAMHP_NATIVE (build/bin/steamhp), STEAMHP_ARTIFACTS
// (build-web/artifacts) say where things are; the browsers are found on PATH (chromium,
// firefox-esr or firefox), or named by CHROMIUM and FIREFOX. STEAMHP_BROWSERS=chromium (or
// firefox) tests one of them alone.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import puppeteer from 'puppeteer-core';

import { gather } from '../tools/gather.mjs';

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

// The program's options as the page's controls offer them, each set with the replies that show
// it: units and replies in other units, a power unit, each way of acting, a brake power.
const optionCases = [
  [['--units=metric'], '7 bar\n300\n200\n8 in\n1 inch\n'],
  [['--units=metric', '--power=PS', '--efficiency=85'], '\n\n\n\n\n'],
  [['--power=kW', '--acting=double'], '40\n18\n300\n12\n0\n'],
  [['--acting=single', '--efficiency=90.5%', '--units=imperial', '--power=hp'], '100\n12\n200\n8\n'],
];

// The other modes as the page's controls offer them, in the controls' order, each with replies
// that show it (a refused reply asked again among them), and the program's exit status: a
// refused default that the input ends on gives 1 and no results.
const modeCases = [
  [['--acting=double', '--mep=cards'], '60\n2.6\n0\n3.6\n2.6\n3.6\n18\n300\n12\n0\n', 0],
  [['--units=metric', '--mep=cutoff'], '10 bara\n35\n0\n1.5\n1\n300\n200\n200\n0\n', 0],
  [['--efficiency=85', '--mep=boiler=75'], '195\n24\n120\n20\n20\n0\n', 0],
  [['--acting=double', '--mep=boiler', '--tractive=44'], '195\n24\n120\n20\n\n', 0],
  [['--power=kW', '--acting=double', '--cylinders=2'], '12\n200\n10\n50\n0\n16\n15\n0\n', 0],
  [['--mep=cutoff', '--cylinders=3'], `${'\n'.repeat(7)}120\n${'\n'.repeat(16)}`, 0],
  [['--mep=cards'], '\n\n\n\n\n\n\n0.1\n', 1],
];

// The address's options part for the program's options `args` (--name=value, in the controls'
// order).
const optionsPart = (args) =>
  args.map((a) => /^--([^=]+)=(.*)$/.exec(a)).map(([, n, v]) => `${n}=${encodeURIComponent(v)}`).join('&');

// The working the native program writes with --explain after the results, as the page shows it:
// without the empty line that parts it from them.
function nativeWorking(replies, args = []) {
  const plain = nativeOutput(replies, args);
  const explained = nativeOutput(replies, [...args, '--explain']);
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

// What the page shows for replies entered at its prompts: the native program's text with each
// reply after its prompt, ended by its Enter, as a terminal echoes it. Only the prompts that read
// a line get one. `args`: the program's options.
function typedText(replies, args = []) {
  const lines = replies.split('\n').slice(0, -1);
  let i = 0;
  return nativeOutput(replies, args)
    .toString()
    .replace(/\] \? /g, (prompt) => (i < lines.length ? `${prompt}${lines[i++]}\n` : prompt));
}

// The text up to the first prompt under the options `args`.
const firstPromptOf = (args) => {
  const text = nativeOutput('', args).toString();
  return text.slice(0, text.indexOf('] ? ') + 4);
};

// The text up to the prompt that waits after `replies` (whole lines) were entered.
function waitingText(replies, args = []) {
  const text = typedText(`${replies}\n\n\n\n\n\n`, args);
  let at = 0;
  for (let n = replies.split('\n').length + 1; n > 0; --n) at = text.indexOf('] ? ', at) + 4;
  return text.slice(0, at);
}

// The all-defaults dialogue, from the fixture the C++ tests and the CI scripts read too, and the
// text of a dialogue that waits for its first reply: it up to its first prompt.
const allDefaultsDialogue = fs.readFileSync(
  new URL('../../tests/support/all_defaults_dialogue.txt', import.meta.url),
  'utf8',
);
const firstPromptText = allDefaultsDialogue.slice(0, allDefaultsDialogue.indexOf('? ') + 2);

// A later build of the site, as `make web` would gather it from a changed page.js: the site's
// files under their plain names, page.js with a line added, gathered again with the sources'
// index.html, sw.js and manifest.
const sources = path.join(here, '..');
function nextBuildOf(built, into) {
  const plain = fs.mkdtempSync(path.join(os.tmpdir(), 'steamhp-plain-'));
  const assets = [];
  for (const file of fs.readdirSync(built)) {
    const named = /^(.+)\.[0-9a-f]{12}(\.\w+)$/.exec(file);
    if (!named) continue;
    const to = path.join(plain, named[1] + named[2]);
    fs.copyFileSync(path.join(built, file), to);
    assets.push(to);
  }
  fs.appendFileSync(path.join(plain, 'page.js'), '// the next build\n');
  const version = /steamhp (\S+) ·/.exec(fs.readFileSync(path.join(built, 'index.html'), 'utf8'))[1];
  const manifest = path.join(sources, 'manifest.webmanifest');
  const build = gather(into, version, path.join(sources, 'index.html'), path.join(sources, 'sw.js'), manifest, assets);
  fs.rmSync(plain, { recursive: true, force: true });
  return build;
}

const buildOf = (site) =>
  /<meta name="build" content="(\w+)">/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1];

// A static server for a site on a free port of 127.0.0.1 (`server.root`, which a test may move
// to another build), failing every request while `offline` is set, answering 404 for those that
// `withheld` matches when that is set, and sending the WebAssembly
// `slowWasm` ms late when that is set. By default it serves a file's
// brotli or gzip copy to a browser that takes it and tells the browser to keep nothing; `plain`,
// it serves as `python3 -m http.server` does: the file as it is, with its Last-Modified date and
// no cache header, which lets a browser keep it for a tenth of its age by its own reckoning.
function serve(root, { plain = false } = {}) {
  const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain',
    '.webmanifest': 'application/manifest+json',
  };
  const server = http.createServer((request, response) => {
    if (server.offline) {
      request.socket.destroy();
      return;
    }
    if (server.withheld?.test(request.url)) {
      response.writeHead(404).end();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(server.root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(server.root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' };
    let sent = file;
    if (plain) {
      const modified = fs.statSync(file).mtime;
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (since >= Math.floor(modified.getTime() / 1000) * 1000) {
        response.writeHead(304).end();
        return;
      }
      headers['Last-Modified'] = modified.toUTCString();
    } else {
      headers['Cache-Control'] = 'no-store';
      headers.Vary = 'Accept-Encoding';
      const accepted = request.headers['accept-encoding'] ?? '';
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
    }
    const send = () => {
      response.writeHead(200, headers);
      fs.createReadStream(sent).pipe(response);
    };
    if (server.slowWasm && file.endsWith('.wasm')) setTimeout(send, server.slowWasm);
    else send();
  });
  server.root = root;
  server.offline = false;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const urlOf = (s) => `http://127.0.0.1:${s.address().port}/`;
let server;
let base;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web`);
  assert.ok(fs.existsSync(native), `no native program ${native}: run make program`);
  fs.mkdirSync(artifacts, { recursive: true });
  server = await serve(site);
  base = urlOf(server);
});

after(() => {
  server?.closeAllConnections();
  server?.close();
});

const DESKTOP = { width: 1280, height: 800 };
const PHONES = [
  { width: 320, height: 640, deviceScaleFactor: 2 },
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
];
// A phone on its side and a tablet: the lines wrap less, or not at all.
const WIDER = [
  { width: 844, height: 390, deviceScaleFactor: 3 },
  { width: 768, height: 1024, deviceScaleFactor: 2 },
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

// Each reply typed and entered.
const answer = (page, ...replies) => keys(page, ...replies.flatMap((r) => [r, '{Enter}']));

const transcript = (page) => page.evaluate(() => window.steamhp.transcript());
const ended = (page) => page.evaluate(() => window.steamhp.ended());
const address = (page) => page.evaluate(() => location.href);

// Resolves once the dialogue waits for the reply after `count` replies.
function waitForPrompt(page, count = 0) {
  return page.waitForFunction(
    (n) => window.steamhp.waiting() && window.steamhp.replies() === n,
    { polling: 20 },
    count,
  );
}

// The words of the dialogue's text (a figure with its commas and point is one) that the page
// shows on more than one row, and whether the page or the dialogue scrolls sideways.
function splitWords(page) {
  return page.evaluate(() => {
    const split = [];
    const walker = document.createTreeWalker(document.querySelector('#said'), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const word of node.data.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        if (tops.size > 1) split.push(word[0]);
      }
    }
    const screen = document.querySelector('#screen');
    return {
      split,
      pageScrolls: document.documentElement.scrollWidth > window.innerWidth,
      screenScrolls: screen.scrollWidth > screen.clientWidth,
      rows: Math.round(document.querySelector('#said').getBoundingClientRect().height / parseFloat(getComputedStyle(screen).lineHeight)),
    };
  });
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

    test("run() with the program's options writes what the program writes with them; what it refuses, the page refuses", async () => {
      for (const [args, replies] of optionCases) {
        for (const explain of [false, true]) {
          const web = await page.evaluate((r, a, e) => window.steamhp.run(r, { args: a, explain: e }), replies, args, explain);
          const expected = nativeOutput(replies, [...args, ...(explain ? ['--explain'] : [])]);
          assert.ok(Buffer.from(web).equals(expected), `${args.join(' ')}${explain ? ' --explain' : ''}: byte for byte`);
        }
      }
      for (const refused of ['--efficiency=0', '--efficiency=100.5', '--efficiency=85 %', '--efficiency=8x', '--units=furlongs']) {
        assert.equal(spawnSync(native, [refused]).status, 2, `the program refuses ${refused}`);
        const said = await page.evaluate(
          (a) => window.steamhp.run('', { args: [a] }).then(() => 'ran', (error) => error.message),
          refused,
        );
        assert.equal(said, `not an option of the page: ${refused}`);
      }
    });

    test('run() with each mode writes what the program writes, with --explain too; what the program refuses, the page refuses', async () => {
      for (const [args, replies, status] of modeCases) {
        for (const explain of [false, true]) {
          const all = [...args, ...(explain ? ['--explain'] : [])];
          const run = spawnSync(native, all, { input: replies });
          assert.equal(run.status, status, `${all.join(' ')}: ${run.stderr}`);
          const web = await page.evaluate((r, a, e) => window.steamhp.run(r, { args: a, explain: e }), replies, args, explain);
          assert.ok(Buffer.from(web).equals(run.stdout), `${all.join(' ')}: byte for byte`);
        }
      }
      for (const refused of [['--cylinders=5'], ['--mep=boiler=0'], ['--mep=steam'], ['--tractive=44in'], ['--cylinders=2', '--tractive=44']]) {
        assert.equal(spawnSync(native, refused).status, 2, `the program refuses ${refused.join(' ')}`);
        const said = await page.evaluate(
          (a) => window.steamhp.run('', { args: a }).then(() => 'ran', (error) => error.message),
          refused,
        );
        assert.equal(said, `not an option of the page: ${refused.at(-1)}`);
      }
    });

    test('each mode chosen on the controls runs its dialogue as the program does, a refused reply asked again; the modes are fetched only then', async (t) => {
      const shown = await open(base);
      t.after(() => shown.close());
      await waitForPrompt(shown);
      const modesFetched = () =>
        shown.evaluate(() => performance.getEntriesByType('resource').some((e) => e.name.includes('steamhp-modes')));
      assert.equal(await modesFetched(), false, 'not before a mode is chosen');
      await setShowWorking(shown, true);
      const controls = { units: 'imperial', power: '', acting: '', efficiency: '', mep: '', share: '', cylinders: '', tractive: '' };
      for (const [args, replies, status] of modeCases.filter((c) => c[2] === 0)) {
        const chosen = { ...controls };
        for (const [, n, v] of args.map((a) => /^--([^=]+)=(.*)$/.exec(a))) chosen[n] = v;
        [chosen.mep, chosen.share = ''] = chosen.mep.split('=');
        for (const [id, value] of Object.entries(chosen)) {
          if (await shown.$eval(`#${id}`, (c) => c.tagName === 'SELECT')) await shown.select(`#${id}`, value);
          else await shown.$eval(`#${id}`, (c, v) => { c.value = v; c.dispatchEvent(new Event('change', { bubbles: true })); }, value);
        }
        // The options taken (a change that keeps the prompts reruns the replies before it).
        await shown.waitForFunction((h) => `${location.hash}/`.startsWith(`${h}/`), {}, `#${optionsPart(args)}`);
        await shown.click('#again');
        await waitForPrompt(shown);
        await answer(shown, ...replies.split('\n').slice(0, -1));
        await ended(shown);
        assert.equal(await transcript(shown), typedText(replies, args), args.join(' '));
        assert.equal(await shown.$eval('#working-text', (w) => w.textContent), nativeWorking(replies, args), args.join(' '));
      }
      assert.equal(await modesFetched(), true);
      // Where the modes' build cannot be had (offline before any visit kept it), the page says so
      // and keeps to the dialogue it has: a link's mode is not taken, nor its replies.
      const context = await browser.createBrowserContext();
      server.withheld = /steamhp-modes/;
      try {
        const without = await open(`${base}#mep=cards/60`, DESKTOP, context);
        await waitForPrompt(without);
        assert.match(await without.$eval('#status', (s) => s.textContent), /^The other modes could not be loaded: /);
        assert.equal(await without.$eval('#mep', (c) => c.value), '');
        assert.equal(await address(without), base);
        assert.equal(await transcript(without), firstPromptText);
      } finally {
        server.withheld = undefined;
        await context.close();
      }
      // The refused card length: its reason, then the prompt again, whose reply the field takes.
      const refusal = typedText(modeCases[0][1], modeCases[0][0]);
      assert.match(refusal, /Head end card length \[3\.6 in\] \? 0\nRefused: [^\n]+\nHead end card length \[3\.6 in\] \? 3\.6\n/);
    });

    test('the page waits for the first reply after its title and prompt, the field after it', async () => {
      assert.equal(await transcript(page), firstPromptText);
      const field = await page.evaluate(() => {
        const reply = document.querySelector('#reply');
        const said = document.querySelector('#said').getBoundingClientRect();
        const box = reply.getBoundingClientRect();
        return {
          focused: document.activeElement === reply,
          inputmode: reply.inputMode,
          enterkeyhint: reply.enterKeyHint,
          label: reply.getAttribute('aria-label'),
          // On the prompt's row, after it.
          sameRow: Math.abs(box.bottom - said.bottom) < 4,
        };
      });
      assert.deepEqual(field, {
        focused: true,
        inputmode: 'decimal',
        enterkeyhint: 'next',
        label: 'Steam pressure [60 psi] ?',
        sameRow: true,
      });
    });

    test('a dialogue typed key by key, edited in place, shows what a terminal shows', async () => {
      // 1000 rubbed out to 100; 12 typed as 1, Left, 2 after the rubbed-out 9s; Home and End.
      await keys(page, '1000', '{Backspace}');
      assert.equal(await page.$eval('#reply', (r) => r.value), '100', 'the field holds the reply');
      await keys(page, '{Enter}', '2', '9'.repeat(70));
      for (let i = 0; i < 70; ++i) await keys(page, '{Backspace}');
      await keys(page, '{ArrowLeft}', '1', '{Enter}', '00', '{Home}', '2', '{Enter}');
      await keys(page, '9', '{Home}', '{Delete}', '8', '{End}', '{Enter}', '2', '{Enter}');
      await ended(page);
      assert.equal(await transcript(page), typedText('100\n12\n200\n8\n2\n'));
      await page.screenshot({ path: path.join(artifacts, `desktop-${name}.png`) });
      await (await page.$('#screen')).screenshot({ path: path.join(artifacts, `dialogue-${name}.png`) });
    });

    test('the dialogue is yellow on green, every pixel of it, in a monospaced 15 px or more', async () => {
      const png = fs.readFileSync(path.join(artifacts, `dialogue-${name}.png`));
      const counts = await countPixels(page, png, { green: GREEN, yellow: YELLOW });
      const all = JSON.stringify(counts);
      assert.equal(counts.other, 0, `colours other than yellow on green: ${all}`);
      assert.ok(counts.green > counts.all * 0.7, `mostly green: ${all}`);
      assert.ok(counts.yellow > 0, `some text drawn in yellow: ${all}`);
      const font = await page.$eval('#said', (s) => {
        const style = getComputedStyle(s);
        const probe = (text) => {
          const span = document.createElement('span');
          span.textContent = text;
          s.append(span);
          const width = span.getBoundingClientRect().width;
          span.remove();
          return width;
        };
        return { size: parseFloat(style.fontSize), mono: probe('iiii') === probe('MMMM') };
      });
      assert.ok(font.size >= 15, JSON.stringify(font));
      assert.ok(font.mono, JSON.stringify(font));
    });

    test('once ended the field goes and Run again has the focus: Enter runs it again', async () => {
      assert.equal(await page.$eval('#reply', (r) => r.checkVisibility()), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
      await keys(page, '{Enter}');
      await waitForPrompt(page);
      assert.equal(await transcript(page), firstPromptText);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'reply');
    });

    test('Up and Down recall the replies given at the same prompt', async () => {
      await keys(page, '{ArrowUp}', '{Enter}'); // 100
      await keys(page, '5', '{ArrowUp}', '{ArrowDown}', '{Enter}'); // 12, back to 5
      await keys(page, '{ArrowUp}', '{Backspace}', '9', '{Enter}'); // 200 becomes 209
      await keys(page, '{ArrowUp}', '{ArrowUp}', '{Enter}'); // 8, no older: 8
      await answer(page, '');
      await ended(page);
      assert.equal(await transcript(page), typedText('100\n5\n209\n8\n\n'));
    });

    test('pasted lines are replies, each after its own prompt; what follows the last stays typed', async () => {
      const lines = '100\r\n12\n200\n8\n2';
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
      await waitForPrompt(page);
      await keys(page, '{Control+v}');
      await waitForPrompt(page, 4);
      assert.equal(await page.$eval('#reply', (r) => r.value), '2');
      await keys(page, '{Enter}');
      await ended(page);
      assert.equal(await transcript(page), typedText('100\n12\n200\n8\n2\n'));
    });

    test('the copied text is the program\'s, with the replies, and no breaks where rows wrap', async () => {
      await page.setViewport(PHONES[0]);
      const copied = await page.evaluate(() => {
        const selection = getSelection();
        selection.selectAllChildren(document.querySelector('#screen'));
        const text = selection.toString();
        selection.removeAllRanges();
        return text;
      });
      await page.setViewport(DESKTOP);
      // Whether a selection's text takes the final line end differs between browsers.
      assert.equal(copied.replace(/\n?$/, '\n'), typedText('100\n12\n200\n8\n2\n'));
    });

    test('Tab and Shift+Tab leave the field for the controls and come back, with a ring', async () => {
      await page.click('#again');
      await waitForPrompt(page);
      const focused = () =>
        page.evaluate(() => {
          const element = document.activeElement;
          const ringed = element.closest('#screen') ?? element;
          const style = getComputedStyle(ringed);
          return {
            id: element.id,
            ring: `${style.outlineStyle} ${parseFloat(style.outlineWidth) >= 2}`,
          };
        });
      assert.deepEqual(await focused(), { id: 'reply', ring: 'solid true' });
      await keys(page, '{Tab}');
      assert.deepEqual(await focused(), { id: 'again', ring: 'solid true' });
      await keys(page, '{Shift+Tab}');
      assert.deepEqual(await focused(), { id: 'reply', ring: 'solid true' });
      assert.equal(await transcript(page), firstPromptText);
    });

    test('a screen reader finds each reply in the log beside its prompt, each piece said once', async () => {
      const labels = [];
      for (const reply of ['100', '12', '200', '8', '2']) {
        labels.push(await page.$eval('#reply', (r) => r.getAttribute('aria-label')));
        await answer(page, reply);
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
          pieces: [...document.querySelectorAll('#said > *')].map((e) => e.textContent),
          live: live.map((e) => e.textContent).join('\n'),
          role: document.querySelector('#said').getAttribute('role'),
          name: document.querySelector('#said').getAttribute('aria-label'),
        };
      });
      // The pieces: the text up to each prompt, then the reply given there, and the results.
      const replies = ['100', '12', '200', '8', '2'];
      const text = typedText('100\n12\n200\n8\n2\n');
      const expected = [];
      let at = 0;
      for (const reply of replies) {
        const prompt = text.indexOf('] ? ', at) + 4;
        expected.push(text.slice(at, prompt), `${reply}\n`);
        at = prompt + reply.length + 1;
      }
      expected.push(text.slice(at));
      assert.deepEqual(heard.pieces, expected);
      for (const piece of expected.filter((p) => p.length > 3)) {
        assert.equal(heard.live.split(piece).length - 1, 1, `${piece} in one live region once`);
      }
      assert.deepEqual([heard.role, heard.name], ['log', 'Calculator dialogue']);
    });

    test('a figure typed with a comma says what it was read as; one in groups of three reads whole', async () => {
      await page.click('#again');
      await waitForPrompt(page);
      await answer(page, '100', '1,5');
      const note = () => page.$eval('#note', (n) => n.textContent);
      assert.match(await note(), /^"1,5" was read as 1: .*point/);
      await answer(page, '1,500');
      assert.match(await note(), /^"1,500" was read as 1,500: /);
      await answer(page, '8');
      assert.equal(await note(), '', 'no note for a figure without a comma');
      await answer(page, ',5');
      assert.match(await note(), /^",5" was read as no figure, so the default was taken\.$/);
      await ended(page);
      assert.equal(await transcript(page), typedText('100\n1,5\n1,500\n8\n,5\n'));
      assert.equal(
        await page.$eval('#note', (n) => n.getAttribute('role')),
        'status',
        'the note is announced',
      );
    });

    test('replies typed before the page has loaded go to the first prompts', async () => {
      server.slowWasm = 1500;
      // A new profile, with no worker to serve the WebAssembly from its cache.
      const context = await browser.createBrowserContext();
      try {
        const early = await context.newPage();
        early.on('pageerror', (error) => assert.fail(`page error: ${error}`));
        await early.goto(`${base}#100`, { waitUntil: 'domcontentloaded' });
        await early.waitForFunction(() => window.steamhp !== undefined);
        assert.equal(await early.evaluate(() => window.steamhp.waiting()), false, 'not loaded yet');
        await early.focus('#reply');
        await answer(early, '12', '200');
        await keys(early, '8');
        await waitForPrompt(early, 3);
        assert.equal(await transcript(early), waitingText('100\n12\n200'));
        assert.equal(await early.$eval('#reply', (r) => r.value), '8');
      } finally {
        server.slowWasm = 0;
        await context.close();
      }
    });

    test('Run again during a dialogue starts afresh', async () => {
      await page.click('#again');
      await waitForPrompt(page);
      await answer(page, '100');
      await keys(page, '5');
      await page.click('#again');
      await waitForPrompt(page);
      assert.equal(await transcript(page), firstPromptText);
      assert.equal(await page.$eval('#reply', (r) => r.value), '');
    });

    test('the address follows the dialogue: its replies, none once a new one starts; Copy link gives it', async () => {
      const link = (replies) => `${base}${replies.length ? '#' : ''}${replies.join('/')}`;
      await page.click('#again');
      await waitForPrompt(page);
      assert.equal(await address(page), link([]));
      await answer(page, '100', '12');
      assert.equal(await address(page), link(['100', '12']));
      await answer(page, '200', '8', '2');
      await ended(page);
      assert.equal(await address(page), link(['100', '12', '200', '8', '2']));
      // A second dialogue: the address drops the first's replies at once, then carries its own.
      await page.click('#again');
      await waitForPrompt(page);
      assert.equal(await address(page), link([]));
      await answer(page, '150', '10 in', '', '6', '0');
      await ended(page);
      const second = link(['150', '10%20in', '', '6', '0']);
      assert.equal(await address(page), second);
      await page.click('#copy-link');
      await page.waitForFunction(() => document.querySelector('#status').textContent !== '');
      assert.ok((await page.$eval('#status', (s) => s.textContent)).endsWith(second));
      // Opened, that link shows the same dialogue.
      const opened = await open(second);
      await ended(opened);
      assert.equal(await transcript(opened), typedText('150\n10 in\n\n6\n0\n'));
      await opened.close();
      // A new fragment on the open page runs its replies.
      const before = await page.evaluate(() => window.steamhp.dialogues());
      await page.evaluate(() => {
        location.hash = '200/28/300/20/4';
      });
      await page.waitForFunction((n) => window.steamhp.dialogues() > n, {}, before);
      await ended(page);
      assert.equal(await transcript(page), typedText('200\n28\n300\n20\n4\n'));
    });

    test('a short link enters its replies and asks the rest, each prompt on its own row', async () => {
      // Percent-encoded, one empty (the default), and two replies fewer than prompts.
      const short = await open(`${base}#80%20psi//1e3`);
      await waitForPrompt(short, 3);
      assert.equal(await transcript(short), waitingText('80 psi\n\n1e3'));
      await answer(short, '8', '2');
      await ended(short);
      assert.equal(await transcript(short), typedText('80 psi\n\n1e3\n8\n2\n'));
      assert.equal(await address(short), `${base}#80%20psi//1e3/8/2`);
      // A line break in a reply parts two replies, as in a paste.
      await short.goto(`${base}#100%0A12/200%0D%0A8`);
      await short.reload();
      await waitForPrompt(short, 4);
      assert.equal(await address(short), `${base}#100/12/200/8`);
      // More replies than prompts: those read are the dialogue's, and its link's.
      await short.goto(`${base}#1/2/3/4/5/6/7`);
      await short.reload();
      await ended(short);
      assert.equal(await transcript(short), typedText('1\n2\n3\n4\n5\n'));
      assert.equal(await address(short), `${base}#1/2/3/4/5`);
      await short.close();
    });

    test('under the options a dialogue is the program run with them: a change reruns its replies, new units start afresh, the working follows', async (t) => {
      const shown = await open(base);
      t.after(() => shown.close());
      await waitForPrompt(shown);
      await setShowWorking(shown, true);
      const working = () => shown.$eval('#working-text', (w) => (w.checkVisibility() ? w.textContent : null));
      const replies = '7 bar\n300\n200\n8 in\n1 inch\n';
      await shown.select('#units', 'metric');
      await waitForPrompt(shown);
      assert.equal(await transcript(shown), firstPromptOf(['--units=metric']));
      await shown.focus('#reply');
      await answer(shown, '7 bar', '300', '200', '8 in', '1 inch');
      await ended(shown);
      let args = ['--units=metric'];
      assert.equal(await transcript(shown), typedText(replies, args));
      assert.equal(await working(), nativeWorking(replies, args));
      // The power unit and a brake power: the same replies run again.
      await shown.select('#power', 'PS');
      await shown.focus('#efficiency');
      await keys(shown, '85', '{Enter}');
      args = ['--units=metric', '--power=PS', '--efficiency=85'];
      assert.equal(await transcript(shown), typedText(replies, args));
      assert.equal(await working(), nativeWorking(replies, args));
      // Single acting: no rod asked, and the fifth reply is none of the dialogue's.
      await shown.select('#acting', 'single');
      args.push('--acting=single');
      assert.equal(await transcript(shown), typedText('7 bar\n300\n200\n8 in\n', args));
      assert.equal(await working(), nativeWorking('7 bar\n300\n200\n8 in\n', args));
      // An efficiency the program refuses is not taken: marked, said why, and the brake line goes.
      await shown.$eval('#efficiency', (e) => {
        e.value = '0';
      });
      await shown.focus('#efficiency');
      await keys(shown, '{Enter}');
      args = ['--units=metric', '--power=PS', '--acting=single'];
      assert.equal(await transcript(shown), typedText('7 bar\n300\n200\n8 in\n', args));
      assert.equal(await shown.$eval('#efficiency', (e) => e.getAttribute('aria-invalid')), 'true');
      assert.match(await shown.$eval('#options-note', (n) => n.textContent), /^"0" is not taken: give a percentage above 0 and at most 100/);
      // Other units: a new dialogue, its replies to come.
      await shown.select('#units', 'imperial');
      await waitForPrompt(shown);
      assert.equal(await transcript(shown), firstPromptText);
      assert.equal(await working(), null);
    });

    test('the link carries the options with the replies: the address, Copy link, and a link opened restores them', async (t) => {
      const linked = await open(base);
      t.after(() => linked.close());
      await waitForPrompt(linked);
      await linked.select('#units', 'metric');
      await linked.select('#acting', 'double');
      await linked.focus('#reply');
      await answer(linked, '7 bar', '300');
      const link = `${base}#units=metric&acting=double/7%20bar/300`;
      assert.equal(await address(linked), link);
      await linked.select('#power', 'kW'); // rerun: the replies stay
      const kW = `${base}#units=metric&power=kW&acting=double/7%20bar/300`;
      assert.equal(await address(linked), kW);
      await linked.click('#copy-link');
      await linked.waitForFunction(() => document.querySelector('#status').textContent !== '');
      assert.ok((await linked.$eval('#status', (s) => s.textContent)).endsWith(kW));
      await linked.click('#again');
      assert.equal(await address(linked), `${base}#units=metric&power=kW&acting=double`, 'Run again keeps the options');
      const controls = (p) => p.$$eval('[data-option]', (all) => all.map((c) => `${c.id}=${c.value}`));
      // Opened, the link shows the controls as they were and the dialogue waits where it did.
      const opened = await open(kW);
      await waitForPrompt(opened, 2);
      assert.deepEqual(await controls(opened), ['units=metric', 'power=kW', 'acting=double', 'efficiency=', 'mep=', 'cylinders=', 'tractive=']);
      assert.equal(await transcript(opened), waitingText('7 bar\n300', ['--units=metric', '--power=kW', '--acting=double']));
      // What the page has no control or choice for is left out; a refused value marked.
      await opened.goto(`${base}#units=furlongs&colour=red&efficiency=0&power=PS/100`);
      await waitForPrompt(opened, 1);
      assert.deepEqual(await controls(opened), ['units=imperial', 'power=PS', 'acting=', 'efficiency=0', 'mep=', 'cylinders=', 'tractive=']);
      assert.equal(await address(opened), `${base}#power=PS/100`);
      assert.equal(await opened.$eval('#efficiency', (e) => e.getAttribute('aria-invalid')), 'true');
      assert.equal(await transcript(opened), waitingText('100', ['--power=PS']));
      // A mode: its controls, the boiler share shown with its value, and its dialogue where the
      // link left it; with more cylinders the tractive effort is refused, as the program does.
      const boiler = ['--units=metric', '--mep=boiler=90', '--tractive=1117.6'];
      await opened.goto(`${base}#${optionsPart(boiler)}/14/600`);
      await waitForPrompt(opened, 2);
      assert.deepEqual(await controls(opened), ['units=metric', 'power=', 'acting=', 'efficiency=', 'mep=boiler', 'cylinders=', 'tractive=1117.6']);
      assert.deepEqual(await opened.$eval('#share', (e) => [e.value, e.checkVisibility()]), ['90', true]);
      assert.equal(await transcript(opened), waitingText('14\n600', boiler));
      await opened.goto(`${base}#cylinders=2&tractive=44/12`);
      await waitForPrompt(opened, 1);
      assert.equal(await address(opened), `${base}#cylinders=2/12`);
      assert.equal(await opened.$eval('#tractive', (e) => e.getAttribute('aria-invalid')), 'true');
      assert.equal(await opened.$eval('#share', (e) => e.checkVisibility()), false);
      assert.equal(await transcript(opened), waitingText('12', ['--cylinders=2']));
      await opened.close();
    });

    test('the options are labelled and reached by keyboard, each changed from it, with a ring', async (t) => {
      const keyed = await open(base);
      t.after(() => keyed.close());
      await waitForPrompt(keyed);
      // From the field: Run again, Copy link, Show the working, then the options in turn.
      await keys(keyed, '{Tab}', '{Tab}', '{Tab}');
      const focused = () =>
        keyed.evaluate(() => {
          const element = document.activeElement;
          const style = getComputedStyle(element);
          return {
            option: element.dataset.option ?? element.id,
            label: element.labels[0]?.textContent,
            ring: style.outlineStyle === 'solid' && parseFloat(style.outlineWidth) >= 2,
            tall: element.getBoundingClientRect().height >= 24,
          };
        });
      const reached = [];
      for (let i = 0; i < 4; ++i) {
        await keys(keyed, '{Tab}');
        reached.push(await focused());
      }
      assert.deepEqual(reached, [
        { option: 'units', label: 'Units', ring: true, tall: true },
        { option: 'power', label: 'Power in', ring: true, tall: true },
        { option: 'acting', label: 'Ends', ring: true, tall: true },
        { option: 'efficiency', label: 'Mechanical efficiency, %', ring: true, tall: true },
      ]);
      // Typed in the efficiency and given with Enter, then back to the units, changed by a key.
      await keys(keyed, '90', '{Enter}');
      assert.equal(await address(keyed), `${base}#efficiency=90`);
      await keys(keyed, '{Shift+Tab}', '{Shift+Tab}', '{Shift+Tab}', '{ArrowDown}');
      await keyed.waitForFunction(() => location.hash.startsWith('#units=metric'));
      assert.equal(await transcript(keyed), firstPromptOf(['--units=metric', '--efficiency=90']));
      // On to the modes: the pressure's source chosen by keys, the boiler share's field then
      // after it, typed and given with Enter, the cylinders and the driving wheels after that.
      await keys(keyed, '{Tab}', '{Tab}', '{Tab}', '{Tab}');
      const mep = await focused();
      await keys(keyed, '{ArrowDown}', '{ArrowDown}', '{ArrowDown}');
      await keyed.waitForFunction(() => location.hash.endsWith('&mep=boiler'));
      await keys(keyed, '{Tab}');
      const share = await focused();
      await keys(keyed, '75', '{Enter}');
      await keyed.waitForFunction(() => location.hash.endsWith('&mep=boiler%3D75'));
      await keys(keyed, '{Tab}');
      const cylinders = await focused();
      await keys(keyed, '{Tab}');
      assert.deepEqual([mep, share, cylinders, await focused()], [
        { option: 'mep', label: 'Pressure', ring: true, tall: true },
        { option: 'share', label: 'Share of the boiler pressure, %', ring: true, tall: true },
        { option: 'cylinders', label: 'Cylinders', ring: true, tall: true },
        { option: 'tractive', label: 'Driving wheels, in or mm', ring: true, tall: true },
      ]);
      assert.equal(await transcript(keyed), firstPromptOf(['--units=metric', '--efficiency=90', '--mep=boiler=75']));
    });

    test('on phones of 320, 360 and 390 px, on its side and on a tablet no figure or word is split across rows, nothing scrolls sideways', async () => {
      const replies = '100\n12\n200\n8\n2\n';
      for (const viewport of [...PHONES, ...WIDER]) {
        const phone = await open(`${base}#100/12/200/8/2`, viewport);
        await ended(phone);
        const what = `${viewport.width}x${viewport.height}`;
        const laid = await splitWords(phone);
        assert.deepEqual(laid.split, [], `${what}: split ${JSON.stringify(laid)}`);
        assert.equal(laid.pageScrolls, false, what);
        assert.equal(laid.screenScrolls, false, what);
        if (PHONES.includes(viewport))
          assert.ok(laid.rows > 13, `${what}: the lines wrap (${laid.rows} rows)`);
        assert.equal(await transcript(phone), typedText(replies), what);
        // Each option's label and control within the screen's width, the control big enough to tap
        // (the boiler share's shows only with its choice).
        const options = await phone.$$eval('.option:not([hidden])', (all) =>
          all.flatMap((o) => [...o.children].map((c) => {
            const box = c.getBoundingClientRect();
            return { id: c.id || c.textContent, left: box.left, right: box.right, height: box.height, tag: c.tagName };
          })),
        );
        for (const box of options) {
          assert.ok(box.left >= 0 && box.right <= viewport.width, `${what}: ${JSON.stringify(box)}`);
          if (/SELECT|INPUT/.test(box.tag)) assert.ok(box.height >= 24, `${what}: ${JSON.stringify(box)}`);
        }
        await phone.screenshot({
          path: path.join(artifacts, `phone-${viewport.width}-${name}.png`),
          fullPage: true,
        });
        // The working's 80 columns scroll inside their block, not the page.
        await setShowWorking(phone, true);
        const working = await phone.evaluate(() => ({
          scrollWidth: document.documentElement.scrollWidth,
          right: document.querySelector('#working-text').getBoundingClientRect().right,
        }));
        assert.ok(working.scrollWidth <= viewport.width, `working: ${JSON.stringify(working)}`);
        assert.ok(working.right <= viewport.width, `working: ${JSON.stringify(working)}`);
        // A reply too long for a row scrolls inside the dialogue and the page stays put.
        await phone.click('#again');
        await waitForPrompt(phone);
        await answer(phone, '1'.repeat(60));
        const long = await splitWords(phone);
        assert.equal(long.pageScrolls, false, `${what}: a long reply`);
        await keys(phone, '1.5');
        await phone.screenshot({
          path: path.join(artifacts, `phone-typing-${viewport.width}-${name}.png`),
        });
        await phone.close();
      }
    });

    test('Show the working, reached by keyboard, adds the --explain text; it stays on over Run again', async (t) => {
      const shown = await open(base);
      t.after(() => shown.close());
      await shown.evaluate(() => window.steamhp.firstPrompt);
      const working = () =>
        shown.evaluate(() => {
          const text = document.querySelector('#working-text');
          return {
            shown: document.querySelector('#working').checkVisibility(),
            text: text.checkVisibility() ? text.textContent : null,
            ticked: document.querySelector('#show-working').checked,
            focus: document.activeElement.id,
          };
        });
      const expectWorking = async (shown, text, ticked, focus) =>
        assert.deepEqual(await working(), { shown, text, ticked, focus });
      await expectWorking(false, null, false, 'reply');
      await answer(shown, '', '', '', '', '');
      await ended(shown);
      // From Run again, past Copy link; Space ticks it.
      await keys(shown, '{Tab}', '{Tab}');
      await expectWorking(false, null, false, 'show-working');
      await keys(shown, ' ');
      await expectWorking(true, nativeWorking('\n\n\n\n\n'), true, 'show-working');
      // Run again: still ticked, the block waits for the new dialogue's end and shows its working.
      await shown.click('#again');
      await waitForPrompt(shown);
      await expectWorking(true, null, true, 'reply');
      await answer(shown, '100', '12', '200', '8', '2');
      await ended(shown);
      await expectWorking(true, nativeWorking('100\n12\n200\n8\n2\n'), true, 'again');
      await shown.screenshot({ path: path.join(artifacts, `working-${name}.png`), fullPage: true });
      // Unticked, the block goes; the footer's link shows it again.
      await shown.click('#show-working');
      assert.equal((await working()).shown, false);
      await shown.click('#working-link');
      assert.equal((await working()).shown, true);
    });

    test('the footer gives the version, the licence and the notices of every third-party file shipped', async () => {
      const footer = await page.evaluate(() => ({
        text: document.querySelector('footer').textContent.replace(/\s+/g, ' '),
        links: Object.fromEntries(
          [...document.querySelectorAll('footer a')].map((a) => [a.textContent, a.href]),
        ),
      }));
      const version = /project\(steamhp VERSION (\S+)/.exec(
        fs.readFileSync(path.join(here, '..', '..', 'CMakeLists.txt'), 'utf8'),
      )[1];
      assert.ok(footer.text.includes(`steamhp ${version} `), footer.text);
      assert.match(footer.text, /primary end .* secondary end .* MEP, the mean effective pressure/);
      const licence = await (await fetch(footer.links['MIT licence'])).text();
      assert.equal(licence, fs.readFileSync(path.join(here, '..', '..', 'LICENSE'), 'utf8'));
      const notices = await (await fetch(footer.links.Notices)).text();
      // The third-party code the site ships is Emscripten's output (the module and its loader),
      // and each library in it has its notice; every other file is the page's own.
      for (const notice of ['Copyright (c) 2010-2022 The Emscripten Authors', 'Rich Felker', 'LLVM Exceptions']) {
        assert.ok(notices.includes(notice), notice);
      }
      const own = /^(index\.html|sw\.js|manifest\.webmanifest|(page|icon|licence|notices)\.\w+\.(js|css|svg|txt))$/;
      const emscripten = /^steamhp(-modes)?\.\w+\.(js|wasm)$/;
      for (const file of fs.readdirSync(site).filter((f) => !/\.(br|gz)$/.test(f))) {
        assert.ok(own.test(file) || emscripten.test(file), `${file}: whose, and under what notice?`);
      }
      const meta = await page.evaluate(() =>
        Object.fromEntries(
          [...document.querySelectorAll('meta[property^="og:"]')].map((m) => [
            m.getAttribute('property'),
            m.content,
          ]),
        ),
      );
      assert.equal(meta['og:title'], 'Steam engine horsepower');
      assert.ok(meta['og:description'].length > 40, meta['og:description']);
    });

    test('a new build reaches the next visit and a second tab behind a plain server, its cache never mixed', async () => {
      // Two builds, the first older, served as `python3 -m http.server` serves them.
      const builds = fs.mkdtempSync(path.join(os.tmpdir(), 'steamhp-builds-'));
      const first = path.join(builds, 'first');
      const next = path.join(builds, 'next');
      fs.cpSync(site, first, { recursive: true });
      nextBuildOf(first, next);
      const age = (dir, days) => {
        const when = new Date(Date.now() - days * 86400e3);
        for (const file of fs.readdirSync(dir)) fs.utimesSync(path.join(dir, file), when, when);
      };
      age(first, 20);
      age(next, 10);
      const plain = await serve(first, { plain: true });
      const url = urlOf(plain);
      const context = await browser.createBrowserContext();
      try {
        const visit = await open(url, DESKTOP, context);
        await visit.evaluate(() => window.steamhp.firstPrompt);
        await visit.evaluate(() => navigator.serviceWorker.ready);
        await visit.waitForFunction(() => navigator.serviceWorker.controller !== null);
        const shownBuild = (p) => p.$eval('meta[name=build]', (m) => m.content);
        assert.equal(await shownBuild(visit), buildOf(first));
        // Visited again as a visitor does, not reloaded (a reload asks the server anyway).
        plain.root = next;
        await visit.goto(url);
        await visit.evaluate(() => window.steamhp.firstPrompt);
        assert.equal(await shownBuild(visit), buildOf(next), 'the next visit');
        const second = await open(url, DESKTOP, context);
        await second.evaluate(() => window.steamhp.firstPrompt);
        assert.equal(await shownBuild(second), buildOf(next), 'a second tab');
        await second.close();
        // The new worker's cache holds the new build alone: its page names only files in it.
        await visit.waitForFunction(
          async (build) => JSON.stringify(await caches.keys()) === JSON.stringify([`steamhp-${build}`]),
          { polling: 50 },
          buildOf(next),
        );
        const cached = await visit.evaluate(async () => {
          const cache = await caches.open((await caches.keys())[0]);
          const names = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
          const page = await (await cache.match('./')).text();
          const named = [...page.matchAll(/(?:href|src)="([^"#:]+)"/g)].map((m) => m[1]);
          return { names, named };
        });
        for (const file of cached.named) assert.ok(cached.names.includes(file), `${file} cached`);
        assert.deepEqual(
          cached.names.filter((n) => n !== '').sort(),
          fs.readdirSync(next).filter((f) => /\.\w{12}\.|manifest/.test(f) && !/\.(br|gz)$/.test(f)).sort(),
        );
        // Offline, the new build runs from the cache.
        await visit.waitForFunction(() => navigator.serviceWorker.controller !== null);
        plain.offline = true;
        await visit.reload();
        await visit.evaluate(() => window.steamhp.firstPrompt);
        assert.equal(await shownBuild(visit), buildOf(next), 'offline');
        await answer(visit, '100', '12', '200', '8', '2');
        await ended(visit);
        assert.equal(await transcript(visit), typedText('100\n12\n200\n8\n2\n'));
      } finally {
        await context.close();
        plain.closeAllConnections();
        plain.close();
        fs.rmSync(builds, { recursive: true, force: true });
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
        const times = [];
        for (let i = 0; i < 5; ++i) {
          await visit.reload();
          times.push(await visit.evaluate(() => window.steamhp.firstPrompt));
        }
        times.sort((a, b) => a - b);
        figures[name].push(`first prompt, offline after one visit: median ${times[2].toFixed(0)} ms (5 loads)`);
        assert.equal(await transcript(visit), firstPromptText);
        await answer(visit, '100', '12', '', '', '');
        await ended(visit);
        assert.equal(await transcript(visit), typedText('100\n12\n\n\n\n'));
        // A mode chosen offline: its module comes from the worker's cache.
        await visit.select('#mep', 'cards');
        await visit.waitForFunction(() => location.hash === '#mep=cards');
        assert.equal(await transcript(visit), firstPromptOf(['--mep=cards']));
      } finally {
        server.offline = false;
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
      assert.equal(await file.$eval('#screen', (d) => d.getBoundingClientRect().height), 0);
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
        // Chromium also shows it: a screenshot with print media, its dialogue's pixels black,
        // white or between.
        await printed.emulateMediaType('print');
        assert.equal(await printed.$eval('#controls', (c) => getComputedStyle(c).display), 'none');
        await printed.screenshot({ path: path.join(artifacts, 'print-chromium.png'), fullPage: true });
        const shot = await (await printed.$('#screen')).screenshot();
        const counts = await countPixels(printed, Buffer.from(shot), {
          white: [255, 255, 255],
          black: [0, 0, 0],
        });
        assert.ok(counts.other < counts.all * 0.002, `print colours: ${JSON.stringify(counts)}`);
        assert.ok(counts.black > 0, `print colours: ${JSON.stringify(counts)}`);
      }
      await printed.close();
    });

    test('axe finds no violations and leaves nothing incomplete, colour contrast included', async () => {
      for (const [what, url] of [
        ['ended', `${base}#100/12/200/8/2`],
        ['waiting', `${base}#100/1,5`],
        ['options', `${base}#units=metric&power=PS&acting=double&efficiency=85/7%20bar/300`],
        ['refused', `${base}#efficiency=0&colour=red/100/1,5`],
        ['modes', `${base}#mep=boiler%3D0&cylinders=2/100/1,5`],
      ]) {
        const checked = await open(url);
        if (what === 'ended') await ended(checked);
        else await waitForPrompt(checked, 2);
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
          path.join(artifacts, `axe-${what}-${name}.json`),
          `${JSON.stringify(results, null, 2)}\n`,
        );
        figures[name].push(
          `axe (${what}): ${results.violations.length} violations, ${results.passes} rules passed, incomplete: ${JSON.stringify(results.incomplete)}`,
        );
        assert.deepEqual(results.violations, [], what);
        // Nothing left for a person to judge either, colour contrast included.
        assert.deepEqual(results.incomplete, [], what);
        await checked.close();
      }
    });

    test("the dialogue's colours and the page's own text pass 4.5:1", async () => {
      for (const selector of ['#said', 'h1', 'p.help', '#again', 'footer', 'footer a', '#working-text']) {
        const { text, background } = await colours(page, selector);
        assert.ok(contrast(text, background) >= 4.5, `${selector}: ${text} on ${background}`);
      }
      assert.deepEqual(await colours(page, '#said'), { text: YELLOW, background: GREEN });
    });

    test('with more contrast asked for, the page and its dialogue are black on white', async (t) => {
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
      const blackOnWhite = { text: [0, 0, 0], background: [255, 255, 255] };
      for (const selector of ['#said', 'h1', '#again', '#working-text']) {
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
        assert.ok(url.startsWith(base) || url.startsWith('http://127.0.0.1:'), `requested ${url}`);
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

// Lighthouse's scores, on a phone and on a desktop, behind the test's server (the precompressed
// copies) and behind `python3 -m http.server` (the files as they are, no cache header); the page
// must stay as light and quick as a form.
describe('Lighthouse, in Chromium', { skip: !tested.includes('chromium') && 'Chromium is not tested' }, () => {
  let browser;
  let profile;
  let python;
  let pythonUrl;

  before(async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'steamhp-lighthouse-'));
    browser = await puppeteer.launch({ headless: true, userDataDir: profile, ...browsers.chromium() });
    const port = await new Promise((resolve) => {
      const probe = net.createServer().listen(0, '127.0.0.1', () => {
        const { port: free } = probe.address();
        probe.close(() => resolve(free));
      });
    });
    python = spawn('python3', ['-m', 'http.server', '-b', '127.0.0.1', '-d', site, String(port)], {
      stdio: 'ignore',
      detached: true,
    });
    pythonUrl = `http://127.0.0.1:${port}/`;
    for (let tries = 0; ; ++tries) {
      try {
        await fetch(pythonUrl);
        break;
      } catch (error) {
        if (tries > 50) throw error;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  });

  after(async () => {
    await browser?.close();
    if (python) process.kill(-python.pid);
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  });

  const runs = [
    ['mobile', 'precompressed', () => base, 98],
    ['mobile', 'python3 -m http.server', () => pythonUrl, 90],
    ['desktop', 'precompressed', () => base, 98],
    ['desktop', 'python3 -m http.server', () => pythonUrl, 90],
  ];
  for (const [form, server, url, least] of runs) {
    test(`${form}, ${server}: performance >= ${least}, blocking <= 50 ms, shift <= 0.01, the rest 100`, async () => {
      const tab = await browser.newPage();
      const { lhr } = await lighthouse(
        url(),
        { logLevel: 'error', output: 'json', onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] },
        form === 'desktop' ? desktopConfig : undefined,
        tab,
      );
      await tab.close();
      assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
      const score = (c) => Math.round(lhr.categories[c].score * 100);
      const audit = (a) => lhr.audits[a].numericValue;
      const line =
        `Lighthouse ${form}, ${server}: performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
        `best practices ${score('best-practices')}, SEO ${score('seo')}; FCP ${audit('first-contentful-paint').toFixed(0)} ms, ` +
        `LCP ${audit('largest-contentful-paint').toFixed(0)} ms, TBT ${audit('total-blocking-time').toFixed(0)} ms, ` +
        `CLS ${audit('cumulative-layout-shift').toFixed(4)}, ${(audit('total-byte-weight') / 1024).toFixed(1)} KiB transferred`;
      (figures.lighthouse ??= []).push(line);
      assert.ok(score('performance') >= least, line);
      assert.ok(audit('total-blocking-time') <= 50, line);
      assert.ok(audit('cumulative-layout-shift') <= 0.01, line);
      for (const category of ['accessibility', 'best-practices', 'seo']) assert.equal(score(category), 100, line);
    });
  }
});

// What a first visit loads before the first prompt, brotli-compressed as the test's server sends
// it: everything but what the page links to (the licence, the notices) and the worker's later
// fetches, among them the other modes' module, which the page fetches only when one is chosen
// (the modes' test sees it does not before).
const FIRST_LOAD_BROTLI = 50 * 1024;

test('the site keeps brotli and gzip copies beside its larger files; the sizes, and the first load within 50 KB', () => {
  const sizes = ['file: bytes, gzip, brotli'];
  let firstLoad = 0;
  const total = [0, 0, 0];
  for (const file of fs
    .readdirSync(site)
    .filter((f) => !/\.(br|gz)$/.test(f))
    .sort()) {
    const bytes = fs.readFileSync(path.join(site, file));
    let gz = bytes;
    let br = bytes;
    const compressed = fs.existsSync(path.join(site, `${file}.br`));
    assert.ok(compressed || bytes.length < 1024, `${file}: no compressed copies`);
    if (compressed) {
      gz = fs.readFileSync(path.join(site, `${file}.gz`));
      br = fs.readFileSync(path.join(site, `${file}.br`));
      assert.ok(zlib.gunzipSync(gz).equals(bytes), `${file}.gz`);
      assert.ok(zlib.brotliDecompressSync(br).equals(bytes), `${file}.br`);
    }
    sizes.push(`${file}: ${bytes.length}, ${gz.length}, ${br.length}`);
    [bytes, gz, br].forEach((b, i) => (total[i] += b.length));
    if (!/^(licence|notices|steamhp-modes)\./.test(file)) firstLoad += br.length;
  }
  sizes.push(`all: ${total.join(', ')}`, `first load (all but the licence, the notices and the modes' module), brotli: ${firstLoad}`);
  figures.sizes = sizes;
  assert.ok(firstLoad <= FIRST_LOAD_BROTLI, `first load ${firstLoad} bytes brotli`);
});

after(() => {
  const lines = Object.values(figures).flat();
  fs.writeFileSync(path.join(artifacts, 'figures.txt'), `${lines.join('\n')}\n`);
  console.log(lines.join('\n'));
});
