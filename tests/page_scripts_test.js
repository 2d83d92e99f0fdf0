// The page's scripts that need no browser, under Node: each of web/ loaded
// as the page loads it (a classic script, its one name global), and its
// parts that compute rather than draw checked against cases worked out here
// or against Node's own libraries.
// Usage: node page_scripts_test.js WEB_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const zlib = require('zlib');

const web = process.argv[2];
let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.log('FAIL:', what);
  }
}
function checkEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  check(a === e, `${what}: expected ${e}, got ${a}`);
}

// The scripts in one context, in the page's order; the value of `name`.
function load(names, name, globals = {}) {
  const context = vm.createContext({ TextEncoder, TextDecoder, URLSearchParams, ...globals });
  for (const file of names) vm.runInContext(fs.readFileSync(path.join(web, file), 'utf8'), context, { filename: file });
  return vm.runInContext(name, context);
}

// ---- web/inflate.js: what Node's zlib packs, unpacked the same, whatever
// the blocks (stored, fixed, dynamic); a damaged member refused, never
// unpacked into other bytes.
function checkInflate() {
  const Inflate = load(['inflate.js'], 'Inflate');
  const unpacks = (member) => {
    try {
      return Buffer.from(Inflate.gunzip(new Uint8Array(member)));
    } catch (error) {
      if (!(error instanceof Inflate.Damaged)) throw error;
      return null;
    }
  };
  // A text that repeats at every distance, and bytes that barely do.
  const text = Buffer.from(Array.from({ length: 3000 }, (_, i) => `R${i % 97} = ${(i * 7919) % 10007} ohms\n`).join(''));
  const noise = Buffer.from(Array.from({ length: 70000 }, (_, i) => (i * 2654435761) >>> 24));
  const overlapping = Buffer.from('a'.repeat(1000) + 'ab'.repeat(300));
  const cases = [['empty', Buffer.alloc(0)], ['one byte', Buffer.from('x')], ['text', text], ['noise', noise],
    ['a run that overlaps its copy', overlapping]];
  for (const [what, data] of cases) {
    for (const level of [0, 1, 6, 9]) {
      for (const strategy of [zlib.constants.Z_DEFAULT_STRATEGY, zlib.constants.Z_FIXED, zlib.constants.Z_HUFFMAN_ONLY]) {
        const member = zlib.gzipSync(data, { level, strategy });
        const got = unpacks(member);
        check(got !== null && got.equals(data), `${what}, level ${level}, strategy ${strategy}: unpacked as packed`);
      }
    }
  }
  // A gzip header with a name, a comment, an extra field and its own CRC.
  const plain = zlib.gzipSync(text, { level: 9 });
  const name = Buffer.from('programa.wasm\0');
  const comment = Buffer.from('comentario\0');
  const header = Buffer.concat([plain.subarray(0, 3), Buffer.from([2 | 4 | 8 | 16]), plain.subarray(4, 10),
    Buffer.from([3, 0, 1, 2, 3]), name, comment]);
  const crc = Inflate.crc32(new Uint8Array(header)) & 0xffff;
  const flagged = Buffer.concat([header, Buffer.from([crc & 0xff, crc >> 8]), plain.subarray(10)]);
  check(unpacks(flagged)?.equals(text), 'a header with every optional field');

  // CRC-32 of the usual check string.
  checkEqual(Inflate.crc32(new TextEncoder().encode('123456789')), 0xcbf43926, 'CRC-32 of "123456789"');

  // Damage: every byte of a member changed in turn (the header's time and
  // system aside, which say nothing of the data), cut short, and
  // lengthened: refused, or the same bytes (the bits that pad the stream's
  // last byte are read by nobody), never other bytes.
  const original = text.subarray(0, 4000);
  const member = zlib.gzipSync(original, { level: 9 });
  for (let at = 0; at < member.length; ++at) {
    if (at >= 4 && at < 10) continue;
    for (const flip of [0x01, 0x10, 0x80]) {
      const damaged = Buffer.from(member);
      damaged[at] ^= flip;
      const got = unpacks(damaged);
      check(got === null || got.equals(original), `byte ${at} ^ ${flip}: refused, not unpacked into other bytes`);
    }
  }
  for (const length of [0, 10, 17, member.length - 9, member.length - 1]) {
    check(unpacks(member.subarray(0, length)) === null, `cut to ${length} bytes: refused`);
  }
  check(unpacks(Buffer.concat([member, Buffer.from([0])])) === null, 'a byte past the end: refused');
  check(unpacks(Buffer.from('not gzip at all, not gzip at all')) === null, 'not gzip: refused');
}

checkInflate();
if (failures) {
  console.log(`${failures} failed`);
  process.exit(1);
}
console.log('the page\'s scripts: all passed');
