// Draws the held-out sample's candidates: every feature the pinned browser data records as missing from
// IE (version_added false, or no IE entry at all), standard and not deprecated, in an order fixed by a
// seeded shuffle. The sample takes, in this order, the candidates a welcome page's author plausibly writes.
// Usage: node draw.js css|js [count]
'use strict';
const path = require('path');
const data = require(path.join(__dirname, '../../engine-data/node_modules/@mdn/browser-compat-data/data.json'));

function ieLacks(compat) {
  const ie = compat.support && compat.support.ie;
  if (!ie) return true;
  const first = Array.isArray(ie) ? ie[0] : ie;
  return first.version_added === false || first.version_added === null;
}

function collect(node, key, out) {
  for (const [name, child] of Object.entries(node)) {
    if (name === '__compat' || typeof child !== 'object') continue;
    const childKey = key + '.' + name;
    const compat = child.__compat;
    if (compat && ieLacks(compat) && compat.status && compat.status.standard_track && !compat.status.deprecated)
      out.push(childKey);
    collect(child, childKey, out);
  }
}

// mulberry32: small, seeded, the same on every machine
function random(seed) {
  return function () {
    seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const kind = process.argv[2];
const roots = kind === 'css' ? ['css'] : ['javascript', 'api'];
const keys = [];
for (const root of roots) collect(data[root], root, keys);
keys.sort();
const next = random(kind === 'css' ? 20270102 : 20270103);
for (let i = keys.length - 1; i > 0; --i) {
  const j = Math.floor(next() * (i + 1));
  [keys[i], keys[j]] = [keys[j], keys[i]];
}
const count = Number(process.argv[3] || 400);
for (const key of keys.slice(0, count)) console.log(key);
