// The page's scripts that need no browser, under Node: each of web/ loaded
// as the page loads it (a classic script, its one name global), and its
// parts that compute rather than draw checked against cases worked out here
// or against Node's own libraries.
// Usage: node page_scripts_test.js WEB_DIR INFLATER_WASM
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const zlib = require('zlib');

const [web, inflaterWasm] = process.argv.slice(2);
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
  const context = vm.createContext({ TextEncoder, TextDecoder, URLSearchParams, Uint8Array, atob, ...globals });
  for (const file of names) vm.runInContext(fs.readFileSync(path.join(web, file), 'utf8'), context, { filename: file });
  return vm.runInContext(name, context);
}

// ---- web/inflate.js: what Node's zlib packs, unpacked the same, whatever
// the blocks (stored, fixed, dynamic); a damaged member refused, never
// unpacked into other bytes.
function checkInflate() {
  // The page's inflater, in its data block as the page carries it.
  const block = { textContent: `\n${fs.readFileSync(inflaterWasm).toString('base64')}\n` };
  const Inflate = load(['inflate.js'], 'Inflate', { WebAssembly, document: { getElementById: (id) => (id === 'inflador' ? block : null) } });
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
  // A data block of the page: the member as base64, with the blanks around
  // it that the page's markup leaves.
  check(Buffer.from(Inflate.unpack(`\n  ${plain.toString('base64')}\n`)).equals(text), 'a member written as base64');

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

// ---- web/address.js: a session's lines in the fragment and back, a
// hand-edited fragment read as the bytes it stands for, the query's flags
// and the sheet kept in it.
function checkAddress() {
  const Address = load(['address.js'], 'Address');
  const bytes = (text) => Array.from(new TextEncoder().encode(text));
  const encoded = (text) => Address.encodeLine(new TextEncoder().encode(text));
  checkEqual(encoded('12\n'), '12%0A', 'a line and its newline');
  checkEqual(encoded("a b&c=d#e%f?g/h\t~*'()!-_."), "a%20b%26c%3Dd%23e%25f%3Fg%2Fh%09~*'()!-_.", 'what the fragment escapes');
  checkEqual(encoded('µ'), '%C2%B5', 'a character as its UTF-8 bytes');
  for (const text of ['', '12\n10\n', 'µΩ €\x01\x7f\n', '%ZZ%2', '100%\n']) {
    checkEqual(Array.from(Address.fragmentBytes(encoded(text))), bytes(text), `${JSON.stringify(text)} back from its fragment`);
  }
  // Typed by hand: a bad escape and a lone % are themselves, a character
  // its UTF-8 bytes, an escape of half a character that byte alone.
  checkEqual(Array.from(Address.fragmentBytes('%ZZ%2')), bytes('%ZZ%2'), 'bad escapes');
  checkEqual(Array.from(Address.fragmentBytes('%e0%A4x')), [0xe0, 0xa4, 0x78], 'escapes of either case, broken UTF-8');
  checkEqual(Array.from(Address.fragmentBytes('Ω😀')), [0xce, 0xa9, 0xf0, 0x9f, 0x98, 0x80], 'characters typed as such');
  const split = Address.splitLines(new TextEncoder().encode('12\n\n10\nrest'));
  checkEqual(split.lines.map((line) => new TextDecoder().decode(line)), ['12\n', '\n', '10\n'], 'lines, each with its newline');
  checkEqual(new TextDecoder().decode(split.rest), 'rest', 'what follows the last newline');
  checkEqual(Address.linesMark(split.lines, 7), '3 7 10%0A', 'lines told apart: their count, bytes and last');
  checkEqual(Address.linesMark(split.lines, 4, 2), '2 4 %0A', 'the first two of them');
  checkEqual(Address.linesMark([], 0), '0 0 ', 'none');

  checkEqual(Address.queryWith('', 'prefijos', true), '?prefijos', 'a flag is written bare');
  checkEqual(Address.queryWith('?prefijos&sin-dibujo', 'prefijos', false), '?sin-dibujo', 'a flag taken out');
  checkEqual(Address.queryWith('?prefijos', 'prefijos', false), '', 'the last flag taken out leaves no query');
  checkEqual(Address.queryWith('?corregir', Address.SHEET, true, '3\nTH=1,386'), '?corregir&hoja=3%0ATH%3D1%2C386',
    'the sheet kept under its name');

  const search = Address.queryWith('?corregir', Address.SHEET, true, '3\nTH=1,386\nTL=21,4 mA\nbad\n=x');
  const kept = Address.sheetIn(search);
  checkEqual(kept, '3\nTH=1,386\nTL=21,4 mA\nbad\n=x', 'the sheet\'s value in the query');
  checkEqual(Array.from(Address.sheetTexts(kept, '3')), [['TH', '1,386'], ['TL', '21,4 mA']], 'the texts of the pass kept');
  checkEqual(Array.from(Address.sheetTexts(kept, '4')), [], 'none for another pass');
  checkEqual(Array.from(Address.sheetTexts(Address.sheetIn('?corregir'), '3')), [], 'none without a sheet');
  checkEqual(Address.sheetValue('3', [{ name: 'TH', text: '1,386' }, { name: 'TL', text: '' }, { name: 'TT', text: 'x=y' }]),
    '3\nTH=1,386\nTT=x=y', 'the fields typed, in order');
  checkEqual(Address.sheetValue('3', [{ name: 'TH', text: '' }]), null, 'no sheet when nothing is typed');
  check(Address.sheetOfAnotherPass(search, '4') && !Address.sheetOfAnotherPass(search, '3') &&
        !Address.sheetOfAnotherPass('?corregir', '3'), 'a sheet kept for another pass');
}

// ---- web/screen.js: the output as the screen shows it, the echo of a
// typed control character, and what the page says of an entry the program
// could not take whole, in each fault's words, from the program's readings.
function checkScreen() {
  const ProgramScreen = load(['screen.js'], 'ProgramScreen');
  checkEqual(ProgramScreen.visibleOutput('a\x1b[H\x1b[2Jb\x1b[?25lc\td\ne\x07\x7f'), 'abc\td\ne',
    'escape sequences and control characters left out, tab and newline kept');
  checkEqual(ProgramScreen.visibleEcho('a\x01\x1b\x7f\tb'), 'a^A^[^?\tb', 'control characters typed, as a terminal echoes them');
  check(ProgramScreen.blank(' \n\t') && !ProgramScreen.blank(' x'), 'a blank screen');

  const said = (entry) => ProgramScreen.entryText({ prefixed: '', answer: false, ...entry });
  checkEqual(said({ entry: '4.700', fault: 'AmbiguousPoint', decimal: '4.7', thousands: '4700' }),
    'El programa leyó «4.700» con su punto decimal, 4.7; si quiso decir 4700, escríbalo sin el punto.', 'an ambiguous point');
  checkEqual(said({ entry: '1.5', fault: 'NotAnInteger', answer: true }),
    '«1.5» no es un número entero: el programa tomó lo que pudo, y lo que no tomó queda para las preguntas siguientes.',
    'a number with decimals at an answer');
  checkEqual(said({ entry: 'abc', fault: 'NotANumber', answer: true }),
    'El programa no entendió «abc» como una respuesta: tomó lo que pudo, y lo que no tomó queda para las preguntas siguientes.',
    'no number at an answer');
  checkEqual(said({ entry: '4k7', fault: 'NotANumber', prefixed: '4700' }),
    'El programa no entendió «4k7» como un número: tomó lo que pudo, y lo que no tomó queda para las preguntas siguientes. ' +
    'Con la casilla «Prefijos del SI» se lee 4700.', 'a prefix without the box');
  check(said({ entry: 'x'.repeat(45), fault: 'NotANumber' }).startsWith(`El programa no entendió «${'x'.repeat(40)}…» `),
    'a long entry cut at 40 characters');
}

// ---- web/sheet.js: a field's mark in words, its look, and the counts.
function checkSheet() {
  const Sheet = load(['sheet.js'], 'Sheet');
  checkEqual(Sheet.markText({ mark: 'mal', reason: 'escala: en ms, no en s', program: '1.386 s' }),
    'mal; escala: en ms, no en s; programa 1.386 s', 'a wrong figure, its reason and the program\'s');
  checkEqual(Sheet.markText({ mark: 'bien', reason: '', program: '0.000021 A' }), 'bien; programa 0.000021 A', 'a right one');
  checkEqual(Sheet.markText({ mark: 'mal', reason: 'coma: 10 veces', program: '1.386 s' }, false), 'mal; coma: 10 veces',
    'without the program\'s figure, while the student is to find it');
  checkEqual(Sheet.markText({ mark: '', notice: "'abc' no es un número" }), "'abc' no es un número", 'a figure not read');
  checkEqual(Sheet.markText({ mark: '' }), '', 'an empty field');
  checkEqual(['bien', 'mal', ''].map((mark) => Sheet.noteOf({ mark, notice: mark ? '' : 'x' })), ['bien', 'mal', 'ilegible'],
    'each field\'s look');
  checkEqual(Sheet.noteOf({ mark: '', notice: '' }), '', 'an empty field has no look');
  checkEqual(Sheet.summaryText({ bien: 2, arrastrado: 1, mal: 3, first_error: 'TH' }),
    'bien 2, arrastrado 1, mal 3; primer error: TH', 'the counts and the first error');
  checkEqual(Sheet.summaryText({ bien: 1, arrastrado: 0, mal: 0, first_error: '' }), 'bien 1, arrastrado 0, mal 0', 'no error');
  checkEqual(Sheet.summaryText({ bien: 0, arrastrado: 0, mal: 0 }), '', 'nothing before a figure is answered');
}

// ---- web/exercise.js: the links of a student's exercise and of a class's
// handouts, both ways, whatever a name holds; what the program is asked;
// the statement's pass; a value in words.
function checkExercise() {
  const Exercise = load(['exercise.js'], 'Exercise');
  const names = ['Pérez, Ana', 'Ana & Beto', 'a+b=c#d%e', '<img src=x>', "O'Neil \"el Tano\"", '  Ñu  '];
  for (const name of names) {
    const link = { formula: '36', seed: 'curso 2027 #2', name, intento: '3', id: '30.111;222', series: 'E24' };
    checkEqual(Exercise.studentLink(Exercise.studentFragment(link)), link, `a student's link, both ways: ${name}`);
  }
  checkEqual(Exercise.studentFragment({ formula: '12', seed: '1', name: 'Pérez, Ana', intento: 1, id: null, series: 'E12' }),
    'ejercicio=12&semilla=1&alumno=P%C3%A9rez%2C%20Ana', 'a link says only what differs from its defaults');
  checkEqual(Exercise.studentLink('ejercicio=9&alumno=Ana'),
    { formula: '9', seed: '1', name: 'Ana', intento: '1', id: null, series: 'E12' }, 'a link\'s defaults');
  checkEqual(Exercise.studentLink('12%0A10%0A'), null, 'a session is no link');
  checkEqual(Exercise.classLink('ejercicio=9&alumno=Ana'), null, 'a student\'s link is no class\'s');
  const list = 'grupo;alumno\nA;Pérez, Ana\nB;Beto';
  checkEqual(Exercise.classLink(Exercise.classFragment({ formula: '49', seed: '7', list, series: 'E12' })),
    { formula: '49', seed: '7', list, series: 'E12' }, 'a class\'s link, both ways');
  checkEqual(Exercise.classLink('ejercicios='), { formula: '', seed: '1', list: '', series: 'E12' }, 'the form\'s link');
  checkEqual(Exercise.pageAddress('file:///x/index.html?corregir#ejercicio=9'), 'file:///x/index.html', 'the page\'s address');
  checkEqual(Exercise.studentRequest({ formula: '9', seed: 's', series: 'E12', name: 'Ana', intento: '2', id: null }),
    ['9', 's', 'E12', 'Ana', '2'].join('\0'), 'a student\'s request without an id');
  checkEqual(Exercise.studentRequest({ formula: '9', seed: 's', series: 'E24', name: 'Ana', intento: '1', id: '' }),
    ['9', 's', 'E24', 'Ana', '1', ''].join('\0'), 'a student\'s request with an empty id');
  checkEqual(Exercise.classRequest({ formula: '12', seed: '1', series: 'E12', list: 'Ana\nBeto' }), ['12', '1', 'E12', 'Ana\nBeto'].join('\0'),
    'a class\'s request');
  const pass = { formula: 9, inputs: [{ name: 'RA' }], figures: [{ name: 'TH' }], verdicts: [{ name: 'x' }],
    picture: [{ name: 'y' }], workings: [{ name: 'TH' }], sheet: [{ name: 'TH', label: 'TH (s)' }] };
  checkEqual(Exercise.statementPass(pass), { ...pass, figures: [], verdicts: [], picture: [], workings: [] },
    'a statement draws the circuit without the program\'s figures');
  checkEqual(Exercise.valueText({ name: 'C', unit: 'F', text: '0.0000001' }), 'C = 0,0000001 F', 'a value with a comma');
  checkEqual(Exercise.valueText({ name: 'analisis', unit: '', text: '2', choice: 'Analisis en alterna' }),
    'analisis = 2 (Analisis en alterna)', 'an answer in words');
}

// ---- web/kept.js: what the tab and the browser keep, found again only for
// the same page, the same lines and what the address then had.
function checkKept() {
  const Kept = load(['kept.js'], 'Kept');
  const storage = () => {
    const items = new Map();
    return { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, String(value)),
      removeItem: (key) => items.delete(key) };
  };
  const tab = storage();
  const record = { path: '/a/index.html', lines: '2 5 5%0A', rest: '', sheetInAddress: null, unwritten: '1000%0A', text: '47k',
    sheet: '1\nTH=1' };
  Kept.keepInTab(tab, record);
  checkEqual(Kept.keptInTab(tab, record), { unwritten: '1000%0A', text: '47k', sheet: '1\nTH=1' },
    'the same page, lines and address');
  checkEqual(Kept.keptInTab(tab, { ...record, rest: '4' }), { unwritten: '1000%0A', text: null, sheet: '1\nTH=1' },
    'an address whose text after the lines is not the one kept with them');
  checkEqual(Kept.keptInTab(tab, { ...record, sheetInAddress: '1\nTH=2' }), { unwritten: '1000%0A', text: '47k', sheet: null },
    'another sheet');
  checkEqual(Kept.keptInTab(tab, { ...record, lines: '3 7 1%0A' }), null, 'other lines');
  checkEqual(Kept.keptInTab(tab, { ...record, path: '/b/index.html' }), null, 'another page');
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); }, removeItem() {} };
  Kept.keepInTab(refusing, record);
  checkEqual(Kept.keptInTab(refusing, record), null, 'a storage that refuses keeps nothing');
  checkEqual(Kept.keptInTab(null, record), null, 'no storage at all');

  const browser = storage();
  checkEqual(Kept.lastSession(browser, 'e1'), null, 'no last session yet');
  Kept.keepLast(browser, 'e1', { address: '?prefijos#12%0A', lines: 1, at: 5 });
  checkEqual(Kept.lastSession(browser, 'e1'), { address: '?prefijos#12%0A', lines: 1, at: 5 }, 'the last session of a build');
  checkEqual(Kept.lastSession(browser, 'e2'), null, 'none for another build');
  Kept.keepLast(browser, 'e1', { address: '?prefijos', lines: 0, at: 6 });
  checkEqual(Kept.lastSession(browser, 'e1'), null, 'nothing to go on with without a fragment');
  Kept.keepLast(browser, 'e1', { address: '#12%0A', lines: 1, at: 7 });
  Kept.forgetLast(browser, 'e1');
  checkEqual(Kept.lastSession(browser, 'e1'), null, 'forgotten');
}

checkInflate();
checkAddress();
checkKept();
checkScreen();
checkSheet();
checkExercise();
if (failures) {
  console.log(`${failures} failed`);
  process.exit(1);
}
console.log('the page\'s scripts: all passed');
