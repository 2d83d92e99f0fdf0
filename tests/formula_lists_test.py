#!/usr/bin/env python3
"""Every list of the formulas kept outside the program, checked against the
program itself, so that a formula added, removed or changed is met
wherever it is named, with what to do:
- the manual page and the README name every formula of the directory and
  no other, and the README shows the picture of each; the inputs and the columns the manual names for a formula are
  that formula's; its examples (a working of -d, a class's header, answer
  table and row) are what the program writes; it says how the exercises of
  every formula are checked;
- the tests hold something of every formula and of no other: a section of
  transcripts of its own, a transcript of its workings (-d), an answer-table
  fixture, a class sheet of --ejercicios and a hand-worked class of sheets.

  formula_lists_test.py PROGRAM SOURCE_DIR"""

import re
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent / 'lib'))
import program_tables  # noqa: E402
import transcript_list  # noqa: E402

FAULTS = []


def fault(text):
    FAULTS.append(text)


def run(program, arguments=(), text=''):
    """What the program writes on standard output, whatever its status."""
    return subprocess.run([program, *arguments], input=text.encode(), capture_output=True).stdout.decode('utf-8')


# --- the manual page's source --------------------------------------------------

ESCAPES = {r"\('a": 'á', r"\('e": 'é', r"\('i": 'í', r"\('o": 'ó', r"\('u": 'ú', r"\('O": 'Ó', r'\(~n': 'ñ',
           r'\-': '-', r'\e': '\\', r'\&': ''}


def plain(roff):
    """A line of the page as it reads, for the escapes the page uses."""
    for escape, text in ESCAPES.items():
        roff = roff.replace(escape, text)
    return roff


def sections(page):
    """Each section's lines, by its heading as it reads."""
    found, name = {}, None
    for line in page.splitlines():
        if line.startswith('.SH '):
            name = plain(line[4:].strip('"'))
            found[name] = []
        elif name is not None:
            found[name].append(line)
    return found


def bold_names(line):
    """The names a .B or .BR line sets in bold: its first argument, quoted
    (one name) or not (one name a word)."""
    argument = line.split(' ', 1)[1] if ' ' in line else ''
    if argument.startswith('"'):
        return [plain(argument[1:argument.index('"', 1)])]
    return plain(argument.split(' ')[0] if line.startswith('.BR') else argument).split()


def named_in_formulas(lines):
    """Names in bold followed by "en la N": {N: [names]}, every time."""
    named, pending = [], []
    for line in lines:
        if line.startswith(('.B ', '.BR ')):
            pending += bold_names(line)
        elif (number := re.match(r'en la (\d+)\b', line)):
            named.append((int(number.group(1)), pending))
            pending = []
        elif line != 'y':
            pending = []
    return named


def filled_blocks(lines):
    """The text of each .nf ... .fi block, its lines as they read."""
    blocks, block = [], None
    for line in lines:
        if line == '.nf':
            block = []
        elif line == '.fi':
            blocks.append(block)
            block = None
        elif block is not None:
            block.append(plain(line))
    return blocks


# --- the checks -------------------------------------------------------------------

def columns(program, formula):
    """The columns of the formula's answer table, without their units."""
    header = run(program, ['--cabecera', str(formula), '--separador', ','])
    table = run(program, ['--tabla', str(formula)], header).lstrip('\ufeff').splitlines()[0]
    return {re.sub(r' \([^)]*\)$', '', column) for column in table.split(',')}


def check_formulas_section(lines, formulas):
    listed = [int(line[3:]) for line, before in zip(lines[1:], lines) if before == '.TP' and
              re.fullmatch(r'\.B \d+', line)]
    if sorted(listed) != sorted((0,) + formulas):
        fault(f'the manual\'s FÓRMULAS names {listed}; the directory is 0 and {list(formulas)}')


def check_table_option(lines, formulas):
    text = ' '.join(plain(line) for line in lines)
    said = re.search(r'es una fórmula del menú: ([^.]*)\.', text)
    if not said:
        fault('the manual no longer says which formulas --tabla takes ("es una fórmula del menú: ...")')
        return
    listed = [int(n) for n in re.split(r', | o ', said.group(1))]
    if listed != list(formulas):
        fault(f'the manual says --tabla takes {listed}; the directory lists {list(formulas)}')


