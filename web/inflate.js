// The program's WebAssembly travels in the page compressed with gzip; this
// unpacks it at once, so that the page can compile it at once too (the
// browser's own decompression streams are asynchronous, and waiting for
// them put the first prompt later). A gzip member (RFC 1952) holding one
// deflate stream (RFC 1951), checked by its length and CRC-32: a page
// damaged on its way is refused, never run.
'use strict';

const Inflate = (() => {
  // The lengths and distances of back references: the base of each code and
  // its count of extra bits.
  const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131,
    163, 195, 227, 258];
  const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  const DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  const DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13,
    13];
  // The order in which a dynamic block gives the lengths of its code-length code.
  const LENGTH_CODE_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  class Damaged extends Error {}

  // A Huffman code as a table indexed by the next `bits` bits of input:
  // each entry the symbol times 16 plus its code's length (0: no code).
  function huffman(lengths) {
    const bits = Math.max(1, ...lengths);
    const count = new Array(bits + 1).fill(0);
    for (const length of lengths) count[length] += 1;
    count[0] = 0;
    const next = [0];
    for (let length = 1, code = 0; length <= bits; ++length) {
      code = (code + count[length - 1]) << 1;
      next[length] = code;
    }
    const table = new Uint16Array(1 << bits);
    lengths.forEach((length, symbol) => {
      if (length === 0) return;
      const code = next[length]++;
      // Codes are packed from their first bit on, the input from its lowest.
      let reversed = 0;
      for (let i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
      for (let at = reversed; at < table.length; at += 1 << length) table[at] = (symbol << 4) | length;
    });
    return { table, bits, mask: (1 << bits) - 1 };
  }

  const FIXED_LITERALS = huffman(Array.from({ length: 288 }, (_, s) => (s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8)));
  const FIXED_DISTANCES = huffman(new Array(30).fill(5));

  // A deflate stream's bits, lowest first, and what it writes into `out`.
  class Stream {
    constructor(input, start, out) {
      this.input = input;
      this.at = start;
      this.buffer = 0;
      this.count = 0;
      this.out = out;
      this.written = 0;
    }

    need(count) {
      while (this.count < count) {
        // Past the end it reads zeros, as the look-ahead of a last code may;
        // a stream that truly runs out is caught by the length at its end.
        if (this.at >= this.input.length + 4) throw new Damaged('the compressed program ends early');
        this.buffer |= (this.input[this.at++] ?? 0) << this.count;
        this.count += 8;
      }
    }

    take(count) {
      this.need(count);
      const value = this.buffer & ((1 << count) - 1);
      this.buffer >>>= count;
      this.count -= count;
      return value;
    }

    symbol(code) {
      this.need(code.bits);
      const entry = code.table[this.buffer & code.mask];
      const length = entry & 15;
      if (length === 0) throw new Damaged('a code that no table holds');
      this.buffer >>= length;
      this.count -= length;
      return entry >> 4;
    }

    // A block of stored bytes, from the next whole byte on.
    stored() {
      this.at -= this.count >> 3;
      this.buffer = 0;
      this.count = 0;
      const input = this.input;
      const length = input[this.at] | (input[this.at + 1] << 8);
      const check = input[this.at + 2] | (input[this.at + 3] << 8);
      if ((length ^ 0xffff) !== check || this.at + 4 + length > input.length) throw new Damaged('a stored block');
      this.put(input.subarray(this.at + 4, this.at + 4 + length));
      this.at += 4 + length;
    }

    put(bytes) {
      if (this.written + bytes.length > this.out.length) throw new Damaged('more bytes than its length says');
      this.out.set(bytes, this.written);
      this.written += bytes.length;
    }

    // The two codes of a dynamic block, given by their lengths.
    codes() {
      const literalCount = this.take(5) + 257;
      const distanceCount = this.take(5) + 1;
      const lengthCodeCount = this.take(4) + 4;
      const lengthLengths = new Array(19).fill(0);
      for (let i = 0; i < lengthCodeCount; ++i) lengthLengths[LENGTH_CODE_ORDER[i]] = this.take(3);
      const lengthCode = huffman(lengthLengths);
      const lengths = [];
      while (lengths.length < literalCount + distanceCount) {
        const symbol = this.symbol(lengthCode);
        if (symbol < 16) {
          lengths.push(symbol);
        } else if (symbol === 16) {
          if (lengths.length === 0) throw new Damaged('a repeat with nothing before it');
          lengths.push(...new Array(3 + this.take(2)).fill(lengths[lengths.length - 1]));
        } else {
          lengths.push(...new Array(symbol === 17 ? 3 + this.take(3) : 11 + this.take(7)).fill(0));
        }
      }
      if (lengths.length !== literalCount + distanceCount) throw new Damaged('code lengths past their count');
      return [huffman(lengths.slice(0, literalCount)), huffman(lengths.slice(literalCount))];
    }

    // A block's literals and back references, up to its end code. Most of
    // the time goes here: the stream's state is kept in locals while it runs.
    compressed(literals, distances) {
      const { input, out } = this;
      const { table: literalTable, mask: literalMask } = literals;
      const { table: distanceTable, mask: distanceMask } = distances;
      let { at, buffer, count, written } = this;
      for (;;) {
        // Enough bits for the longest code and its extra bits: zeros past
        // the end of the input, which only a damaged stream would use.
        while (count < 24) {
          buffer |= (input[at++] | 0) << count;
          count += 8;
        }
        let entry = literalTable[buffer & literalMask];
        let length = entry & 15;
        if (length === 0 || at > input.length + 4) throw new Damaged('a code that no table holds');
        buffer >>= length;
        count -= length;
        const symbol = entry >> 4;
        if (symbol < 256) {
          if (written >= out.length) throw new Damaged('more bytes than its length says');
          out[written++] = symbol;
          continue;
        }
        if (symbol === 256) break;
        const code = symbol - 257;
        if (code >= 29) throw new Damaged('a length out of range');
        const size = LENGTH_BASE[code] + (buffer & ((1 << LENGTH_EXTRA[code]) - 1));
        buffer >>= LENGTH_EXTRA[code];
        count -= LENGTH_EXTRA[code];
        while (count < 24) {
          buffer |= (input[at++] | 0) << count;
          count += 8;
        }
        entry = distanceTable[buffer & distanceMask];
        length = entry & 15;
        const distanceCode = entry >> 4;
        if (length === 0 || distanceCode >= 30) throw new Damaged('a distance out of range');
        buffer >>= length;
        count -= length;
        const extra = DISTANCE_EXTRA[distanceCode];
        while (count < extra) {
          buffer |= (input[at++] | 0) << count;
          count += 8;
        }
        const distance = DISTANCE_BASE[distanceCode] + (buffer & ((1 << extra) - 1));
        buffer >>= extra;
        count -= extra;
        if (distance > written || written + size > out.length) throw new Damaged('a reference out of range');
        // Byte by byte: a reference may overlap what it writes.
        for (let from = written - distance, last = written + size; written < last; ) out[written++] = out[from++];
      }
      this.at = at;
      this.buffer = buffer;
      this.count = count;
      this.written = written;
    }

    inflate() {
      for (let last = 0; !last; ) {
        last = this.take(1);
        const type = this.take(2);
        if (type === 0) this.stored();
        else if (type === 1) this.compressed(FIXED_LITERALS, FIXED_DISTANCES);
        else if (type === 2) this.compressed(...this.codes());
        else throw new Damaged('a block of an unknown type');
      }
      // The bytes looked ahead and not used go back to the input.
      this.at -= this.count >> 3;
      return this.at;
    }
  }

  const CRC_TABLE = Int32Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });
  function crc32(bytes) {
    let crc = -1;
    for (let i = 0; i < bytes.length; ++i) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ -1) >>> 0;
  }

  const word = (bytes, at) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;

  // The bytes a gzip member holds; a Damaged error when it is not one whole.
  function gunzip(member) {
    if (member.length < 18 || member[0] !== 0x1f || member[1] !== 0x8b || member[2] !== 8) {
      throw new Damaged('not gzip data');
    }
    const flags = member[3];
    let at = 10;
    if (flags & 4) at += 2 + (member[at] | (member[at + 1] << 8));  // extra fields
    for (const flag of [8, 16]) {  // a name, a comment: each ends in a zero byte
      if (flags & flag) at = member.indexOf(0, at) + 1 || member.length;
    }
    if (flags & 2) at += 2;  // the header's CRC
    // The program is a few hundred kilobytes: a length past 16 MiB is damage.
    const size = word(member, member.length - 4);
    if (size > 1 << 24) throw new Damaged('a length past any program');
    const out = new Uint8Array(size);
    const stream = new Stream(member, at, out);
    const end = stream.inflate();
    if (stream.written !== out.length || end + 8 !== member.length || crc32(out) !== word(member, member.length - 8)) {
      throw new Damaged('its length or CRC-32 does not match');
    }
    return out;
  }

  return { gunzip, crc32, Damaged };
})();
