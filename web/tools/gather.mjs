// SPDX-License-Identifier: MIT
// Gathers the page into the site folder: each file the page loads under a name that carries its
// content's hash (so a server may keep it for ever), the scripts minified and the page's styles
// without their comments and indentation, index.html pointing at those names and
// carrying the program's version and the build's, the service worker told the files and the
// build, and gzip and brotli copies of the larger files beside them.
//
//   node gather.mjs <site folder> <version> <index.html> <sw.js> <manifest> <file the page loads>...
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { minify_sync as minifySync } from 'terser';

// Files smaller than this gain too little from a compressed copy to be worth one.
const COMPRESS_FROM = 200;

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

function hashedName(file, bytes) {
  const { name, ext } = path.parse(file);
  return `${name}.${hashOf(bytes)}${ext}`;
}

// A script as small as terser makes it (its default compression and local names shortened; no
// top-level or property name changes, so the page's hooks and the loader's exports keep theirs).
// A script that opens with the page's licence line keeps it.
function minified(text) {
  const licence = /^\/\/ SPDX-License-Identifier: [^\n]*\n/.exec(text);
  const { code } = minifySync(licence ? text.slice(licence[0].length) : text);
  return (licence ? licence[0] : '') + code;
}

// The page's own styles (those that open with its licence line) without what only their sources
// need: the /* */ blocks and every line's indentation (no string of theirs spans lines). The
// licence line stays.
function withoutComments(file, text) {
  const unindented = (lines) => lines.map((line) => line.trimStart()).join('\n');
  if (/^\/\* SPDX-License-Identifier: [^*]*\*\//.test(text) && file.endsWith('.css')) {
    const licence = text.slice(0, text.indexOf('*/') + 2);
    return unindented((licence + text.slice(licence.length).replace(/\/\*[\s\S]*?\*\/\n?/g, '')).split('\n'));
  }
  return text;
}

// Replaces each quoted reference to an asset's plain name by its hashed name.
function pointAt(text, names) {
  let out = text;
  for (const [plain, hashed] of names) out = out.replaceAll(`"${plain}"`, `"${hashed}"`);
  return out;
}

export function gather(site, version, indexFile, workerFile, manifestFile, assets) {
  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(site, { recursive: true });

  const names = new Map();
  for (const file of assets) {
    const bytes = file.endsWith('.js')
      ? Buffer.from(minified(fs.readFileSync(file, 'utf8')))
      : file.endsWith('.css')
        ? Buffer.from(withoutComments(file, fs.readFileSync(file, 'utf8')))
        : fs.readFileSync(file);
    const hashed = hashedName(file, bytes);
    names.set(path.basename(file), hashed);
    fs.writeFileSync(path.join(site, hashed), bytes);
  }

  const page = pointAt(fs.readFileSync(indexFile, 'utf8'), names);
  const manifest = pointAt(fs.readFileSync(manifestFile, 'utf8'), names);
  // The build: what index.html, the manifest and the files' names are. index.html carries it, so
  // that the service worker can tell a page of its own build from another's.
  const build = hashOf([version, page, manifest, ...names.values()].join('\n'));
  const index = page.replaceAll('@VERSION@', version).replaceAll('@BUILD@', build);
  fs.writeFileSync(path.join(site, 'index.html'), index);
  fs.writeFileSync(path.join(site, path.basename(manifestFile)), manifest);

  const cached = ['./', path.basename(manifestFile), ...names.values()];
  const worker = minified(
    fs
      .readFileSync(workerFile, 'utf8')
      .replace("'@BUILD@'", JSON.stringify(build))
      .replace("'@FILES@'", JSON.stringify(cached)),
  );
  fs.writeFileSync(path.join(site, path.basename(workerFile)), worker);

  for (const name of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, name));
    if (bytes.length < COMPRESS_FROM) continue;
    fs.writeFileSync(path.join(site, `${name}.gz`), zlib.gzipSync(bytes, { level: 9 }));
    const brotli = zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    });
    fs.writeFileSync(path.join(site, `${name}.br`), brotli);
  }
  return build;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, version, indexFile, workerFile, manifestFile, ...assets] = process.argv.slice(2);
  gather(site, version, indexFile, workerFile, manifestFile, assets);
}
