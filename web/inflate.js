// The program's WebAssembly travels in the page packed with gzip, and so
// does the drawing's script; this unpacks them at once, so that the page
// can compile the program at once too (the browser's own decompression
// streams are asynchronous, and waiting for them put the first prompt
// later). A gzip member (RFC 1952): its header read here, its deflate
// stream unpacked by the page's inflater (web/inflate.c, a WebAssembly
// module of its own, carried as base64 in the data block `inflador`), its
// length and CRC-32 checked; a member damaged on its way is refused, never
// unpacked into other bytes.
'use strict';

const Inflate = (() => {
  class Damaged extends Error {}

  const fromBase64 = (text) => {
    const trimmed = text.trim();
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(trimmed);
    const binary = atob(trimmed);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };

  // The inflater's exports, made the first time they are needed, and where
  // its memory is free: past all it had of its own.
  let inflater = null;
  let free = 0;
  function exports() {
    if (!inflater) {
      let module;
      try {
        module = new WebAssembly.Module(fromBase64(document.getElementById('inflador').textContent));
      } catch (error) {
        // A browser that runs WebAssembly refuses only a damaged inflater.
        throw new Damaged(`the inflater: ${error.message}`);
      }
      inflater = new WebAssembly.Instance(module).exports;
      free = inflater.memory.buffer.byteLength;
    }
    return inflater;
  }
  // The inflater's memory from `free` on, `size` bytes at least.
  function room(size) {
    const { memory } = exports();
    const lacking = free + size - memory.buffer.byteLength;
    if (lacking > 0) memory.grow(Math.ceil(lacking / 65536));
    return new Uint8Array(memory.buffer);
  }

  const word = (bytes, at) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;

  // Where a gzip member's deflate stream starts: after its fixed header and
  // the fields its flags say follow it.
  function streamStart(member) {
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
    if (at > member.length - 8) throw new Damaged('a header past the end');
    return at;
  }

  // The bytes a gzip member holds; a Damaged error when it is not one whole.
  function gunzip(member) {
    const start = streamStart(member);
    // The program is a few hundred kilobytes: a length past 16 MiB is damage.
    const size = word(member, member.length - 4);
    if (size > 1 << 24) throw new Damaged('a length past any program');
    // The member, then the bytes it holds.
    room(member.length + size).set(member, free);
    const out = free + member.length;
    const { inflate, stream_end: streamEnd, crc32: checksum } = exports();
    const written = inflate(free + start, member.length - start - 8, out, size);
    if (written !== size || start + streamEnd() !== member.length - 8 ||
        checksum(out, size) >>> 0 !== word(member, member.length - 8)) {
      throw new Damaged('its stream, its length or its CRC-32 does not match');
    }
    return room(0).slice(out, out + size);
  }

  // What a data block of the page holds: a gzip member written as base64.
  const unpack = (text) => gunzip(fromBase64(text));

  // A script that travels packed in the data block `id`, run once: the
  // value of the one name it defines.
  function script(id, name, file) {
    const text = new TextDecoder().decode(unpack(document.getElementById(id).textContent));
    return new Function(`${text}\nreturn ${name};\n//# sourceURL=${file}`)();
  }

  // The CRC-32 of some bytes, as gzip has it.
  function crc32(bytes) {
    room(bytes.length).set(bytes, free);
    return exports().crc32(free, bytes.length) >>> 0;
  }

  // The page's scripts, packed in its data blocks of class `guion`: each
  // unpacked and run in their order, as a script of the page (its names
  // seen by the others). A damaged one says so in one line, in place of a
  // page that would not start.
  function runScripts(page) {
    // A browser without WebAssembly has been told so (index.html).
    if (page.body.dataset.estado === 'sin-programa') return;
    try {
      for (const block of page.querySelectorAll('script.guion')) {
        const script = page.createElement('script');
        script.textContent = `${new TextDecoder().decode(unpack(block.textContent))}\n//# sourceURL=${block.dataset.nombre}`;
        block.replaceWith(script);
      }
    } catch (error) {
      if (!(error instanceof Damaged)) throw error;
      const line = page.getElementById('sin-programa');
      line.textContent = line.dataset.danada;
      line.hidden = false;
      page.getElementById('entrada').disabled = true;
      page.body.dataset.estado = 'sin-programa';
      console.error('autocorreccion: el programa no arranca:', error);
    }
  }

  return { gunzip, unpack, script, crc32, Damaged, runScripts };
})();
