// The picture of a pass: the formula's circuit with the values typed and the
// figures computed at their places, and the plot that explains it, drawn as
// SVG from the pass's JSON (shell/pass_json.h). Every number on it is the
// program's own text; this script only places and scales. An element with a
// coordinate that is not a finite number is left out, and one line at the
// foot of the picture says what is missing and why.
'use strict';

const Pictures = (() => {
  const WIDTH = 480;

  // How the screen's units are written on a picture.
  const UNITS = { ohms: 'Ω', K: 'kΩ', porciento: '%', C: '°C', 'C/W': '°C/W', cm2: 'cm²' };
  const unitText = (unit) => (unit in UNITS ? UNITS[unit] : unit);

  function escape(text) {
    return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  }
  const coordinate = (v) => String(Math.round(v * 10) / 10);
  const finite = (...values) => values.every((v) => typeof v === 'number' && Number.isFinite(v));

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
  }

  // SVG markup, built element by element.
  class Drawing {
    constructor(pass) {
      this.pass = pass;
      this.parts = [];
      this.named = [];  // every label, for the picture's description
      this.missing = [];  // what could not be drawn, and why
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
    text(x, y, content, { anchor, cls, data } = {}) {
      return this.put('text', { x, y, 'text-anchor': anchor, class: cls, ...data }, escape(content));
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
    figure(x, y, name, unit, options = {}) {
      const item = this.pass.figure(name, unit);
      if (!item) return '';
      const shown = options.unit ?? unitText(unit);
      const label = `${options.as ?? name}${options.sep ?? ' = '}${item.text}${shown ? ' ' + shown : ''}${options.after ?? ''}`;
      this.named.push(label);
      this.text(x, y, label, { ...options, cls: options.cls ?? 'f', data: { 'data-figura': name } });
      return label;
    }
    // A value of the picture step, with the program's digits.
    extra(x, y, name, options = {}) {
      const item = this.pass.extras.get(name);
      if (!item) return '';
      const label = `${options.as ?? name}${options.sep ?? ' = '}${item.text} ${options.unit ?? unitText(item.unit)}${options.after ?? ''}`;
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
    // A voltage source between y1 (its + end) and y2.
    source(x, y1, y2) {
      const m = (y1 + y2) / 2;
      this.line(x, y1, x, m - 12);
      this.put('circle', { cx: x, cy: m, r: 12, class: 'h' });
      this.text(x, m - 2, '+', { anchor: 'middle', cls: 's' });
      this.text(x, m + 9, '−', { anchor: 'middle', cls: 's' });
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
    // (x + 15, y + 20).
    npn(x, y) {
      this.line(x - 20, y, x, y);
      this.line(x, y - 12, x, y + 12, 'h g');
      this.path([[x, y - 6], [x + 15, y - 15], [x + 15, y - 20]], 'h');
      this.path([[x, y + 6], [x + 15, y + 15], [x + 15, y + 20]], 'h');
      this.path([[x + 13, y + 9], [x + 12, y + 14], [x + 7, y + 13]], 'h');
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
        if (rows.length && (rows[rows.length - 1] + ' ' + word).length <= 84) rows[rows.length - 1] += ' ' + word;
        else if (word) rows.push(word);
      }
      const total = height + (rows.length ? 10 + 12 * rows.length : 6);
      const description = this.named.join('; ') + (foot ? '. ' + foot : '');
      return `<svg class="dibujo" viewBox="0 0 ${WIDTH} ${total}" width="${WIDTH}" height="${total}" role="img" ` +
        `aria-labelledby="dibujo-titulo dibujo-descripcion" data-formula="${this.pass.formula}">` +
        `<title id="dibujo-titulo">${escape(title)}</title><desc id="dibujo-descripcion">${escape(description)}</desc>` +
        `<style>${STYLE}</style><rect class="fondo" width="${WIDTH}" height="${total}"/>` +
        this.parts.join('') +
        rows.map((text, i) => `<text class="falta" x="8" y="${height + 12 + 12 * i}">${escape(text)}</text>`).join('') +
        '</svg>';
    }
  }

  // The picture's own look, which goes with it into a saved file: light, and
  // dark on a screen whose system is; on paper and in a file always light.
  const LIGHT = '.dibujo text{font:11px "DejaVu Sans",system-ui,sans-serif;fill:#1d1d1b}' +
    '.dibujo .fondo{fill:#fff}.dibujo .h{stroke:#1d1d1b;stroke-width:1.4;fill:none;stroke-linejoin:round}' +
    '.dibujo .g{stroke-width:3}.dibujo .w{fill:#fff}.dibujo .n{fill:#1d1d1b}.dibujo .a{fill:#0b5cad}' +
    '.dibujo .e{fill:#55554f}.dibujo text.f{fill:#0b5cad}.dibujo text.v{fill:#b3261e;font-weight:bold}' +
    '.dibujo .t{font-weight:bold}.dibujo .s,.dibujo text.fs,.dibujo text.es{font-size:10px}.dibujo text.fs{fill:#0b5cad}.dibujo text.es{fill:#55554f}.dibujo .falta{fill:#b3261e;font-size:10px}' +
    '.dibujo .eje{stroke:#55554f;stroke-width:1;fill:none}.dibujo .guia{stroke:#767670;stroke-width:1;stroke-dasharray:3 3;fill:none}' +
    '.dibujo .c{stroke:#0b5cad;stroke-width:2;fill:none}.dibujo .o{stroke:#b35c00;stroke-width:2;fill:none}' +
    '.dibujo .q{fill:#b3261e}.dibujo .zona{fill:#b3261e;opacity:.08}.dibujo .b1{fill:#0b5cad;opacity:.75}' +
    '.dibujo .b2{fill:#b35c00;opacity:.75}';
  const DARK = '.dibujo text{fill:#e4e4df}.dibujo .fondo,.dibujo .w{fill:#0d0e0f}' +
    '.dibujo .h{stroke:#e4e4df}.dibujo .n{fill:#e4e4df}.dibujo .e{fill:#a4a49d}.dibujo text.f,.dibujo text.fs,.dibujo .a{fill:#7ab8ff}.dibujo text.es{fill:#a4a49d}' +
    '.dibujo .eje{stroke:#a4a49d}.dibujo .guia{stroke:#8a8a84}' +
    '.dibujo .c{stroke:#7ab8ff}.dibujo .b1{fill:#7ab8ff}.dibujo text.v,.dibujo .q,.dibujo .falta{fill:#ff8a80}';
  const STYLE = LIGHT + '@media screen and (prefers-color-scheme:dark){' + DARK + '}';

  // ---- Formula 9: the 555 as an astable, and its pulse as a monostable.
  function draw9(d) {
    // The circuit.
    d.text(8, 16, 'Astable (como monostable, con RA y C)', { cls: 't' });
    d.line(60, 34, 300, 34);
    d.text(56, 38, 'VCC', { anchor: 'end', cls: 's' });
    d.resistor(90, 34, 90, 96);
    d.input(102, 68, 'RA', 'Ω');
    d.dot(90, 96);
    d.resistor(90, 96, 90, 158);
    d.input(102, 130, 'RB', 'Ω');
    d.dot(90, 158);
    d.capacitor(90, 158, 90, 204);
    d.input(106, 186, 'C', 'F');
    d.ground(90, 204);
    d.rect(220, 62, 90, 140);
    d.text(265, 136, '555', { anchor: 'middle', cls: 't' });
    d.line(240, 34, 240, 62);
    d.line(290, 34, 290, 62);
    d.line(300, 34, 290, 34);
    d.dot(240, 34);
    d.text(240, 74, '8', { anchor: 'middle', cls: 's' });
    d.text(290, 74, '4', { anchor: 'middle', cls: 's' });
    d.line(90, 96, 220, 96);
    d.text(224, 99, '7 DIS', { cls: 's' });
    d.line(90, 158, 190, 158);
    d.line(190, 140, 190, 178);
    d.line(190, 140, 220, 140);
    d.line(190, 178, 220, 178);
    d.text(224, 143, '6 THR', { cls: 's' });
    d.text(224, 181, '2 TRIG', { cls: 's' });
    d.line(265, 202, 265, 214);
    d.ground(265, 214);
    d.text(262, 198, '1', { anchor: 'end', cls: 's' });
    d.line(310, 110, 350, 110);
    d.terminal(352, 110);
    d.text(306, 113, '3', { anchor: 'end', cls: 's' });
    d.text(360, 106, 'salida', { cls: 's' });
    d.figure(320, 132, 'F', 'Hz');
    d.figure(8, 240, 'Duty Cicle segun hoja de datos', 'porciento', { as: 'Duty Cicle (segun hoja de datos)' });
    d.figure(8, 254, 'Duty Cicle segun definicion general', 'porciento', { as: 'Duty Cicle (segun definicion general)' });

    // The astable's capacitor between a third and two thirds of the
    // supply, and the output, over two periods.
    const top = 270;
    d.text(8, top + 12, 'Astable: tension del capacitor y salida, dos periodos', { cls: 't' });
    const p = d.pass;
    const TH = p.value(p.figure('TH', 's'));
    const TL = p.value(p.figure('TL', 's'));
    const TT = p.value(p.figure('TT', 's'));
    // From a sixth to five sixths of the supply.
    const level = (fraction) => top + 100 - (fraction - 1 / 6) * 105;
    const x0 = 70;
    const x1 = 460;
    for (const [fraction, name] of [[2 / 3, '⅔ VCC'], [1 / 3, '⅓ VCC']]) {
      d.line(x0, level(fraction), x1, level(fraction), 'guia');
      d.text(x0 - 4, level(fraction) + 4, name, { anchor: 'end', cls: 's' });
    }
    d.text(x0 - 4, top + 30, 'vC', { anchor: 'end', cls: 's' });
    d.text(x0 - 4, top + 132, 'salida', { anchor: 'end', cls: 's' });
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
        const middle = Math.min(Math.max((X(t0) + X(t1)) / 2, x0 + 60), x1 - 60);
        d.figure(middle, y + 13, name, 's', { anchor: 'middle' });
      };
      span(0, TH, top + 152, 'TH');
      span(TH, TT, top + 180, 'TL');
      span(0, TT, top + 208, 'TT');
    } else {
      d.lack('las formas de onda del astable, que piden tiempos positivos', [['TH', p.figure('TH', 's'), TH >= 0],
        ['TL', p.figure('TL', 's'), TL >= 0], ['TT', p.figure('TT', 's'), TT > 0]].filter(([, , good]) => !good));
      d.figure(x0, top + 160, 'TH', 's');
      d.figure(x0, top + 174, 'TL', 's');
      d.figure(x0, top + 188, 'TT', 's');
    }

    // The monostable's pulse: the output high while the capacitor charges
    // from zero to two thirds of the supply.
    const mono = top + 236;
    d.text(8, mono, 'Monostable: el pulso', { cls: 't' });
    const TMON = p.value(p.figure('TMON', 's'));
    if (finite(TMON) && TMON > 0) {
      const X = (t) => x0 + ((t + 0.2 * TMON) / (1.6 * TMON)) * (x1 - x0);
      const c = (fraction) => mono + 52 - fraction * 54;
      const capacitor = [[X(-0.2 * TMON), c(0)], [X(0), c(0)]];
      for (let i = 0; i <= 24; ++i) capacitor.push([X((TMON * i) / 24), c(1 - 3 ** (-i / 24))]);
      capacitor.push([X(TMON), c(0)], [X(1.4 * TMON), c(0)]);
      d.line(x0, c(2 / 3), x1, c(2 / 3), 'guia');
      d.text(x0 - 4, c(2 / 3) + 4, '⅔ VCC', { anchor: 'end', cls: 's' });
      d.path(capacitor, 'c');
      d.text(x0 - 4, c(1 / 4) + 4, 'vC', { anchor: 'end', cls: 's' });
      d.path([[X(-0.2 * TMON), mono + 84], [X(0), mono + 84], [X(0), mono + 64], [X(TMON), mono + 64], [X(TMON), mono + 84],
        [X(1.4 * TMON), mono + 84]], 'o');
      d.text(x0 - 4, mono + 78, 'salida', { anchor: 'end', cls: 's' });
      d.line(X(0), mono + 96, X(TMON), mono + 96, 'eje');
      d.line(X(0), mono + 93, X(0), mono + 99, 'eje');
      d.line(X(TMON), mono + 93, X(TMON), mono + 99, 'eje');
      d.figure(X(TMON / 2), mono + 109, 'TMON', 's', { anchor: 'middle' });
    } else {
      d.lack('el pulso del monostable', [['TMON', p.figure('TMON', 's')]]);
      d.figure(x0, mono + 20, 'TMON', 's');
    }
    return ['Fórmula 9: el 555 como astable y como monostable', mono + 116];
  }

  // ---- Formula 12: the divider R1-R2, then with R3 across R2.
  function draw12(d) {
    d.text(8, 16, 'Divisor R1-R2; luego R3 en paralelo con R2', { cls: 't' });
    d.source(50, 50, 180);
    d.input(8, 200, 'V', 'V');
    d.line(50, 50, 90, 50);
    d.resistor(90, 50, 200, 50);
    d.input(145, 38, 'R1', 'Ω', { anchor: 'middle' });
    d.dot(200, 50);
    d.text(200, 42, 'A', { anchor: 'middle', cls: 't' });
    d.resistor(200, 50, 200, 180);
    d.input(210, 118, 'R2', 'Ω');
    // R3 is connected by closing the switch.
    d.line(200, 50, 300, 50);
    d.path([[300, 50], [330, 36]], 'h');
    d.dot(300, 50);
    d.line(335, 50, 380, 50);
    d.text(318, 30, 'se conecta', { anchor: 'middle', cls: 's' });
    d.resistor(380, 50, 380, 180);
    d.input(390, 118, 'R3', 'Ω');
    d.line(50, 180, 380, 180);
    d.dot(200, 180);
    d.text(200, 194, 'B', { anchor: 'middle', cls: 't' });
    d.ground(120, 180);
    d.figure(250, 200, 'RP', 'ohms', { as: 'RP (R2 ∥ R3)', anchor: 'middle' });

    // The voltage of A before and after R3, on the scale of V; under each,
    // the currents and powers of that circuit.
    const top = 214;
    const p = d.pass;
    const V = p.value(p.inputs.get('V'));
    const VAB = p.value(p.figure('VAB', 'V'));
    const VAB2 = p.value(p.figure('VAB2', 'V'));
    const y0 = top + 150;
    const y1 = top + 36;
    d.text(8, top + 16, 'Sin R3', { cls: 't' });
    d.text(248, top + 16, 'Con R3', { cls: 't' });
    const Y = Drawing.scale([V, VAB, VAB2], y0, y1, [0]);
    if (!Y || !finite(V)) d.lack('las barras de tension, sin una escala de V', [['V', p.inputs.get('V')]]);
    let bottom = y0;
    const column = (x, split, name, lines) => {
      if (Y && finite(V)) {
        d.rect(x + 20, Math.min(Y(0), Y(V)), 26, Math.abs(Y(V) - Y(0)), 'h');
        if (finite(split)) {
          d.rect(x + 20, Math.min(Y(0), Y(split)), 26, Math.abs(Y(split) - Y(0)), 'b1');
          d.line(x + 14, Y(split), x + 52, Y(split), 'eje');
        }
        d.line(x + 14, Y(0), x + 52, Y(0), 'eje');
        d.text(x + 12, Y(0) + 4, '0', { anchor: 'end', cls: 's' });
        d.input(x + 56, Y(V) + 4, 'V', 'V');
        d.text(x + 56, Y(V) + 17, 'sobre R1 y R2', { cls: 's' });
        d.figure(x + 56, finite(split) ? Y(split) + 4 : (y0 + y1) / 2, name, 'V', { after: ' sobre R2' });
      } else {
        d.figure(x + 8, (y0 + y1) / 2, name, 'V');
      }
      if (Y && finite(V) && !finite(split)) d.lack(`la tension de A ${x ? 'con' : 'sin'} R3`, [[name, p.figure(name, 'V')]]);
      let y = y0 + 22;
      for (const [figure, unit] of lines) {
        if (d.figure(x + 8, y, figure, unit)) y += 13;
      }
      bottom = Math.max(bottom, y);
    };
    column(0, VAB, 'VAB', [['IT', 'A'], ['PR1', 'W'], ['PR2', 'W']]);
    column(240, VAB2, 'VAB2', [['I1M', 'A'], ['I2M', 'A'], ['I3M', 'A'], ['PR1M', 'W'], ['PR2M', 'W'], ['PR3M', 'W']]);
    return ['Fórmula 12: el divisor antes y después de conectar R3', bottom];
  }

  // A DC load line with its Q point, in the frame x, y, width, height: the
  // line from its saturation end to its cut-off end, the active-zone limit
  // with the zone left of it shaded, and Q.
  function loadLine(d, frame, names) {
    const p = d.pass;
    const { x, y, width, height } = frame;
    const cut = p.extras.get(names.cut);
    const sat = p.extras.get(names.sat);
    const limit = p.extras.get('VCEactiva');
    const IC = p.figure(names.IC, 'A');
    const VCE = p.figure(names.VCE, 'V');
    const [c, s, l, i, v] = [cut, sat, limit, IC, VCE].map((item) => p.value(item));
    d.text(x, y, names.title, { cls: 't' });
    const X = Drawing.scale([c, v, l], x + 4, x + width - 6, [0]);
    // A line of no height (no current anywhere) still shows Q on the axis.
    const Y = Drawing.scale([s, i], y + 20 + height, y + 34, [0]) ??
      (finite(s, i) ? Drawing.scale([0, 1], y + 20 + height, y + 34) : null);
    if (!X || !Y) {
      d.lack(`la recta de ${names.what}, sin escala`,
        [[names.sat, sat, s], [names.cut, cut, c], [names.IC, IC, i], [names.VCE, VCE, v]].filter(([, , value]) => !finite(value)));
      d.figure(x, y + 20, names.IC, 'A');
      d.figure(x, y + 34, names.VCE, 'V');
      return y + 56;
    }
    const bottom = Y(0);
    d.line(X(0), y + 20, X(0), bottom, 'eje');
    d.line(X(0), bottom, x + width, bottom, 'eje');
    d.text(X(0) - 4, y + 30, 'IC', { anchor: 'end', cls: 's' });
    d.text(x + width, bottom + 12, 'VCE', { anchor: 'end', cls: 's' });
    if (finite(l)) {
      // Left of the limit the transistor is out of its active zone.
      d.rect(Math.min(X(0), X(l)), y + 20, Math.abs(X(l) - X(0)), bottom - y - 20, 'zona');
      d.line(X(l), y + 20, X(l), bottom, 'guia');
      d.extra(X(0), bottom + 12, 'VCEactiva', { as: 'zona activa: VCE ≥', sep: ' ', cls: 'fs' });
    }
    if (finite(c, s) && c > 0 && s > 0) {
      d.line(X(0), Y(s), X(c), bottom, 'c');
      d.dot(X(0), Y(s), 3, 'a');
      d.dot(X(c), bottom, 3, 'a');
      d.extra(X(0) + 6, Y(s) - 6, names.sat, { as: 'saturacion: IC', cls: 'fs' });
      d.extra(X(c), bottom + 24, names.cut, { as: 'corte: VCE', anchor: 'end', cls: 'fs' });
    } else {
      d.lack(`la recta de ${names.what}, que pide extremos positivos`,
        [[names.sat, sat, s > 0], [names.cut, cut, c > 0]].filter(([, , good]) => !good));
    }
    if (finite(i, v)) {
      d.dot(X(v), Y(i), 4, 'q');
      const right = X(v) < x + width * 0.55;
      const at = right ? X(v) + 8 : X(v) - 8;
      const anchor = right ? 'start' : 'end';
      const above = Y(i) > y + 60;
      const top = above ? Y(i) - 30 : Y(i) + 14;
      d.text(at, top, 'Q', { anchor, cls: 't' });
      d.figure(at, top + 12, names.IC, 'A', { anchor, cls: 'fs' });
      d.figure(at, top + 24, names.VCE, 'V', { anchor, cls: 'fs' });
    } else {
      d.lack(`el punto Q de ${names.what}`, [[names.IC, IC, i], [names.VCE, VCE, v]].filter(([, , value]) => !finite(value)));
    }
    return bottom + 30;
  }

  // Figures in a row, each after the last; returns whether any was shown.
  function row(d, x, y, items) {
    let at = x;
    let any = false;
    for (const [name, unit, options] of items) {
      const label = d.figure(at, y, name, unit, options);
      if (label) {
        at += label.length * 6.2 + 12;
        any = true;
      }
    }
    return any;
  }

  // ---- Formula 36: the bias circuit, and its load line.
  function draw36(d) {
    d.text(8, 16, 'Polarizacion (fuentes con signo)', { cls: 't' });
    d.terminal(265, 30);
    d.input(275, 34, 'VCC', 'V');
    d.resistor(265, 33, 265, 95);
    d.input(275, 60, 'RC', 'Ω');
    d.figure(275, 73, 'PRC', 'W');
    d.line(265, 95, 265, 105);
    d.arrow(265, 94, 'down');
    d.figure(275, 96, 'IC', 'A');
    d.npn(250, 125);
    d.input(244, 106, 'B', '', { anchor: 'end' });
    d.figure(244, 170, 'VBE', '', { anchor: 'end', unit: 'V' });
    d.line(300, 108, 300, 142, 'guia');
    d.text(304, 113, '+', { cls: 's' });
    d.text(304, 145, '−', { cls: 's' });
    d.figure(310, 124, 'VCE', 'V');
    d.figure(310, 137, 'PT', 'W');
    d.line(265, 145, 265, 160);
    d.arrow(265, 148, 'down');
    d.figure(275, 158, 'IE', 'A');
    d.resistor(265, 160, 265, 222);
    d.input(275, 188, 'RE', 'Ω');
    d.figure(275, 201, 'PRE', 'W');
    d.terminal(265, 225);
    d.input(275, 238, 'VEE', 'V');
    d.resistor(70, 125, 230, 125);
    d.input(150, 111, 'RB', 'Ω', { anchor: 'middle' });
    d.arrow(200, 125, 'right');
    d.figure(150, 142, 'IB', 'A', { anchor: 'middle' });
    d.figure(150, 155, 'PRB', 'W', { anchor: 'middle' });
    d.source(40, 125, 215);
    d.line(40, 125, 70, 125);
    d.ground(40, 215);
    d.input(8, 240, 'VBB', 'V');
    d.verdict(8, 256, 'ZONA ACTIVA');

    const p = d.pass;
    let y = loadLine(d, { x: 40, y: 276, width: 420, height: 160 },
      { title: 'Recta de carga de continua y punto Q', what: 'carga', cut: 'VCEcorte', sat: 'ICsat', IC: 'IC', VCE: 'VCE' });
    // The analysis the student asked for after the bias point.
    if (p.figure('ICS', 'A')) {
      d.text(8, y, 'Analisis de saturacion', { cls: 't' });
      d.input(160, y, 'VCES', 'V');
      y += 14;
      if (row(d, 8, y, [['IBS', 'A'], ['ICS', 'A'], ['IES', 'A']])) y += 13;
      if (row(d, 8, y, [['PRCS', 'W']])) y += 13;
    }
    if (p.figure('gm', 'A/V')) {
      d.text(8, y, 'Modelo hibrido pi', { cls: 't' });
      d.input(160, y, 'RL', 'Ω');
      y += 14;
      if (row(d, 8, y, [['gm', 'A/V'], ['rpi', 'ohms'], ['rd', 'ohms']])) y += 13;
      if (row(d, 8, y, [['ro', 'K'], ['ru', 'K']])) y += 13;
      for (const [name, heading] of [['EMISOR COMUN SIN RE', 'EC sin RE'], ['EMISOR COMUN CON RE', 'EC con RE'], ['BASE COMUN', 'BC']]) {
        if (row(d, 8, y, [['AV ' + name, '', { as: `AV ${heading}` }], ['Zin ' + name, 'ohms', { as: 'Zin' }],
          ['Zout ' + name, 'ohms', { as: 'Zout' }]])) y += 13;
      }
    }
    return ['Fórmula 36: polarización del transistor y recta de carga', y];
  }

  // ---- Formula 49: the two stages, and their load lines.
  function draw49(d) {
    const p = d.pass;
    d.text(8, 14, 'Etapa 1 (base comun)', { cls: 't' });
    d.text(250, 14, 'Etapa 2 (emisor comun)', { cls: 't' });
    d.line(20, 28, 400, 28);
    d.input(474, 32, 'VCC', 'V', { anchor: 'end' });
    // Stage 1: its base held by R1-R2, the signal at its emitter.
    d.resistor(20, 28, 20, 120);
    d.input(28, 78, 'R1', 'Ω');
    d.dot(20, 120);
    d.line(20, 120, 125, 120);
    d.figure(28, 114, 'VB1', 'V', { cls: 'fs' });
    d.resistor(20, 120, 20, 215);
    d.input(28, 172, 'R2', 'Ω');
    d.ground(20, 215);
    d.npn(145, 120);
    d.input(122, 98, 'B1', '', { anchor: 'end' });
    d.resistor(160, 28, 160, 95);
    d.input(168, 63, 'RC1', 'Ω');
    d.line(160, 95, 160, 100);
    d.dot(160, 95);
    d.line(160, 140, 160, 150);
    d.dot(160, 150);
    d.resistor(160, 150, 160, 215);
    d.input(168, 186, 'RE1', 'Ω');
    d.ground(160, 215);
    d.capacitor(100, 150, 160, 150);
    d.terminal(97, 150);
    d.input(97, 140, 'Vi', 'V', { anchor: 'middle' });
    // From the collector of stage 1 to the base of stage 2.
    d.line(160, 95, 205, 95);
    d.capacitor(205, 95, 225, 95);
    d.line(225, 95, 262, 95);
    d.dot(262, 95);
    // Stage 2: its base held by R3-R4 between VCC and -VEE.
    d.resistor(262, 28, 262, 120);
    d.input(270, 72, 'R3', 'Ω');
    d.dot(262, 120);
    d.line(262, 120, 365, 120);
    d.figure(270, 114, 'VB2', 'V', { cls: 'fs' });
    d.resistor(262, 120, 262, 215);
    d.input(270, 172, 'R4', 'Ω');
    d.npn(385, 120);
    d.input(380, 100, 'B2', '', { anchor: 'end' });
    d.resistor(400, 28, 400, 95);
    d.input(392, 60, 'RC2', 'Ω', { anchor: 'end' });
    d.line(400, 95, 400, 100);
    d.dot(400, 95);
    d.line(400, 140, 400, 150);
    d.dot(400, 150);
    d.resistor(400, 150, 400, 215);
    d.input(392, 186, 'RE2', 'Ω', { anchor: 'end' });
    d.input(392, 199, 'D', '', { anchor: 'end' });
    if (p.value(p.inputs.get('D')) === 0) {
      // RE2 bypassed.
      d.line(400, 150, 428, 150);
      d.capacitor(428, 150, 428, 215);
      d.line(428, 215, 400, 215);
    }
    d.line(262, 215, 428, 215);
    d.text(266, 230, '−VEE', { cls: 's' });
    d.input(300, 230, 'VEE', 'V', { cls: 'es' });
    d.line(400, 95, 425, 95);
    d.capacitor(425, 95, 445, 95);
    d.line(445, 95, 462, 95);
    d.dot(462, 95);
    d.resistor(462, 95, 462, 195);
    d.ground(462, 195);
    d.input(474, 226, 'RL', 'Ω', { anchor: 'end', cls: 'es' });
    d.input(474, 84, 'Vo', 'V', { anchor: 'end' });
    d.verdict(8, 246, 'TBJ1 ZONA ACTIVA');
    d.verdict(250, 246, 'TBJ 2 ZONA ACTIVA');

    // The bias currents, the small-signal figures and the gains.
    let y = 262;
    const column = (x, names) => {
      let at = y;
      for (const [name, unit, options] of names) {
        if (d.figure(x, at, name, unit, options)) at += 13;
      }
      return at;
    };
    const left = column(8, [['RB1', 'K'], ['IB1', 'A'], ['IE1', 'A'], ['gm1', 'A/V'], ['rpi1', 'ohms'], ['ro1', 'K'],
      ['rd1', 'ohms'], ['Zi1', 'ohms', { after: ' (entrada)' }], ['AV1', '']]);
    const right = column(250, [['RB2', 'K'], ['IB2', 'A'], ['IE2', 'A'], ['gm2', 'A/V'], ['rpi2', 'ohms'], ['ro2', 'K'],
      ['Zi2', 'ohms'], ['Zo2', '', { unit: 'Ω' }], ['AV2', '']]);
    y = Math.max(left, right) + 4;
    if (row(d, 8, y, [['AVT', '', { after: ' (total)' }], ['AVnec', '', { after: ' (necesaria)' }]])) y += 13;
    y += 14;
    const end1 = loadLine(d, { x: 30, y, width: 200, height: 150 },
      { title: 'Recta de carga, etapa 1', what: 'carga de la etapa 1', cut: 'VCE1corte', sat: 'IC1sat', IC: 'IC1', VCE: 'VCE1' });
    const end2 = loadLine(d, { x: 274, y, width: 200, height: 150 },
      { title: 'Recta de carga, etapa 2', what: 'carga de la etapa 2', cut: 'VCE2corte', sat: 'IC2sat', IC: 'IC2', VCE: 'VCE2' });
    return ['Fórmula 49: amplificador de dos etapas y sus rectas de carga', Math.max(end1, end2)];
  }

  // Bars of values from a common zero, each labelled under it; `what` they
  // are, for the line that says which could not be drawn.
  function bars(d, x, y, width, what, items) {
    const values = items.map(([item]) => d.pass.value(item));
    const X = Drawing.scale(values, x, x + width, [0]);
    items.forEach(([item, draw], i) => {
      const at = y + i * 30;
      const v = values[i];
      if (X && finite(v)) d.rect(Math.min(X(0), X(v)), at, Math.abs(X(v) - X(0)), 12, i ? 'b2' : 'b1');
      draw(x, at + 24);
    });
    if (X) d.line(X(0), y - 4, X(0), y + items.length * 30 - 14, 'eje');
    const lacking = items.filter((item, i) => !X || !finite(values[i]));
    if (lacking.length) d.lack(what, lacking.map(([item, , name]) => [name, item]));
  }

  // ---- Formula 71: the charger, and the states of its transistors.
  function draw71(d) {
    const p = d.pass;
    d.text(8, 14, 'Cargador de pilas', { cls: 't' });
    d.line(50, 28, 400, 28);
    d.input(474, 32, 'V', 'V', { anchor: 'end' });
    d.resistor(50, 28, 50, 88);
    d.input(58, 62, 'RB1', 'Ω');
    d.resistor(50, 88, 50, 148);
    d.path([[40, 132], [62, 106], [58, 106]], 'h');
    d.input(58, 122, 'RAJ', 'Ω');
    d.line(50, 148, 50, 160);
    d.line(50, 160, 165, 160);
    d.arrow(125, 160, 'right');
    d.figure(58, 176, 'IB1', 'A');
    d.battery(200, 28, 100);
    d.text(212, 68, 'pila', { cls: 's' });
    d.line(200, 100, 200, 140);
    d.arrow(200, 112, 'down');
    d.figure(210, 120, 'IC1', 'A');
    d.npn(185, 160);
    d.input(178, 140, 'B1', '', { anchor: 'end' });
    d.figure(210, 156, 'VCE1', 'V');
    d.text(210, 168, '(con pila = cable)', { cls: 's' });
    d.line(200, 180, 200, 215);
    d.arrow(200, 186, 'down');
    d.figure(210, 196, 'IE1', 'A');
    d.dot(200, 215);
    d.figure(192, 230, 'VE1', 'V', { anchor: 'end' });
    d.resistor(200, 215, 200, 285);
    d.input(208, 264, 'RE', 'Ω');
    d.ground(200, 285);
    d.resistor(200, 215, 330, 215);
    d.arrow(310, 215, 'right');
    d.input(265, 231, 'RB2', 'Ω', { anchor: 'middle' });
    d.figure(265, 244, 'IB2', 'A', { anchor: 'middle' });
    d.npn(350, 215);
    d.input(375, 256, 'B2', '');
    d.line(365, 235, 365, 285);
    d.ground(365, 285);
    d.resistor(365, 28, 365, 90);
    d.input(373, 62, 'RC2', 'Ω');
    d.led(365, 90, 150);
    d.input(385, 124, 'VLED', 'V');
    d.line(365, 150, 365, 195);
    d.arrow(365, 160, 'down');
    d.figure(373, 176, 'IC2', 'A');

    // The states of the transistors. With the battery, transistor 1
    // conducts, and transistor 2 saturates when its active-zone current
    // exceeds what its collector circuit carries; without it, transistor 1
    // has no collector current, and transistor 2 is cut off when VELA stays
    // below its VBE.
    const top = 300;
    d.text(8, top + 14, 'Con la pila: transistor 1 conduce; transistor 2', { cls: 't' });
    bars(d, 20, top + 26, 440, 'barras de las corrientes de colector de T2', [
      [p.figure('IC2', 'A'), (x, y) => d.figure(x, y, 'IC2', 'A', { as: 'IC2 (si TBJ2 zona activa)' }), 'IC2'],
      [p.figure('IC2MAX', 'A'), (x, y) => d.figure(x, y, 'IC2MAX', 'A', { as: 'IC2MAX (a VCE2 = 0.1 V)' }), 'IC2MAX'],
    ]);
    d.verdict(20, top + 100, 'TRANSISTOR 2 SATURADO', { alarm: false });
    d.text(8, top + 126, 'Sin la pila: transistor 1 sin corriente de colector; transistor 2', { cls: 't' });
    bars(d, 20, top + 138, 440, 'barras de la tension de base de T2 sin pila', [
      [p.extras.get('VELA'), (x, y) => d.extra(x, y, 'VELA', { as: 'VELA (emisor de T1 sin pila)' }), 'VELA'],
      [p.extras.get('VBE'), (x, y) => d.extra(x, y, 'VBE', { as: 'VBE de T2' }), 'VBE'],
    ]);
    d.verdict(20, top + 212, 'TRANSISTOR 2 CORTADO SIN PILA', { alarm: false });
    let y = top + 236;
    if (row(d, 8, y, [['PRB1', 'W'], ['PRAJ', 'W'], ['PRE', 'W']])) y += 13;
    if (row(d, 8, y, [['PRB2', 'W'], ['PRC2', 'W']])) y += 13;
    if (row(d, 8, y, [['PTBJ1', 'W', { after: ' (con un cable en lugar de la pila)' }]])) y += 13;
    return ['Fórmula 71: cargador de pilas y el estado de sus transistores', y];
  }

  // ---- Formula 108: the heat sink, and the ladder of temperatures.
  function draw108(d) {
    d.text(8, 14, 'Transistor sobre su disipador', { cls: 't' });
    // The transistor's case on the fin, the fin seen from the front.
    d.rect(40, 40, 60, 46);
    d.rect(30, 86, 80, 12, 'h');
    for (const x of [50, 70, 90]) d.line(x, 98, x, 116);
    d.text(70, 67, 'juntura', { anchor: 'middle', cls: 's' });
    for (let i = 0; i < 6; ++i) d.line(20 + i * 20, 130, 20 + i * 20, 190);
    d.rect(10, 126, 120, 4, 'h');
    d.text(70, 204, 'aleta', { anchor: 'middle', cls: 's' });
    d.figure(150, 40, 'PTransistor', 'W', { as: 'P' });
    d.figure(150, 54, 'TJmax', 'C');
    d.figure(150, 68, 'RJA', 'C/W');
    d.figure(150, 82, 'PMAX', 'W', { as: 'PMAX (sin disipador)' });
    d.figure(150, 96, 'Factor de seguridad', '');
    d.input(150, 110, 'TA', '°C');
    d.figure(150, 140, 'Rectangular', 'cm2', { as: 'Area de aleta rectangular' });
    // The square fin of the same area, with its side.
    d.rect(380, 120, 60, 60);
    d.figure(410, 196, 'Lado Aleta cuadrada', 'cm', { as: 'Lado', anchor: 'middle' });
    d.text(410, 114, 'aleta cuadrada', { anchor: 'middle', cls: 's' });

    // The path of P: junction, case, sink and ambient, each resistance
    // between two of them; beside it, each temperature on one scale.
    const p = d.pass;
    const top = 220;
    d.text(8, top + 14, 'Camino termico de la juntura al ambiente', { cls: 't' });
    const nodes = [
      ['juntura', p.figure('TJ deseada', 'C'), (y) => d.figure(175, y, 'TJ deseada', 'C')],
      ['carcaza', p.extras.get('TC'), (y) => d.extra(175, y, 'TC')],
      ['disipador', p.extras.get('TD'), (y) => d.extra(175, y, 'TD')],
      ['ambiente', p.inputs.get('TA'), (y) => d.input(175, y, 'TA', '°C')],
    ];
    const resistances = [['RJC', 'C/W'], ['RCD', 'C/W'], ['RDA', 'W']];
    const ys = [top + 40, top + 100, top + 160, top + 220];
    nodes.forEach(([where, , label], i) => {
      d.dot(100, ys[i], 3);
      d.text(112, ys[i] + 4, where, { cls: 's' });
      label(ys[i] + 4);
      if (i < resistances.length) {
        d.resistor(100, ys[i], 100, ys[i + 1]);
        d.figure(112, (ys[i] + ys[i + 1]) / 2 + 4, resistances[i][0], resistances[i][1], { unit: '°C/W' });
      }
    });
    d.line(80, top + 46, 80, top + 206, 'eje');
    d.arrow(80, top + 200, 'down');
    d.figure(74, top + 134, 'PTransistor', 'W', { as: 'P', anchor: 'end' });
    const values = nodes.map(([, item]) => p.value(item));
    const T = Drawing.scale(values, top + 220, top + 40);
    if (T && values.every((v) => finite(v))) {
      d.line(400, T(T.lo), 400, T(T.hi), 'eje');
      values.forEach((v, i) => {
        d.line(394, T(v), 406, T(v), 'eje');
        d.line(310, ys[i], 392, T(v), 'guia');
      });
      d.line(420, T(values[3]), 420, T(values[1]), 'c');
      d.line(416, T(values[3]), 424, T(values[3]), 'c');
      d.line(416, T(values[1]), 424, T(values[1]), 'c');
    } else {
      d.lack('la escala de temperaturas', nodes.map(([, item], i) => [['TJ', 'TC', 'TD', 'TA'][i], item])
        .filter(([, item]) => item && !finite(p.value(item))));
    }
    d.figure(474, top + 238, 'Temp Carcaza', 'C', { anchor: 'end', after: ' sobre TA' });
    return ['Fórmula 108: disipador y camino térmico', top + 246];
  }

  const FORMULAS = { 9: draw9, 12: draw12, 36: draw36, 49: draw49, 71: draw71, 108: draw108 };

  // The picture of a pass given as JSON text: { svg, formula }, or null for
  // a formula that has none.
  function draw(json) {
    const pass = new Pass(JSON.parse(json));
    const formula = FORMULAS[pass.formula];
    if (!formula) return null;
    const d = new Drawing(pass);
    const [title, height] = formula(d);
    return { svg: d.markup(title, height), formula: pass.formula };
  }

  // A copy of a picture shown for a file of its own: its light colours only.
  function standalone(svg) {
    const copy = svg.cloneNode(true);
    copy.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
    copy.querySelector('style').textContent = LIGHT;
    return copy;
  }

  // Once the picture is laid out: a label longer than its room is cut with
  // an ellipsis, its whole text kept as its tooltip (and in the description).
  function fit(svg) {
    if (!svg) return;
    for (const text of svg.querySelectorAll('text[data-ancho]')) {
      const room = Number(text.dataset.ancho);
      const whole = text.dataset.texto ?? text.textContent;
      if (text.getComputedTextLength() <= room) continue;
      text.dataset.texto = whole;
      let low = 0;
      let high = whole.length;
      while (low < high) {
        const middle = Math.ceil((low + high) / 2);
        text.textContent = whole.slice(0, middle) + '…';
        if (text.getComputedTextLength() <= room) low = middle; else high = middle - 1;
      }
      text.textContent = whole.slice(0, low) + '…';
      const tip = document.createElementNS('http://www.w3.org/2000/svg', 'title');
      tip.textContent = whole;
      text.prepend(tip);
    }
  }

  return { draw, fit, standalone };
})();
