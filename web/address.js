// How the page keeps a session in its address:
// "?prefijos&sin-dibujo&hoja=...#12%0A10%0A" holds the options and flags in
// its query, the lines read and any text not yet sent in its fragment, and
// the student's sheet of the last pass under `hoja`. Only text: the page
// hands in what its address says and writes what comes back.
'use strict';

const Address = (() => {
  const encoder = new TextEncoder();

  // Each byte as encodeURIComponent writes it in UTF-8 text.
  const BYTE_CODES = Array.from({ length: 256 }, (_, b) => {
    const c = String.fromCharCode(b);
    return b < 128 && /[A-Za-z0-9\-_.!~*'()]/.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
  });
  // A line's bytes as the fragment keeps them.
  function encodeLine(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; ++i) text += BYTE_CODES[bytes[i]];
    return text;
  }

  // The bytes a fragment stands for: %XX is a byte, any other character its
  // UTF-8 bytes, a '%' that does not start %XX itself. Never an error.
  const hexValue = (code) => (code >= 48 && code <= 57 ? code - 48 : code >= 65 && code <= 70 ? code - 55 :
    code >= 97 && code <= 102 ? code - 87 : -1);
  function fragmentBytes(fragment) {
    // At most three bytes for each UTF-16 unit.
    const bytes = new Uint8Array(3 * fragment.length);
    let length = 0;
    for (let i = 0; i < fragment.length; ) {
      const code = fragment.charCodeAt(i);
      const high = code === 37 ? hexValue(fragment.charCodeAt(i + 1)) : -1;
      const low = high >= 0 ? hexValue(fragment.charCodeAt(i + 2)) : -1;
      if (low >= 0) {
        bytes[length++] = high * 16 + low;
        i += 3;
      } else if (code < 128) {
        bytes[length++] = code;
        i += 1;
      } else {
        const character = String.fromCodePoint(fragment.codePointAt(i));
        const encoded = encoder.encode(character);
        bytes.set(encoded, length);
        length += encoded.length;
        i += character.length;
      }
    }
    return bytes.slice(0, length);
  }

  // Lines (each with its final newline) and what follows the last newline,
  // as views of the bytes.
  function splitLines(bytes) {
    const lines = [];
    let start = 0;
    for (let i = bytes.indexOf(10); i >= 0; i = bytes.indexOf(10, start)) {
      lines.push(bytes.subarray(start, i + 1));
      start = i + 1;
    }
    return { lines, rest: bytes.subarray(start) };
  }

  // The first `count` of some lines told apart cheaply: how many, their
  // bytes, and the last of them.
  const linesMark = (lines, bytes, count = lines.length) => `${count} ${bytes} ${count ? encodeLine(lines[count - 1]) : ''}`;

  // The query `search` ("?a&b=1") with `name` set to `value`, or taken out;
  // a name without a value is written bare ("?prefijos").
  function queryWith(search, name, on, value = '') {
    const query = new URLSearchParams(search);
    if (on) query.set(name, value); else query.delete(name);
    const text = query.toString().replace(/=(&|$)/g, '$1');
    return text ? '?' + text : '';
  }

  // The student's sheet of the last pass, kept in the query under SHEET: the
  // number of the pass it answers (the same pass whenever the session's
  // lines are replayed), then a line "NAME=text" for each field typed.
  const SHEET = 'hoja';

  // The sheet's value in a query, null for none.
  const sheetIn = (search) => new URLSearchParams(search).get(SHEET);

  // The texts of a sheet's value, by name, when it answers the pass with
  // this key.
  function sheetTexts(kept, key) {
    const texts = new Map();
    if (kept === null) return texts;
    const [first, ...lines] = kept.split('\n');
    if (first !== key) return texts;
    for (const line of lines) {
      const at = line.indexOf('=');
      if (at > 0) texts.set(line.slice(0, at), line.slice(at + 1));
    }
    return texts;
  }

  // What the query keeps of a sheet, its fields [{ name, text }] in order;
  // null when none is typed.
  function sheetValue(key, fields) {
    const typed = fields.filter((field) => field.text !== '');
    return typed.length ? [key, ...typed.map((field) => `${field.name}=${field.text}`)].join('\n') : null;
  }

  // Whether the sheet kept in `search` answers another pass than `key`'s.
  function sheetOfAnotherPass(search, key) {
    const kept = new URLSearchParams(search).get(SHEET);
    return kept !== null && !kept.startsWith(key + '\n');
  }

  return { encodeLine, fragmentBytes, splitLines, linesMark, queryWith, SHEET, sheetIn, sheetTexts, sheetValue,
    sheetOfAnotherPass };
})();