def check_names(program, named, formulas):
    if not named:
        fault('the manual names no input or column "en la N"')
    for formula, names in named:
        if formula not in formulas:
            fault(f'the manual names {names} "en la {formula}", which is no formula')
            continue
        unknown = [name for name in names if name not in columns(program, formula)]
        if unknown:
            fault(f'the manual names {unknown} "en la {formula}": none is a column of its table')


def check_exercise_checks(lines, formulas):
    """The paragraph that says how each formula's circuit is checked before
    it is handed out names every formula of the directory."""
    text = ' '.join(plain(line) for line in lines)
    said = re.search(r'Cada circuito se comprueba(.*?)(?:\.PP|$)', text)
    if not said:
        fault('the manual no longer says how each exercise is checked ("Cada circuito se comprueba ...")')
        return
    named = {int(n) for pair in re.findall(r'\bla (\d+)\b|fórmulas (\d+) y (\d+)', said.group(1))
             for n in pair if n}
    if named != set(formulas):
        fault(f'the manual says how the exercises of formulas {sorted(named)} are checked; '
              f'the directory lists {list(formulas)}')


def check_working(program, lines):
    """The manual's working of IB is formula 36's under -d, for the values
    it shows (VBB 5, VEE 0, RB 100000, RE 1000, B 100)."""
    blocks = [block for block in filled_blocks(lines) if block and block[0].lstrip().startswith('IB =')]
    if len(blocks) != 1:
        fault('the manual shows no working of IB under -d')
        return
    session = '36\n5\n0\n12\n100000\n1000\n1000\n100\n0\n2\n2\n'
    if '\n'.join(blocks[0]) not in run(program, ['-d'], session):
        fault('the manual\'s working of IB is not what -d writes:\n' + '\n'.join(blocks[0]))


def check_class_example(program, lines):
    """The manual's class of formula 12: the header --cabecera writes, the
    class filled in, the start of its answer table's header and of Ana's row."""
    text = [plain(line) for line in lines]
    after = text[text.index('escribe la cabecera'):] if 'escribe la cabecera' in text else []
    header = next((line[3:] for line in after if line.startswith('.B ')), None)
    if header is None:
        fault('the manual\'s class example has no header written by --cabecera 12')
        return
    written = run(program, ['--cabecera', '12']).lstrip('\ufeff').rstrip('\n')
    if header != written:
        fault(f'the manual\'s header of formula 12 is "{header}"; --cabecera 12 writes "{written}"')
    blocks = filled_blocks(lines)
    sheet = next((block for block in blocks if block and block[0] == written), None)
    if sheet is None:
        fault('the manual\'s class example has no sheet that starts with the header')
        return
    answers = run(program, ['--tabla', '12'], '\n'.join(sheet) + '\n').splitlines()
    later = blocks[blocks.index(sheet) + 1:]
    if len(later) < 2 or len(answers) < 2:
        fault('the manual\'s class example has no answer table and row after its sheet')
        return
    shown_header, shown_row = ''.join(later[0]), ''.join(later[1])
    if not answers[0].startswith(shown_header.removesuffix('...')):
        fault(f'the manual\'s answer header "{shown_header}" is not how --tabla 12 starts it: "{answers[0]}"')
    if not answers[1].startswith(shown_row):
        fault(f'the manual\'s row "{shown_row}" is not how --tabla 12 starts it: "{answers[1]}"')


def check_readme(source, formulas):
    readme = (source / 'README.md').read_text(encoding='utf-8')
    pictures = [int(n) for n in re.findall(r'src="docs/dibujo-(\d+)\.png"', readme)]
    if sorted(pictures) != sorted(formulas):
        fault(f'the README shows the pictures of formulas {pictures}; the directory lists {list(formulas)}')
    for formula in pictures:
        if not (source / 'docs' / f'dibujo-{formula}.png').exists():
            fault(f'the README shows docs/dibujo-{formula}.png, which is missing (docs/screenshots.py)')
    paragraph = re.search(r'^Formulas: (.*?)(?:\n\n|\Z)', readme, re.M | re.S)
    if not paragraph:
        fault('the README no longer lists the formulas (a paragraph that starts "Formulas:")')
        return
    described = [int(n) for n in re.findall(r'(?<![\w.])(\d+) \(', paragraph.group(1))]
    if sorted(described) != sorted(formulas) or '0 shows the directory' not in paragraph.group(1):
        fault(f'the README describes formulas {described}; the directory lists {list(formulas)} (and 0 itself)')


