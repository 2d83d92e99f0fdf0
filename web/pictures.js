// The picture of a pass: the formula's circuit with the values typed and the
// figures computed at their places, and the plot that explains it, drawn as
// SVG from the pass's JSON (app/pass_json.h). Every number on it is the
// program's own text; this script only places and scales. An element with a
// coordinate that is not a finite number is left out, and one line at the
// foot of the picture says what is missing and why.
//
// The picture is 340 units wide and every text 11 units or more, so that on
// a phone of 360 px, where it fills the width, no text is smaller than 11 px.
// Each label has its room: the width it may take before it would reach
// something else. One that does not fit once the picture is laid out (fit)
// takes a second line, or has its words (never a number) shortened, or moves
// under the picture; the description names every label whole. Labels whose
// place depends on the values (a plot's point) take the first of their
// places that is free.
'use strict';

const Pictures = (() => {
  const WIDTH = 340;
  const SIZE = 11;  // of every label
  const LINE = 14;  // from one line of labels to the next
  const EDGE = 4;  // kept free at the picture's sides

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

    // The room of a text at x: up to the picture's side it reads towards,
    // unless given.
    static room(x, anchor, room) {
      const most = anchor === 'end' ? x - EDGE : anchor === 'middle' ? 2 * Math.min(x - EDGE, WIDTH - EDGE - x) : WIDTH - EDGE - x;
      return Math.max(0, Math.min(room ?? most, most));
    }
    // Where a text may reach: its estimated box, no wider than its room.
    static box(x, y, text, anchor = 'start', room, weight = 'normal') {
      const width = Math.min(estimate(text, weight), Drawing.room(x, anchor, room));
      const left = anchor === 'end' ? x - width : anchor === 'middle' ? x - width / 2 : x;
      return { left, right: left + width, top: y - 0.95 * SIZE, bottom: y + 0.25 * SIZE };
    }
    static meets(a, b) {
      return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    free(box) {
      return this.boxes.every((other) => !Drawing.meets(box, other));
    }
    // The first of the places for a text ({x, y, anchor, room}) where it
    // would meet no label so far and has half its width at least; the
    // first place when none has.
    choose(text, places) {
      const want = Math.min(estimate(text), 60);
      return places.find((place) => finite(place.x, place.y) && Drawing.room(place.x, place.anchor, place.room) >= want &&
        this.free(Drawing.box(place.x, place.y, text, place.anchor, place.room))) ?? places[0];
    }

    // A text, with the room it may take (fit makes what is longer fit).
    text(x, y, content, { anchor, cls, data, room } = {}) {
      const weight = /\bt\b/.test(cls ?? '') ? 'heading' : /\bv\b/.test(cls ?? '') ? 'bold' : 'normal';
      const box = Drawing.box(x, y, content, anchor, room, weight);
      if (finite(x, y)) this.boxes.push(box);
      const width = Drawing.room(x, anchor, room);
      this.put('text', { x, y, 'text-anchor': anchor, class: cls, 'data-ancho': Math.floor(width), ...data }, escape(content));
      return box;
    }
    // "R1 = 1000 Ω": a value as the student typed it.
    input(x, y, name, unit, options = {}) {
      const item = this.pass.inputs.get(name);
      if (!item) return '';
      const label = `${options.as ?? name}${options.sep ?? ' = '}${item.text}${item.prefix || unit ? ' ' : ''}${item.prefix}${unit}`;
      this.named.push(label);
      this.text(x, y, label, { ...options, cls: options.cls ?? 'e', data: { 'data-entrada': name } });
      return label;
    }
    // "IC = 0.002139 A": a figure with the screen's digits; nothing where
    // this pass's screen did not show it.
    figureLabel(name, unit, options = {}) {
      const item = this.pass.figure(name, unit);
      if (!item) return '';
      const shown = options.unit ?? unitText(unit);
      return `${options.as ?? name}${options.sep ?? ' = '}${item.text}${shown ? ' ' + shown : ''}${options.after ?? ''}`;
    }
    figure(x, y, name, unit, options = {}) {
      const label = this.figureLabel(name, unit, options);
      if (!label) return '';
      this.named.push(label);
      this.text(x, y, label, { ...options, cls: options.cls ?? 'f', data: { 'data-figura': name } });
      return label;
    }
    // A value of the picture step, with the program's digits.
    extraLabel(name, options = {}) {
      const item = this.pass.extras.get(name);
      if (!item) return '';
      return `${options.as ?? name}${options.sep ?? ' = '}${item.text} ${options.unit ?? unitText(item.unit)}${options.after ?? ''}`;
    }
    extra(x, y, name, options = {}) {
      const label = this.extraLabel(name, options);
      if (!label) return '';
      this.named.push(label);
      this.text(x, y, label, { ...options, cls: options.cls ?? 'f', data: { 'data-dibujo': name } });
      return label;
    }
    // A verdict in the screen's words, when the screen stated one.
    verdict(x, y, name, options = {}) {
      const item = this.pass.verdicts.get(name);
      if (!item || !item.text) return '';
      this.named.push(item.text);
      this.text(x, y, item.text, { ...options, cls: item.holds === (options.alarm ?? true) ? 'v' : 'f' });
      return item.text;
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
      // One statement, broken at blanks to the picture's width.
      const rows = [];
      for (const word of foot.split(' ')) {
        if (rows.length && estimate(rows[rows.length - 1] + ' ' + word) <= WIDTH - 2 * EDGE - 8) rows[rows.length - 1] += ' ' + word;
        else if (word) rows.push(word);
      }
      const total = Math.ceil(height + (rows.length ? 8 + LINE * rows.length : 6));
      const description = this.named.join('; ') + (foot ? '. ' + foot : '');
      return `<svg class="dibujo" viewBox="0 0 ${WIDTH} ${total}" width="${WIDTH}" height="${total}" role="img" ` +
        `aria-labelledby="dibujo-titulo dibujo-descripcion" data-formula="${this.pass.formula}">` +
        `<title id="dibujo-titulo">${escape(title)}</title><desc id="dibujo-descripcion">${escape(description)}</desc>` +
        `<style>${STYLE}</style><rect class="fondo" width="${WIDTH}" height="${total}"/>` +
        this.parts.join('') +
        rows.map((text, i) => `<text class="falta" x="8" y="${height + 8 + LINE * (i + 1) - 3}" data-ancho="${WIDTH - 12}">` +
          `${escape(text)}</text>`).join('') +
        '</svg>';
    }
  }

  // Figures one under the other from (x, y), each with the room given;
  // returns where the next line would go.
  function column(d, x, y, items, room) {
    let at = y;
    for (const [name, unit, options] of items) {
      if (d.figure(x, at, name, unit, { room, ...options })) at += LINE;
    }
    return at;
  }

  // Figures in columns of the picture's halves, row after row; returns where
  // the next line would go.
  function halves(d, y, items) {
    const shown = items.filter(([name, unit, options]) => d.figureLabel(name, unit, options));
    shown.forEach(([name, unit, options], i) => {
      d.figure(i % 2 ? WIDTH / 2 + 4 : 8, y + LINE * Math.floor(i / 2), name, unit, { room: WIDTH / 2 - 12, ...options });
    });
    return y + LINE * Math.ceil(shown.length / 2);
  }

  // A heading, and a value typed for what it heads after it when there is
  // one; returns where the next line would go.
  function heading(d, y, text, input) {
    const box = d.text(8, y, text, { cls: 't' });
    if (input) d.input(Math.max(box.right + 10, WIDTH / 2 + 4), y, input[0], input[1]);
    return y + LINE + 2;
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
    '.dibujo .corto{stroke:#b3261e;stroke-width:3}' +
    '.dibujo .c{stroke:#0b5cad;stroke-width:2;fill:none}.dibujo .o{stroke:#b35c00;stroke-width:2;fill:none}' +
    '.dibujo .q{fill:#b3261e}.dibujo .zona{fill:#b3261e;opacity:.08}.dibujo .b1{fill:#0b5cad;opacity:.75}' +
    '.dibujo .b2{fill:#b35c00;opacity:.75}';
  const DARK = '.dibujo text{fill:#e4e4df}.dibujo .fondo,.dibujo .w{fill:#0d0e0f}' +
    '.dibujo .h{stroke:#e4e4df}.dibujo .n{fill:#e4e4df}.dibujo .e{fill:#a4a49d}.dibujo text.f,.dibujo .a{fill:#7ab8ff}' +
    '.dibujo .eje{stroke:#a4a49d}.dibujo .guia{stroke:#8a8a84}' +
    '.dibujo .c{stroke:#7ab8ff}.dibujo .b1{fill:#7ab8ff}.dibujo text.v,.dibujo .q,.dibujo .falta{fill:#ff8a80}.dibujo .corto{stroke:#ff8a80}';
  const STYLE = LIGHT + '@media screen and (prefers-color-scheme:dark){' + DARK + '}';

  // A figure's label centred under a span from x0 to x1, kept inside lo..hi.
  function spanLabel(d, x0, x1, y, name, unit, lo, hi) {
    const label = d.figureLabel(name, unit);
    const half = Math.min(estimate(label), hi - lo) / 2;
    d.figure(clamp((x0 + x1) / 2, lo + half, hi - half), y, name, unit, { anchor: 'middle', room: hi - lo });
  }

  // ---- Formula 9: the 555 as an astable, and its pulse as a monostable.
  function draw9(d) {
    const p = d.pass;
    d.text(8, 16, 'Astable (como monostable, con RA y C)', { cls: 't' });
    d.line(44, 34, 232, 34);
    d.text(40, 38, 'VCC', { anchor: 'end' });
    d.resistor(56, 34, 56, 96);
    d.input(66, 69, 'RA', 'Ω', { room: 88 });
    d.dot(56, 96);
    d.resistor(56, 96, 56, 158);
    d.input(66, 131, 'RB', 'Ω', { room: 88 });
    d.dot(56, 158);
    d.capacitor(56, 158, 56, 204);
    d.input(70, 186, 'C', 'F', { room: 84 });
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
    let y = column(d, 8, 240, [['F', 'Hz'], ['Duty Cicle segun hoja de datos', 'porciento', { as: 'Duty Cicle (segun hoja de datos)' }],
      ['Duty Cicle segun definicion general', 'porciento', { as: 'Duty Cicle (segun definicion general)' }]]);

    // The astable's capacitor between a third and two thirds of the
    // supply, and the output, over two periods.
    const top = y + 4;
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
      const span = (t0, t1, y, name) => {
        d.line(X(t0), y, X(t1), y, 'eje');
        d.line(X(t0), y - 3, X(t0), y + 3, 'eje');
        d.line(X(t1), y - 3, X(t1), y + 3, 'eje');
        spanLabel(d, X(t0), X(t1), y + 14, name, 's', x0, x1);
      };
      span(0, TH, top + 154, 'TH');
      span(TH, TT, top + 182, 'TL');
      span(0, TT, top + 210, 'TT');
    } else {
      d.lack('las formas de onda del astable, que piden tiempos positivos', [['TH', p.figure('TH', 's'), TH >= 0],
        ['TL', p.figure('TL', 's'), TL >= 0], ['TT', p.figure('TT', 's'), TT > 0]].filter(([, , good]) => !good));
      column(d, x0, top + 166, [['TH', 's'], ['TL', 's'], ['TT', 's']]);
    }

    // The monostable's pulse: the output high while the capacitor charges
    // from zero to two thirds of the supply.
    const mono = top + 244;
    d.text(8, mono, 'Monostable: el pulso', { cls: 't' });
    const TMON = p.value(p.figure('TMON', 's'));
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
      spanLabel(d, X(0), X(TMON), mono + 110, 'TMON', 's', x0, x1);
    } else {
      d.lack('el pulso del monostable', [['TMON', p.figure('TMON', 's')]]);
      d.figure(x0, mono + 22, 'TMON', 's');
    }
    return ['Fórmula 9: el 555 como astable y como monostable', mono + 118];
  }

  // Labels of a column of bars, each wanted at a height: moved down as
  // little as keeps each clear of the one above it; returns where the
  // lowest ends.
  function stacked(wanted, height) {
    const order = wanted.map((y, i) => [y, i]).filter(([y]) => finite(y)).sort((a, b) => a[0] - b[0]);
    const placed = [];
    let free = -Infinity;
    for (const [y, i] of order) {
      placed[i] = Math.max(y, free);
      free = placed[i] + height;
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
    d.input(116, 118, 'R2', 'Ω', { anchor: 'end', room: 76 });
    // R3 is connected by closing the switch.
    d.line(124, 50, 196, 50);
    d.path([[196, 50], [222, 36]], 'h');
    d.dot(196, 50);
    d.line(226, 50, 300, 50);
    d.text(211, 30, 'se conecta', { anchor: 'middle' });
    d.resistor(300, 50, 300, 180);
    d.input(292, 118, 'R3', 'Ω', { anchor: 'end', room: 150 });
    d.line(24, 180, 300, 180);
    d.dot(124, 180);
    d.text(124, 196, 'B', { anchor: 'middle', cls: 't' });
    d.ground(70, 180);
    d.input(8, 214, 'V', 'V');
    d.figure(8, 228, 'RP', 'ohms', { as: 'RP (R2 ∥ R3)' });

    // The voltage of A before and after R3, on the scale of V; under each,
    // the currents and powers of that circuit.
    const top = 240;
    const p = d.pass;
    const V = p.value(p.inputs.get('V'));
    const VAB = p.value(p.figure('VAB', 'V'));
    const VAB2 = p.value(p.figure('VAB2', 'V'));
    const y0 = top + 150;
    const y1 = top + 40;
    d.text(8, top + 16, 'Sin R3', { cls: 't' });
    d.text(WIDTH / 2 + 4, top + 16, 'Con R3', { cls: 't' });
    const Y = Drawing.scale([V, VAB, VAB2], y0, y1, [0]);
    if (!Y || !finite(V)) d.lack('las barras de tension, sin una escala de V', [['V', p.inputs.get('V')]]);
    let bottom = y0;
    const column12 = (x, split, name, lines) => {
      const room = WIDTH / 2 - 56;
      if (Y && finite(V)) {
        d.rect(x + 20, Math.min(Y(0), Y(V)), 26, Math.abs(Y(V) - Y(0)), 'h');
        if (finite(split)) {
          d.rect(x + 20, Math.min(Y(0), Y(split)), 26, Math.abs(Y(split) - Y(0)), 'b1');
          d.line(x + 14, Y(split), x + 52, Y(split), 'eje');
        }
        d.line(x + 14, Y(0), x + 52, Y(0), 'eje');
        d.text(x + 12, Y(0) + 4, '0', { anchor: 'end' });
        // Each level's two lines, in order of height, clear of each other.
        const [atV, atSplit] = stacked([Y(V) + 4, finite(split) ? Y(split) + 4 : (y0 + y1) / 2], 2 * LINE);
        d.input(x + 52, atV, 'V', 'V', { room });
        d.text(x + 52, atV + LINE, 'sobre R1 y R2', { room });
        d.figure(x + 52, atSplit, name, 'V', { room });
        d.text(x + 52, atSplit + LINE, 'sobre R2', { room });
        bottom = Math.max(bottom, atV + LINE, atSplit + LINE);
      } else {
        d.figure(x + 8, (y0 + y1) / 2, name, 'V', { room: WIDTH / 2 - 14 });
      }
      if (Y && finite(V) && !finite(split)) d.lack(`la tension de A ${x ? 'con' : 'sin'} R3`, [[name, p.figure(name, 'V')]]);
      return lines;
    };
    const left = column12(0, VAB, 'VAB', [['IT', 'A'], ['PR1', 'W'], ['PR2', 'W']]);
    const right = column12(WIDTH / 2, VAB2, 'VAB2', [['I1M', 'A'], ['I2M', 'A'], ['I3M', 'A'], ['PR1M', 'W'], ['PR2M', 'W'], ['PR3M', 'W']]);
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

  // A DC load line with its Q point, in the frame x, y, width, height: the
  // line from its saturation end to its cut-off end, the active-zone limit
  // with the zone left of it shaded, and Q, its labels where they are free.
  // Returns where the next line would go.
  function loadLine(d, frame, names) {
    const p = d.pass;
    const { x, y, width, height } = frame;
    const cut = p.extras.get(names.cut);
    const sat = p.extras.get(names.sat);
    const limit = p.extras.get('VCEactiva');
    const IC = p.figure(names.IC, 'A');
    const VCE = p.figure(names.VCE, 'V');
    const [c, s, l, i, v] = [cut, sat, limit, IC, VCE].map((item) => p.value(item));
    d.text(8, y, names.title, { cls: 't' });
    const X = Drawing.scale([c, v, l], x + 4, x + width - 6, [0]);
    // A line of no height (no current anywhere) still shows Q on the axis.
    const Y = Drawing.scale([s, i], y + 20 + height, y + 34, [0]) ??
      (finite(s, i) ? Drawing.scale([0, 1], y + 20 + height, y + 34) : null);
    if (!X || !Y) {
      d.lack(`la recta de ${names.what}, sin escala`,
        [[names.sat, sat, s], [names.cut, cut, c], [names.IC, IC, i], [names.VCE, VCE, v]].filter(([, , value]) => !finite(value)));
      return column(d, x, y + 20, [[names.IC, 'A'], [names.VCE, 'V']]) + 4;
    }
    const bottom = Y(0);
    const right = x + width;
    d.line(X(0), y + 20, X(0), bottom, 'eje');
    d.line(X(0), bottom, right, bottom, 'eje');
    d.text(X(0) - 4, y + 30, 'IC', { anchor: 'end' });
    d.text(right, bottom + 13, 'VCE', { anchor: 'end' });
    let end = Math.max(bottom + 34, y + 28 + height);
    if (finite(l)) {
      // Left of the limit the transistor is out of its active zone.
      d.rect(Math.min(X(0), X(l)), y + 20, Math.abs(X(l) - X(0)), bottom - y - 20, 'zona');
      d.line(X(l), y + 20, X(l), bottom, 'guia');
      const options = { as: 'zona activa: VCE ≥', sep: ' ' };
      const place = d.choose(d.extraLabel('VCEactiva', options), [{ x: X(0), y: bottom + 13, room: right - 34 - X(0) },
        { x: X(0) - 4, y: bottom + 13, anchor: 'end' }, { x, y: bottom + 41, room: width }]);
      d.extra(place.x, place.y, 'VCEactiva', { ...options, ...place });
      end = Math.max(end, place.y + 10);
    }
    if (finite(c, s) && c > 0 && s > 0) {
      d.line(X(0), Y(s), X(c), bottom, 'c');
      d.dot(X(0), Y(s), 3, 'a');
      d.dot(X(c), bottom, 3, 'a');
      d.extra(X(0) + 6, Y(s) - 6, names.sat, { as: 'saturacion: IC' });
      d.extra(X(c), bottom + 27, names.cut, { as: 'corte: VCE', anchor: 'end' });
    } else {
      d.lack(`la recta de ${names.what}, que pide extremos positivos`,
        [[names.sat, sat, s > 0], [names.cut, cut, c > 0]].filter(([, , good]) => !good));
    }
    if (finite(i, v)) {
      d.dot(X(v), Y(i), 4, 'q');
      end = Math.max(end, pointLabels(d, X(v), Y(i), x + width * 0.55, y + 60, [names.IC, 'A'], [names.VCE, 'V']) + 8);
    } else {
      d.lack(`el punto Q de ${names.what}`, [[names.IC, IC, i], [names.VCE, VCE, v]].filter(([, , value]) => !finite(value)));
    }
    return end;
  }

  // "Q" and two figures beside the point (qx, qy): right of it when it is
  // left of `middle`, above it when it is below `high`, else the other
  // ways, the first of the four places that is clear of every label so far
  // (the first that fits in the picture when none is). Returns where the
  // labels end below.
  function pointLabels(d, qx, qy, middle, high, ...figures) {
    const lines = ['Q', ...figures.map(([name, unit]) => d.figureLabel(name, unit))];
    const sides = qx < middle ? ['start', 'end'] : ['end', 'start'];
    const heights = qy > high ? [qy - 36, qy + 16] : [qy + 16, qy - 36];
    const places = [];
    for (const anchor of sides) {
      for (const top of heights) places.push({ anchor, x: anchor === 'start' ? qx + 8 : qx - 8, top });
    }
    const boxes = (place) => lines.map((line, k) => Drawing.box(place.x, place.top + k * LINE, line, place.anchor, undefined,
      k === 0 ? 'heading' : 'normal'));
    const inside = (place) => boxes(place).every((box) => box.top >= 0 && box.left >= EDGE - 0.5 && box.right <= WIDTH - EDGE + 0.5);
    const place = places.find((candidate) => inside(candidate) && boxes(candidate).every((box) => d.free(box))) ??
      places.find(inside) ?? places[0];
    d.text(place.x, place.top, 'Q', { anchor: place.anchor, cls: 't' });
    figures.forEach(([name, unit], k) => d.figure(place.x, place.top + (k + 1) * LINE, name, unit, { anchor: place.anchor }));
    return place.top + figures.length * LINE + 4;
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
    let y = d.verdict(8, 256, 'ZONA ACTIVA') ? 272 : 258;

    y = loadLine(d, { x: 40, y: y + 12, width: WIDTH - 48, height: 150 },
      { title: 'Recta de carga de continua y punto Q', what: 'carga', cut: 'VCEcorte', sat: 'ICsat', IC: 'IC', VCE: 'VCE' });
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
    d.input(28, 80, 'R1', 'Ω', { room: 96 });
    d.dot(20, 120);
    d.line(20, 120, 130, 120);
    d.figure(28, 114, 'VB1', 'V', { room: 116 });
    d.resistor(20, 120, 20, 215);
    d.input(28, 176, 'R2', 'Ω', { room: 96 });
    d.ground(20, 215);
    d.npn(150, 120, first);
    d.input(146, 100, 'B1', '', { anchor: 'end', room: 60 });
    d.resistor(165, 34, 165, 95);
    d.input(173, 66, 'RC1', 'Ω', { room: 110 });
    d.line(165, 95, 165, 100);
    d.dot(165, 95);
    d.state(173, 128, first, { room: 70 });
    d.line(165, 140, 165, 150);
    d.dot(165, 150);
    d.resistor(165, 150, 165, 215);
    d.input(173, 186, 'RE1', 'Ω', { room: 110 });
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
    let y = d.verdict(8, 240, 'TBJ1 ZONA ACTIVA') ? 256 : 236;

    // Stage 2: its base held by R3-R4 between VCC and -VEE.
    const t = y;
    d.text(8, t + 16, 'Etapa 2 (emisor comun), de la etapa 1', { cls: 't' });
    d.line(20, t + 34, 290, t + 34);
    d.resistor(20, t + 34, 20, t + 120);
    d.input(28, t + 80, 'R3', 'Ω', { room: 96 });
    d.dot(20, t + 120);
    d.line(20, t + 120, 130, t + 120);
    d.figure(28, t + 114, 'VB2', 'V', { room: 116 });
    d.resistor(20, t + 120, 20, t + 215);
    d.input(28, t + 176, 'R4', 'Ω', { room: 90 });
    d.npn(150, t + 120, second);
    d.input(146, t + 100, 'B2', '', { anchor: 'end', room: 60 });
    d.resistor(165, t + 34, 165, t + 95);
    d.input(173, t + 66, 'RC2', 'Ω', { room: 104 });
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
    d.input(WIDTH - 8, t + 84, 'Vo', 'V', { anchor: 'end', room: 48 });
    d.resistor(290, t + 95, 290, t + 195);
    d.ground(290, t + 195);
    d.input(282, t + 150, 'RL', 'Ω', { anchor: 'end', room: 100 });
    y = d.verdict(8, t + 250, 'TBJ 2 ZONA ACTIVA') ? t + 266 : t + 246;

    // The bias currents, the small-signal figures and the gains: stage 1
    // on the left, stage 2 on the right.
    const half = WIDTH / 2 - 12;
    const left = column(d, 8, y + 6, [['RB1', 'K'], ['IB1', 'A'], ['IE1', 'A'], ['gm1', 'A/V'], ['rpi1', 'ohms'], ['ro1', 'K'],
      ['rd1', 'ohms'], ['Zi1', 'ohms'], ['AV1', '']], half);
    const right = column(d, WIDTH / 2 + 4, y + 6, [['RB2', 'K'], ['IB2', 'A'], ['IE2', 'A'], ['gm2', 'A/V'], ['rpi2', 'ohms'],
      ['ro2', 'K'], ['Zi2', 'ohms'], ['Zo2', '', { unit: 'Ω' }], ['AV2', '']], half);
    y = column(d, 8, Math.max(left, right), [['AVT', '', { after: ' (total)' }], ['AVnec', '', { after: ' (necesaria)' }]]);
    y = loadLine(d, { x: 40, y: y + 14, width: WIDTH - 48, height: 130 },
      { title: 'Recta de carga, etapa 1', what: 'carga de la etapa 1', cut: 'VCE1corte', sat: 'IC1sat', IC: 'IC1', VCE: 'VCE1' });
    y = loadLine(d, { x: 40, y: y + 14, width: WIDTH - 48, height: 130 },
      { title: 'Recta de carga, etapa 2', what: 'carga de la etapa 2', cut: 'VCE2corte', sat: 'IC2sat', IC: 'IC2', VCE: 'VCE2' });
    return ['Fórmula 49: amplificador de dos etapas y sus rectas de carga', y];
  }

  // Bars of values from a common zero, each labelled under it; `what` they
  // are, for the line that says which could not be drawn. Returns where the
  // next line would go.
  function bars(d, x, y, width, what, items) {
    const values = items.map(([item]) => d.pass.value(item));
    const X = Drawing.scale(values, x, x + width, [0]);
    items.forEach(([item, draw], i) => {
      const at = y + i * 32;
      const v = values[i];
      if (X && finite(v)) d.rect(Math.min(X(0), X(v)), at, Math.abs(X(v) - X(0)), 12, i ? 'b2' : 'b1');
      draw(x, at + 26);
    });
    if (X) d.line(X(0), y - 4, X(0), y + items.length * 32 - 14, 'eje');
    const lacking = items.filter((item, i) => !X || !finite(values[i]));
    if (lacking.length) d.lack(what, lacking.map(([item, , name]) => [name, item]));
    return y + items.length * 32 + 8;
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
    d.input(32, 68, 'RB1', 'Ω', { room: 90 });
    d.resistor(24, 94, 24, 154);
    d.path([[14, 138], [36, 112], [32, 112]], 'h');
    d.input(40, 128, 'RAJ', 'Ω', { room: 82 });
    d.line(24, 154, 24, 164);
    d.line(24, 164, 105, 164);
    d.arrow(70, 164, 'right');
    d.figure(32, 182, 'IB1', 'A', { room: 100 });
    d.battery(140, 34, 96);
    d.text(156, 70, 'pila', { room: 30 });
    d.line(140, 96, 140, 144);
    d.arrow(140, 100, 'down');
    d.figure(150, 112, 'IC1', 'A', { room: 110 });
    d.npn(125, 164);
    d.input(119, 150, 'B1', '', { anchor: 'end', room: 60 });
    d.figure(150, 158, 'VCE1', 'V', { room: 110 });
    d.text(150, 172, '(con pila = cable)', { room: 110 });
    d.line(140, 184, 140, 215);
    d.arrow(140, 188, 'down');
    d.figure(150, 202, 'IE1', 'A', { room: 110 });
    d.dot(140, 215);
    d.figure(132, 232, 'VE1', 'V', { anchor: 'end', room: 116 });
    d.resistor(140, 215, 140, 285);
    d.input(148, 266, 'RE', 'Ω', { room: 64 });
    d.ground(140, 285);
    d.resistor(140, 215, 245, 215);
    d.arrow(226, 215, 'right');
    d.input(200, 232, 'RB2', 'Ω', { anchor: 'middle', room: 96 });
    d.figure(200, 246, 'IB2', 'A', { anchor: 'middle', room: 100 });
    d.npn(265, 215, withBattery);
    d.input(WIDTH - EDGE, 252, 'B2', '', { anchor: 'end', room: 54 });
    d.line(280, 235, 280, 285);
    d.ground(280, 285);
    d.state(272, 278, withBattery, { anchor: 'end', room: 58 });
    d.resistor(280, 34, 280, 96);
    d.input(272, 68, 'RC2', 'Ω', { anchor: 'end', room: 90 });
    d.led(280, 96, 150);
    d.input(272, 134, 'VLED', 'V', { anchor: 'end', room: 90 });
    d.line(280, 150, 280, 195);
    d.arrow(280, 162, 'down');
    // Only its name: its figure holds only in the active zone, and is
    // given below with that condition, as the screen gives it.
    d.text(288, 176, 'IC2', { room: 44 });

    // The states of transistor 2, each beside bars of what decides it.
    const top = 300;
    // A heading that ends with transistor 2, its state after it in words,
    // and the transistor drawn in it.
    const glyph = (y, text, state) => {
      const box = d.text(8, y, text, { cls: 't', room: WIDTH - 80 });
      d.state(box.right + 6, y, state, { room: WIDTH - 68 - box.right });
      d.npn(WIDTH - 42, y, state);
    };
    glyph(top + 14, 'Con pila: T1 conduce, T2', withBattery);
    let y = bars(d, 20, top + 30, WIDTH - 90, 'barras de las corrientes de colector de T2', [
      [p.figure('IC2', 'A'), (x, y) => d.figure(x, y, 'IC2', 'A', { as: 'IC2 (si TBJ2 zona activa)' }), 'IC2'],
      [p.figure('IC2MAX', 'A'), (x, y) => d.figure(x, y, 'IC2MAX', 'A', { as: 'IC2MAX (Calculada a VCE2=0.1V)' }), 'IC2MAX'],
    ]);
    if (d.verdict(20, y, 'TRANSISTOR 2 SATURADO', { alarm: false })) y += LINE;
    const second = y + 22;
    glyph(second, 'Sin pila: T1 no conduce, T2', withoutBattery);
    // VELA is the screen's figure when the screen shows it (transistor 2
    // cut off), else the picture step's value.
    const vela = p.figure('VELA', 'V');
    const velaLabel = { as: 'VELA (emisor de T1 sin pila)' };
    y = bars(d, 20, second + 16, WIDTH - 90, 'barras de la tension de base de T2 sin pila', [
      [vela ?? p.extras.get('VELA'), (x, y) => (vela ? d.figure(x, y, 'VELA', 'V', velaLabel) : d.extra(x, y, 'VELA', velaLabel)),
        'VELA'],
      [p.extras.get('VBE'), (x, y) => d.extra(x, y, 'VBE', { as: 'VBE de T2' }), 'VBE'],
    ]);
    if (d.verdict(20, y, 'TRANSISTOR 2 CORTADO SIN PILA', { alarm: false })) y += LINE;
    y = halves(d, y + 24, [['PRB1', 'W'], ['PRAJ', 'W'], ['PRE', 'W'], ['PRB2', 'W'], ['PRC2', 'W']]);
    y = column(d, 8, y, [['PTBJ1', 'W', { after: ' (con un cable en lugar de la pila)' }]]);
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
    d.input(x, y, 'TA', '°C');
    y = column(d, x, y + LINE + 6, [['Rectangular', 'cm2', { as: 'Area rectangular' }]]);
    // The square fin of the same area, with its side.
    d.rect(x, y + 2, 46, 46);
    d.text(x + 54, y + 20, 'aleta cuadrada');
    d.figure(x + 54, y + 34, 'Lado Aleta cuadrada', 'cm', { as: 'Lado' });

    // The path of P: junction, case, sink and ambient, each resistance
    // between two of them; beside it, each temperature on one scale.
    const p = d.pass;
    const top = Math.max(y + 56, 220);
    d.text(8, top + 14, 'Camino termico de la juntura al ambiente', { cls: 't' });
    const labels = 174;
    const room = WIDTH - 40 - labels;
    const nodes = [
      ['juntura', p.figure('TJ deseada', 'C'), (y) => d.figure(labels, y, 'TJ deseada', 'C', { room })],
      ['carcaza', p.extras.get('TC'), (y) => d.extra(labels, y, 'TC', { room })],
      ['disipador', p.extras.get('TD'), (y) => d.extra(labels, y, 'TD', { room })],
      ['ambiente', p.inputs.get('TA'), (y) => d.input(labels, y, 'TA', '°C', { room })],
    ];
    const resistances = [['RJC', 'C/W'], ['RCD', 'C/W'], ['RDA', 'W']];
    const ys = [top + 40, top + 100, top + 160, top + 220];
    nodes.forEach(([where, , label], i) => {
      d.dot(100, ys[i], 3);
      d.text(110, ys[i] + 4, where, { room: labels - 114 });
      label(ys[i] + 4);
      if (i < resistances.length) {
        d.resistor(100, ys[i], 100, ys[i + 1]);
        d.figure(112, (ys[i] + ys[i + 1]) / 2 + 4, resistances[i][0], resistances[i][1], { unit: '°C/W', room: WIDTH - 116 });
      }
    });
    d.line(80, top + 46, 80, top + 206, 'eje');
    d.arrow(80, top + 200, 'down');
    d.figure(74, top + 134, 'PTransistor', 'W', { as: 'P', anchor: 'end' });
    const values = nodes.map(([, item]) => p.value(item));
    const scaleX = WIDTH - 12;
    const T = Drawing.scale(values, top + 220, top + 40);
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
    d.figure(WIDTH - 8, top + 242, 'Temp Carcaza', 'C', { anchor: 'end', after: ' sobre TA' });
    return ['Fórmula 108: disipador y camino térmico', top + 250];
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
    return { svg: d.markup(title, height), formula: pass.formula };
  }

  // A copy of a picture shown for a file of its own: its light colours only.
  function standalone(svg) {
    const copy = svg.cloneNode(true);
    copy.querySelector('style').textContent = LIGHT;
    return copy;
  }

  // Once the picture is laid out, a label longer than its room is made to
  // fit without cutting a number short: a heading shrinks to the labels'
  // 11 units; a label takes a second line, its value under its name, where
  // that line is free; else its words (never its number) are shortened;
  // else it moves to a line of its own under the picture. Nothing is
  // measured in a picture that is not shown.
  function fit(svg) {
    if (!svg || !svg.getBBox().width) return;
    for (const text of Array.from(svg.querySelectorAll('text[data-ancho]'))) {
      const room = Number(text.dataset.ancho);
      if (longest(text) <= room + 0.5) continue;
      if (text.classList.contains('t')) {
        text.style.fontSize = `${SIZE}px`;
        if (longest(text) <= room + 0.5) continue;
      }
      if (onTwoLines(svg, text, room) || shortened(text, room)) continue;
      movedUnder(svg, text);
    }
  }

  // The length of a text's longest line.
  const longest = (text) => {
    const lines = text.querySelectorAll('tspan');
    return lines.length ? Math.max(...Array.from(lines, (line) => line.getComputedTextLength())) : text.getComputedTextLength();
  };

  // Whether two boxes of the picture (getBBox) meet.
  const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

  // "R2 = 22000 Ω" as "R2 =" over "22000 Ω": its lines, each at x.
  function twoLines(svg, text) {
    const whole = text.textContent;
    const at = whole.lastIndexOf(' = ');
    if (at < 0) return false;
    const line = (content, below) => {
      const span = document.createElementNS(svg.namespaceURI, 'tspan');
      span.setAttribute('x', text.getAttribute('x'));
      if (below) span.setAttribute('dy', String(LINE));
      span.textContent = content;
      return span;
    };
    text.replaceChildren(line(whole.slice(0, at + 2), false), line(whole.slice(at + 3), true));
    return true;
  }

  // The label on two lines where it stands, when both fit the room and the
  // second line meets no other text and stays in the picture.
  function onTwoLines(svg, text, room) {
    const whole = text.textContent;
    if (!twoLines(svg, text)) return false;
    const box = text.getBBox();
    const clear = longest(text) <= room + 0.5 && box.y + box.height <= svg.viewBox.baseVal.height &&
      Array.from(svg.querySelectorAll('text')).every((other) => other === text || !overlap(box, other.getBBox()));
    if (!clear) text.textContent = whole;
    return clear;
  }

  // The label with its longest words cut short, one letter at a time, until
  // it fits; a word with a digit (a number, a name such as VCE1) and the
  // unit after the number are never touched. False, and the label as it
  // was, when that is not enough.
  function shortened(text, room) {
    const whole = text.textContent;
    const words = whole.split(' ');
    const number = words.findIndex((word, i) => /[0-9]/.test(word) && words[i - 1] === '=');
    const cuttable = (i) => (number < 0 || i < number) && words[i] !== '=' && !/[0-9]/.test(words[i]) && words[i].length > 2;
    for (;;) {
      const candidates = words.map((word, i) => i).filter(cuttable);
      if (!candidates.length) break;
      const i = candidates.reduce((a, b) => (words[b].length > words[a].length ? b : a));
      const stem = words[i].endsWith('…') ? words[i].slice(0, -1) : words[i];
      words[i] = stem.slice(0, -1) + '…';
      text.textContent = words.join(' ');
      if (text.getComputedTextLength() <= room + 0.5) return true;
    }
    text.textContent = whole;
    return false;
  }

  // The label under the picture, which grows to hold it: on a line of its
  // own, or on two when its width is not enough.
  function movedUnder(svg, text) {
    const view = svg.viewBox.baseVal;
    text.setAttribute('x', String(8));
    text.setAttribute('y', String(view.height + LINE - 4));
    text.removeAttribute('text-anchor');
    text.setAttribute('data-ancho', String(WIDTH - 12));
    svg.append(text);
    let height = view.height + LINE;
    if (longest(text) > WIDTH - 12 && twoLines(svg, text)) height += LINE;
    svg.setAttribute('viewBox', `0 0 ${view.width} ${height}`);
    svg.setAttribute('height', String(height));
    svg.querySelector('rect.fondo')?.setAttribute('height', String(height));
  }

  return { draw, fit, standalone };
})();
