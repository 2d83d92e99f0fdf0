#!/usr/bin/env python3
"""The documents checked against the program and its sources, so that a
figure, a file, a name or an option that changes is met in every document
that states it:
- every file a document names (README.md, HACKING.md, docs/*.md) is in the
  source tree, and every name of the code HACKING.md gives is in the
  sources;
- every option the README, the guides and the manual page name is one of
  the program's (--help), and the README installs the packages CI does;
- the page's size, wherever a document states it, is the bound that
  web/inline_page.py enforces (and the web_page test too), said as a bound;
- the named slips the teacher's guide lists are the formulas' own, and its
  columns of --resumen are those the program writes;
- the guides' examples are what the program writes: the student's sheet
  under -c, the workings of -d and the screen of formula 12; the teacher's
  answer table, marks, summaries and class sheet of five students.

  documents_test.py PROGRAM SOURCE_DIR"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FAULTS = []


def fault(text):
    FAULTS.append(text)


def run(program, arguments=(), text='', cwd=None):
    """What the program writes on standard output, whatever its status."""
    return subprocess.run([program, *arguments], input=text.encode(), capture_output=True,
                          cwd=cwd).stdout.decode('utf-8')


def source_files(source):
    """Every file of the source tree, relative to it, outside build folders."""
    for folder, subfolders, names in os.walk(source):
        subfolders[:] = [d for d in subfolders if not d.startswith(('build', '.git'))]
        for name in names:
            yield (Path(folder) / name).relative_to(source).as_posix()


def spans(markdown):
    """The code of a Markdown text: its fenced blocks and its inline spans."""
    fenced = re.findall(r'```.*?```', markdown, re.S)
    rest = re.sub(r'```.*?```', '', markdown, flags=re.S)
    return fenced + re.findall(r'`([^`\n]+)`', rest)


def blocks(markdown):
    """The lines of each code block, fenced or indented by four blanks."""
    found, current, fenced = [], None, False
    for line in markdown.splitlines():
        if line.startswith('```'):
            if fenced:
                found.append(current)
            fenced, current = not fenced, []
        elif fenced:
            current.append(line)
        elif line.startswith('    ') and line.strip():
            if current is None:
                current = []
            current.append(line.strip())
        elif line.strip() or current is None:
            if current:
                found.append(current)
            current = None
    if current:
        found.append(current)
    return found


def block_with(markdown, line, what):
    """The code block that holds `line`, from that line on."""
    for block in blocks(markdown):
        if line in block:
            return block[block.index(line):]
    fault(f'{what}: no block holds "{line}"')
    return []


def shown_in(shown, written, what):
    """Each line a document shows of the program's output, in order and
    together: whole, or its start before "...", or its middle between
    "..." and "..."."""
    for start in range(len(written)):
        if all(start + i < len(written) and matches(line, written[start + i]) for i, line in enumerate(shown)):
            return
    fault(f'{what}: the document shows lines the program does not write together:\n  ' + '\n  '.join(shown) +
          '\n  the program writes:\n  ' + '\n  '.join(written))


def matches(shown, line):
    middle = shown.removeprefix('...').removesuffix('...')
    if shown.startswith('...') and shown.endswith('...'):
        return middle in line
    if shown.endswith('...'):
        return line.startswith(middle)
    if shown.startswith('...'):
        return line.endswith(middle)
    return shown == line


# --- files and names ------------------------------------------------------------

PLACEHOLDER = re.compile(r'(?<![A-Za-z])(N|NAME|VERSION|ARCH)(?![a-z])|fN|\*')


def check_files(source, documents, files):
    folders = {'/'.join(f.split('/')[:i]) for f in files for i in range(1, f.count('/') + 1)}
    tops = {f.split('/')[0] for f in folders}
    for document in documents:
        text = (source / document).read_text(encoding='utf-8')
        named = [t for span in spans(text) for t in re.findall(r'[\w.\-/]+', span)]
        linked = [str(Path(document).parent / t) for t in re.findall(r'\]\(([^)#]+)\)|src="([^"]+)"', text)
                  for t in t if t]
        for token in named + [os.path.normpath(t) for t in linked]:
            path = token.rstrip('/.,:')
            if '/' not in path or path.split('/')[0] not in tops or PLACEHOLDER.search(path):
                continue
            if path not in files and path not in folders:
                fault(f'{document} names {path}, which is not in the source tree')


def check_names(source, files):
    """Every name of the code in HACKING.md (one with an underscore or in
    camel case) is a word of the sources; a placeholder N stands for a
    formula's number."""
    code = [f for f in files if not f.endswith(('.md', '.png')) and not f.startswith('docs/')]
    words = {Path(f).stem for f in files}
    for f in code:
        words.update(re.findall(r'[A-Za-z_]\w*', (source / f).read_text(encoding='utf-8', errors='replace')))
    for span in spans((source / 'HACKING.md').read_text(encoding='utf-8')):
        for word in re.findall(r'(?<![\w-])[A-Za-z_]\w*', span):
            if not ('_' in word or re.search(r'[a-z][A-Z]', word)) or word.endswith('_'):
                continue
            if word not in words and re.sub(r'N\b|fN', lambda m: m.group(0)[:-1] + '9', word) not in words:
                fault(f'HACKING.md names {word}, which no source file holds')


