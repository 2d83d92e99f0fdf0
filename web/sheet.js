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
  // `list`, the counts in `summary`. `changed` is called after each change
  // of a field's text.
  class View {
    constructor({ box, list, summary }, changed) {
      Object.assign(this, { box, list, summary, changed });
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
      this.box.hidden = true;
    }

    // A field for each of the pass's figures [{ name, label }], its text
    // the one kept for it, if any (`texts`, by name).
    show(figures, texts) {
      this.clear();
      this.box.hidden = figures.length === 0;
      this.fields = figures.map(({ name, label }, i) => this.field(name, label, `hoja-${i}`, texts.get(name) ?? ''));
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
      const working = document.createElement('pre');
      working.hidden = true;
      row.append(title, input, mark, working);
      this.list.append(row);
      return { name, row, input, mark, working };
    }

    // The fields' texts [{ name, text }], in order.
    texts() {
      return this.fields.map((field) => ({ name: field.name, text: field.input.value }));
    }

    // The program's marks, a field each in order (the JSON of
    // append_sheet_json).
    showMarks(marks) {
      this.fields.forEach((field, i) => {
        const marked = marks.fields[i] ?? {};
        field.mark.textContent = markText(marked, this.withProgram);
        field.working.textContent = this.withProgram ? marked.working ?? '' : '';
        field.working.hidden = !this.withProgram || !marked.working;
        const note = noteOf(marked);
        if (note) field.row.dataset.nota = note; else delete field.row.dataset.nota;
      });
      this.summary.textContent = summaryText(marks);
    }
  }

  return { markText, noteOf, summaryText, View };
})();
