// The class's exercises in the page: a student's exercise from a link
// ("#ejercicio=36&semilla=1&alumno=P%C3%A9rez%2C%20Ana", with "&intento=K"
// when the student drew again, "&id=ID" when the list tells two students
// of one name apart, "&serie=E24" for a class of E24), shown as a statement
// with the program's figures kept out of sight; and the class's handouts
// ("#ejercicios=36&semilla=1&alumnos=Ana%0ABeto", or the page's form), one
// printed page per student. The circuits are the program's (its entries in
// hosts/page/exercises.cpp); a name is only ever written as text.
'use strict';

const Exercise = (() => {
  const STUDENT = 'ejercicio';
  const CLASS = 'ejercicios';

  // The link's fields, or null when the fragment is not such a link.
  function fieldsOf(fragment, first) {
    if (!fragment.startsWith(first + '=')) return null;
    return new URLSearchParams(fragment);
  }
  const series = (fields) => (fields.get('serie') === 'E24' ? 'E24' : 'E12');

  // A student's exercise: { formula, seed, name, intento, id, series }; id
  // null when the link has none.
  function studentLink(fragment) {
    const fields = fieldsOf(fragment, STUDENT);
    if (!fields) return null;
    return { formula: fields.get(STUDENT), seed: fields.get('semilla') ?? '1', name: fields.get('alumno') ?? '',
      intento: fields.get('intento') ?? '1', id: fields.get('id'), series: series(fields) };
  }

  // A class's handouts: { formula, seed, list, series }.
  function classLink(fragment) {
    const fields = fieldsOf(fragment, CLASS);
    if (!fields) return null;
    return { formula: fields.get(CLASS), seed: fields.get('semilla') ?? '1', list: fields.get('alumnos') ?? '',
      series: series(fields) };
  }

  const part = (name, value) => `${name}=${encodeURIComponent(value)}`;

  // The fragment of a student's link: only the fields that differ from
  // what a link without them means.
  function studentFragment({ formula, seed, name, intento, id, series: resistors }) {
    const parts = [part(STUDENT, formula), part('semilla', seed), part('alumno', name)];
    if (String(intento) !== '1') parts.push(part('intento', intento));
    if (id !== null && id !== undefined) parts.push(part('id', id));
    if (resistors === 'E24') parts.push(part('serie', 'E24'));
    return parts.join('&');
  }

  function classFragment({ formula, seed, list, series: resistors }) {
    const parts = [part(CLASS, formula), part('semilla', seed), part('alumnos', list)];
    if (resistors === 'E24') parts.push(part('serie', 'E24'));
    return parts.join('&');
  }

  // The page's own address, without its query and fragment.
  const pageAddress = (href) => href.split('#')[0].split('?')[0];

  // What the program is asked: its fields, separated by NUL bytes.
  const request = (fields) => fields.join('\0');
  function studentRequest(link) {
    const fields = [link.formula, link.seed, link.series, link.name, link.intento];
    if (link.id !== null) fields.push(link.id);
    return request(fields);
  }
  const classRequest = (link) => request([link.formula, link.seed, link.series, link.list]);

  // The pass as a statement draws it: the circuit with its values, none of
  // the program's figures, verdicts or plotted values, no workings.
  function statementPass(pass) {
    return { ...pass, figures: [], verdicts: [], picture: [], workings: [] };
  }

  // A value as the class sheet writes it, with a decimal comma: "VBB = 3 V",
  // "C = 0,0000001 F"; an answer with its choice, "analisis = 2 (Analisis en
  // alterna)".
  function valueText({ name, unit, text, choice }) {
    return `${name} = ${text.replace('.', ',')}${unit ? ' ' + unit : ''}${choice ? ` (${choice})` : ''}`;
  }

  function element(tag, text, className) {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    if (className) made.className = className;
    return made;
  }

  function valuesList(inputs) {
    const list = element('ul', undefined, 'valores');
    list.append(...inputs.map((input) => element('li', valueText(input))));
    return list;
  }

  // The statement of a student's exercise: their name, the formula, each
  // value given. `box` holds it: a heading, a paragraph, a list.
  class Statement {
    constructor({ box, title, formula, values, notice }) {
      Object.assign(this, { box, title, formula, values, notice });
    }

    show(exercise) {
      this.box.hidden = false;
      this.title.textContent = `Ejercicio de ${exercise.name}`;
      this.formula.textContent = `Fórmula ${exercise.formula}: ${exercise.title}` +
        (exercise.intento > 1 ? ` (sorteo ${exercise.intento})` : '');
      this.values.replaceChildren(...valuesList(exercise.inputs).childNodes);
      this.notice.textContent = '';
    }

    // A link that names no exercise the program has.
    refuse(error) {
      this.box.hidden = false;
      this.title.textContent = 'Este enlace no es el de un ejercicio';
      this.formula.textContent = `El programa dice: ${error}.`;
      this.values.replaceChildren();
    }
  }

  // The handouts, one article per student, in `box`: the name, the formula,
  // the circuit drawn with the student's values and no figure, the values,
  // the figures to find with room to write each, and the student's link.
  // `drawing(pass)` gives the picture's SVG markup (or null).
  function handouts(box, classes, link, address, drawing) {
    box.replaceChildren(...classes.students.map((student, index) => {
      const sheet = element('article', undefined, 'hoja-alumno');
      sheet.append(element('h3', student.name));
      sheet.append(element('p', `Fórmula ${classes.formula}: ${classes.title}`, 'hoja-formula'));
      if (!student.pass) {
        sheet.append(element('p', 'No se pudo sortear un circuito para este alumno.'));
        return sheet;
      }
      const picture = element('figure', undefined, 'hoja-dibujo');
      const svg = drawing(statementPass(student.pass));
      if (svg) {
        picture.innerHTML = svg;  // the program's picture: values and labels only, escaped
        // Each picture names its title and description by id: one of its own.
        for (const named of picture.querySelectorAll('[id]')) named.id += `-${index}`;
        const drawn = picture.querySelector('svg');
        drawn.setAttribute('aria-labelledby', `dibujo-titulo-${index} dibujo-descripcion-${index}`);
      }
      const circuit = element('div', undefined, 'hoja-circuito');
      circuit.append(picture, valuesList(student.inputs));
      const figures = element('ol', undefined, 'a-hallar');
      for (const field of student.pass.sheet ?? []) {
        const row = element('li');
        row.append(element('span', field.label), element('span', '', 'hueco'));
        figures.append(row);
      }
      sheet.append(circuit, element('h4', 'Cifras a hallar'), figures);
      const fragment = studentFragment({ formula: classes.formula, seed: link.seed, name: student.name,
        intento: student.intento, id: student.id, series: link.series });
      const anchor = element('a', `${address}#${fragment}`);
      anchor.href = `${address}#${fragment}`;
      const where = element('p', 'Su ejercicio en la página: ', 'hoja-enlace');
      where.append(anchor);
      sheet.append(where);
      return sheet;
    }));
  }

  return { studentLink, classLink, studentFragment, classFragment, pageAddress, studentRequest, classRequest,
    statementPass, valueText, Statement, handouts };
})();
