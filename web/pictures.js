// The picture of a pass: the formula's circuit with the values typed and the
// figures computed at their places, and the plot that explains it, drawn as
// SVG from the pass's JSON (app/pass_json.h). Every number on it is the
// program's own text; this script only places and scales. An element with a
// coordinate that is not a finite number is left out, and one line at the
// foot of the picture says what is missing and why; a plot is drawn where
// what it shows is true, or left out, never both.
//
// The picture is 340 units wide and every text 11 units or more, so that on
// a phone of 360 px, where it fills the width, no text is smaller than 11 px.
// Each label has its room: the width it may take before it would reach
// something else. A label of a value never has its number cut: one that
// does not fit its room takes a second line where its place has one, and
// otherwise leaves its name at its place and is written whole in the list
// under that part of the picture. Only words are ever shortened, once the
// picture is laid out (fit), where a font is wider than the one the
// picture is planned with. Labels whose place depends on the values (a
// plot's point) take the first of their places that is free.
'use strict';

const Pictures = (() => {
  const WIDTH = 340;
  const SIZE = 11;  // of every label
  const LINE = 14;  // from one line of labels to the next
  const EDGE = 4;  // kept free at the picture's sides
  const ANY = Infinity;  // as many lines as a label needs, in a list

  // How the screen's units are written on a picture.
  const UNITS = { ohms: 'Ω', K: 'kΩ', porciento: '%', C: '°C', 'C/W': '°C/W', cm2: 'cm²' };
  const unitText = (unit) => (unit in UNITS ? UNITS[unit] : unit);

  function escape(text) {
    return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  }
  const coordinate = (v) => String(Math.round(v * 10) / 10);
  const finite = (...values) => values.every((v) => typeof v === 'number' && Number.isFinite(v));
  const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), hi);

  // The advance of each character in DejaVu Sans, in ems, with a little
  // over: where a label may go is judged by it before the picture is laid
  // out (fonts narrower than DejaVu leave room to spare).
  const ADVANCES = (() => {
    const table = new Map();
    const set = (characters, width) => {
      for (const c of characters) table.set(c, width);
    };
    set('0123456789abdghnopquµ', 0.636);
    set(' .,:;|', 0.337);
    set('!²', 0.401);
    set('ijl', 0.278);
    set('()[]', 0.39);
    set('frt', 0.394);
    set('sz', 0.525);
    set('-', 0.361);
    set('cekvxy', 0.615);
    set('mw', 0.974);
    set('IJ', 0.295);
    set('BCEFKLPRSTVXYZ', 0.7);
    set('ADGHNOQUΩ', 0.787);
    set('MW', 0.989);
    set('=+−≥<>', 0.838);
    set('%', 0.95);
    set('°*∥', 0.5);
    set('…⅓⅔', 1.0);
    return table;
  })();
  // The width of a text: 11 units, bold, or a heading's 12 units bold.
  function estimate(text, weight = 'normal') {
    let width = 0;
    for (const c of String(text)) width += ADVANCES.get(c) ?? 0.8;
    return 1.03 * width * SIZE * { normal: 1, bold: 1.12, heading: 1.23 }[weight];
  }
  const weightOf = (cls) => (/\bt\b/.test(cls ?? '') ? 'heading' : /\bv\b/.test(cls ?? '') ? 'bold' : 'normal');

  // A label of a value: the words that name it (as the screen or the
  // picture calls it), the sign after them, the value with its unit and
  // any words after it ("IC2MAX (Calculada a VCE2=0.1V) = 0.021064 A",
  // "AVT = 12.500000 (total)"). Its lines break only between these parts,
  // the sign staying with its words, and only its words may be shortened.
  class Label {
    constructor(words, sign, value, after = '') {
      this.name = words;
      this.parts = [{ text: words, words: true }, { text: sign, glued: true }, { text: value }, { text: after, words: true }]
        .filter((part) => part.text);
    }
    toString() {
      return this.parts.map((part) => part.text).join(' ');
    }
  }
  // A label of `value` named as `options` say: `as` for the name, `sep`
  // around the sign (' = ' unless given), `after` for words after it.
  const labelOf = (name, value, options) =>
    new Label(options.as ?? name, (options.sep ?? ' = ').trim(), value, (options.after ?? '').trim());

  // A text's parts on rows in a room: on one row as long as they fit, a
  // part that does not (but a sign) on a row of its own. `fits`: every row
  // with a value fits its room; rows of words alone can be shortened.
  function rows(content, room, weight = 'normal') {
    const parts = content instanceof Label ? content.parts : [{ text: String(content), words: true }];
    const laid = [];
    const text = (row) => row.map((part) => part.text).join(' ');
    for (const part of parts) {
      const row = laid[laid.length - 1];
      if (row && (part.glued || estimate(text([...row, part]), weight) <= room)) row.push(part); else laid.push([part]);
    }
    laid.widths = laid.map((row) => estimate(text(row), weight));
    laid.fits = laid.every((row, i) => laid.widths[i] <= room || row.every((part) => part.words || part.glued));
    return laid;
  }

  // The pass's values by name.
  // The pass's values by name.
  class Pass {
    constructor(record) {
      this.formula = record.formula;
      const byName = (list) => new Map(list.map((item) => [item.name + '|' + (item.unit ?? ''), item]));
      this.inputs = new Map(record.inputs.map((item) => [item.name, item]));
      this.figures = byName(record.figures);
      this.verdicts = new Map(record.verdicts.map((item) => [item.name, item]));
      this.extras = new Map(record.picture.map((item) => [item.name, item]));
    }
    figure(name, unit) {
      return this.figures.get(name + '|' + unit);
    }
    // A number to scale by: the value of a figure shown, of an input, or of
    // a picture value; undefined when the pass has none, NaN when JSON had
    // null (an infinity or a NaN).
    value(item) {
      return item === undefined ? undefined : item.value === null ? NaN : item.value;
    }
    // Whether the screen stated the verdict as holding.
    holds(name) {
      const verdict = this.verdicts.get(name);
      return verdict !== undefined && verdict.holds;
    }
  }

  // SVG markup, built element by element.
  class Drawing {
    constructor(pass) {
      this.pass = pass;
      this.parts = [];
      this.named = [];  // every label, for the picture's description
      this.missing = [];  // what could not be drawn, and why
      this.boxes = [];  // where the labels so far may reach
      this.moving = [];  // labels without room at their places, for the list under them
      this.cuts = [];  // heights where the picture may be cut for paper
    }

    // An element, or nothing when one of its numbers is not finite.
    put(tag, attributes, content) {
      let markup = '<' + tag;
      for (const [name, value] of Object.entries(attributes)) {
        if (value === undefined || value === null) continue;
        if (typeof value === 'number') {
          if (!Number.isFinite(value)) return false;
          markup += ` ${name}="${coordinate(value)}"`;
        } else {
          markup += ` ${name}="${escape(value)}"`;
        }
      }
      this.parts.push(content === undefined ? markup + '/>' : markup + '>' + content + '</' + tag + '>');
      return true;
    }

    line(x1, y1, x2, y2, cls = 'h') {
      return this.put('line', { x1, y1, x2, y2, class: cls });
    }
    // Several points joined, as one polyline.
    path(points, cls) {
      if (!points.every(([x, y]) => finite(x, y))) return false;
      return this.put('polyline', { points: points.map(([x, y]) => coordinate(x) + ',' + coordinate(y)).join(' '), class: cls });
    }
    rect(x, y, width, height, cls = 'h') {
      return this.put('rect', { x, y, width, height, class: cls });
    }
    dot(x, y, r = 2.5, cls = 'n') {
      return this.put('circle', { cx: x, cy: y, r, class: cls });
    }
    // A plot, as a group of its own: `what` it shows, as the line at the
    // foot names it when it leaves the plot out (and the group says so).
    plot(what, draw) {
      const at = this.parts.push('') - 1;
      const lacking = this.missing.length;
      const result = draw();
      const left = this.missing.slice(lacking).some((line) => line.startsWith(what));
      this.parts[at] = `<g class="grafico" data-grafico="${escape(what)}"${left ? ' data-sin-dibujar=""' : ''}>`;
      this.parts.push('</g>');
      return result;
    }
    // A height between two parts of the picture, where nothing crosses: a
    // printout may go on to another page there.
    cut(y) {
      this.cuts.push(Math.round(y));
    }

    // The room of a text at x: up to the picture's side it reads towards,
    // unless given.
    static room(x, anchor, room) {
      const most = anchor === 'end' ? x - EDGE : anchor === 'middle' ? 2 * Math.min(x - EDGE, WIDTH - EDGE - x) : WIDTH - EDGE - x;
      return Math.max(0, Math.min(room ?? most, most));
    }
    // Where a text of that width may reach, on its rows.
    static box(x, y, width, anchor = 'start', count = 1) {
      const left = anchor === 'end' ? x - width : anchor === 'middle' ? x - width / 2 : x;
      return { left, right: left + width, top: y - 0.95 * SIZE, bottom: y + (count - 1) * LINE + 0.25 * SIZE, rows: count };
    }
    // The box of a text at a place ({x, y, anchor, room}), on the rows it
    // takes there.
    static boxAt(content, place, weight) {
      const room = Drawing.room(place.x, place.anchor, place.room);
      const laid = rows(content, room, weight);
      return { laid, ...Drawing.box(place.x, place.y, Math.min(Math.max(...laid.widths), room), place.anchor, laid.length) };
    }
    static meets(a, b) {
      return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    free(box) {
      return this.boxes.every((other) => !Drawing.meets(box, other));
    }
    // The first of the places for a text ({x, y, anchor, room, lines}) where
    // it fits on the lines the place has and meets no label so far; the
    // last place when none is.
    choose(content, places) {
      return places.find((place) => {
        if (!finite(place.x, place.y)) return false;
        const box = Drawing.boxAt(content, place);
        return box.laid.fits && box.rows <= (place.lines ?? 1) && this.free(box);
      }) ?? places[places.length - 1];
    }

    // A text in the room it may take, on as many rows as it needs up to
    // `lines` (one unless given; words that still do not fit are shortened
    // once laid out). Returns where it may reach, and its rows.
    text(x, y, content, { anchor, cls, data, room, lines = 1 } = {}) {
      const width = Drawing.room(x, anchor, room);
      let laid = rows(content, width, weightOf(cls));
      if (laid.length > lines) laid = Object.assign([laid.flat()], { widths: [estimate(content, weightOf(cls))] });
      const box = Drawing.box(x, y, Math.min(Math.max(...laid.widths), width), anchor, laid.length);
      if (finite(x, y)) this.boxes.push(box);
      // A row after the first starts at x again, a line lower; the words of
      // a label are marked, as only they may be shortened.
      const markup = laid.map((row, i) => {
        const inner = row.map((part) => (part.words && content instanceof Label ? `<tspan data-p="">${escape(part.text)}</tspan>`
          : escape(part.text))).join(' ');
        if (laid.length === 1) return inner;
        return `<tspan data-fila=""${i ? ` x="${coordinate(x)}" dy="${LINE}"` : ''}>${inner}</tspan>`;
      }).join(' ');
      this.put('text', { x, y, 'text-anchor': anchor, class: cls, 'data-ancho': Math.floor(width), ...data }, markup);
      return box;
    }
    // A label at (x, y) in its room, on at most `lines` rows (one unless
    // given): there when it fits; else its name stays there and the whole
    // label goes to the list of those moved (moved()). Returns its box, or
    // null when the pass has no such value.
    place(x, y, content, { cls, data, lines = 1, ...options }) {
      if (!content) return null;
      this.named.push(String(content));
      const laid = rows(content, Drawing.room(x, options.anchor, options.room), weightOf(cls));
      if (laid.fits && laid.length <= lines) return this.text(x, y, content, { ...options, cls, data, lines });
      this.moving.push([content, cls, data]);
      return this.text(x, y, content.name, { ...options, cls, data: { 'data-movida': '' } });
    }
    // The labels moved from their places, one under another across the
    // picture, the first on the line at y; returns where the next line
    // would go (y when there are none). A number too long for even the
    // picture's width is narrowed once laid out, never cut.
    moved(y) {
      let at = y;
      for (const [content, cls, data] of this.moving.splice(0)) {
        at += LINE * this.text(8, at, content, { cls, data, lines: ANY }).rows;
      }
      return at;
    }

    // "R1 = 1000 Ω": a value as the student typed it.
    inputLabel(name, unit, options = {}) {
      const item = this.pass.inputs.get(name);
      if (!item) return null;
      const shown = item.prefix + unit;
      return labelOf(name, item.text + (shown ? ' ' + shown : ''), options);
    }
    input(x, y, name, unit, options = {}) {
      return this.place(x, y, this.inputLabel(name, unit, options), { ...options, cls: options.cls ?? 'e', data: { 'data-entrada': name } });
    }
    // "IC = 0.002139 A": a figure with the screen's digits; nothing where
    // this pass's screen did not show it.
    figureLabel(name, unit, options = {}) {
      const item = this.pass.figure(name, unit);
      if (!item) return null;
      const shown = options.unit ?? unitText(unit);
      return labelOf(name, item.text + (shown ? ' ' + shown : ''), options);
    }
    figure(x, y, name, unit, options = {}) {
      return this.place(x, y, this.figureLabel(name, unit, options), { ...options, cls: options.cls ?? 'f', data: { 'data-figura': name } });
    }
    // A value of the picture step, with the program's digits.
    extraLabel(name, options = {}) {
      const item = this.pass.extras.get(name);
      if (!item) return null;
      const unit = options.unit ?? unitText(item.unit);
      return labelOf(name, item.text + (unit ? ' ' + unit : ''), options);
    }
    extra(x, y, name, options = {}) {
      return this.place(x, y, this.extraLabel(name, options), { ...options, cls: options.cls ?? 'f', data: { 'data-dibujo': name } });
    }
    // A verdict in the screen's words, when the screen stated one.
    verdict(x, y, name, options = {}) {
      const item = this.pass.verdicts.get(name);
      if (!item || !item.text) return null;
      this.named.push(item.text);
      return this.text(x, y, item.text, { ...options, cls: item.holds === (options.alarm ?? true) ? 'v' : 'f' });
    }

    // Why a part is not drawn: the values that stop it, as the screen
    // writes them ("ICsat = NaN", "TT = 0.000000 s").
    lack(what, items) {
      const shown = items.filter(([, item]) => item).map(([name, item]) => `${name} = ${item.text}${item.unit ? ' ' + unitText(item.unit) : ''}`);
      this.missing.push(what + (shown.length ? ' (' + shown.join(', ') + ')' : ''));
    }

    // Schematic symbols, on horizontal or vertical wires.
    resistor(x1, y1, x2, y2) {
      const box = 14;
      if (y1 === y2) {
        const m = (x1 + x2) / 2;
        this.line(x1, y1, m - box, y1);
        this.rect(m - box, y1 - 5, 2 * box, 10);
        this.line(m + box, y1, x2, y1);
      } else {
        const m = (y1 + y2) / 2;
        this.line(x1, y1, x1, m - box);
        this.rect(x1 - 5, m - box, 10, 2 * box);
        this.line(x1, m + box, x1, y2);
      }
    }
    capacitor(x1, y1, x2, y2) {
      if (y1 === y2) {
        const m = (x1 + x2) / 2;
        this.line(x1, y1, m - 3, y1);
        this.line(m - 3, y1 - 9, m - 3, y1 + 9);
        this.line(m + 3, y1 - 9, m + 3, y1 + 9);
        this.line(m + 3, y1, x2, y1);
      } else {
        const m = (y1 + y2) / 2;
        this.line(x1, y1, x1, m - 3);
        this.line(x1 - 10, m - 3, x1 + 10, m - 3);
        this.line(x1 - 10, m + 3, x1 + 10, m + 3);
        this.line(x1, m + 3, x1, y2);
      }
    }
    // A voltage source between y1 (its + end) and y2: its signs are drawn,
    // not written, so that they are no labels to collide with.
    source(x, y1, y2) {
      const m = (y1 + y2) / 2;
      this.line(x, y1, x, m - 12);
      this.put('circle', { cx: x, cy: m, r: 12, class: 'h' });
      this.line(x - 4, m - 5, x + 4, m - 5);
      this.line(x, m - 9, x, m - 1);
      this.line(x - 4, m + 5, x + 4, m + 5);
      this.line(x, m + 12, x, y2);
    }
    // A battery between y1 (its + end) and y2.
    battery(x, y1, y2) {
      const m = (y1 + y2) / 2;
      this.line(x, y1, x, m - 4);
      this.line(x - 12, m - 4, x + 12, m - 4);
      this.line(x - 6, m + 4, x + 6, m + 4, 'h g');
      this.line(x, m + 4, x, y2);
    }
    ground(x, y) {
      this.line(x - 10, y, x + 10, y);
      this.line(x - 6, y + 4, x + 6, y + 4);
      this.line(x - 2, y + 8, x + 2, y + 8);
    }
    terminal(x, y) {
      this.put('circle', { cx: x, cy: y, r: 3, class: 'h w' });
    }
    // An NPN transistor whose bar stands at (x, y); its base lead starts at
    // x - 20, its collector ends at (x + 15, y - 20), its emitter at
    // (x + 15, y + 20). Saturated, its collector and emitter are drawn
    // joined, as a closed switch; cut off, its collector and emitter leads
    // are drawn open, dashed.
    npn(x, y, state = 'activo') {
      const lead = state === 'cortado' ? 'guia' : 'h';
      this.line(x - 20, y, x, y);
      this.line(x, y - 12, x, y + 12, 'h g');
      this.path([[x, y - 6], [x + 15, y - 15], [x + 15, y - 20]], lead);
      this.path([[x, y + 6], [x + 15, y + 15], [x + 15, y + 20]], lead);
      this.path([[x + 13, y + 9], [x + 12, y + 14], [x + 7, y + 13]], 'h');
      if (state === 'saturado') this.line(x + 15, y - 15, x + 15, y + 15, 'corto');
    }
    // The state of a transistor that is not in its active zone, written
    // beside it.
    state(x, y, state, options = {}) {
      if (state === 'activo') return;
      this.named.push(state);
      this.text(x, y, state, { ...options, cls: 'v' });
    }
    // A diode conducting downwards, between y1 and y2 (an LED: two arrows).
    led(x, y1, y2) {
      const m = (y1 + y2) / 2;
      this.line(x, y1, x, m - 6);
      this.path([[x - 7, m - 6], [x + 7, m - 6], [x, m + 5], [x - 7, m - 6]], 'h');
      this.line(x - 7, m + 5, x + 7, m + 5);
      this.line(x, m + 5, x, y2);
      this.path([[x + 9, m - 2], [x + 16, m - 8]], 'h');
      this.path([[x + 9, m + 3], [x + 16, m - 3]], 'h');
    }
    // A current's direction on a wire: a small filled triangle.
    arrow(x, y, direction) {
      const d = { down: [0, 1], up: [0, -1], right: [1, 0], left: [-1, 0] }[direction];
      const [dx, dy] = d;
      this.path([[x + 4 * dx - 3 * dy, y + 4 * dy - 3 * dx], [x + 4 * dx + 3 * dy, y + 4 * dy + 3 * dx], [x + 8 * dx, y + 8 * dy],
        [x + 4 * dx - 3 * dy, y + 4 * dy - 3 * dx]], 'a');
    }

    // A linear scale of values lo..hi onto p0..p1; null when it cannot be.
    static scale(values, p0, p1, at = []) {
      const usable = [...values, ...at].filter((v) => Number.isFinite(v));
      if (!usable.length) return null;
      const lo = Math.min(...usable);
      const hi = Math.max(...usable);
      if (!(hi > lo) || !Number.isFinite(hi - lo)) return null;
      const f = (v) => p0 + ((v - lo) / (hi - lo)) * (p1 - p0);
      f.lo = lo;
      f.hi = hi;
      return f;
    }

    markup(title, height) {
      const foot = this.missing.length ? 'Sin dibujar: ' + this.missing.join('; ') + '.' : '';
      // One statement, broken at blanks to the picture's width; never
      // shortened, as it names values.
      const lines = [];
      for (const word of foot.split(' ')) {
        if (lines.length && estimate(lines[lines.length - 1] + ' ' + word) <= WIDTH - 2 * EDGE - 8) lines[lines.length - 1] += ' ' + word;
        else if (word) lines.push(word);
      }
      const total = Math.ceil(height + (lines.length ? 8 + LINE * lines.length : 6));
      const description = this.named.join('; ') + (foot ? '. ' + foot : '');
      return `<svg class="dibujo" viewBox="0 0 ${WIDTH} ${total}" width="${WIDTH}" height="${total}" role="img" ` +
        `aria-labelledby="dibujo-titulo dibujo-descripcion" data-formula="${this.pass.formula}" data-cortes="${this.cuts.join(' ')}">` +
        `<title id="dibujo-titulo">${escape(title)}</title><desc id="dibujo-descripcion">${escape(description)}</desc>` +
        `<style>${STYLE}</style><rect class="fondo" width="${WIDTH}" height="${total}"/>` +
        this.parts.join('') +
        lines.map((text, i) => `<text class="falta" x="8" y="${height + 8 + LINE * (i + 1) - 3}">${escape(text)}</text>`).join('') +
        '</svg>';
    }
  }

  // Figures one under the other from (x, y), each with the room given and
  // the lines it needs; returns where the next line would go.
  function column(d, x, y, items, room) {
    let at = y;
    for (const [name, unit, options] of items) {
      const box = d.figure(x, at, name, unit, { room, lines: ANY, ...options });
      if (box) at += LINE * box.rows;
    }
    return at;
  }

  // Figures in columns of the picture's halves, row after row; one too long
  // for a half takes a row of its own, on the lines it needs. Returns where
  // the next line would go.
  function halves(d, y, items) {
    const half = WIDTH / 2 - 12;
    let at = y;
    let right = false;  // the next figure goes on the right of this row
    for (const [name, unit, options] of items) {
      const label = d.figureLabel(name, unit, options);
      if (!label) continue;
      const laid = rows(label, half);
      if (laid.fits && laid.length === 1) {
        d.figure(right ? WIDTH / 2 + 4 : 8, at, name, unit, { room: half, ...options });
        if (right) at += LINE;
        right = !right;
        continue;
      }
      if (right) at += LINE;
      right = false;
      at += LINE * d.figure(8, at, name, unit, { room: WIDTH - 16, lines: ANY, ...options }).rows;
    }
    return right ? at + LINE : at;
  }

  // A heading, and a value typed for what it heads after it when there is
  // one (under it when it has no room there); returns where the next line
  // would go.
  function heading(d, y, text, input) {
    d.cut(y - 13);
    const box = d.text(8, y, text, { cls: 't' });
    if (!input) return y + LINE + 2;
    const x = Math.max(box.right + 10, WIDTH / 2 + 4);
    const label = d.inputLabel(input[0], input[1]);
    const beside = rows(label, Drawing.room(x));
    if (beside.fits && beside.length === 1) {
      d.input(x, y, input[0], input[1]);
      return y + LINE + 2;
    }
    return y + LINE * (1 + d.input(8, y + LINE, input[0], input[1], { lines: ANY }).rows) + 2;
  }

  // The picture's own look, which goes with it into a saved file: light, and
  // dark on a screen whose system is; on paper and in a file always light.
  // Every line, axis and text keeps 3:1 at least against the ground.
  const LIGHT = '.dibujo text{font:11px "DejaVu Sans",system-ui,sans-serif;fill:#1d1d1b}' +
    '.dibujo .fondo{fill:#fff}.dibujo .h{stroke:#1d1d1b;stroke-width:1.4;fill:none;stroke-linejoin:round}' +
    '.dibujo .g{stroke-width:3}.dibujo .w{fill:#fff}.dibujo .n{fill:#1d1d1b}.dibujo .a{fill:#0b5cad}' +
    '.dibujo .e{fill:#55554f}.dibujo text.f{fill:#0b5cad}.dibujo text.v{fill:#b3261e;font-weight:bold}' +
    '.dibujo .t{font-weight:bold;font-size:12px}.dibujo .falta{fill:#b3261e}' +
    '.dibujo .eje{stroke:#55554f;stroke-width:1;fill:none}.dibujo .guia{stroke:#767670;stroke-width:1;stroke-dasharray:3 3;fill:none}' +
    '.dibujo .corto{stroke:#b3261e;stroke-width:3}.dibujo .marca{stroke:#b3261e;stroke-width:2;fill:none}' +
    '.dibujo .c{stroke:#0b5cad;stroke-width:2;fill:none}.dibujo .o{stroke:#b35c00;stroke-width:2;fill:none}' +
    '.dibujo .q{fill:#b3261e}.dibujo .zona{fill:#b3261e;opacity:.08}.dibujo .b1{fill:#0b5cad;opacity:.75}' +
    '.dibujo .b2{fill:#b35c00;opacity:.75}' +
    // The marks of the student's sheet on its figures' labels, in the
    // picture's own style, so that a saved picture carries them.
    '.dibujo text[data-nota=bien]{fill:#1a6b32;text-decoration:underline solid}' +
    '.dibujo text[data-nota=arrastrado]{fill:#8a5a00;text-decoration:underline dashed}' +
    '.dibujo text[data-nota=mal]{fill:#b3261e;text-decoration:underline wavy}';
  const DARK = '.dibujo text{fill:#e4e4df}.dibujo .fondo,.dibujo .w{fill:#0d0e0f}' +
    '.dibujo .h{stroke:#e4e4df}.dibujo .n{fill:#e4e4df}.dibujo .e{fill:#a4a49d}.dibujo text.f,.dibujo .a{fill:#7ab8ff}' +
    '.dibujo .eje{stroke:#a4a49d}.dibujo .guia{stroke:#8a8a84}' +
    '.dibujo .c{stroke:#7ab8ff}.dibujo .b1{fill:#7ab8ff}.dibujo text.v,.dibujo .q,.dibujo .falta{fill:#ff8a80}.dibujo .corto,.dibujo .marca{stroke:#ff8a80}' +
    '.dibujo text[data-nota=bien]{fill:#6fd08c}.dibujo text[data-nota=arrastrado]{fill:#e3b341}.dibujo text[data-nota=mal]{fill:#ff8a80}';
  const STYLE = LIGHT + '@media screen and (prefers-color-scheme:dark){' + DARK + '}';

  // A figure's label centred under a span from x0 to x1, kept inside lo..hi,
  // on the lines it needs.
  function spanLabel(d, x0, x1, y, name, unit, lo, hi) {
    const label = d.figureLabel(name, unit);
    if (!label) return null;
    const half = Math.min(Math.max(...rows(label, hi - lo).widths), hi - lo) / 2;
    return d.figure(clamp((x0 + x1) / 2, lo + half, hi - half), y, name, unit, { anchor: 'middle', room: hi - lo, lines: ANY });
  }

  // ---- Formula 9: the 555 as an astable, and its pulse as a monostable.
  function draw9(d) {
    const p = d.pass;
    d.text(8, 16, 'Astable (como monostable, con RA y C)', { cls: 't' });
    d.line(44, 34, 232, 34);
    d.text(40, 38, 'VCC', { anchor: 'end' });
    d.resistor(56, 34, 56, 96);
    d.input(66, 69, 'RA', 'Ω', { room: 88, lines: 2 });
    d.dot(56, 96);
    d.resistor(56, 96, 56, 158);
    d.input(66, 131, 'RB', 'Ω', { room: 88, lines: 2 });
    d.dot(56, 158);
    d.capacitor(56, 158, 56, 204);
    d.input(70, 186, 'C', 'F', { room: 84, lines: 2 });
    d.ground(56, 204);
    d.rect(160, 62, 76, 140);
    d.text(205, 124, '555', { anchor: 'middle', cls: 't', room: 40 });
    d.line(174, 34, 174, 62);
    d.line(222, 34, 222, 62);
    d.dot(174, 34);
    d.text(174, 76, '8', { anchor: 'middle' });
    d.text(222, 76, '4', { anchor: 'middle' });
    d.line(56, 96, 160, 96);
    d.text(164, 100, '7 DIS', { room: 40 });
    d.line(56, 158, 140, 158);
    d.line(140, 140, 140, 178);
    d.line(140, 140, 160, 140);
    d.line(140, 178, 160, 178);
    d.text(164, 144, '6 THR', { room: 68 });
    d.text(164, 182, '2 TRIG', { room: 68 });
    d.line(198, 202, 198, 214);
    d.ground(198, 214);
    d.text(198, 197, '1', { anchor: 'middle' });
    d.line(236, 110, 272, 110);
    d.terminal(275, 110);
    d.text(231, 114, '3', { anchor: 'end' });
    d.text(282, 114, 'salida');
    let y = column(d, 8, d.moved(240), [['F', 'Hz'], ['Duty Cicle segun hoja de datos', 'porciento', { as: 'Duty Cicle (segun hoja de datos)' }],
      ['Duty Cicle segun definicion general', 'porciento', { as: 'Duty Cicle (segun definicion general)' }]]);

    // The astable's capacitor between a third and two thirds of the
    // supply, and the output, over two periods.
    const top = y + 4;
    d.cut(y - 4);
    d.text(8, top + 12, 'Astable: capacitor y salida, dos periodos', { cls: 't' });
    const TH = p.value(p.figure('TH', 's'));
    const TL = p.value(p.figure('TL', 's'));
    const TT = p.value(p.figure('TT', 's'));
    // From a sixth to five sixths of the supply.
    const level = (fraction) => top + 100 - (fraction - 1 / 6) * 105;
    const x0 = 52;
    const x1 = WIDTH - 8;
    for (const [fraction, name] of [[2 / 3, '⅔ VCC'], [1 / 3, '⅓ VCC']]) {
      d.line(x0, level(fraction), x1, level(fraction), 'guia');
      d.text(x0 - 4, level(fraction) + 4, name, { anchor: 'end' });
    }
    d.text(x0 - 4, top + 30, 'vC', { anchor: 'end' });
    d.text(x0 - 4, top + 134, 'salida', { anchor: 'end' });
    let at = top + 154;  // where the spans of the times go
    d.plot('las formas de onda del astable', () => {
      if (finite(TH, TL, TT) && TH >= 0 && TL >= 0 && TT > 0) {
        const X = (t) => x0 + (t / (2 * TT)) * (x1 - x0);
        const capacitor = [];
        const output = [];
        const steps = 24;
        for (let k = 0; k < 2; ++k) {
          const start = k * TT;
          // Charging through RA + RB and discharging through RB, each as an
          // exponential from one threshold to the other.
          for (let i = 0; i <= steps; ++i) capacitor.push([X(start + (TH * i) / steps), level(1 - (2 / 3) * 2 ** (-i / steps))]);
          for (let i = 0; i <= steps; ++i) capacitor.push([X(start + TH + (TL * i) / steps), level((2 / 3) * 2 ** (-i / steps))]);
          output.push([X(start), top + 120], [X(start + TH), top + 120], [X(start + TH), top + 142], [X(start + TT), top + 142]);
        }
        output.push([X(2 * TT), top + 120]);
        d.path(capacitor, 'c');
        d.path(output, 'o');
        for (const t of [TH, TT, TT + TH, 2 * TT]) d.line(X(t), top + 26, X(t), top + 142, 'guia');
        // Each span, and its label under it on the lines it needs.
        for (const [t0, t1, name] of [[0, TH, 'TH'], [TH, TT, 'TL'], [0, TT, 'TT']]) {
          d.line(X(t0), at, X(t1), at, 'eje');
          d.line(X(t0), at - 3, X(t0), at + 3, 'eje');
          d.line(X(t1), at - 3, X(t1), at + 3, 'eje');
          at += 28 + LINE * ((spanLabel(d, X(t0), X(t1), at + 14, name, 's', x0, x1)?.rows ?? 1) - 1);
        }
      } else {
        d.lack('las formas de onda del astable, que piden tiempos positivos', [['TH', p.figure('TH', 's'), TH >= 0],
          ['TL', p.figure('TL', 's'), TL >= 0], ['TT', p.figure('TT', 's'), TT > 0]].filter(([, , good]) => !good));
        at = Math.max(at, column(d, x0, top + 166, [['TH', 's'], ['TL', 's'], ['TT', 's']]) + 14);
      }
    });

    // The monostable's pulse: the output high while the capacitor charges
    // from zero to two thirds of the supply.
    const mono = at + 6;
    d.cut(mono - 16);
    d.text(8, mono, 'Monostable: el pulso', { cls: 't' });
    const TMON = p.value(p.figure('TMON', 's'));
    const end = d.plot('el pulso del monostable', () => {
      if (finite(TMON) && TMON > 0) {
        const X = (t) => x0 + ((t + 0.2 * TMON) / (1.6 * TMON)) * (x1 - x0);
        const c = (fraction) => mono + 52 - fraction * 54;
        const capacitor = [[X(-0.2 * TMON), c(0)], [X(0), c(0)]];
        for (let i = 0; i <= 24; ++i) capacitor.push([X((TMON * i) / 24), c(1 - 3 ** (-i / 24))]);
        capacitor.push([X(TMON), c(0)], [X(1.4 * TMON), c(0)]);
        d.line(x0, c(2 / 3), x1, c(2 / 3), 'guia');
        d.text(x0 - 4, c(2 / 3) + 4, '⅔ VCC', { anchor: 'end' });
        d.path(capacitor, 'c');
        d.text(x0 - 4, c(1 / 4) + 4, 'vC', { anchor: 'end' });
        d.path([[X(-0.2 * TMON), mono + 84], [X(0), mono + 84], [X(0), mono + 64], [X(TMON), mono + 64], [X(TMON), mono + 84],
          [X(1.4 * TMON), mono + 84]], 'o');
        d.text(x0 - 4, mono + 80, 'salida', { anchor: 'end' });
        d.line(X(0), mono + 96, X(TMON), mono + 96, 'eje');
        d.line(X(0), mono + 93, X(0), mono + 99, 'eje');
        d.line(X(TMON), mono + 93, X(TMON), mono + 99, 'eje');
        const box = spanLabel(d, X(0), X(TMON), mono + 110, 'TMON', 's', x0, x1);
        return mono + 118 + LINE * ((box?.rows ?? 1) - 1);
      }
      d.lack('el pulso del monostable', [['TMON', p.figure('TMON', 's')]]);
      const box = d.figure(x0, mono + 22, 'TMON', 's', { lines: ANY });
      return Math.max(mono + 118, mono + 22 + LINE * (box?.rows ?? 0));
    });
    return ['Fórmula 9: el 555 como astable y como monostable', end];
  }

  // Labels of a column of bars, each wanted at a height and as tall as
  // given: moved down as little as keeps each clear of the one above it.
  function stacked(wanted, heights) {
    const order = wanted.map((y, i) => [y, i]).filter(([y]) => finite(y)).sort((a, b) => a[0] - b[0]);
    const placed = [];
    let free = -Infinity;
    for (const [y, i] of order) {
      placed[i] = Math.max(y, free);
      free = placed[i] + heights[i];
    }
    return placed;
  }

  // ---- Formula 12: the divider R1-R2, then with R3 across R2.
  function draw12(d) {
    d.text(8, 16, 'Divisor R1-R2; luego R3 en paralelo con R2', { cls: 't' });
    d.source(24, 50, 180);
    d.line(24, 50, 36, 50);
    d.resistor(36, 50, 124, 50);
    d.input(80, 38, 'R1', 'Ω', { anchor: 'middle', room: 84 });
    d.dot(124, 50);
    d.text(130, 44, 'A', { cls: 't' });
    d.resistor(124, 50, 124, 180);
    d.input(116, 118, 'R2', 'Ω', { anchor: 'end', room: 76, lines: 2 });
    // R3 is connected by closing the switch.
    d.line(124, 50, 196, 50);
    d.path([[196, 50], [222, 36]], 'h');
    d.dot(196, 50);
    d.line(226, 50, 300, 50);
    d.text(211, 30, 'se conecta', { anchor: 'middle' });
    d.resistor(300, 50, 300, 180);
    d.input(292, 118, 'R3', 'Ω', { anchor: 'end', room: 150, lines: 2 });
    d.line(24, 180, 300, 180);
    d.dot(124, 180);
    d.text(124, 196, 'B', { anchor: 'middle', cls: 't' });
    d.ground(70, 180);
    let y = 214;
    y += LINE * (d.input(8, y, 'V', 'V', { lines: ANY })?.rows ?? 0);
    y += LINE * (d.figure(8, y, 'RP', 'ohms', { as: 'RP (R2 ∥ R3)', lines: ANY })?.rows ?? 0);

    // The voltage of A before and after R3, on the scale of V; under each,
    // the currents and powers of that circuit.
    const top = d.moved(y) - 2;
    d.cut(top + 2);
    const p = d.pass;
    const V = p.value(p.inputs.get('V'));
    const VAB = p.value(p.figure('VAB', 'V'));
    const VAB2 = p.value(p.figure('VAB2', 'V'));
    const y0 = top + 150;
    const y1 = top + 40;
    d.text(8, top + 16, 'Sin R3', { cls: 't' });
    d.text(WIDTH / 2 + 4, top + 16, 'Con R3', { cls: 't' });
    const Y = Drawing.scale([V, VAB, VAB2], y0, y1, [0]);
    let bottom = y0;
    const column12 = (x, split, name, lines) => {
      const room = WIDTH / 2 - 52;
      if (Y && finite(V)) {
        const count = (label) => rows(label, room).length;
        const heights = [count(d.inputLabel('V', 'V')) + 1, count(d.figureLabel(name, 'V') ?? '') + 1].map((n) => n * LINE);
        d.rect(x + 20, Math.min(Y(0), Y(V)), 22, Math.abs(Y(V) - Y(0)), 'h');
        if (finite(split)) {
          d.rect(x + 20, Math.min(Y(0), Y(split)), 22, Math.abs(Y(split) - Y(0)), 'b1');
          d.line(x + 14, Y(split), x + 48, Y(split), 'eje');
        }
        d.line(x + 14, Y(0), x + 48, Y(0), 'eje');
        d.text(x + 12, Y(0) + 4, '0', { anchor: 'end' });
        // Each level's two lines, in order of height, clear of each other.
        const [atV, atSplit] = stacked([Y(V) + 4, finite(split) ? Y(split) + 4 : (y0 + y1) / 2], heights);
        d.input(x + 48, atV, 'V', 'V', { room, lines: ANY });
        d.text(x + 48, atV + heights[0] - LINE, 'sobre R1 y R2', { room });
        d.figure(x + 48, atSplit, name, 'V', { room, lines: ANY });
        d.text(x + 48, atSplit + heights[1] - LINE, 'sobre R2', { room });
        bottom = Math.max(bottom, atV + heights[0] - LINE, atSplit + heights[1] - LINE);
      } else {
        d.figure(x + 8, (y0 + y1) / 2, name, 'V', { room: WIDTH / 2 - 14, lines: ANY });
      }
      if (Y && finite(V) && !finite(split)) d.lack(`la tension de A ${x ? 'con' : 'sin'} R3`, [[name, p.figure(name, 'V')]]);
      return lines;
    };
    const [left, right] = d.plot('las barras de tension', () => {
      if (!Y || !finite(V)) d.lack('las barras de tension, sin una escala de V', [['V', p.inputs.get('V')]]);
      return [column12(0, VAB, 'VAB', [['IT', 'A'], ['PR1', 'W'], ['PR2', 'W']]),
        column12(WIDTH / 2, VAB2, 'VAB2', [['I1M', 'A'], ['I2M', 'A'], ['I3M', 'A'], ['PR1M', 'W'], ['PR2M', 'W'], ['PR3M', 'W']])];
    });
    const start = bottom + LINE + 8;
    const end = Math.max(column(d, 8, start, left, WIDTH / 2 - 14), column(d, WIDTH / 2 + 8, start, right, WIDTH / 2 - 14));
    return ['Fórmula 12: el divisor antes y después de conectar R3', end];
  }

  // The state a transistor is drawn in: cut off when it carries no collector
  // current; saturated when the screen says that it is out of its active
  // zone (its VCE under the zone's limit), or, given `saturated`, that it
  // saturates.
  function transistorState(p, current, outOfZone, saturated) {
    const IC = p.value(current);
    if (finite(IC) && IC <= 0) return 'cortado';
    if ((outOfZone && p.holds(outOfZone)) || (saturated && p.holds(saturated))) return 'saturado';
    return 'activo';
  }

  // A DC load line with its Q point, in the frame x, y, width, height, of a
  // transistor in `state`: the line from its saturation end to its cut-off
  // end, the active-zone limit with the zone left of it shaded, and Q, its
  // labels where they are free. A transistor works on the line between its
  // ends: with an end that is not positive there is no line to draw, and a Q
  // point beyond an end is where the formulas put a transistor that sits at
  // that end, saturated or cut off. That end is marked, as it is for any
  // transistor in that state, and Q is left out. Returns where the next
  // line would go.
  function loadLine(d, frame, names, state) {
    const p = d.pass;
    const { x, y, width, height } = frame;
    const cut = p.extras.get(names.cut);
    const sat = p.extras.get(names.sat);
    const limit = p.extras.get('VCEactiva');
    const IC = p.figure(names.IC, 'A');
    const VCE = p.figure(names.VCE, 'V');
    const [c, s, l, i, v] = [cut, sat, limit, IC, VCE].map((item) => p.value(item));
    const what = `la recta de ${names.what}`;
    d.cut(y - 14);
    d.text(8, y, names.title, { cls: 't' });
    if (!(finite(c, s) && c > 0 && s > 0)) {
      d.plot(what, () => d.lack(`${what} y su punto Q, que piden extremos positivos`,
        [[names.sat, sat, s], [names.cut, cut, c]].filter(([, , value]) => !(value > 0))));
      return d.moved(column(d, x, y + 20, [[names.IC, 'A'], [names.VCE, 'V']]) + 4);
    }
    const end = d.plot(what, () => {
      const X = Drawing.scale([c, l], x + 4, x + width - 6, [0]);
      const Y = Drawing.scale([s], y + 20 + height, y + 34, [0]);
      const bottom = Y(0);
      const right = x + width;
      d.line(X(0), y + 20, X(0), bottom, 'eje');
      d.line(X(0), bottom, right, bottom, 'eje');
      d.text(X(0) - 4, y + 30, 'IC', { anchor: 'end' });
      d.text(right, bottom + 13, 'VCE', { anchor: 'end' });
      if (finite(l)) {
        // Left of the limit the transistor is out of its active zone.
        d.rect(Math.min(X(0), X(l)), y + 20, Math.abs(X(l) - X(0)), bottom - y - 20, 'zona');
        d.line(X(l), y + 20, X(l), bottom, 'guia');
      }
      d.line(X(0), Y(s), X(c), bottom, 'c');
      d.dot(X(0), Y(s), 3, 'a');
      d.dot(X(c), bottom, 3, 'a');
      d.extra(X(0) + 6, Y(s) - 6, names.sat, { as: 'saturacion: IC', lines: 2 });
      const cutRows = d.extra(X(c), bottom + 27, names.cut, { as: 'corte: VCE', anchor: 'end', lines: ANY })?.rows ?? 1;
      let below = Math.max(bottom + 34, y + 28 + height, bottom + 27 + LINE * cutRows);
      if (finite(l)) {
        const options = { as: 'zona activa: VCE', sep: ' ≥ ' };
        const place = d.choose(d.extraLabel('VCEactiva', options), [{ x: X(0), y: bottom + 13, room: right - 34 - X(0) },
          { x: X(0) - 4, y: bottom + 13, anchor: 'end' }, { x, y: below, room: width, lines: ANY }]);
        const box = d.extra(place.x, place.y, 'VCEactiva', { ...options, ...place });
        if (place.y === below) below += LINE * (box?.rows ?? 1);
      }
      // Where the transistor is, when it is at an end of its line.
      const beyond = !finite(i, v) ? null : v < 0 || i > s ? 'saturado' : i < 0 || v > c ? 'cortado' : '';
      const at = beyond || (state === 'activo' ? '' : state);
      if (at) {
        const [ex, ey] = at === 'saturado' ? [X(0), Y(s)] : [X(c), bottom];
        d.put('circle', { cx: ex, cy: ey, r: 7, class: 'marca' });
        const places = at === 'saturado' ? [{ x: ex + 12, y: ey + 18 }, { x: ex + 12, y: ey + 32 }]
          : [{ x: ex - 12, y: ey - 10, anchor: 'end' }, { x: ex - 12, y: ey - 24, anchor: 'end' }];
        const place = d.choose(at, places);
        d.state(place.x, place.y, at, place);
      }
      if (beyond === null) {
        d.lack(`el punto Q de ${what}`, [[names.IC, IC, i], [names.VCE, VCE, v]].filter(([, , value]) => !finite(value)));
      } else if (beyond) {
        d.lack(`el punto Q de las fórmulas, fuera de ${what}: el transistor está ${beyond}, en el extremo de ` +
          (beyond === 'saturado' ? 'saturación' : 'corte'), [[names.IC, IC], [names.VCE, VCE]]);
      } else {
        d.dot(X(v), Y(i), 4, 'q');
        below = Math.max(below, pointLabels(d, X(v), Y(i), x + width * 0.55, y + 60, below, [names.IC, 'A'], [names.VCE, 'V']) + 8);
      }
      return below;
    });
    return d.moved(end);
  }

  // "Q" and two figures beside the point (qx, qy): right of it when it is
  // left of `middle`, above it when it is below `high`, else the other
  // ways, the first of the four places where they fit on two lines each and
  // meet no label so far, or else under the plot, from `below`. Returns
  // where the labels end below.
  function pointLabels(d, qx, qy, middle, high, below, ...figures) {
    const labels = figures.map(([name, unit]) => d.figureLabel(name, unit)).filter(Boolean);
    const sides = qx < middle ? ['start', 'end'] : ['end', 'start'];
    const heights = qy > high ? [qy - 36, qy + 16] : [qy + 16, qy - 36];
    const places = [];
    for (const anchor of sides) {
      for (const top of heights) places.push({ anchor, x: anchor === 'start' ? qx + 8 : qx - 8, top });
    }
    const boxes = (place) => {
      const found = [Drawing.box(place.x, place.top, estimate('Q', 'heading'), place.anchor)];
      let at = place.top + LINE;
      for (const label of labels) {
        const box = Drawing.boxAt(label, { ...place, y: at });
        found.push(box);
        at += LINE * box.rows;
      }
      return found;
    };
    const fits = (place) => boxes(place).every((box) => (box.laid?.fits ?? true) && box.rows <= 2 && box.top >= 0);
    const place = places.find((candidate) => fits(candidate) && boxes(candidate).every((box) => d.free(box))) ??
      { anchor: 'start', x: 8, top: below, room: WIDTH - 16 };
    d.text(place.x, place.top, 'Q', { anchor: place.anchor, cls: 't' });
    let at = place.top + LINE;
    for (const [name, unit] of figures) {
      const box = d.figure(place.x, at, name, unit, { anchor: place.anchor, room: place.room, lines: ANY });
      if (box) at += LINE * box.rows;
    }
    return at - LINE + 4;
  }

  // ---- Formula 36: the bias circuit, and its load line.
  function draw36(d) {
    const p = d.pass;
    d.text(8, 16, 'Polarizacion (fuentes con signo)', { cls: 't' });
    const state = transistorState(p, p.figure('IC', 'A'), 'ZONA ACTIVA');
    d.terminal(205, 30);
    d.input(215, 34, 'VCC', 'V');
    d.resistor(205, 33, 205, 95);
    d.input(215, 58, 'RC', 'Ω');
    d.figure(215, 72, 'PRC', 'W');
    d.line(205, 95, 205, 105);
    d.arrow(205, 94, 'down');
    d.figure(215, 94, 'IC', 'A');
    d.npn(190, 125, state);
    d.input(215, 110, 'B', '');
    d.figure(215, 126, 'VCE', 'V');
    d.figure(215, 140, 'PT', 'W');
    d.line(205, 145, 205, 160);
    d.arrow(205, 148, 'down');
    d.figure(215, 160, 'IE', 'A');
    d.resistor(205, 160, 205, 222);
    d.input(215, 188, 'RE', 'Ω');
    d.figure(215, 202, 'PRE', 'W');
    d.terminal(205, 225);
    d.input(215, 238, 'VEE', 'V');
    d.resistor(40, 125, 170, 125);
    d.input(100, 112, 'RB', 'Ω', { anchor: 'middle', room: 110 });
    d.arrow(150, 125, 'right');
    d.figure(44, 142, 'IB', 'A', { room: 140 });
    d.figure(44, 156, 'PRB', 'W', { room: 140 });
    d.figure(44, 170, 'VBE', '', { unit: 'V', room: 140 });
    d.state(194, 188, state, { anchor: 'end', room: 96 });
    d.source(24, 125, 215);
    d.line(24, 125, 40, 125);
    d.ground(24, 215);
    d.input(8, 240, 'VBB', 'V', { room: 190 });
    let y = d.moved(d.verdict(8, 256, 'ZONA ACTIVA') ? 272 : 258);

    y = loadLine(d, { x: 40, y: y + 12, width: WIDTH - 48, height: 150 },
      { title: 'Recta de carga de continua y punto Q', what: 'carga', cut: 'VCEcorte', sat: 'ICsat', IC: 'IC', VCE: 'VCE' }, state);
    // The analysis the student asked for after the bias point.
    if (p.figure('ICS', 'A')) {
      y = heading(d, y + 12, 'Analisis de saturacion', ['VCES', 'V']);
      y = halves(d, y, [['IBS', 'A'], ['ICS', 'A'], ['IES', 'A'], ['PRCS', 'W']]);
    }
    if (p.figure('gm', 'A/V')) {
      y = heading(d, y + 12, 'Modelo hibrido pi', ['RL', 'Ω']);
      y = halves(d, y, [['gm', 'A/V'], ['rpi', 'ohms'], ['rd', 'ohms'], ['ro', 'K'], ['ru', 'K']]);
      for (const [name, title] of [['EMISOR COMUN SIN RE', 'Emisor comun sin RE'], ['EMISOR COMUN CON RE', 'Emisor comun con RE'],
        ['BASE COMUN', 'Base comun']]) {
        const items = [['AV ' + name, '', { as: 'AV' }], ['Zin ' + name, 'ohms', { as: 'Zin' }], ['Zout ' + name, 'ohms', { as: 'Zout' }]];
        if (!items.some(([figure, unit]) => p.figure(figure, unit))) continue;
        y = heading(d, y + 4, title);
        y = halves(d, y, items);
      }
    }
    return ['Fórmula 36: polarización del transistor y recta de carga', y];
  }

  // ---- Formula 49: the two stages, one over the other, and their load
  // lines.
  function draw49(d) {
    const p = d.pass;
    const first = transistorState(p, p.figure('IC1', 'A'), 'TBJ1 ZONA ACTIVA');
    const second = transistorState(p, p.figure('IC2', 'A'), 'TBJ 2 ZONA ACTIVA');
    // Stage 1: its base held by R1-R2, the signal at its emitter.
    d.text(8, 16, 'Etapa 1 (base comun)', { cls: 't' });
    d.line(20, 34, 300, 34);
    d.input(WIDTH - 8, 28, 'VCC', 'V', { anchor: 'end', room: 120 });
    d.resistor(20, 34, 20, 120);
    d.input(28, 80, 'R1', 'Ω', { room: 96, lines: 2 });
    d.dot(20, 120);
    d.line(20, 120, 130, 120);
    d.figure(28, 114, 'VB1', 'V', { room: 116 });
    d.resistor(20, 120, 20, 215);
    d.input(28, 176, 'R2', 'Ω', { room: 96, lines: 2 });
    d.ground(20, 215);
    d.npn(150, 120, first);
    d.input(146, 100, 'B1', '', { anchor: 'end', room: 60 });
    d.resistor(165, 34, 165, 95);
    d.input(173, 66, 'RC1', 'Ω', { room: 110, lines: 2 });
    d.line(165, 95, 165, 100);
    d.dot(165, 95);
    d.state(173, 128, first, { room: 70 });
    d.line(165, 140, 165, 150);
    d.dot(165, 150);
    d.resistor(165, 150, 165, 215);
    d.input(173, 186, 'RE1', 'Ω', { room: 110, lines: 2 });
    d.ground(165, 215);
    d.capacitor(106, 150, 165, 150);
    d.terminal(103, 150);
    d.input(96, 154, 'Vi', 'V', { anchor: 'end', room: 68 });
    // To the base of stage 2.
    d.line(165, 95, 240, 95);
    d.capacitor(240, 95, 262, 95);
    d.line(262, 95, 280, 95);
    d.terminal(283, 95);
    d.text(283, 114, 'a la etapa 2', { anchor: 'middle', room: 100 });
    let y = d.moved(d.verdict(8, 240, 'TBJ1 ZONA ACTIVA') ? 256 : 236);

    // Stage 2: its base held by R3-R4 between VCC and -VEE.
    const t = y;
    d.cut(t + 2);
    d.text(8, t + 16, 'Etapa 2 (emisor comun), de la etapa 1', { cls: 't' });
    d.line(20, t + 34, 290, t + 34);
    d.resistor(20, t + 34, 20, t + 120);
    d.input(28, t + 80, 'R3', 'Ω', { room: 96, lines: 2 });
    d.dot(20, t + 120);
    d.line(20, t + 120, 130, t + 120);
    d.figure(28, t + 114, 'VB2', 'V', { room: 116 });
    d.resistor(20, t + 120, 20, t + 215);
    d.input(28, t + 176, 'R4', 'Ω', { room: 90, lines: 2 });
    d.npn(150, t + 120, second);
    d.input(146, t + 100, 'B2', '', { anchor: 'end', room: 60 });
    d.resistor(165, t + 34, 165, t + 95);
    d.input(173, t + 66, 'RC2', 'Ω', { room: 94, lines: 2 });
    d.line(165, t + 95, 165, t + 100);
    d.dot(165, t + 95);
    d.state(173, t + 128, second, { room: 70 });
    d.line(165, t + 140, 165, t + 150);
    d.dot(165, t + 150);
    d.resistor(165, t + 150, 165, t + 215);
    d.input(173, t + 186, 'RE2', 'Ω', { room: 100 });
    d.input(173, t + 200, 'D', '', { room: 100 });
    if (p.value(p.inputs.get('D')) === 0) {
      // RE2 bypassed.
      d.line(165, t + 156, 138, t + 156);
      d.capacitor(138, t + 156, 138, t + 215);
    }
    d.line(20, t + 215, 290, t + 215);
    d.text(8, t + 232, '−VEE,');
    d.input(48, t + 232, 'VEE', 'V', { room: 140 });
    d.line(165, t + 95, 228, t + 95);
    d.capacitor(228, t + 95, 250, t + 95);
    d.line(250, t + 95, 290, t + 95);
    d.dot(290, t + 95);
    d.input(WIDTH - 8, t + 84, 'Vo', 'V', { anchor: 'end', room: 64 });
    d.resistor(290, t + 95, 290, t + 195);
    d.ground(290, t + 195);
    d.input(282, t + 150, 'RL', 'Ω', { anchor: 'end', room: 100, lines: 2 });
    y = d.moved(d.verdict(8, t + 250, 'TBJ 2 ZONA ACTIVA') ? t + 266 : t + 246);
    d.cut(y - 6);

    // The bias currents, the small-signal figures and the gains: stage 1
    // on the left, stage 2 on the right.
    const half = WIDTH / 2 - 12;
    const left = column(d, 8, y + 6, [['RB1', 'K'], ['IB1', 'A'], ['IE1', 'A'], ['gm1', 'A/V'], ['rpi1', 'ohms'], ['ro1', 'K'],
      ['rd1', 'ohms'], ['Zi1', 'ohms'], ['AV1', '']], half);
    const right = column(d, WIDTH / 2 + 4, y + 6, [['RB2', 'K'], ['IB2', 'A'], ['IE2', 'A'], ['gm2', 'A/V'], ['rpi2', 'ohms'],
      ['ro2', 'K'], ['Zi2', 'ohms'], ['Zo2', '', { unit: 'Ω' }], ['AV2', '']], half);
    y = d.moved(column(d, 8, Math.max(left, right), [['AVT', '', { after: ' (total)' }], ['AVnec', '', { after: ' (necesaria)' }]]));
    y = loadLine(d, { x: 40, y: y + 14, width: WIDTH - 48, height: 130 },
      { title: 'Recta de carga, etapa 1', what: 'carga de la etapa 1', cut: 'VCE1corte', sat: 'IC1sat', IC: 'IC1', VCE: 'VCE1' }, first);
    y = loadLine(d, { x: 40, y: y + 14, width: WIDTH - 48, height: 130 },
      { title: 'Recta de carga, etapa 2', what: 'carga de la etapa 2', cut: 'VCE2corte', sat: 'IC2sat', IC: 'IC2', VCE: 'VCE2' }, second);
    return ['Fórmula 49: amplificador de dos etapas y sus rectas de carga', y];
  }

  // Bars of values from a common zero, each labelled under it on the lines
  // it needs: all of them or none, as they are there to be compared; `what`
  // they are, for the line that says why none is drawn. Returns where the
  // next line would go.
  function bars(d, x, y, width, what, items) {
    const values = items.map(([item]) => d.pass.value(item));
    const X = values.every((v) => finite(v)) ? Drawing.scale(values, x, x + width, [0]) : null;
    return d.plot(what, () => {
      let at = y;
      items.forEach(([, draw], i) => {
        if (X) d.rect(Math.min(X(0), X(values[i])), at, Math.abs(X(values[i]) - X(0)), 12, i ? 'b2' : 'b1');
        at += 32 + LINE * ((draw(x, at + 26)?.rows ?? 1) - 1);
      });
      if (X) {
        d.line(X(0), y - 4, X(0), at - 14, 'eje');
      } else {
        const stopping = items.filter((item, i) => !finite(values[i]));
        d.lack(what, (stopping.length ? stopping : items).map(([item, , name]) => [name, item]));
      }
      return at + 8;
    });
  }

  // ---- Formula 71: the charger, and the states of its transistors.
  function draw71(d) {
    const p = d.pass;
    // With the battery, transistor 2 saturates when its active-zone current
    // exceeds what its collector circuit carries; without it, it is cut off
    // when VELA stays below its VBE: each as the screen says.
    const withBattery = transistorState(p, p.figure('IC2', 'A'), null, 'TRANSISTOR 2 SATURADO');
    const withoutBattery = p.holds('TRANSISTOR 2 CORTADO SIN PILA') ? 'cortado' : 'activo';
    d.text(8, 16, 'Cargador de pilas (con la pila)', { cls: 't' });
    d.line(24, 34, 300, 34);
    d.input(WIDTH - 8, 28, 'V', 'V', { anchor: 'end', room: 100 });
    d.resistor(24, 34, 24, 94);
    d.input(32, 68, 'RB1', 'Ω', { room: 90, lines: 2 });
    d.resistor(24, 94, 24, 154);
    d.path([[14, 138], [36, 112], [32, 112]], 'h');
    d.input(40, 128, 'RAJ', 'Ω', { room: 82 });
    d.line(24, 154, 24, 164);
    d.line(24, 164, 105, 164);
    d.arrow(70, 164, 'right');
    d.figure(32, 182, 'IB1', 'A', { room: 106 });
    d.battery(140, 34, 96);
    d.text(156, 70, 'pila', { room: 30 });
    d.line(140, 96, 140, 144);
    d.arrow(140, 100, 'down');
    d.figure(150, 112, 'IC1', 'A', { room: 122, lines: 2 });
    d.npn(125, 164);
    d.input(119, 150, 'B1', '', { anchor: 'end', room: 60 });
    const vce = d.figure(150, 158, 'VCE1', 'V', { room: 124, lines: 2 });
    d.text(150, 158 + LINE * (vce?.rows ?? 1), '(con pila = cable)', { room: 110 });
    d.line(140, 184, 140, 215);
    d.arrow(140, 188, 'down');
    d.figure(150, 202, 'IE1', 'A', { room: 110 });
    d.dot(140, 215);
    d.figure(132, 232, 'VE1', 'V', { anchor: 'end', room: 116 });
    d.resistor(140, 215, 140, 285);
    d.input(132, 266, 'RE', 'Ω', { anchor: 'end', room: 124, lines: 2 });
    d.ground(140, 285);
    d.resistor(140, 215, 245, 215);
    d.arrow(226, 215, 'right');
    d.input(200, 232, 'RB2', 'Ω', { anchor: 'middle', room: 96 });
    d.figure(200, 246, 'IB2', 'A', { anchor: 'middle', room: 106 });
    d.npn(265, 215, withBattery);
    d.input(WIDTH - EDGE, 252, 'B2', '', { anchor: 'end', room: 54 });
    d.line(280, 235, 280, 285);
    d.ground(280, 285);
    d.state(272, 278, withBattery, { anchor: 'end', room: 58 });
    d.resistor(280, 34, 280, 96);
    d.input(272, 68, 'RC2', 'Ω', { anchor: 'end', room: 90, lines: 2 });
    d.led(280, 96, 150);
    d.input(272, 134, 'VLED', 'V', { anchor: 'end', room: 90 });
    d.line(280, 150, 280, 195);
    d.arrow(280, 162, 'down');
    // Only its name: its figure holds only in the active zone, and is
    // given below with that condition, as the screen gives it.
    d.text(288, 176, 'IC2', { room: 44 });

    // The states of transistor 2, each beside bars of what decides it; the
    // transistor drawn in each heading reaches 20 above it.
    const listed = d.moved(312);
    const top = listed === 312 ? 306 : listed + 8;
    d.cut(top - 8);
    // A heading that ends with transistor 2, its state after it in words,
    // and the transistor drawn in it.
    const glyph = (y, text, state) => {
      const box = d.text(8, y, text, { cls: 't', room: WIDTH - 80 });
      d.state(box.right + 6, y, state, { room: WIDTH - 68 - box.right });
      d.npn(WIDTH - 42, y, state);
    };
    glyph(top + 14, 'Con pila: T1 conduce, T2', withBattery);
    let y = bars(d, 20, top + 30, WIDTH - 90, 'barras de las corrientes de colector de T2', [
      [p.figure('IC2', 'A'), (x, y) => d.figure(x, y, 'IC2', 'A', { as: 'IC2 (si TBJ2 zona activa)', lines: ANY }), 'IC2'],
      [p.figure('IC2MAX', 'A'), (x, y) => d.figure(x, y, 'IC2MAX', 'A', { as: 'IC2MAX (Calculada a VCE2=0.1V)', lines: ANY }),
        'IC2MAX'],
    ]);
    if (d.verdict(20, y, 'TRANSISTOR 2 SATURADO', { alarm: false })) y += LINE;
    const second = y + 22;
    d.cut(second - 21);
    glyph(second, 'Sin pila: T1 no conduce, T2', withoutBattery);
    // VELA is the screen's figure when the screen shows it (transistor 2
    // cut off), else the picture step's value.
    const vela = p.figure('VELA', 'V');
    const velaLabel = { as: 'VELA (emisor de T1 sin pila)', lines: ANY };
    y = bars(d, 20, second + 16, WIDTH - 90, 'barras de la tension de base de T2 sin pila', [
      [vela ?? p.extras.get('VELA'), (x, y) => (vela ? d.figure(x, y, 'VELA', 'V', velaLabel) : d.extra(x, y, 'VELA', velaLabel)),
        'VELA'],
      [p.extras.get('VBE'), (x, y) => d.extra(x, y, 'VBE', { as: 'VBE de T2', lines: ANY }), 'VBE'],
    ]);
    if (d.verdict(20, y, 'TRANSISTOR 2 CORTADO SIN PILA', { alarm: false })) y += LINE;
    d.cut(y + 10);
    y = halves(d, y + 24, [['PRB1', 'W'], ['PRAJ', 'W'], ['PRE', 'W'], ['PRB2', 'W'], ['PRC2', 'W']]);
    y = d.moved(column(d, 8, y, [['PTBJ1', 'W', { after: ' (con un cable en lugar de la pila)' }]]));
    return ['Fórmula 71: cargador de pilas y el estado de sus transistores', y];
  }

  // ---- Formula 108: the heat sink, and the ladder of temperatures.
  function draw108(d) {
    d.text(8, 16, 'Transistor sobre su disipador', { cls: 't' });
    // The transistor's case on the fin, the fin seen from the front.
    d.rect(30, 40, 60, 46);
    d.rect(20, 86, 80, 12, 'h');
    for (const x of [40, 60, 80]) d.line(x, 98, x, 116);
    d.text(60, 67, 'juntura', { anchor: 'middle', room: 56 });
    for (let i = 0; i < 6; ++i) d.line(10 + i * 20, 130, 10 + i * 20, 190);
    d.rect(4, 126, 112, 4, 'h');
    d.text(60, 206, 'aleta', { anchor: 'middle' });
    const x = 132;
    let y = column(d, x, 40, [['PTransistor', 'W', { as: 'P' }], ['TJmax', 'C'], ['RJA', 'C/W'],
      ['PMAX', 'W', { as: 'PMAX (sin disipador)' }], ['Factor de seguridad', '']]);
    y += LINE * (d.input(x, y, 'TA', '°C', { lines: ANY })?.rows ?? 0);
    y = column(d, x, y + 6, [['Rectangular', 'cm2', { as: 'Area rectangular' }]]);
    // The square fin of the same area, with its side.
    d.rect(x, y + 2, 46, 46);
    d.text(x + 54, y + 20, 'aleta cuadrada');
    d.figure(x + 54, y + 34, 'Lado Aleta cuadrada', 'cm', { as: 'Lado' });

    // The path of P: junction, case, sink and ambient, each resistance
    // between two of them; beside it, each temperature on one scale.
    const p = d.pass;
    const from = Math.max(y + 64, 226);
    const listed = d.moved(from);
    const top = listed > from ? listed : Math.max(y + 56, 220);
    d.cut(top + 1);
    d.text(8, top + 14, 'Camino termico de la juntura al ambiente', { cls: 't' });
    const labels = 174;
    const room = WIDTH - 40 - labels;
    const nodes = [
      ['juntura', p.figure('TJ deseada', 'C'), (y) => d.figure(labels, y, 'TJ deseada', 'C', { room, lines: 2 })],
      ['carcaza', p.extras.get('TC'), (y) => d.extra(labels, y, 'TC', { room, lines: 2 })],
      ['disipador', p.extras.get('TD'), (y) => d.extra(labels, y, 'TD', { room, lines: 2 })],
      ['ambiente', p.inputs.get('TA'), (y) => d.input(labels, y, 'TA', '°C', { room, lines: 2 })],
    ];
    const resistances = [['RJC', 'C/W'], ['RCD', 'C/W'], ['RDA', 'W']];
    const ys = [top + 40, top + 100, top + 160, top + 220];
    let ladder = ys[3] + 4;  // where the ladder's lowest label is
    nodes.forEach(([where, , label], i) => {
      d.dot(100, ys[i], 3);
      d.text(110, ys[i] + 4, where, { room: labels - 114 });
      ladder = ys[i] + 4 + LINE * ((label(ys[i] + 4)?.rows ?? 1) - 1);
      if (i < resistances.length) {
        d.resistor(100, ys[i], 100, ys[i + 1]);
        d.figure(112, (ys[i] + ys[i + 1]) / 2 + 4, resistances[i][0], resistances[i][1], { unit: '°C/W', room: WIDTH - 116, lines: 2 });
      }
    });
    d.line(80, top + 46, 80, top + 206, 'eje');
    d.arrow(80, top + 200, 'down');
    d.figure(74, top + 134, 'PTransistor', 'W', { as: 'P', anchor: 'end', lines: 2 });
    const values = nodes.map(([, item]) => p.value(item));
    const scaleX = WIDTH - 12;
    const T = Drawing.scale(values, top + 220, top + 40);
    d.plot('la escala de temperaturas', () => {
      if (T && values.every((v) => finite(v))) {
        d.line(scaleX, T(T.lo), scaleX, T(T.hi), 'eje');
        values.forEach((v, i) => {
          d.line(scaleX - 6, T(v), scaleX + 6, T(v), 'eje');
          d.line(WIDTH - 36, ys[i], scaleX - 8, T(v), 'guia');
        });
      } else {
        d.lack('la escala de temperaturas', nodes.map(([, item], i) => [['TJ', 'TC', 'TD', 'TA'][i], item])
          .filter(([, item]) => item && !finite(p.value(item))));
      }
    });
    const at = d.moved(ladder + 18);
    const box = d.figure(WIDTH - 8, at, 'Temp Carcaza', 'C', { anchor: 'end', after: ' sobre TA', lines: ANY });
    return ['Fórmula 108: disipador y camino térmico', at + 8 + LINE * ((box?.rows ?? 1) - 1)];
  }

  const FORMULAS = { 9: draw9, 12: draw12, 36: draw36, 49: draw49, 71: draw71, 108: draw108 };

  // The picture of a pass given as JSON text: { svg, formula }, or null for
  // a formula that has none. A statement's pass has no figures, and the
  // parts they would draw are left out without a word.
  function draw(json, { statement = false } = {}) {
    const pass = new Pass(JSON.parse(json));
    const formula = FORMULAS[pass.formula];
    if (!formula) return null;
    const d = new Drawing(pass);
    const [title, height] = formula(d);
    if (statement) d.missing = [];
    // Labels moved from places near the end are listed at the end.
    const end = d.moving.length ? d.moved(height + LINE) - 6 : height;
    return { svg: d.markup(title, end), formula: pass.formula };
  }

  // A copy of a picture shown for a file of its own: its light colours only.
  function standalone(svg) {
    const copy = svg.cloneNode(true);
    copy.querySelector('style').textContent = LIGHT;
    return copy;
  }

  // Once the picture is laid out, where its font is wider than the one it
  // was planned with: a heading too long for its room takes the labels' 11
  // units; a row of a text still longer than its room has its words
  // shortened, whole words at a time from the last, the label's name kept,
  // and the whole text is what a screen reader reads (as in the
  // description), no tooltip, which a phone would not show; a number is
  // never shortened, and one still too long is narrowed to its room.
  // Nothing is measured in a picture that is not shown.
  function fit(svg) {
    if (!svg || !svg.getBBox().width) return;
    for (const text of svg.querySelectorAll('text[data-ancho]')) {
      const room = Number(text.dataset.ancho);
      const lines = text.querySelector('tspan[data-fila]') ? [...text.querySelectorAll('tspan[data-fila]')] : [text];
      const fits = (line) => line.getComputedTextLength() <= room + 0.5;
      if (lines.every(fits)) continue;
      if (text.classList.contains('t')) {
        text.style.fontSize = `${SIZE}px`;
        if (lines.every(fits)) continue;
      }
      const whole = text.textContent;
      for (const line of lines.filter((row) => !fits(row))) {
        const words = line.querySelector('tspan[data-p]') ? [...line.querySelectorAll('tspan[data-p]')].reverse() : [line];
        for (const part of words) {
          const kept = part.textContent.split(' ');
          while (kept.length > 1 && !fits(line)) {
            kept.pop();
            part.textContent = kept.join(' ') + '…';
          }
        }
        if (!fits(line)) {
          line.setAttribute('textLength', String(room));
          line.setAttribute('lengthAdjust', 'spacingAndGlyphs');
        }
      }
      if (text.textContent !== whole) text.setAttribute('aria-label', whole);
    }
  }

  return { draw, fit, standalone };
})();
