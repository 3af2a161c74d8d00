// SPDX-License-Identifier: MIT
// The page in headless Chromium, served from 127.0.0.1: run() against the native program's piped
// output, one dialogue typed key by key, the terminal's colours and screen-reader text, a
// screenshot, and the page's sizes and time to the first prompt.
//
//   node --test web/test/browser.test.mjs      (from the top of the tree, after `make web`)
//
// STEAMHP_SITE (build-web/site), STEAMHP_NATIVE (build/bin/steamhp), STEAMHP_ARTIFACTS
// (build-web/artifacts) and CHROMIUM (/usr/bin/chromium) say where things are.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

const site = path.resolve(process.env.STEAMHP_SITE ?? 'build-web/site');
const native = path.resolve(process.env.STEAMHP_NATIVE ?? 'build/bin/steamhp');
const artifacts = path.resolve(process.env.STEAMHP_ARTIFACTS ?? 'build-web/artifacts');
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

// The PC text palette's green and bright yellow, as the page sets them.
const GREEN = [0x00, 0xaa, 0x00];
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

function nativeOutput(replies) {
  const run = spawnSync(native, [], { input: replies });
  assert.equal(run.status, 0, `${native} failed: ${run.stderr}`);
  return run.stdout;
}

// The 25 rows of an 80-column terminal that has shown `text` from its top: a line longer than a
// row wraps onto the next; each row right-trimmed.
function screenOf(text) {
  const rows = text.split('\n').flatMap((line) => line.match(/.{1,80}/g) ?? ['']);
  while (rows.length < 25) rows.push('');
  return rows.slice(0, 25).map((row) => row.trimEnd());
}

// The screen of a dialogue that waits for its first reply.
const firstPromptScreen = screenOf(
  'STEAM ENGINE HORSEPOWER CALCULATION\n\nSteam pressure [60 psi] ? ',
);

// What the native program's dialogue shows on a terminal for replies typed and entered: each
// reply's echo after its prompt, its Enter ending the line.
function typedScreen(replies) {
  const lines = replies.split('\n');
  let i = 0;
  const text = nativeOutput(replies)
    .toString()
    .replace(/\] \? /g, (prompt) => `${prompt}${lines[i++]}\n`);
  return screenOf(text);
}

