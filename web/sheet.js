// The student's sheet of the last pass: a field for each figure the program
// names in the pass's JSON, labelled as its prompt at the terminal (-c), and
// the program's marks shown under each, with the counts. Nothing is marked
// here: the page sends the fields' texts to the program, which reads and
// marks them as -c does, and hands the marks back.
'use strict';

const Sheet = (() => {
  // A field's mark in words: "mal; escala: en ms, no en s; programa 1.386 s",
  // or the notice of a figure that could not be read; without the program's
  // figure while the student works on paper first (a student's exercise).
  function markText(marked, withProgram = true) {
    if (!marked.mark) return marked.notice ?? '';
    return [marked.mark, marked.reason, withProgram ? `programa ${marked.program}` : ''].filter(Boolean).join('; ');
  }

  // The look a field takes: its mark, "ilegible" for a figure not read,
  // nothing for an empty one.
  const noteOf = (marked) => marked.mark || (marked.notice ? 'ilegible' : '');

  // The counts under the fields, and the first figure gone wrong; nothing
  // before a figure is answered.
  function summaryText(marks) {
    const answered = marks.bien + marks.arrastrado + marks.mal;
    if (answered === 0) return '';
    return `bien ${marks.bien}, arrastrado ${marks.arrastrado}, mal ${marks.mal}` +
      (marks.first_error ? `; primer error: ${marks.first_error}` : '');
  }

  // The fields in the page: `box` shown while there are any, a row each in
  // `list`, the counts in `summary`, a field's new mark said in the live
  // region `announcer`. `changed` is called after each change of a field's
  // text.
  class View {
    constructor({ box, list, summary, tolerance, announcer }, changed) {
      Object.assign(this, { box, list, summary, tolerance, announcer, changed });
      this.fields = [];
      this.withProgram = true;  // the program's figure and workings in the marks
    }

    // Whether the marks show the program's figures and the workings (which
    // hold them): not while the student is to find them.
    showProgram(on) {
      this.withProgram = on;
    }

    clear() {
      this.fields = [];
      this.list.replaceChildren();
      this.summary.textContent = '';
      this.tolerance.textContent = '';
      this.box.hidden = true;
    }

    // A field for each of the pass's figures [{ name, label }], its text
    // the one kept for it, if any (`texts`, by name).
    show(figures, texts) {
      this.clear();
      this.box.hidden = figures.length === 0;
      this.fields = figures.map(({ name, label }, i) => this.field(name, label, `hoja-${i}`, texts.get(name) ?? ''));
      this.announcer.textContent = '';
    }

    field(name, label, id, text) {
      const row = document.createElement('div');
      row.className = 'cifra';
      row.dataset.cifra = name;
      const title = document.createElement('label');
      title.htmlFor = id;
      title.textContent = label;
      const input = document.createElement('input');
      input.id = id;
      input.type = 'text';
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.setAttribute('autocapitalize', 'off');
      input.value = text;
      input.addEventListener('input', () => this.changed());
      const mark = document.createElement('output');
      mark.className = 'nota';
      mark.htmlFor = id;
      // The mark and its reason describe the field: a screen reader reads
      // them on coming back to it.
      mark.id = `${id}-nota`;
      input.setAttribute('aria-describedby', mark.id);
      const working = document.createElement('pre');
      working.hidden = true;
      row.append(title, input, mark, working);
      this.list.append(row);
      return { name, row, input, mark, working, label };
    }

    // The fields' texts [{ name, text }], in order.
    texts() {
      return this.fields.map((field) => ({ name: field.name, text: field.input.value }));
    }

    // The sheet as text, for a copy of the session: each field typed, its
    // mark and reason, the working of a wrong one, the counts and the
    // tolerance; empty when nothing is typed.
    text() {
      const typed = this.fields.filter((field) => field.input.value !== '');
      if (!typed.length) return '';
      const lines = typed.map((field) => `${field.label} = ${field.input.value}; ${field.mark.textContent}\n` +
        (field.working.hidden ? '' : field.working.textContent));
      return `${this.box.querySelector('h2').textContent}\n${lines.join('')}${this.summary.textContent}\n` +
        (this.tolerance.textContent ? this.tolerance.textContent + '\n' : '');
    }

    // The program's marks, a field each in order (the JSON of
    // append_sheet_json).
    showMarks(marks) {
      this.fields.forEach((field, i) => {
        const marked = marks.fields[i] ?? {};
        const text = markText(marked, this.withProgram);
        // The field being typed in: its mark said once each time it changes.
        if (text !== field.mark.textContent && field.input === document.activeElement && text) {
          this.announcer.textContent = `${field.label}: ${text}`;
        }
        field.mark.textContent = text;
        field.working.textContent = this.withProgram ? marked.working ?? '' : '';
        field.working.hidden = !this.withProgram || !marked.working;
        const note = noteOf(marked);
        if (note) field.row.dataset.nota = note; else delete field.row.dataset.nota;
        // An empty field is not printed.
        field.row.toggleAttribute('data-vacia', field.input.value === '');
      });
      this.summary.textContent = summaryText(marks);
      this.tolerance.textContent = marks.tolerance ? `Tolerancia: ${marks.tolerance} %` : '';
    }
  }

  return { markText, noteOf, summaryText, View };
})();
