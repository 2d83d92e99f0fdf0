// The picture of the last pass beside the screen (web/pictures.js draws
// it): shown, hidden and saved as a file; the working of each figure under
// it, the program's own text, which a figure's label leads to; and the
// sheet's marks on the labels.
'use strict';

const Picture = (() => {
  // The drawing (web/pictures.js, `Pictures`) travels packed in the page,
  // as the program does, so that neither its bytes nor its reading delay the
  // first prompt: it is unpacked and run once, when the first picture is
  // wanted or the browser is first idle.
  let pictures = null;
  function drawing() {
    pictures = pictures ?? Inflate.script('dibujos', 'Pictures', 'pictures.js');
    return pictures;
  }
  const whenIdle = window.requestIdleCallback ?? ((work) => setTimeout(work, 200));
  whenIdle(drawing);

  // A label's whole text: its own name for a shortened one, else its rows
  // (when it takes more than one) joined by a space.
  const textOf = (label) => label.getAttribute('aria-label') ?? (label.querySelector('tspan[data-fila]') ?
    Array.from(label.querySelectorAll('tspan[data-fila]'), (row) => row.textContent).join(' ') : label.textContent);

  // `box` holds the picture, `workings` and `list` the workings, `save` is
  // the control that saves it.
  class View {
    constructor({ box, workings, list, save }) {
      Object.assign(this, { box, workings, list, save });
      this.hint = box.innerHTML;
      this.formula = 0;  // of the picture shown, 0 for none
      box.addEventListener('click', (event) => this.showWorkingOf(event.target));
      box.addEventListener('focusin', (event) => this.showWorkingOf(event.target));
      window.addEventListener('beforeprint', () => this.cutForPaper());
      window.addEventListener('afterprint', () => this.joinAfterPaper());
    }

    // On paper the picture goes in parts, cut at the heights where nothing
    // crosses it (web/pictures.js names them): for each band between two, a
    // copy that shows that band alone. Each part is kept whole and is at
    // most about half a page at the size the labels stay readable, so that
    // a page is left short only where the next part would not fit (a whole
    // picture of formula 49 would be either unreadably small or a page and
    // more). Taken away once printed.
    cutForPaper() {
      this.joinAfterPaper();
      const svg = this.svg();
      if (!svg) return;
      const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
      const heights = [0, ...(svg.dataset.cortes ?? '').split(' ').map(Number).filter((y) => y > 0 && y < height), height];
      this.box.append(...heights.slice(1).map((bottom, i) => {
        const part = svg.cloneNode(true);
        for (const named of part.querySelectorAll('[id]')) named.removeAttribute('id');
        part.removeAttribute('aria-labelledby');
        part.setAttribute('aria-hidden', 'true');
        part.setAttribute('viewBox', `0 ${heights[i]} ${width} ${bottom - heights[i]}`);
        part.setAttribute('height', String(bottom - heights[i]));
        part.classList.add('parte');
        return part;
      }));
      this.box.classList.add('en-partes');
    }

    joinAfterPaper() {
      for (const part of this.box.querySelectorAll('svg.parte')) part.remove();
      this.box.classList.remove('en-partes');
    }

    clear() {
      this.list.replaceChildren();
      this.workings.hidden = true;
      this.box.innerHTML = this.hint;
      this.formula = 0;
      this.save.disabled = true;
    }

    // The pass (its JSON parsed): its picture, when its formula has one,
    // and the workings it carries; as a statement, the circuit alone.
    draw(json, pass, statement = false) {
      const picture = drawing().draw(json, { statement });
      if (picture) {
        this.box.innerHTML = picture.svg;
        this.formula = picture.formula;
        this.save.disabled = false;
        drawing().fit(this.svg());
      }
      this.showWorkings(pass.workings ?? []);
    }

    svg() {
      return this.box.querySelector('svg');
    }

    labels() {
      return Array.from(this.box.querySelectorAll('text[data-figura]'));
    }

    // Shown or hidden, with its control; shown again, it is laid out anew.
    show(on) {
      this.box.hidden = !on;
      this.save.hidden = !on;
      if (on && this.svg()) drawing().fit(this.svg());
    }

    // Each figure's label that has a working can be focused, and leads to it.
    showWorkings(workings) {
      this.list.replaceChildren(...workings.map((working) => {
        const block = document.createElement('pre');
        block.tabIndex = -1;
        block.dataset.cifra = working.name;
        block.textContent = working.text;
        return block;
      }));
      this.workings.hidden = workings.length === 0;
      const named = new Set(workings.map((working) => working.name));
      for (const label of this.labels()) {
        if (!named.has(label.getAttribute('data-figura'))) continue;
        label.setAttribute('tabindex', '0');
        label.setAttribute('role', 'button');
        label.setAttribute('aria-label', `${textOf(label)}: ver su desarrollo`);
        label.classList.add('con-desarrollo');
      }
    }

    // The workings as text, for a copy of the session; empty without them.
    workingsText() {
      if (this.workings.hidden) return '';
      return `${this.workings.querySelector('h2').textContent}\n` +
        Array.from(this.list.children, (block) => block.textContent).join('');
    }

    // A figure's label clicked or focused: its working marked and scrolled
    // into view in its list, and the page scrolled towards it only as far
    // as keeps the label in view (on a phone the list is far below it).
    showWorkingOf(target) {
      const label = target instanceof Element ? target.closest('text[data-figura]') : null;
      if (!label) return;
      const name = label.getAttribute('data-figura');
      const working = Array.from(this.list.children).find((block) => block.dataset.cifra === name);
      if (!working) return;
      for (const block of this.list.querySelectorAll('.marcado')) block.classList.remove('marcado');
      working.classList.add('marcado');
      const list = this.list.getBoundingClientRect();
      const block = working.getBoundingClientRect();
      if (block.top < list.top || block.bottom > list.bottom) this.list.scrollTop += block.top - list.top;
      const shown = working.getBoundingClientRect();
      const held = label.getBoundingClientRect();
      const margin = 8;
      if (shown.bottom > innerHeight) window.scrollBy(0, Math.max(0, Math.min(shown.bottom - innerHeight + margin, held.top - margin)));
      else if (shown.top < 0) window.scrollBy(0, Math.min(0, Math.max(shown.top - margin, held.bottom - innerHeight + margin)));
    }

    // The sheet's marks on the labels: `marks` maps a figure's name to its
    // mark ('' for none).
    showMarks(marks) {
      for (const label of this.labels()) {
        const mark = marks.get(label.getAttribute('data-figura'));
        if (mark === undefined) continue;
        if (mark) label.setAttribute('data-nota', mark); else label.removeAttribute('data-nota');
      }
    }

    // The picture as a file of its own: its size and its own light colours
    // go with it, whatever the viewer's scheme. Its file's name.
    saveFile() {
      const svg = this.svg();
      if (!svg) return null;
      const text = '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(drawing().standalone(svg)) + '\n';
      const address = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
      const link = document.createElement('a');
      link.href = address;
      link.download = `autocorreccion-formula-${this.formula}.svg`;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(address), 60000);
      return link.download;
    }
  }

  // A statement's picture on its own (a handout's): its markup, or null for
  // a formula without one; `fit` lays it out once it is in the page.
  function statement(pass) {
    return drawing().draw(JSON.stringify(pass), { statement: true })?.svg ?? null;
  }
  const fit = (svg) => drawing().fit(svg);

  return { View, statement, fit };
})();
