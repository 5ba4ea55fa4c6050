// Finishes the built page: copies our HTML page and manifest into the site, writes the service
// worker with the site's file list and a version made from their contents, and stores a gzip and
// a brotli copy of every file that shrinks, for the server to send as they are.
// Usage: node web/finish_site.mjs WEB_SOURCE_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [source, site] = [process.argv[2], process.argv[3]];
for (const f of ['index.html', 'manifest.webmanifest']) copyFileSync(join(source, f), join(site, f));

const compressed = (f) => f.endsWith('.gz') || f.endsWith('.br');
for (const f of readdirSync(site)) if (compressed(f)) rmSync(join(site, f));

const files = readdirSync(site).filter((f) => f !== 'sw.js' && statSync(join(site, f)).isFile())
  .sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update('\0').update(readFileSync(join(site, f)));
const version = hash.digest('hex').slice(0, 16);
// The page is cached as "./", the address it is opened by.
const cached = files.map((f) => (f === 'index.html' ? './' : f));
writeFileSync(join(site, 'sw.js'), readFileSync(join(source, 'sw.js'), 'utf8')
  .replace('@VERSION@', version).replace('@FILES@', JSON.stringify(cached)));

let plain = 0, gz = 0, br = 0;
for (const f of [...files, 'sw.js']) {
  const body = readFileSync(join(site, f));
  plain += body.length;
  if (f.endsWith('.png')) { gz += body.length; br += body.length; continue; }  // compressed already
  const g = gzipSync(body, { level: 9 });
  const b = brotliCompressSync(body, { params: {
    [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
    [constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
  // Only copies that save something worth a header.
  if (g.length < body.length * 0.95) { writeFileSync(join(site, f + '.gz'), g); gz += g.length; }
  else gz += body.length;
  if (b.length < body.length * 0.95) { writeFileSync(join(site, f + '.br'), b); br += b.length; }
  else br += body.length;
}
const mb = (n) => (n / 1e6).toFixed(2);
console.log(`site version ${version}: ${mb(plain)} MB, ${mb(gz)} MB gzip, ${mb(br)} MB brotli`);
