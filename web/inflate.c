/* The page's unpacking of what it carries packed (the program's
   WebAssembly, the drawing's script): one deflate stream (RFC 1951) into a
   buffer of the length its gzip member gives, and the CRC-32 to check it.
   A WebAssembly module of its own, with no imports, which web/inflate.js
   runs; in the page's own script the same work took twice as long before
   the browser's compiler had warmed to it, and it stands before the first
   prompt. Any fault of the stream ends it with a negative result, never
   with other bytes than it holds. */

typedef unsigned char byte;
typedef unsigned short entry;
typedef unsigned int word;

/* The lengths and distances of back references: the base of each code and
   its count of extra bits. */
static const entry length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
static const byte length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static const entry distance_base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static const byte distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
/* The order in which a dynamic block gives the lengths of its code-length
   code. */
static const byte length_code_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

enum { longest_code = 15, no_code = 0 };

/* A Huffman code as a table indexed by its next `bits` bits of input: each
   entry the symbol times 16 plus its code's length, no_code where no code
   starts so. */
struct code {
  entry table[1 << longest_code];
  word bits;
};

static struct code literals, distances, code_lengths;

/* The stream being read: its bytes, the next of them, and the bits taken
   from it and not yet used, lowest first. */
static const byte* input;
static word input_length, at, buffer, count;

/* At least `bits` bits in the buffer; zeros past the end of the input,
   which only a damaged stream would use (and then runs into the length
   given for its output). */
static void need(word bits) {
  while (count < bits) {
    buffer |= (word)(at < input_length ? input[at] : 0) << count;
    ++at;
    count += 8;
  }
}

static word take(word bits) {
  need(bits);
  const word value = buffer & ((1u << bits) - 1);
  buffer >>= bits;
  count -= bits;
  return value;
}

/* The code whose lengths are `lengths` (a symbol of length 0 has none). */
static void build(struct code* code, const byte* lengths, word symbols) {
  word per_length[longest_code + 1] = {0};
  word next[longest_code + 1];
  word bits = 1;
  for (word s = 0; s < symbols; ++s) {
    ++per_length[lengths[s]];
    if (lengths[s] > bits) bits = lengths[s];
  }
  per_length[0] = 0;
  next[0] = 0;
  for (word length = 1, first = 0; length <= longest_code; ++length) {
    first = (first + per_length[length - 1]) << 1;
    next[length] = first;
  }
  const word size = 1u << bits;
  for (word i = 0; i < size; ++i) code->table[i] = no_code;
  for (word s = 0; s < symbols; ++s) {
    const word length = lengths[s];
    if (length == 0) continue;
    /* Codes are packed from their first bit on, the input from its lowest. */
    const word value = next[length]++;
    word reversed = 0;
    for (word i = 0; i < length; ++i) reversed |= ((value >> i) & 1) << (length - 1 - i);
    for (word i = reversed; i < size; i += 1u << length) code->table[i] = (entry)(s << 4 | length);
  }
  code->bits = bits;
}

/* The next symbol of `code`, or -1 for bits that start no code. */
static int symbol(const struct code* code) {
  need(code->bits);
  const entry e = code->table[buffer & ((1u << code->bits) - 1)];
  const word length = e & 15;
  if (length == 0) return -1;
  buffer >>= length;
  count -= length;
  return e >> 4;
}

static void fixed_codes(void) {
  byte lengths[288];
  for (word s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  build(&literals, lengths, 288);
  for (word s = 0; s < 30; ++s) lengths[s] = 5;
  build(&distances, lengths, 30);
}

/* A dynamic block's two codes, given by their lengths; 0 when they cannot
   be. */
static int dynamic_codes(void) {
  byte lengths[286 + 30];
  const word literal_count = take(5) + 257;
  const word distance_count = take(5) + 1;
  const word length_code_count = take(4) + 4;
  if (literal_count > 286 || distance_count > 30) return 0;
  byte length_lengths[19] = {0};
  for (word i = 0; i < length_code_count; ++i) length_lengths[length_code_order[i]] = (byte)take(3);
  build(&code_lengths, length_lengths, 19);
  const word total = literal_count + distance_count;
  for (word n = 0; n < total;) {
    const int s = symbol(&code_lengths);
    if (s < 0) return 0;
    if (s < 16) {
      lengths[n++] = (byte)s;
      continue;
    }
    if (s == 16 && n == 0) return 0;
    const byte repeated = s == 16 ? lengths[n - 1] : 0;
    const word times = s == 16 ? 3 + take(2) : s == 17 ? 3 + take(3) : 11 + take(7);
    if (n + times > total) return 0;
    for (word i = 0; i < times; ++i) lengths[n++] = repeated;
  }
  build(&literals, lengths, literal_count);
  build(&distances, lengths + literal_count, distance_count);
  return 1;
}

/* Unpacks the deflate stream of `length` bytes at `source` into the
   `capacity` bytes at `out`. Returns the bytes written, or -1 for a
   damaged stream; the stream's end is told by stream_end(). */
__attribute__((export_name("inflate"))) int inflate(const byte* source, word length, byte* out, word capacity) {
  input = source;
  input_length = length;
  at = buffer = count = 0;
  word written = 0;
  for (word last = 0; !last;) {
    last = take(1);
    const word type = take(2);
    if (type == 0) {
      /* Stored: from the next whole byte, its length and that length's
         complement, then the bytes. */
      at -= count >> 3;
      buffer = count = 0;
      if (at + 4 > input_length) return -1;
      const word size = input[at] | (word)input[at + 1] << 8;
      if ((size ^ 0xffff) != (input[at + 2] | (word)input[at + 3] << 8)) return -1;
      at += 4;
      if (at + size > input_length || written + size > capacity) return -1;
      for (word i = 0; i < size; ++i) out[written++] = input[at++];
      continue;
    }
    if (type == 1) {
      fixed_codes();
    } else if (type != 2 || !dynamic_codes()) {
      return -1;
    }
    for (;;) {
      const int s = symbol(&literals);
      if (s < 0) return -1;
      if (s < 256) {
        if (written >= capacity) return -1;
        out[written++] = (byte)s;
        continue;
      }
      if (s == 256) break;
      if (s > 285) return -1;
      const word size = length_base[s - 257] + take(length_extra[s - 257]);
      const int d = symbol(&distances);
      if (d < 0 || d > 29) return -1;
      const word distance = distance_base[d] + take(distance_extra[d]);
      if (distance > written || written + size > capacity) return -1;
      /* Byte by byte: a reference may overlap what it writes. */
      const byte* from = out + written - distance;
      for (word i = 0; i < size; ++i) out[written + i] = from[i];
      written += size;
    }
  }
  /* The bytes looked ahead and not used belong to what follows. */
  at -= count >> 3;
  if (at > input_length) return -1;
  return (int)written;
}

/* Where the last stream ended, in bytes from its start. */
__attribute__((export_name("stream_end"))) word stream_end(void) { return at; }

/* The CRC-32 of gzip (the reflected polynomial 0xedb88320). */
__attribute__((export_name("crc32"))) word crc32(const byte* bytes, word length) {
  static word table[256];
  if (table[1] == 0) {
    for (word n = 0; n < 256; ++n) {
      word c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  word crc = 0xffffffffu;
  for (word i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}
