// The page's side of the program: what the student types becomes the
// program's input, a line at a time, echoed on the screen when the program
// reads it; the program's output becomes the screen (a form feed clears it);
// the lines read so far live in the address, so that opening it again
// replays the session; after each pass, its picture (web/pictures.js) is
// drawn beside the screen. The program itself is the module that
// createProgram() starts (shell/main_page.cpp).
'use strict';

(() => {
  const screenElement = document.getElementById('pantalla');
  const frame = screenElement.parentElement;
  const input = document.getElementById('entrada');
  const form = document.getElementById('formulario');
  const endButton = document.getElementById('fin');
  const copyButton = document.getElementById('copiar');
  const restartButton = document.getElementById('reiniciar');
  const optionsBox = document.getElementById('opciones');
  const notice = document.getElementById('aviso');
  const pictureBox = document.getElementById('dibujo');
  const pictureHint = pictureBox.innerHTML;
  const showPicture = document.getElementById('ver-dibujo');
  const saveButton = document.getElementById('guardar-dibujo');

  // The program's options that apply to a dialogue, each shown as a check
  // box and kept in the address's query under its name, e.g.
  // With prefijos, values are read as on a schematic (4k7, 100n, 2M2).
  const OPTIONS = [{ name: 'prefijos', argument: '--prefijos', label: 'Prefijos del SI (4k7, 100n, 2M2)' }];

  // Kept in the address's query when the picture is hidden.
  const HIDDEN_PICTURE = 'sin-dibujo';

  // Past this many characters the address stops growing (browsers refuse
  // longer ones); the copy control still has the whole session.
  const LONGEST_ADDRESS = 1000000;
  // Replaying many lines gives the browser its thread back this often (ms).
  const LONGEST_RUN = 8;

  const encoder = new TextEncoder();

  // Each byte as encodeURIComponent writes it in UTF-8 text.
  const BYTE_CODES = Array.from({ length: 256 }, (_, b) => {
    const c = String.fromCharCode(b);
    return b < 128 && /[A-Za-z0-9\-_.!~*'()]/.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
  });
  function encodeLine(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; ++i) text += BYTE_CODES[bytes[i]];
    return text;
  }

  // The bytes a fragment stands for: %XX is a byte, any other character its
  // UTF-8 bytes, a '%' that does not start %XX itself. Never an error.
  function fragmentBytes(fragment) {
    const bytes = [];
    for (let i = 0; i < fragment.length; ) {
      if (fragment[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(fragment.substr(i + 1, 2))) {
        bytes.push(parseInt(fragment.substr(i + 1, 2), 16));
        i += 3;
      } else {
        const character = String.fromCodePoint(fragment.codePointAt(i));
        for (const b of encoder.encode(character)) bytes.push(b);
        i += character.length;
      }
    }
    return Uint8Array.from(bytes);
  }

  // Lines (each with its final newline) and what follows the last newline.
  function splitLines(bytes) {
    const lines = [];
    let start = 0;
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] === 10) {
        lines.push(bytes.slice(start, i + 1));
        start = i + 1;
      }
    }
    return { lines, rest: bytes.slice(start) };
  }

  // Output as the screen shows it: no escape sequence and no other control
  // character but newline and tab.
  function visibleOutput(text) {
    return text.replace(/\x1b\[[0-9;?]*[ -\/]*[@-~]/g, '').replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');
  }
  // A typed control character echoes as a terminal echoes it: ^C for 0x03.
  function visibleEcho(text) {
    return text.replace(/[\x00-\x08\x0b-\x1f\x7f]/g, (c) => (c === '\x7f' ? '^?' : '^' + String.fromCharCode(c.charCodeAt(0) + 64)));
  }

  // The program's WebAssembly, carried inline as base64, compiled once for
  // every session. Compiling on the spot gets the first prompt sooner; a
  // browser that refuses to compile so much at once does it in the
  // background.
  let compiled = null;
  function programBytes() {
    const text = document.getElementById('programa-wasm').textContent.trim();
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  function instantiate(imports, receive) {
    try {
      compiled = compiled || new WebAssembly.Module(programBytes());
      receive(new WebAssembly.Instance(compiled, imports), compiled);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      WebAssembly.instantiate(programBytes(), imports).then(({ instance, module }) => {
        compiled = module;
        receive(instance, module);
      });
    }
    return {};
  }

  function yieldToBrowser() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(null);
    });
  }

  function addressOptions() {
    const query = new URLSearchParams(location.search);
    return OPTIONS.filter((option) => query.has(option.name));
  }

  // Sets or clears a flag of the address's query ("?prefijos&sin-dibujo").
  function setAddressFlag(name, on) {
    const query = new URLSearchParams(location.search);
    if (on) query.set(name, ''); else query.delete(name);
    const text = query.toString().replace(/=(&|$)/g, '$1');
    try {
      history.replaceState(null, '', location.pathname + (text ? '?' + text : '') + location.hash);
    } catch (error) {
      // The change still applies to this page.
    }
  }

  let pictureFormula = 0;  // the formula of the picture shown, 0 for none
  function clearPicture() {
    pictureBox.innerHTML = pictureHint;
    pictureFormula = 0;
    saveButton.disabled = true;
    document.body.dataset.pasadas = '0';
  }

  let current = null;  // the session on the screen
  let fragmentWritten = null;  // the fragment this page last wrote

  // One run of the program, from its start, on the given lines and options.
  class Session {
    constructor(lines, options) {
      this.pending = lines;  // lines not yet read, each ending in a newline
      this.next = 0;  // index of the next of them
      this.offset = 0;  // bytes of it already read
      this.endRequested = false;  // end of input after the pending lines
      this.wake = null;  // wakes the program's read up
      this.ended = false;
      this.linesRead = 0;
      this.fragment = '';
      this.addressFull = false;
      this.screens = [''];  // every screen so far, the current one last
      this.painted = { index: -1, length: 0 };
      this.outputDecoder = new TextDecoder();
      this.echoDecoder = new TextDecoder();
      this.lastYield = performance.now();
      this.submittedAt = null;  // when the line being answered was submitted
      this.args = options.map((option) => option.argument);
      this.passJson = null;  // the last pass's JSON, not yet drawn
      this.passes = 0;
    }

    start() {
      screenElement.textContent = '';
      screenElement.appendChild(document.createTextNode(''));
      document.body.dataset.estado = 'calculando';
      document.body.dataset.lineas = '0';
      createProgram({
        arguments: this.args,
        instantiateWasm: instantiate,
        pageRead: (capacity) => this.read(capacity),
        pageWrite: (bytes) => this.write(bytes),
        pageEnd: () => this.finish(),
        pagePicture: (bytes) => this.passDone(bytes),
      });
    }

    // The program's read: at most one line, or a piece of a long one;
    // nothing at end of input. It waits, without blocking the page, until
    // the student submits a line. A session replaced by another never
    // resumes. A long replay lets the page answer meanwhile, and shows its
    // screen once it waits.
    async read(capacity) {
      if (performance.now() - this.lastYield > LONGEST_RUN) {
        await yieldToBrowser();
        this.lastYield = performance.now();
      }
      while (this.next === this.pending.length && !this.endRequested && this === current) {
        this.waiting();
        await new Promise((resolve) => {
          this.wake = resolve;
        });
        this.wake = null;
        this.lastYield = performance.now();
      }
      if (this !== current) return new Promise(() => {});
      document.body.dataset.estado = 'calculando';
      if (this.next === this.pending.length) return new Uint8Array(0);
      const line = this.pending[this.next];
      const piece = line.subarray(this.offset, Math.min(line.length, this.offset + capacity));
      this.offset += piece.length;
      this.append(visibleEcho(this.echoDecoder.decode(piece, { stream: true })));
      if (this.offset === line.length) this.lineRead(line);
      return piece;
    }

    lineRead(line) {
      this.pending[this.next++] = null;
      this.offset = 0;
      this.linesRead += 1;
      // Each byte takes one to three characters there.
      if (!this.addressFull && this.fragment.length + line.length <= LONGEST_ADDRESS) {
        const encoded = encodeLine(line);
        if (this.fragment.length + encoded.length <= LONGEST_ADDRESS) {
          this.fragment += encoded;
          return;
        }
      }
      this.addressFull = true;
    }

    write(bytes) {
      if (this !== current) return;
      const parts = this.outputDecoder.decode(bytes, { stream: true }).split('\f');
      parts.forEach((part, i) => {
        if (i > 0) this.screens.push('');
        this.append(visibleOutput(part));
      });
    }

    append(text) {
      this.screens[this.screens.length - 1] += text;
    }

    // A pass has ended; its picture is drawn when the screen is painted.
    passDone(bytes) {
      if (this !== current) return;
      this.passJson = bytes;
      this.passes += 1;
    }

    // A fault in a picture must never stop the program: it is reported and
    // the picture left as it was.
    drawPicture() {
      if (this.passJson === null) return;
      const json = new TextDecoder().decode(this.passJson);
      this.passJson = null;
      try {
        const picture = Pictures.draw(json);
        if (picture) {
          pictureBox.innerHTML = picture.svg;
          pictureFormula = picture.formula;
          saveButton.disabled = false;
        }
      } catch (error) {
        console.error('autocorreccion: no se pudo dibujar la pasada:', error);
      }
      document.body.dataset.pasadas = String(this.passes);
    }

    // The screen element gets what was added since it was last painted.
    paint() {
      const index = this.screens.length - 1;
      const text = this.screens[index];
      const node = screenElement.firstChild;
      if (this.painted.index !== index) {
        node.data = text;
      } else if (text.length > this.painted.length) {
        node.appendData(text.slice(this.painted.length));
      }
      this.painted = { index, length: text.length };
      // The end of the screen in view, as on a terminal, once it is laid out.
      requestAnimationFrame(() => {
        frame.scrollTop = frame.scrollHeight;
      });
    }

    // The program waits for a line: the screen and the address catch up.
    waiting() {
      this.paint();
      this.drawPicture();
      this.writeAddress();
      if (!performance.getEntriesByName('primer-indicador').length) performance.mark('primer-indicador');
      // How long the last line took to answer: until the program waits
      // again, and until the frame that shows its answer (for benchmarks).
      if (this.submittedAt !== null) {
        const submittedAt = this.submittedAt;
        document.body.dataset.respuesta = (performance.now() - submittedAt).toFixed(2);
        requestAnimationFrame(() => {
          document.body.dataset.respuestaPintada = (performance.now() - submittedAt).toFixed(2);
        });
        this.submittedAt = null;
      }
      document.body.dataset.lineas = String(this.linesRead);
      document.body.dataset.estado = 'esperando';
    }

    // The program has ended: its last screen stays, and only a new start
    // goes on.
    finish() {
      if (this !== current) return;
      this.ended = true;
      this.paint();
      this.drawPicture();
      this.writeAddress();
      input.disabled = true;
      endButton.disabled = true;
      document.body.dataset.lineas = String(this.linesRead);
      document.body.dataset.estado = 'terminado';
      restartButton.focus();
    }

    writeAddress() {
      fragmentWritten = this.fragment;
      const address = location.pathname + location.search + (this.fragment ? '#' + this.fragment : '');
      try {
        history.replaceState(null, '', address);
      } catch (error) {
        // A browser that keeps file:// pages from rewriting their address
        // still lets them change the fragment.
        location.replace('#' + this.fragment);
      }
      if (this.addressFull) {
        notice.textContent = 'La sesión ya no cabe en la dirección de la página; «Copiar la sesión» la guarda entera.';
      }
    }

    // A line submitted by the student (its bytes, newline included).
    submit(line) {
      if (this.ended || this.endRequested) return;
      this.pending.push(line);
      this.wakeUp();
    }

    endOfInput() {
      if (this.ended) return;
      this.endRequested = true;
      this.wakeUp();
    }

    wakeUp() {
      if (this.wake) {
        this.submittedAt = performance.now();
        this.wake();
      }
    }

    // Every screen of the session, for the copy control.
    text() {
      return this.screens.filter((text) => text !== '').map((text) => (text.endsWith('\n') ? text : text + '\n')).join('\n');
    }
  }

  function begin(lines, options) {
    notice.textContent = '';
    input.disabled = false;
    endButton.disabled = false;
    for (const checkbox of optionsBox.querySelectorAll('input')) {
      checkbox.checked = options.some((option) => option.name === checkbox.name);
    }
    current = new Session(lines, options);
    clearPicture();
    current.start();
  }

  // The session the address holds: its options and its lines; what follows
  // the last newline waits in the input line, unsent.
  function beginFromAddress() {
    const { lines, rest } = splitLines(fragmentBytes(location.hash.slice(1)));
    input.value = new TextDecoder().decode(rest);
    begin(lines, addressOptions());
  }

  function submitLines(texts) {
    for (const text of texts) current.submit(encoder.encode(text + '\n'));
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (input.disabled) return;
    submitLines([input.value]);
    input.value = '';
  });

  input.addEventListener('keydown', (event) => {
    if (event.ctrlKey && !event.altKey && !event.metaKey && (event.key === 'd' || event.key === 'D')) {
      event.preventDefault();
      if (input.value === '') current.endOfInput();
    }
  });

  // Pasted text with newlines is several lines, each sent in order; what
  // follows the last newline stays in the input line.
  input.addEventListener('paste', (event) => {
    const data = event.clipboardData || window.clipboardData;
    if (!data) return;
    event.preventDefault();
    const pasted = data.getData('text').replace(/\r\n?/g, '\n');
    const value = input.value;
    const start = input.selectionStart ?? value.length;
    const end = input.selectionEnd ?? value.length;
    const after = value.slice(end);
    const lines = (value.slice(0, start) + pasted + after).split('\n');
    const rest = lines.pop();
    submitLines(lines);
    input.value = rest;
    const cursor = rest.length - after.length;
    input.setSelectionRange(cursor, cursor);
  });

  endButton.addEventListener('click', () => {
    current.endOfInput();
    input.focus();
  });

  restartButton.addEventListener('click', () => {
    input.value = '';
    begin([], addressOptions());
    input.focus();
  });

  function copyBySelection(text) {
    const box = document.createElement('textarea');
    box.value = text;
    box.setAttribute('readonly', '');
    box.style.position = 'fixed';
    box.style.opacity = '0';
    document.body.appendChild(box);
    box.select();
    const done = document.execCommand('copy');
    box.remove();
    return done;
  }

  copyButton.addEventListener('click', async () => {
    const text = current.text();
    let done = false;
    try {
      await navigator.clipboard.writeText(text);
      done = true;
    } catch (error) {
      done = copyBySelection(text);
    }
    notice.textContent = done ? 'Sesión copiada.' : 'No se pudo copiar la sesión.';
    if (!input.disabled) input.focus();
  });

  for (const option of OPTIONS) {
    const label = document.createElement('label');
    const checkbox = document.createElement('input');
    checkbox.type = 'checkbox';
    checkbox.name = option.name;
    label.append(checkbox, ' ', option.label);
    optionsBox.append(label);
    // A changed option starts the session again on the lines read so far.
    checkbox.addEventListener('change', () => {
      setAddressFlag(option.name, checkbox.checked);
      const { lines } = splitLines(fragmentBytes(current.fragment));
      begin(lines, OPTIONS.filter((o) => optionsBox.querySelector(`input[name="${o.name}"]`).checked));
      input.focus();
    });
  }

  // The picture shown or hidden, as the address says; the choice is kept
  // there, and changes nothing else.
  function applyPictureChoice() {
    pictureBox.hidden = !showPicture.checked;
    saveButton.hidden = !showPicture.checked;
  }
  showPicture.checked = !new URLSearchParams(location.search).has(HIDDEN_PICTURE);
  applyPictureChoice();
  showPicture.addEventListener('change', () => {
    setAddressFlag(HIDDEN_PICTURE, !showPicture.checked);
    applyPictureChoice();
  });

  // The picture shown, as a file of its own: its style goes with it.
  saveButton.addEventListener('click', () => {
    const svg = pictureBox.querySelector('svg');
    if (!svg) return;
    const text = '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg) + '\n';
    const address = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    const link = document.createElement('a');
    link.href = address;
    link.download = `autocorreccion-formula-${pictureFormula}.svg`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 60000);
    notice.textContent = `Dibujo guardado como ${link.download}.`;
  });

  // A fragment changed by hand, or by Back and Forward, is another session.
  window.addEventListener('hashchange', () => {
    if (location.hash.slice(1) !== fragmentWritten) beginFromAddress();
  });

  beginFromAddress();
  input.focus();
})();
