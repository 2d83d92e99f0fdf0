// The page's side of the program: what the student types becomes the
// program's input, a line at a time, echoed on the screen when the program
// reads it; the program's output becomes the screen (a form feed clears it);
// the lines read so far live in the address, so that opening it again
// replays the session; after each pass, its picture (web/pictures.js) is
// drawn beside the screen. No single key or click loses work: whatever ends,
// restarts or changes a session first leaves a history entry that Back
// returns to. The program itself is the module that createProgram() starts
// (hosts/page/main.cpp); the scripts before this one, each one name, keep
// the address (Address), paint the screen (ProgramScreen), show the
// student's sheet (Sheet) and the picture (Picture, drawn by Pictures), and
// unpack the program (Inflate).
'use strict';

(() => {
  // A browser without WebAssembly has been told so (index.html).
  if (document.body.dataset.estado === 'sin-programa') return;
  const $ = (id) => document.getElementById(id);
  const screenElement = $('pantalla');
  const frame = screenElement.parentElement;
  const announcer = $('anuncio');
  const input = $('entrada');
  const form = $('formulario');
  const endNotice = $('final');
  const endButton = $('fin');
  const copyButton = $('copiar');
  const undoButton = $('deshacer');
  const restartButton = $('reiniciar');
  const optionsBox = $('opciones');
  const notice = $('aviso');
  const misread = $('lectura');
  const misreadText = $('lectura-texto');
  const misreadUndo = $('lectura-deshacer');
  const showPicture = $('ver-dibujo');
  const saveButton = $('guardar-dibujo');
  const printOptions = $('impresion-opciones');
  const printScreen = $('impresion-pantalla');
  const picture = new Picture.View({ box: $('dibujo'), workings: $('desarrollo'), list: $('desarrollo-cifras'),
    save: saveButton });
  // The class's exercises (web/exercise.js) travel packed: run the first
  // time an address is a student's or a class's.
  let exerciseScript = null;
  const exercises = () => {
    exerciseScript = exerciseScript ?? Inflate.script('ejercicios', 'Exercise', 'exercise.js');
    return exerciseScript;
  };
  let statementView = null;
  const statement = () => {
    statementView = statementView ?? new (exercises().Statement)({ box: $('enunciado'), title: $('enunciado-titulo'),
      formula: $('enunciado-formula'), values: $('enunciado-valores'), notice: $('enunciado-aviso') });
    return statementView;
  };
  const revealButton = $('ver-cifras');
  const copyRowButton = $('copiar-fila');

  // The program's options that apply to a dialogue, each shown as a check
  // box and kept in the address's query under its name, e.g.
  // With prefijos, values are read as on a schematic (4k7, 100n, 2M2).
  // With desarrollo, each pass's JSON carries the working of each figure,
  // shown beside the screen. With corregir, it names the figures of the
  // student's sheet, which the program marks as they are typed.
  const OPTIONS = [
    { name: 'prefijos', argument: '--prefijos', label: 'Prefijos del SI (4k7, 100n, 2M2)' },
    { name: 'desarrollo', argument: '--desarrollo', label: 'Ver el desarrollo' },
    { name: 'corregir', argument: '--corregir', label: 'Corregir mi hoja' },
  ];

  // Kept in the address's query when the picture is hidden.
  const HIDDEN_PICTURE = 'sin-dibujo';

  // Past this many characters the address stops growing (browsers refuse
  // longer ones); the copy control still has the whole session.
  const LONGEST_ADDRESS = 1000000;
  // Replaying many lines gives the browser its thread back this often (ms).
  const LONGEST_RUN = 8;
  // Text typed and not yet sent, and a sheet's fields, reach the address once
  // typing pauses this long (ms); the tab's own storage has them at once.
  const TYPING_PAUSE = 250;
  // Lines that come faster than the address can be stored share one write:
  // a write waits for this many times the last one's length since it ended,
  // so that storing a long session's address never takes more than a small
  // share of the page's time; meanwhile the tab's storage has the lines the
  // address lacks.
  const ADDRESS_SHARE = 100;
  // However long it took, the address is at most this far behind (ms); the
  // tab's storage has the lines it lacks.
  const LONGEST_LAG = 2000;
  // The build of this page, the key of what the browser keeps of it (its
  // last session): a session kept by another build may not replay the same.
  const EDITION = document.querySelector('meta[name="edicion"]')?.content ?? '';
  // The tab's storage and the browser's; null where the browser refuses them.
  const storage = (kind) => {
    try {
      return window[kind];
    } catch (error) {
      return null;
    }
  };
  const tabStorage = storage('sessionStorage');
  const browserStorage = storage('localStorage');
  // The live region reads out at most this much of what a line added.
  const LONGEST_ANNOUNCEMENT = 4000;

  const encoder = new TextEncoder();
  const { encodeLine, fragmentBytes, splitLines } = Address;
  const { visibleOutput, visibleEcho, blank } = ProgramScreen;

  // The program's WebAssembly, carried inline compressed (gzip, as base64),
  // unpacked and compiled once for every session. Compiling on the spot gets
  // the first prompt sooner; a browser that refuses to compile so much at
  // once does it in the background.
  let compiled = null;
  const programBytes = () => Inflate.unpack($('programa-wasm').textContent);
  function instantiate(imports, receive) {
    try {
      compiled = compiled || new WebAssembly.Module(programBytes());
      receive(new WebAssembly.Instance(compiled, imports), compiled);
    } catch (error) {
      if (!(error instanceof RangeError)) {
        cannotStart(error);
        return {};
      }
      WebAssembly.instantiate(programBytes(), imports).then(({ instance, module }) => {
        compiled = module;
        receive(instance, module);
      }, cannotStart);
    }
    return {};
  }

  // The program cannot start here: one line says so, in place of a screen
  // that would stay blank (index.html says it for a browser that cannot run
  // this script at all).
  function cannotStart(error) {
    console.error('autocorreccion: el programa no arranca:', error);
    const line = $('sin-programa');
    if (error instanceof Inflate.Damaged) line.textContent = line.dataset.danada;
    line.hidden = false;
    input.disabled = true;
    endButton.disabled = true;
    document.body.dataset.estado = 'sin-programa';
  }

  function yieldToBrowser() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(null);
    });
  }

  // ---- The address: "?prefijos&sin-dibujo#12%0A10%0A": the options and
  // flags in its query, the lines read and any text not yet sent in its
  // fragment.
  const queryWith = (name, on, value = '') => Address.queryWith(location.search, name, on, value);
  function addressOptions() {
    const query = new URLSearchParams(location.search);
    return OPTIONS.filter((option) => query.has(option.name));
  }
  function checkedOptions() {
    return OPTIONS.filter((option) => optionsBox.querySelector(`input[name="${option.name}"]`).checked);
  }
  // The options in force, in words, for the copy and the printout.
  function optionsText(options) {
    return 'Opciones: ' + OPTIONS.map((option) => `${option.label}: ${options.includes(option) ? 'sí' : 'no'}`).join('; ') + '.';
  }

  let fragmentWritten = null;  // the fragment this page last wrote or replayed
  let addressFreeAt = 0;  // when the address may be written again

  function replaceAddress(query, fragment) {
    fragmentWritten = fragment;
    const address = location.pathname + query + (fragment ? '#' + fragment : '');
    try {
      history.replaceState(null, '', address);
    } catch (error) {
      // A browser that keeps file:// pages from rewriting their address
      // still lets them change the fragment.
      location.replace('#' + fragment);
    }
  }

  // A new history entry for what a control is about to do, so that Back
  // returns to the session as it was; the entry left behind is brought up to
  // date first, with the text not yet sent.
  function pushAddress(query, fragment) {
    if (current) current.writeAddress();
    fragmentWritten = fragment;
    try {
      history.pushState(null, '', location.pathname + query + (fragment ? '#' + fragment : ''));
    } catch (error) {
      // Without history the control still acts.
    }
  }

  // ---- Text typed and not yet sent, and the sheet's texts: in the address
  // once typing pauses, and at once in the tab's own storage (web/kept.js),
  // so that a reload finds them even a moment after the last key. A held
  // key writes the address once, not at every repeat (which the browser
  // would throttle, dropping the last).
  function keepInTab() {
    Kept.keepInTab(tabStorage, { path: location.pathname, lines: current.addressLinesMark(), rest: current.unsentInAddress,
      sheetInAddress: Address.sheetIn(location.search), unwritten: current.unwritten(), text: input.value, sheet: sheetNow() });
  }
  let typingTimer = 0;
  function typingChanged() {
    keepInTab();
    clearTimeout(typingTimer);
    document.body.dataset.direccion = 'pendiente';
    typingTimer = setTimeout(() => current.writeAddress(), TYPING_PAUSE);
  }

  // The query the address is to have: the sheet of the pass drawn, unless
  // the address keeps another pass's, which keeps its own history entry
  // until the new sheet is first typed in (sheetChanged).
  function addressQuery() {
    if (!sheet || Address.sheetOfAnotherPass(location.search, sheet.key)) return location.search;
    const value = sheetNow();
    return queryWith(Address.SHEET, value !== null, value ?? '');
  }

  // ---- The last session, kept by the browser for this build of the page:
  // the plain file opened again offers to go on with it («Seguir la última
  // sesión») or to forget it («Olvidar», for a computer others use too).
  // While it is offered, nothing else is kept in its place; the first line
  // of a new session takes its place.
  const lastBox = $('ultima');
  let lastOffered = null;
  function offerLast() {
    lastOffered = location.search === '' && location.hash === '' ? Kept.lastSession(browserStorage, EDITION) : null;
    lastBox.hidden = lastOffered === null;
    if (!lastOffered) return;
    const when = new Date(lastOffered.at).toLocaleString('es', { dateStyle: 'long', timeStyle: 'short' });
    $('ultima-texto').textContent = `Este navegador guarda la última sesión de esta página: ${lastOffered.lines} ` +
      `${lastOffered.lines === 1 ? 'línea' : 'líneas'}, del ${when}.`;
  }
  function closeOffer() {
    lastOffered = null;
    lastBox.hidden = true;
  }
  function keepLast(query, fragment, lines) {
    if (lastOffered || !fragment) return;
    Kept.keepLast(browserStorage, EDITION, { address: query + '#' + fragment, lines, at: Date.now() });
  }
  $('seguir').addEventListener('click', () => {
    const { address } = lastOffered;
    closeOffer();
    replaceAddress(address.slice(0, address.indexOf('#')), address.slice(address.indexOf('#') + 1));
    beginFromAddress();
    input.focus();
  });
  $('olvidar').addEventListener('click', () => {
    Kept.forgetLast(browserStorage, EDITION);
    closeOffer();
    notice.textContent = 'Se olvidó la última sesión: este navegador ya no la guarda.';
    input.focus();
  });

  const view = new ProgramScreen.View(screenElement);

  // ---- The student's sheet of the last pass (web/sheet.js). Every change
  // sends all the fields' texts to the program, which reads and marks them
  // as -c does, and the marks are shown at once, in the same frame: each
  // with its reason, the working of a wrong one, the counts; the picture's
  // label of each figure takes its mark too.
  const sheetView = new Sheet.View({ box: $('hoja'), list: $('hoja-cifras'), summary: $('hoja-resumen'),
    tolerance: $('hoja-tolerancia'), announcer: $('hoja-anuncio') }, sheetChanged);
  let sheet = null;  // { session, key, pass }: the pass the fields answer

  // The sheet's value as the address keeps it; null without one.
  const sheetNow = () => (sheet ? Address.sheetValue(sheet.key, sheetView.texts()) : null);

  // A field changed: marked at once, kept in the address once typing
  // pauses. A sheet of another pass kept in the address is left in a
  // history entry of its own, which Back returns to.
  function sheetChanged() {
    markSheet();
    if (Address.sheetOfAnotherPass(location.search, sheet.key)) {
      const value = sheetNow();
      pushAddress(queryWith(Address.SHEET, value !== null, value ?? ''), fragmentWritten ?? '');
    }
    typingChanged();
  }

  // The fields of the pass drawn, their texts those the tab kept (`kept`, a
  // sheet's value) or else the address's.
  function showSheet(pass, session, kept) {
    const figures = pass.sheet ?? [];
    const key = String(session.passes);
    sheet = figures.length ? { session, key, pass: session.passes, fields: figures } : null;
    sheetView.show(figures, Address.sheetTexts(kept ?? Address.sheetIn(location.search), key));
    markSheet();
    // The way there beside the input, where the student is.
    sheetReady.hidden = figures.length === 0;
    sheetReady.textContent = `Ir a la hoja: ${figures.length} cifras`;
    if (figures.length) {
      $('hoja-anuncio').textContent = `La pasada terminó: su hoja tiene ${figures.length} cifras para corregir.`;
    }
  }
  const sheetReady = $('ir-hoja');
  sheetReady.addEventListener('click', () => {
    const first = sheetView.fields[0]?.input;
    if (!first) return;
    first.scrollIntoView({ block: 'center' });
    first.focus({ preventScroll: true });
  });

  // The fields' texts to the program, which hands back their marks
  // (sheetMarked) before this returns.
  function markSheet() {
    // Only against the pass drawn: one ended since is the program's now.
    if (!sheet || sheet.session !== current || sheet.session.passes !== sheet.pass) return;
    const module = sheet.session.module;
    const bytes = encoder.encode(sheetView.texts().map(({ text }) => text.replace(/\n/g, ' ')).join('\n'));
    const at = module._page_sheet_text(bytes.length);
    module.HEAPU8.set(bytes, at);
    module._page_mark_sheet();
  }

  // The program's marks, a field each in order.
  function sheetMarked(session, marks) {
    if (!sheet || sheet.session !== session) return;
    sheetView.showMarks(marks);
    picture.showMarks(new Map(sheetView.fields.map((field, i) => [field.name, marks.fields[i]?.mark ?? ''])));
  }

  // ---- A student's exercise (web/exercise.js): the program's figures (the
  // screen, the picture's figures, the program's part of each mark) stay
  // out of sight until the student asks for them; the address keeps that
  // under CIFRAS.
  const CIFRAS = 'cifras';
  const figuresShown = () => !current?.link?.student || new URLSearchParams(location.search).has(CIFRAS);

  function applyFiguresChoice() {
    const shown = figuresShown();
    if (shown) document.body.dataset.cifras = 'si'; else delete document.body.dataset.cifras;
    revealButton.setAttribute('aria-pressed', String(shown));
    revealButton.textContent = shown ? 'Ocultar las cifras del programa' : 'Ver las cifras del programa';
    sheetView.showProgram(shown);
  }

  // The last pass's picture: whole, or as the statement draws it.
  function drawPass(session) {
    if (!session.lastPass) return;
    const { json, pass } = session.lastPass;
    if (figuresShown()) picture.draw(json, pass); else picture.draw(JSON.stringify(exercises().statementPass(pass)), pass, true);
  }

  revealButton.addEventListener('click', () => {
    replaceAddress(queryWith(CIFRAS, !figuresShown()), fragmentWritten ?? '');
    applyFiguresChoice();
    drawPass(current);
    markSheet();
  });

  // The student's row of the class sheet, with the figures as typed.
  copyRowButton.addEventListener('click', async () => {
    if (!sheet || sheet.session !== current) return;
    const labels = new Map(sheet.fields.map((field) => [field.name, field.label]));
    const typed = sheetView.texts().flatMap(({ name, text }) => [labels.get(name), text.replace(/\0/g, '')]);
    const row = current.ask('_page_student_row', typed.join('\0'));
    const done = await copyText(row);
    $('enunciado-aviso').textContent = done ? 'Fila copiada: péguela en la planilla de la clase, o envíela al docente.' :
      'No se pudo copiar la fila.';
  });

  // ---- The class's handouts (web/exercise.js), from their link or the
  // form: the formulas with exercises in the form, then a page per student.
  const handoutsBox = $('hojas-alumnos');
  const problemsBox = $('hojas-problemas');
  const handoutsForm = $('hojas-formulario');
  function showHandouts(session, link) {
    const select = $('hojas-formula');
    const formulas = JSON.parse(session.ask('_page_exercise_formulas', ''));
    select.replaceChildren(...formulas.map(({ formula, title }) => new Option(`${formula}: ${title}`, String(formula))));
    select.value = link.formula || String(formulas[0].formula);
    $('hojas-semilla').value = link.seed;
    $('hojas-serie').value = link.series;
    $('hojas-lista').value = link.list;
    problemsBox.replaceChildren();
    handoutsBox.replaceChildren();
    if (!link.formula || !link.list.trim()) return;
    const classes = JSON.parse(session.ask('_page_class_handouts', exercises().classRequest(link)));
    const problems = classes.error ? [classes.error] : classes.problems;
    problemsBox.replaceChildren(...problems.map((text) => {
      const line = document.createElement('p');
      line.textContent = text;
      return line;
    }));
    if (classes.error || problems.length) return;
    exercises().handouts(handoutsBox, classes, link, exercises().pageAddress(location.href), Picture.statement);
    for (const svg of handoutsBox.querySelectorAll('svg')) Picture.fit(svg);
    document.body.dataset.hojas = String(classes.students.length);
  }

  handoutsForm.addEventListener('submit', (event) => {
    event.preventDefault();
    const link = { formula: $('hojas-formula').value, seed: $('hojas-semilla').value, list: $('hojas-lista').value,
      series: $('hojas-serie').value };
    pushAddress('', exercises().classFragment(link));
    beginFromAddress();
  });

  function clearPicture() {
    sheet = null;
    sheetView.clear();
    sheetReady.hidden = true;
    picture.clear();
    document.body.dataset.pasadas = '0';
  }

  let current = null;  // the session on the screen

  // One run of the program, from its start, on the given lines and options.
  class Session {
    constructor(lines, options) {
      this.pending = lines;  // lines not yet read, each ending in a newline
      this.next = 0;  // index of the next of them
      this.offset = 0;  // bytes of it already read
      this.endRequested = false;  // end of input after the pending lines
      this.wake = null;  // wakes the program's read up
      this.waitingNow = false;
      this.ended = false;
      this.readLines = [];  // every line read, its bytes
      this.bytesRead = 0;
      this.encoded = [];  // the lines read, as the address keeps them
      this.encodedLength = 0;
      this.addressFull = false;
      this.encodedBytes = 0;  // of the lines read as the address keeps them
      this.inAddress = { lines: 0, bytes: 0 };  // of those, the ones the address has
      this.unsentInAddress = '';  // the text not yet sent, as the address has it
      this.addressRest = null;  // what followed the lines of the address opened
      this.keptSheet = null;  // the sheet the tab kept, for the pass drawn next
      this.addressTimer = 0;  // a write of the address to come
      this.options = options;
      this.screens = [''];  // every screen so far, the current one last
      this.lastFull = -1;  // the last screen that shows more than blanks
      this.unpainted = '';  // of the current screen, not yet on the page
      this.repaint = false;  // the screen was cleared since it was painted
      this.added = '';  // output of the program since it last waited
      this.outputDecoder = new TextDecoder();
      this.echoDecoder = new TextDecoder();
      this.lastYield = 0;  // when the program last gave the browser its thread
      this.submittedAt = null;  // when the line being answered was submitted
      this.args = options.map((option) => option.argument);
      this.passJson = null;  // the last pass's JSON, not yet drawn
      this.module = null;  // the program's module
      this.passes = 0;
      this.passEnded = false;  // a pass ended since the program last read
      this.passScreen = null;  // the screens of the last pass, for the printout
      this.passEnd = 0;  // how many screens there were when it ended
      this.passScreenCount = 1;  // how many of them it showed (its JSON says)
      this.printed = null;  // the screen the printout holds
      this.entries = [];  // entries a prompt could not take whole, by line
      // Lines read at the last wait: a replay shows only its last line's.
      this.waitedAt = Math.max(0, lines.length - 1);
      // Opened from a student's link or a class's: the link (which the
      // address keeps as it is), and whether the program has been asked for
      // the exercise or the handouts yet.
      this.link = null;
      this.linkAnswered = false;
      this.reply = null;  // the program's answer to the page's last request
      this.lastPass = null;  // the last pass's JSON and its parse
    }

    // The program's answer to a request of the page (hosts/page/exercises.cpp),
    // while it waits for a line.
    ask(entry, text) {
      const bytes = encoder.encode(text);
      const at = this.module._page_exercise_text(bytes.length);
      this.module.HEAPU8.set(bytes, at);
      this.reply = null;
      this.module[entry]();
      return this.reply;
    }

    start() {
      view.clear();
      document.body.dataset.estado = 'calculando';
      document.body.dataset.lineas = '0';
      // The module: its second entry marks the sheet while the program
      // waits for a line.
      this.module = {
        arguments: this.args,
        // The program's time runs from when it starts, once compiled.
        instantiateWasm: (imports, receive) => instantiate(imports, (instance, module) => {
          this.lastYield = performance.now();
          receive(instance, module);
        }),
        pageRead: (capacity) => this.read(capacity),
        pageWrite: (bytes) => this.write(bytes),
        pageEnd: () => this.finish(),
        pagePicture: (bytes) => this.passDone(bytes),
        pageEntry: (bytes) => this.entryNotTaken(JSON.parse(new TextDecoder().decode(bytes))),
        pageSheet: (bytes) => sheetMarked(this, JSON.parse(new TextDecoder().decode(bytes))),
        pageReply: (bytes) => {
          this.reply = new TextDecoder().decode(bytes);
        },
      };
      createProgram(this.module);
    }

    // The program's read: at most one line, or a piece of a long one;
    // nothing at end of input. It waits, without blocking the page, until
    // the student submits a line. A session replaced by another never
    // resumes. A long replay paints what it has shown and lets the page
    // answer, every few milliseconds.
    async read(capacity) {
      if (this.passEnded) {
        // The pass's results and the question after them are on the screen.
        this.passEnd = this.screens.length;
        this.passScreen = undefined;  // made once the pass is drawn
        this.passEnded = false;
      }
      if (performance.now() - this.lastYield > LONGEST_RUN) {
        this.paint(true);
        await yieldToBrowser();
        this.lastYield = performance.now();
      }
      // At its first rest, what the tab kept may bring lines back.
      if (this.next === this.pending.length) this.restoreKept();
      while (this.next === this.pending.length && !this.endRequested && this === current) {
        // Opened from a link: the program answers it at its first read (a
        // student's exercise with the lines that answer the dialogue).
        if (this.link && !this.linkAnswered) {
          this.answerLink();
          if (this.next < this.pending.length) break;
        }
        this.waiting();
        await new Promise((resolve) => {
          this.wake = resolve;
        });
        this.wake = null;
        this.waitingNow = false;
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
      // A new session's first line: the last one kept is no longer offered.
      if (lastOffered) closeOffer();
      this.pending[this.next++] = null;
      this.offset = 0;
      this.readLines.push(line);
      this.bytesRead += line.length;
      // Each byte takes one to three characters there.
      if (!this.addressFull && this.encodedLength + line.length <= LONGEST_ADDRESS) {
        const encoded = encodeLine(line);
        if (this.encodedLength + encoded.length <= LONGEST_ADDRESS) {
          this.encoded.push(encoded);
          this.encodedLength += encoded.length;
          this.encodedBytes += line.length;
          return;
        }
      }
      this.addressFull = true;
    }

    // The lines read as the address keeps them.
    fragment() {
      return this.encoded.join('');
    }

    // Which lines the text kept in the tab goes with: those read, or those
    // the address has.
    linesMark() {
      return Address.linesMark(this.readLines, this.bytesRead);
    }
    addressLinesMark() {
      return Address.linesMark(this.readLines, this.inAddress.bytes, this.inAddress.lines);
    }
    // The lines read that the address does not have yet, as it would.
    unwritten() {
      return this.encoded.slice(this.inAddress.lines).join('');
    }

    write(bytes) {
      if (this !== current) return;
      const parts = this.outputDecoder.decode(bytes, { stream: true }).split('\f');
      parts.forEach((part, i) => {
        if (i > 0) this.clearScreen();
        const text = visibleOutput(part);
        this.append(text);
        this.added += text;
        if (this.added.length > 2 * LONGEST_ANNOUNCEMENT) this.added = this.added.slice(-LONGEST_ANNOUNCEMENT);
      });
    }

    clearScreen() {
      this.screens.push('');
      this.unpainted = '';
      this.repaint = true;
      this.added = '';
    }

    append(text) {
      if (text === '') return;
      const index = this.screens.length - 1;
      this.screens[index] += text;
      this.unpainted += text;
      if (this.lastFull !== index && !blank(text)) this.lastFull = index;
    }

    // A prompt could not take an entry of the line just read whole; the
    // program read on as typed. Said under the input once it waits.
    entryNotTaken(entry) {
      if (this !== current) return;
      this.entries.push({ ...entry, line: this.readLines.length, entry: visibleEcho(entry.entry),
        prefixed: visibleEcho(entry.prefixed) });
    }

    // What the entries of the lines read since the program last waited
    // were, in the page's words.
    sayEntries() {
      const fresh = this.entries.filter((entry) => entry.line > this.waitedAt);
      this.waitedAt = this.readLines.length;
      misread.hidden = fresh.length === 0;
      misreadText.textContent = fresh.map(ProgramScreen.entryText).join(' ');
    }

    answerLink() {
      this.linkAnswered = true;
      if (this.link.student) this.beginExercise(this.link.student); else showHandouts(this, this.link.handouts);
    }

    // A student's exercise from its link: the program draws the circuit and
    // gives the lines that answer the dialogue with it; the pass then shows
    // its sheet, and the statement says what it is.
    beginExercise(link) {
      const exercise = JSON.parse(this.ask('_page_student_exercise', exercises().studentRequest(link)));
      if (exercise.error) {
        statement().refuse(exercise.error);
        return;
      }
      statement().show(exercise);
      // The printout's name line.
      document.body.dataset.alumno = exercise.name;
      for (const line of exercise.lines) this.pending.push(encoder.encode(line + '\n'));
    }

    // A pass has ended; its picture is drawn when the screen is painted.
    passDone(bytes) {
      if (this !== current) return;
      this.passJson = bytes;
      this.passes += 1;
      this.passEnded = true;
    }

    // A fault in a picture must never stop the program: it is reported and
    // the picture left as it was.
    drawPicture() {
      if (this.passJson === null) return;
      const json = new TextDecoder().decode(this.passJson);
      this.passJson = null;
      try {
        const pass = JSON.parse(json);
        this.passScreenCount = pass.screens ?? 1;
        this.lastPass = { json, pass };
        drawPass(this);
        showSheet(pass, this, this.keptSheet);
        this.keptSheet = null;
      } catch (error) {
        console.error('autocorreccion: no se pudo dibujar la pasada:', error);
      }
      document.body.dataset.pasadas = String(this.passes);
    }

    // The screen element gets what was added since it was last painted; in
    // the middle of a replay, only whole lines (a line still growing would
    // be laid out again at every piece).
    paint(wholeLines = false) {
      const end = wholeLines ? this.unpainted.lastIndexOf('\n') + 1 : this.unpainted.length;
      if (end === 0 && !(this.repaint && !wholeLines)) return;
      const text = this.unpainted.slice(0, end);
      if (this.repaint) view.show(text); else view.append(text);
      this.unpainted = this.unpainted.slice(end);
      this.repaint = false;
    }

    scrollToEnd() {
      // The end of the screen in view, as on a terminal, once it is laid out.
      requestAnimationFrame(() => {
        frame.scrollTop = frame.scrollHeight;
      });
    }

    // What the program printed since it last waited, for the live region:
    // a screen reader hears the answer to a line, not the whole screen again.
    announce() {
      const text = this.added.length > LONGEST_ANNOUNCEMENT ? this.added.slice(this.added.indexOf('\n', this.added.length - LONGEST_ANNOUNCEMENT) + 1) : this.added;
      announcer.textContent = text;
      this.added = '';
    }

    // The printout holds the last pass's screen, with the options in force.
    preparePrint() {
      printOptions.textContent = optionsText(this.options);
      // A line for the student's name (given when the page is a student's
      // exercise) and the date.
      const name = document.body.dataset.alumno;
      $('impresion-alumno').textContent = `Nombre: ${name || '_'.repeat(40)}    Fecha: ` +
        new Date().toLocaleDateString('es', { dateStyle: 'long' });
      if (this.passScreen === undefined) {
        this.passScreen = this.screens.slice(Math.max(0, this.passEnd - this.passScreenCount), this.passEnd).join('\n');
      }
      if (this.passScreen === this.printed) return;
      this.printed = this.passScreen;
      printScreen.textContent = this.passScreen ?? '';
      document.body.dataset.impresion = this.passScreen === null ? 'pantalla' : 'pasada';
    }

    // Opened from an address, at its first rest: what the tab kept of the
    // text not yet sent (unless the student has typed meanwhile) and of the
    // sheet. Asked only then: while a long address is being opened, the
    // browser takes its time to answer.
    restoreKept() {
      if (this.addressRest === null) return;
      const { encoded, text } = this.addressRest;
      this.addressRest = null;
      const kept = Kept.keptInTab(tabStorage, { path: location.pathname, lines: this.linesMark(), rest: encoded,
        sheetInAddress: Address.sheetIn(location.search) });
      if (kept?.text != null && input.value === text) input.value = kept.text;
      this.keptSheet = kept?.sheet ?? null;
      // Lines read after the address was last written: read again.
      if (kept?.unwritten) Address.splitLines(fragmentBytes(kept.unwritten)).lines.forEach((line) => this.pending.push(line));
    }

    // The program waits for a line: the screen and the address catch up.
    waiting() {
      this.waitingNow = true;
      this.paint();
      this.sayEntries();
      this.scrollToEnd();
      this.drawPicture();
      this.preparePrint();
      this.announce();
      undoButton.disabled = this.readLines.length === 0;
      if (!performance.getEntriesByName('primer-indicador').length) performance.mark('primer-indicador');
      // How long the last line took to answer: until the program waits
      // again, and until the frame that shows its answer has been laid out
      // and painted (for benchmarks).
      if (this.submittedAt !== null) {
        const submittedAt = this.submittedAt;
        document.body.dataset.respuesta = (performance.now() - submittedAt).toFixed(2);
        requestAnimationFrame(() => {
          yieldToBrowser().then(() => {
            document.body.dataset.respuestaPintada = (performance.now() - submittedAt).toFixed(2);
          });
        });
        this.submittedAt = null;
      }
      // The tab keeps the lines the address does not have yet.
      if (this.inAddress.lines < this.encoded.length) keepInTab();
      this.writeAddressSoon();
      document.body.dataset.lineas = String(this.readLines.length);
      document.body.dataset.estado = 'esperando';
    }

    // The program has ended: the page says so under the input, which is
    // disabled; the last screen that shows anything stays above it (the
    // program's last act is to clear the screen), and only a new start, an
    // undo or Back goes on.
    finish() {
      if (this !== current) return;
      this.ended = true;
      this.restoreKept();
      this.paint();
      this.sayEntries();
      if (blank(this.screens[this.screens.length - 1]) && this.lastFull >= 0) {
        view.show(this.screens[this.lastFull]);
        screenElement.classList.add('ultima');
      }
      this.scrollToEnd();
      this.drawPicture();
      this.preparePrint();
      this.announce();
      this.writeAddress();
      input.disabled = true;
      endButton.disabled = true;
      undoButton.disabled = this.readLines.length === 0;
      endNotice.hidden = false;
      document.body.dataset.lineas = String(this.readLines.length);
      document.body.dataset.estado = 'terminado';
      endNotice.focus();
    }

    // The address is written once the frame that shows the answer has been
    // painted: storing a long session's address takes the browser
    // milliseconds, which the answer need not wait for. Lines that come
    // faster than the address can be stored share one write (ADDRESS_SHARE);
    // a hidden page,
    // which paints no frames, writes it a moment later. The page says that
    // the address is behind meanwhile (for tests).
    writeAddressSoon() {
      document.body.dataset.direccion = 'pendiente';
      // What was typed before the line went with it, and the line's own
      // write takes the rest.
      clearTimeout(typingTimer);
      if (this.addressTimer) return;
      this.addressTimer = setTimeout(() => {
        this.addressTimer = setTimeout(() => this.writeAddress(), 500);
        requestAnimationFrame(() => setTimeout(() => this.writeAddress(), 0));
      }, Math.max(0, addressFreeAt - performance.now()));
    }

    // What the address is to hold now: its query, and its fragment of the
    // lines read and the text not yet sent (`unsent`, when it fits).
    addressNow() {
      const typed = encodeLine(encoder.encode(input.value));
      const unsent = !this.addressFull && this.encodedLength + typed.length <= LONGEST_ADDRESS ? typed : '';
      // A session opened from a link keeps the link.
      return { query: addressQuery(), fragment: this.link ? this.link.fragment : this.fragment() + unsent, unsent };
    }

    // The address: the options, the sheet, the lines read and the text not
    // yet sent; the browser keeps it as the last session too.
    writeAddress() {
      if (this !== current) return;
      clearTimeout(this.addressTimer);
      this.addressTimer = 0;
      clearTimeout(typingTimer);
      const started = performance.now();
      const { query, fragment, unsent } = this.addressNow();
      this.unsentInAddress = unsent;
      replaceAddress(query, fragment);
      this.inAddress = { lines: this.encoded.length, bytes: this.encodedBytes };
      keepInTab();
      delete document.body.dataset.direccion;
      const now = performance.now();
      addressFreeAt = now + Math.min(LONGEST_LAG, ADDRESS_SHARE * (now - started));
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

    // Every screen of the session, after the options it ran with, and then
    // the last pass's sheet and workings when the page shows them, for the
    // copy control.
    text() {
      const screens = this.screens.filter((text) => text !== '').map((text) => (text.endsWith('\n') ? text : text + '\n'));
      const after = [sheetView.text(), picture.workingsText()].filter(Boolean);
      return optionsText(this.options) + '\n\n' + screens.join('\n') + after.map((text) => '\n' + text).join('');
    }
  }

  function begin(lines, options, link = null) {
    notice.textContent = '';
    misread.hidden = true;
    announcer.textContent = '';
    endNotice.hidden = true;
    screenElement.classList.remove('ultima');
    input.disabled = false;
    endButton.disabled = false;
    undoButton.disabled = true;
    for (const checkbox of optionsBox.querySelectorAll('input')) {
      checkbox.checked = options.some((option) => option.name === checkbox.name);
    }
    current = new Session(lines, options);
    current.link = link;
    applyFiguresChoice();
    clearPicture();
    current.start();
  }

  // The session the address holds: its options and its lines; what follows
  // the last newline (or, failing that, what the tab kept) waits in the
  // input line, unsent.
  function beginFromAddress() {
    const fragment = location.hash.slice(1);
    fragmentWritten = fragment;
    // A student's exercise runs with the sheet corrected; a class's
    // handouts with no dialogue shown.
    const linked = fragment.startsWith('ejercicio');
    const student = linked ? exercises().studentLink(fragment) : null;
    const handouts = linked && !student ? exercises().classLink(fragment) : null;
    document.body.dataset.modo = student ? 'ejercicio' : handouts ? 'hojas' : 'dialogo';
    $('enunciado').hidden = true;
    delete document.body.dataset.alumno;
    $('hojas').hidden = !handouts;
    delete document.body.dataset.hojas;
    if (student || handouts) {
      input.value = '';
      applyPictureChoice();
      const options = student ? OPTIONS.filter((option) => option.name === 'corregir') : [];
      begin([], options, { student, handouts, fragment });
      return;
    }
    const { lines, rest } = splitLines(fragmentBytes(fragment));
    input.value = new TextDecoder().decode(rest);
    applyPictureChoice();
    begin(lines, addressOptions());
    current.addressRest = { encoded: encodeLine(rest), text: input.value };
  }

  function submitLines(texts) {
    for (const text of texts) current.submit(encoder.encode(text + '\n'));
  }

  // ---- What the controls do. Each that ends, restarts or changes the
  // session leaves a history entry behind first.
  function endInput() {
    if (current.ended || current.endRequested) return;
    pushAddress(location.search, fragmentWritten ?? '');
    current.endOfInput();
  }

  function restart() {
    pushAddress(queryWith(Address.SHEET, false), '');
    input.value = '';
    restoredLine = null;
    begin([], addressOptions());
    input.focus();
  }

  // The text of the last line undone, while it waits unchanged in the input
  // line: Ctrl-Z then undoes the line before it.
  let restoredLine = null;

  // The last line read is taken back: the session is replayed without it,
  // and its text waits in the input line, selected, unless something else
  // is being typed there.
  function undoLastLine() {
    if (!(current.waitingNow || current.ended) || current.readLines.length === 0) return;
    const lines = current.readLines.slice(0, -1);
    const text = new TextDecoder().decode(current.readLines[current.readLines.length - 1]).replace(/\n$/, '');
    const free = input.value === '' || input.value === restoredLine;
    pushAddress(location.search, lines.map(encodeLine).join(''));
    if (free) input.value = text;
    begin(lines.map((line) => line.slice()), current.options);
    notice.textContent = `Se deshizo la línea «${text}»; Atrás, en el navegador, la devuelve.`;
    input.focus();
    if (free) {
      input.select();
      restoredLine = text;
    }
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (input.disabled) return;
    submitLines([input.value]);
    input.value = '';
    restoredLine = null;
  });

  input.addEventListener('keydown', (event) => {
    if (!event.ctrlKey && !event.metaKey) return;
    if (event.altKey || event.shiftKey) return;
    const key = event.key.toLowerCase();
    if (key === 'd' && event.ctrlKey && input.value === '') {
      event.preventDefault();
      endInput();
    } else if (key === 'z' && (input.value === '' || input.value === restoredLine)) {
      event.preventDefault();
      undoLastLine();
    }
  });

  input.addEventListener('input', () => {
    restoredLine = null;
    typingChanged();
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
    restoredLine = null;
    typingChanged();
  });

  endButton.addEventListener('click', () => {
    endInput();
  });

  restartButton.addEventListener('click', restart);

  undoButton.addEventListener('click', undoLastLine);
  misreadUndo.addEventListener('click', undoLastLine);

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

  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch (error) {
      return copyBySelection(text);
    }
  }

  copyButton.addEventListener('click', async () => {
    const done = await copyText(current.text());
    notice.textContent = done ? 'Sesión copiada.' : 'No se pudo copiar la sesión.';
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
      const lines = current.readLines.map((line) => line.slice());
      pushAddress(queryWith(option.name, checkbox.checked), current.fragment());
      begin(lines, checkedOptions());
    });
  }

  // The picture shown or hidden, as the address says; the choice is kept
  // there, and changes nothing else.
  function applyPictureChoice() {
    showPicture.checked = !new URLSearchParams(location.search).has(HIDDEN_PICTURE);
    picture.show(showPicture.checked);
  }
  showPicture.addEventListener('change', () => {
    replaceAddress(queryWith(HIDDEN_PICTURE, !showPicture.checked), fragmentWritten ?? '');
    applyPictureChoice();
  });

  saveButton.addEventListener('click', () => {
    const name = picture.saveFile();
    if (name) notice.textContent = `Dibujo guardado como ${name}.`;
  });

  // Leaving the page, or its tab hidden: the browser keeps the session as it
  // is (the address cannot be brought up to date then: a reload goes to the
  // one it had, and the tab's storage has the rest).
  function leaving() {
    if (!current) return;
    const { query, fragment } = current.addressNow();
    keepLast(query, fragment, current.readLines.length);
  }
  window.addEventListener('pagehide', leaving);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) leaving();
  });

  // Back and Forward return to a session as its entry holds it, replayed.
  window.addEventListener('popstate', beginFromAddress);
  // A fragment changed by hand is another session.
  window.addEventListener('hashchange', () => {
    if (location.hash.slice(1) !== fragmentWritten) beginFromAddress();
  });

  beginFromAddress();
  offerLast();
  input.focus();
})();
