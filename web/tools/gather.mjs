// SPDX-License-Identifier: MIT
// Gathers the page into the site folder: each file the page loads under a name that carries its
// content's hash (so a server may keep it for ever), index.html pointing at those names, the
// service worker told the files and the build's version, and gzip and brotli copies of the
// larger files beside them.
//
//   node gather.mjs <site folder> <index.html> <sw.js> <manifest> <file the page loads>...
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [site, indexFile, workerFile, manifestFile, ...assets] = process.argv.slice(2);

// Files smaller than this gain too little from a compressed copy to be worth one.
const COMPRESS_FROM = 1024;

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

function hashedName(file, bytes) {
  const { name, ext } = path.parse(file);
  return `${name}.${hashOf(bytes)}${ext}`;
}

// Replaces each quoted reference to an asset's plain name by its hashed name.
function pointAt(text, names) {
  let out = text;
  for (const [plain, hashed] of names) out = out.replaceAll(`"${plain}"`, `"${hashed}"`);
  return out;
}

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

const names = new Map();
for (const file of assets) {
  const bytes = fs.readFileSync(file);
  const hashed = hashedName(file, bytes);
  names.set(path.basename(file), hashed);
  fs.writeFileSync(path.join(site, hashed), bytes);
}

const index = pointAt(fs.readFileSync(indexFile, 'utf8'), names);
const manifest = pointAt(fs.readFileSync(manifestFile, 'utf8'), names);
fs.writeFileSync(path.join(site, 'index.html'), index);
fs.writeFileSync(path.join(site, path.basename(manifestFile)), manifest);

const cached = ['./', path.basename(manifestFile), ...names.values()];
const version = hashOf([index, manifest, ...names.values()].join('\n'));
const worker = fs
  .readFileSync(workerFile, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("'@FILES@'", JSON.stringify(cached));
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