# --- options --------------------------------------------------------------------

def check_options(program, source):
    help_text = run(program, ['--help'])
    options = set(re.findall(r'(?<![\w-])--[a-z][a-z-]*', help_text)) | set(re.findall(r'(?<![\w-])-[a-zA-Z],', help_text))
    options = {o.rstrip(',') for o in options}
    documents = {'README.md': None, 'docs/guia-del-alumno.md': None, 'docs/guia-del-profesor.md': None}
    for document in documents:
        text = '\n'.join(spans((source / document).read_text(encoding='utf-8')))
        for option in re.findall(r'(?<![\w-])--?[a-zA-Z][a-z-]*(?![\w-])', text):
            if option.startswith('--') or len(option) == 2:
                if option not in options:
                    fault(f'{document} names the option {option}, which --help does not list')
    manual = (source / 'man' / 'autocorreccion.1').read_text(encoding='utf-8').replace('\\-', '-')
    for option in set(re.findall(r'(?<![\w-])--[a-z][a-z-]*', manual)) - options:
        fault(f'the manual page names the option {option}, which --help does not list')


# --- the packages ---------------------------------------------------------------

def check_packages(source):
    """The README's install lines name the Debian packages CI installs
    (googletest being the sources that may stand in for libgtest-dev), and
    HACKING says what each optional one is for."""
    readme = (source / 'README.md').read_text(encoding='utf-8')
    named = {p for line in re.findall(r'apt-get install ([^\n]+)', readme) for p in line.split()}
    ci = (source / '.ci' / 'run').read_text()
    installed = set(re.search(r'packages=\(([^)]*)\)', ci).group(1).split())
    if named | {'googletest'} != installed:
        fault(f'the README installs {sorted(named)}; .ci/run installs {sorted(installed)}')
    hacking = (source / 'HACKING.md').read_text(encoding='utf-8')
    for package in sorted(named - {'g++', 'cmake', 'make'}):
        if f'`{package}`' not in hacking:
            fault(f'HACKING.md does not say what the package {package} is for')


# --- the page's size -------------------------------------------------------------

SIZE = re.compile(r'(\d[\d,.]*)\s*(KiB|KB|kB|bytes)\b')
THE_PAGE = re.compile(r'index\.html|\bpage\b|\bpágina\b', re.I)


def check_page_size(source):
    limit = int(re.search(r'^LIMIT = (\d+)', (source / 'web' / 'inline_page.py').read_text(), re.M).group(1))
    test = (source / 'tests' / 'web_page_test.sh').read_text()
    if f'-le {limit} ]' not in test:
        fault(f'tests/web_page_test.sh does not hold the page to web/inline_page.py\'s {limit} bytes')
    for document in ['README.md', 'HACKING.md', 'docs/guia-del-alumno.md', 'docs/guia-del-profesor.md']:
        text = (source / document).read_text(encoding='utf-8')
        for paragraph in re.split(r'\n\s*\n', text):
            for sentence in re.split(r'(?<=[.:;])\s+', paragraph):
                if not THE_PAGE.search(sentence):
                    continue
                for number, unit in SIZE.findall(sentence):
                    value = float(number.replace(',', '')) * (1024 if unit == 'KiB' else 1)
                    if unit in ('KB', 'kB') or value != limit:
                        fault(f'{document} says the page is {number} {unit}: say its bound, '
                              f'{limit // 1024} KiB (web/inline_page.py), and leave measured sizes to bench/RESULTS.md')