# --- the tests' own lists ------------------------------------------------------------

ECHO = re.compile(r' NUMERO DE FORMULA =(-?\d+)(\n\f NO HAY FORMULAS)?')


def formula_of(transcripts, name):
    """The first formula a transcript's session runs, as the menu echoes it;
    None for one that runs none."""
    out = (transcripts / (name + '.out')).read_text(encoding='utf-8')
    return next((int(m.group(1)) for m in ECHO.finditer(out) if not m.group(2) and m.group(1) != '0'), None)


def check_transcripts(tests, formulas):
    transcripts = tests / 'transcripts'
    sections = transcript_list.by_formula(tests / 'transcripts.txt')
    for formula in formulas:
        if not sections.get(formula):
            fault(f'formula {formula} has no transcripts: add them under "# formula {formula}" in tests/transcripts.txt')
    for formula, names in sections.items():
        if formula not in formulas:
            fault(f'tests/transcripts.txt has a section for formula {formula}, which the directory does not list')
        for name in names:
            if formula_of(transcripts, name) != formula:
                fault(f'{name} is listed under "# formula {formula}" and runs formula {formula_of(transcripts, name)}')
    worked = set()
    for name in transcript_list.names(tests / 'transcripts.txt'):
        arguments = transcripts / (name + '.args')
        if arguments.exists() and {'-d', '--desarrollo'} & set(arguments.read_text().split()):
            worked.add(formula_of(transcripts, name))
    for formula in formulas:
        if formula not in worked:
            fault(f'formula {formula} has no transcript of its workings (-d): see tests/working_transcripts.py')


def check_fixtures(listing, what, formulas):
    """A list of NAME:FORMULA:STATUS fixtures has one of every formula."""
    fixtures = [line.split(':') for line in listing.read_text(encoding='utf-8').splitlines()
                if line and not line.startswith('#')]
    for formula in formulas:
        if not any(int(fields[1]) == formula for fields in fixtures):
            fault(f'formula {formula} has no {what} in tests/{listing.name}')


def check_sheets(tests, formulas):
    for formula in formulas:
        if not (tests / 'sheets' / 'cases' / f'f{formula}_hand_worked_class.json').exists():
            fault(f'formula {formula} has no hand-worked class: its circuit in tests/sheets/circuits.py, '
                  'its class in tests/sheets/cases.py')


def main():
    program, source = sys.argv[1], Path(sys.argv[2])
    formulas = program_tables.formulas(program)
    if not formulas:
        fault('the directory lists no formula')
    page = sections((source / 'man' / 'autocorreccion.1').read_text(encoding='utf-8'))
    check_formulas_section(page.get('FÓRMULAS', []), formulas)
    check_table_option(page.get('OPCIONES', []), formulas)
    check_names(program, named_in_formulas(page.get('TABLAS DE RESPUESTAS', [])), formulas)
    check_working(program, page.get('OPCIONES', []))
    check_exercise_checks(page.get('EJERCICIOS DE LA CLASE', []), formulas)
    check_class_example(program, page.get('EJEMPLOS', []))
    check_readme(source, formulas)
    check_transcripts(source / 'tests', formulas)
    check_fixtures(source / 'tests' / 'tables.txt', 'answer-table fixture', formulas)
    check_fixtures(source / 'tests' / 'exercises.txt', 'class sheet of --ejercicios', formulas)
    check_sheets(source / 'tests', formulas)
    for text in FAULTS:
        print(text)
    if not FAULTS:
        print('every list of the formulas agrees with the program')
    return 1 if FAULTS else 0


if __name__ == '__main__':
    sys.exit(main())