// A static server for the site on a free port of 127.0.0.1.
function serve(root) {
  const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const type = types[path.extname(file)] ?? 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server;
let base;
let browser;
let profile;
let page;
const requested = [];

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web`);
  assert.ok(fs.existsSync(native), `no native program ${native}: run make program`);
  fs.mkdirSync(artifacts, { recursive: true });
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'steamhp-chromium-'));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  page = await browser.newPage();
  page.on('request', (request) => requested.push(request.url()));
  page.on('pageerror', (error) => assert.fail(`page error: ${error}`));
  await page.goto(base);
  await page.evaluate(() => window.steamhp.firstPrompt);
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

for (const [name, replies] of cases) {
  test(`run() writes what the program writes to a pipe: ${name}`, async () => {
    const web = await page.evaluate((r) => window.steamhp.run(r), replies);
    const expected = nativeOutput(replies);
    assert.equal(web, expected.toString());
    assert.ok(Buffer.from(web).equals(expected), 'the same text, byte for byte');
  });
}

test('the page waits for the first reply, its title and prompt on the screen', async () => {
  assert.deepEqual(
    await page.evaluate(() => window.steamhp.screen()),
    firstPromptScreen,
  );
});

test('a dialogue typed key by key, with a backspace, shows what a terminal shows', async () => {
  await page.focus('.xterm-helper-textarea');
  // 1000, rubbed out to 100; then a reply long enough to wrap onto the next row, rubbed out
  // back across the wrap to 12.
  await page.keyboard.type('1000');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  await page.keyboard.type(`12${'9'.repeat(70)}`);
  for (let i = 0; i < 70; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  for (const reply of ['200', '8', '2']) {
    await page.keyboard.type(reply);
    await page.keyboard.press('Enter');
  }
  await page.waitForSelector('#again:not([disabled])');
  const rows = await page.evaluate(() => window.steamhp.screen());
  assert.deepEqual(rows, typedScreen('100\n12\n200\n8\n2\n'));
  await page.$eval('#terminal', (terminal) => terminal.scrollIntoView());
  await (await page.$('#terminal')).screenshot({ path: path.join(artifacts, 'dialogue.png') });
});

test('the terminal is yellow on green, every pixel of it', async () => {
  const png = fs.readFileSync(path.join(artifacts, 'dialogue.png')).toString('base64');
  const counts = await page.evaluate(
    async (data, green, yellow) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      // A glyph's edges blend yellow into green: any colour on the line between the two.
      const span = yellow.map((y, c) => y - green[c]);
      const blend = (p) => {
        const t = (p[0] - green[0]) / span[0];
        return t >= -0.02 && t <= 1.02 && p.every((v, c) => Math.abs(green[c] + t * span[c] - v) <= 8);
      };
      const counted = { green: 0, yellow: 0, blend: 0, other: 0, all: pixels.length / 4 };
      for (let i = 0; i < pixels.length; i += 4) {
        const p = [pixels[i], pixels[i + 1], pixels[i + 2]];
        const is = (c) => p.every((v, k) => v === c[k]);
        if (is(green)) ++counted.green;
        else if (is(yellow)) ++counted.yellow;
        else if (blend(p)) ++counted.blend;
        else ++counted.other;
      }
      return counted;
    },
    png,
    GREEN,
    YELLOW,
  );
  assert.equal(counts.other, 0, `colours other than yellow on green: ${JSON.stringify(counts)}`);
  assert.ok(counts.green > counts.all * 0.7, `mostly green: ${JSON.stringify(counts)}`);
  assert.ok(counts.yellow > 0, `some cells drawn in yellow: ${JSON.stringify(counts)}`);
});

test('a screen reader is given the dialogue as text', async () => {
  // The tree follows the screen a frame or so behind.
  const shown = await page
    .waitForFunction(
      () =>
        document
          .querySelector('.xterm-accessibility-tree')
          ?.textContent.includes('Total horsepower produced = 59.0239 hp'),
      { timeout: 3000 },
    )
    .then(
      () => true,
      () => false,
    );
  const text = await page.$eval('.xterm-accessibility-tree', (tree) => tree.textContent);
  assert.ok(shown, `the tree holds: ${text}`);
});

test('selected text is copied', async () => {
  const copied = page.evaluate(
    () =>
      new Promise((resolve) =>
        document.addEventListener('copy', (e) => resolve(e.clipboardData.getData('text/plain')), {
          once: true,
        })),
  );
  // A double click on the title's second word, in its 11th column, selects the word.
  const [x, y] = await page.$eval('.xterm-rows > div', (row) => {
    const box = row.getBoundingClientRect();
    return [box.left + (box.width * 10.5) / 80, box.top + box.height / 2];
  });
  await page.mouse.click(x, y, { clickCount: 2 });
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  assert.equal(await copied, 'ENGINE');
});

test('Run again starts a new dialogue on a cleared screen; Ctrl+D there ends its input', async () => {
  await page.click('#again');
  await page.waitForFunction(async () => (await window.steamhp.screen())[2] !== '');
  assert.deepEqual(
    await page.evaluate(() => window.steamhp.screen()),
    firstPromptScreen,
  );
  assert.equal(await page.$eval('#again', (button) => button.disabled), true);
  // Every prompt left takes its default at once, none of them ended by an echoed Enter.
  await page.keyboard.down('Control');
  await page.keyboard.press('d');
  await page.keyboard.up('Control');
  await page.waitForSelector('#again:not([disabled])');
  assert.deepEqual(await page.evaluate(() => window.steamhp.screen()), screenOf(nativeOutput('').toString()));
});

test('the page asks nothing of any server but its own', () => {
  assert.ok(requested.length > 0);
  // data: URLs (the test's own screenshot, decoded in the page) are no network.
  for (const url of requested.filter((u) => !u.startsWith('data:'))) {
    assert.ok(url.startsWith(base), `requested ${url}`);
  }
});

test('sizes and time to the first prompt (figures in artifacts/figures.txt)', async () => {
  const figures = [];
  for (const file of ['steamhp.wasm', 'steamhp.js', 'page.js', 'xterm.js', 'xterm.css']) {
    const bytes = fs.readFileSync(path.join(site, file));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    figures.push(`${file}: ${bytes.length} bytes, ${gzipped} gzipped`);
  }
  const wasm = fs.statSync(path.join(site, 'steamhp.wasm')).size;
  assert.ok(wasm < 100 * 1024, `steamhp.wasm is ${wasm} bytes`);
  // Fresh loads, nothing cached: the median and the slowest.
  const fresh = await browser.newPage();
  await fresh.setCacheEnabled(false);
  const times = [];
  for (let i = 0; i < 7; ++i) {
    await fresh.goto(base);
    times.push(await fresh.evaluate(() => window.steamhp.firstPrompt));
  }
  await fresh.close();
  times.sort((a, b) => a - b);
  figures.push(
    `first prompt after navigation: median ${times[3].toFixed(0)} ms, slowest ${times[6].toFixed(0)} ms (7 loads, no cache)`,
  );
  fs.writeFileSync(path.join(artifacts, 'figures.txt'), `${figures.join('\n')}\n`);
  console.log(figures.join('\n'));
});