# --- the teacher's guide ---------------------------------------------------------

def check_slips(source):
    named = set()
    for f in (source / 'formulas').glob('*.cpp'):
        named.update(re.findall(r'book\.slip\([^,]+, "([^"]+)"', f.read_text(encoding='utf-8')))
    guide = (source / 'docs' / 'guia-del-profesor.md').read_text(encoding='utf-8')
    listed = set(re.findall(r'`fórmula: ([^`]+)`', guide))
    for slip in sorted(named - listed):
        fault(f'the teacher\'s guide does not list the named slip "fórmula: {slip}"')
    for slip in sorted(listed - named):
        fault(f'the teacher\'s guide lists "fórmula: {slip}", which no formula names (book.slip)')
    for document in ['docs/guia-del-alumno.md', 'man/autocorreccion.1']:
        text = (source / document).read_text(encoding='utf-8').replace('\\(\'o', 'ó')
        for slip in re.findall(r'fórmula: ([^`"\n]+)', text):
            if slip.strip() not in named:
                fault(f'{document} quotes "fórmula: {slip}", which no formula names')


def check_summary_columns(program, guide):
    table = guide[guide.index('`--resumen ARCHIVO`'):]
    table = table[:table.index('\n\n', table.index('| Columna'))]
    listed = [name for row in table.splitlines()[2:] if row.startswith('| `')
              for name in re.findall(r'`([^`]+)`', row.split('|')[1])]
    with tempfile.TemporaryDirectory() as work:
        sheet = Path(work) / 'hoja.csv'
        sheet.write_text('alumno;V;R1;R2;R3;VAB\nana;10;1000;1000;1000;5\n', encoding='utf-8')
        run(program, ['--tabla', '12', '-c', '--resumen', 'resumen.csv', 'hoja.csv'], cwd=work)
        written = (Path(work) / 'resumen.csv').read_text(encoding='utf-8-sig').splitlines()[0].split(';')
    if listed[1:] != written[1:] or listed[0] != written[0]:
        fault(f'the teacher\'s guide lists the columns of --resumen as {listed}; the program writes {written}')


def check_teacher_examples(program, guide):
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)

        def sheet_of(first_line, name):
            """A sheet the guide shows with `cat`: its lines up to the next command."""
            for block in blocks(guide):
                if first_line in block and block.index(first_line) + 1 < len(block) and \
                        not block[block.index(first_line) + 1].startswith('$'):
                    lines = block[block.index(first_line):]
                    lines = lines[:next((i for i, line in enumerate(lines) if line.startswith('$')), len(lines))]
                    (work / name).write_text('\n'.join(lines) + '\n', encoding='utf-8')
                    return
            fault(f'the teacher\'s guide shows no sheet {name} that starts "{first_line}"')

        # The answer table of formula 12.
        sheet_of('alumno;V (V);R1 (ohms);R2 (ohms);R3 (ohms)', 'clase.csv')
        shown = block_with(guide, 'alumno;V (V);R1 (ohms);R2 (ohms);R3 (ohms);VAB (V);IT (A);IT (mA);IT (uA);...',
                           'the answer table of formula 12')
        shown_in(shown, run(program, ['--tabla', '12', 'clase.csv'], cwd=work).lstrip('\ufeff').splitlines(),
                 'the teacher\'s guide, --tabla 12')

        # The sheets of ana and luis, their marks and their summary.
        sheet_of('alumno;VBB;VEE;VCC;RB;RE;RC;B;analisis;VCES;RL;IB;IC;VCE', 'hojas.csv')
        marks = run(program, ['--tabla', '36', '-c', '--resumen', 'resumen.csv', 'hojas.csv'], cwd=work)
        shown = block_with(guide, next(line for block in blocks(guide) for line in block
                                       if line.startswith('...;IB nota')), 'the marks of ana and luis')
        shown_in(shown, marks.splitlines(), 'the teacher\'s guide, --tabla 36 -c')
        summaries = [b for b in blocks(guide) if b and b[0].startswith('figura;bien;')]
        summary = (work / 'resumen.csv').read_text(encoding='utf-8-sig').splitlines()
        if summaries:
            shown_in(summaries[0], summary, 'the teacher\'s guide, the summary of ana and luis')

        # The class of five students, from the list to the marks.
        names = block_with(guide, 'Pérez, Ana', 'the list of five students')
        (work / 'clase.txt').write_text('\n'.join(names) + '\n', encoding='utf-8')
        drawn = run(program, ['--ejercicios', '36', '--alumnos', 'clase.txt'], cwd=work).lstrip('\ufeff')
        shown = block_with(guide, next(line for block in blocks(guide) for line in block
                                       if line.startswith('alumno;intento;')), 'the class sheet')
        shown_in(shown, drawn.splitlines(), 'the teacher\'s guide, --ejercicios 36')
        rows = [line.split(';') for line in drawn.splitlines()]
        header = [cell.split(' (')[0] for cell in rows[0]]
        typed = {'Pérez, Ana': {'IB': '1,896 uA', 'IC': '0,5689 mA', 'VCE': '2,205'},
                 'Beto Gómez': {'IB': '0,03054', 'IC': '1,527', 'VCE': '-9968'}}
        for row in rows[1:]:
            for figure, text in typed.get(row[0], {}).items():
                if f'`{text}`' not in guide:
                    fault(f'the teacher\'s guide no longer quotes {text} for {row[0]}\'s {figure}: mend this test')
                row[header.index(figure)] = text
        (work / 'clase.csv').write_text('\n'.join(';'.join(row) for row in rows) + '\n', encoding='utf-8')
        run(program, ['--tabla', '36', '-c', '--resumen', 'resumen.csv', 'clase.csv'], cwd=work)
        summary = (work / 'resumen.csv').read_text(encoding='utf-8').splitlines()
        if len(summaries) > 1:
            shown_in(summaries[1], summary, 'the teacher\'s guide, the summary of the five students')


# --- the student's guide ---------------------------------------------------------

BIAS = '5\n0\n10\n100000\n1000\n2000\n100\n'  # formula 36's circuit in the guide's examples


def check_student_examples(program, guide):
    screen = block_with(guide, 'VAB =5.000000 V', 'the screen of formula 12')
    shown_in([line for line in screen if not line.endswith('>>')],
             run(program, [], '12\n10\n1000\n1000\n1000\n2\n2\n').replace('\f', '\n').splitlines(),
             'the student\'s guide, formula 12')

    working = block_with(guide, 'Desarrollo', 'the workings of -d')
    shown_in(working, run(program, ['-d'], '36\n' + BIAS + '3\n2\n2\n').splitlines(), 'the student\'s guide, -d')

    sheet = block_with(guide, 'Su hoja (tolerancia 1 %; Intro deja una cifra sin corregir):', 'the sheet of -c')
    questions = [line for line in sheet[1:] if re.match(r'[\w ]+ \([^)]*\) =', line)]
    answers = [line.split(' =', 1)[1] for line in questions]
    written = run(program, ['-c'], '36\n' + BIAS + '\n'.join(answers) + '\n3\n2\n2\n').splitlines()
    unanswered = [line.split(' =', 1)[0] + ' =' for line in questions]
    shown_in([sheet[0]] + unanswered + sheet[1 + len(questions):], written, 'the student\'s guide, -c')


def main():
    program, source = os.path.abspath(sys.argv[1]), Path(sys.argv[2])
    files = set(source_files(source))
    check_files(source, ['README.md', 'HACKING.md', 'docs/guia-del-alumno.md', 'docs/guia-del-profesor.md'], files)
    check_names(source, files)
    check_options(program, source)
    check_packages(source)
    check_page_size(source)
    check_slips(source)
    teacher = (source / 'docs' / 'guia-del-profesor.md').read_text(encoding='utf-8')
    check_summary_columns(program, teacher)
    check_teacher_examples(program, teacher)
    check_student_examples(program, (source / 'docs' / 'guia-del-alumno.md').read_text(encoding='utf-8'))
    if FAULTS:
        print('\n'.join(FAULTS))
        sys.exit(1)
    print('the documents say what the program and its sources do')


if __name__ == '__main__':
    main()
