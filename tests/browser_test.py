#!/usr/bin/python3
"""The page in headless Chromium, opened as a file:// address: typed into as
a student types, its screen compared at every prompt with the terminal's
screen (the native program typed into one line at a time), the picture of
each pass checked against the screen's figures, its address replayed,
pasted into, hand-edited, and shown on a phone's width.

Usage: browser_test.py PAGE NATIVE_PROGRAM TRANSCRIPT_DIR CHECK [NAME...]
CHECK is one of: transcripts (the NAMEs), paste, address, notebook, print,
look, pictures, workings, sheet, start, kept, found, shared."""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'lib'))

import browser  # noqa: E402
import program_tables  # noqa: E402
import terminal_oracle  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

PASTE = '''
const data = new DataTransfer();
data.setData('text/plain', arguments[0]);
document.getElementById('entrada').dispatchEvent(
    new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
'''

# The copy control's text, caught where the clipboard would get it.
CATCH_COPY = '''
window.copied = null;
navigator.clipboard.writeText = (text) => { window.copied = text; return Promise.resolve(); };
'''

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAIL:', what)
    return condition


def check_equal(actual, expected, what):
    if actual == expected:
        return True
    at = next((i for i, (a, e) in enumerate(zip(actual, expected)) if a != e), min(len(actual), len(expected)))
    return check(False, f'{what}: differs at character {at}:\n  expected {expected[max(0, at - 60):at + 60]!r}\n'
                        f'  actual   {actual[max(0, at - 60):at + 60]!r}')


class Page:
    def __init__(self, driver, page, native):
        self.driver = driver
        self.page = page
        self.native = native

    def open(self, fragment='', query=''):
        # A blank page first, so that an address differing only in its
        # fragment is a new load and not a jump within the same page.
        self.driver.get('about:blank')
        self.driver.get(browser.page_address(self.page, fragment, query))
        return browser.wait_for_rest(self.driver, 0)

    def entrada(self):
        return self.driver.find_element('id', 'entrada')

    def type_line(self, text, lines_read):
        """Types the text into the input line as the keyboard would (the
        browser's own input events) and presses Enter."""
        if '\t' in text:  # a tab would move the focus: it arrives pasted
            self.driver.execute_script(PASTE, text + '\n')
        else:
            if text:
                self.driver.execute_cdp_cmd('Input.insertText', {'text': text})
            for kind in ('keyDown', 'keyUp'):
                self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                    'type': kind, 'key': 'Enter', 'code': 'Enter', 'windowsVirtualKeyCode': 13,
                    **({'text': '\r'} if kind == 'keyDown' else {})})
        return browser.wait_for_rest(self.driver, lines_read)

    def end_of_input(self):
        self.entrada().send_keys(Keys.CONTROL + 'd')
        return browser.wait_for_rest(self.driver)

    def fragment(self):
        return urllib.parse.urlsplit(self.driver.current_url).fragment

    def errors(self, what):
        errors = browser.console_errors(self.driver)
        check(not errors, f'{what}: errors in the console: {errors}')


def typed_lines(path):
    """The lines of a transcript's input as a student types them: no
    carriage return (Enter ends a line) and a last line ended too."""
    data = open(path, 'rb').read().decode('utf-8')
    lines = data.split('\n')
    if data.endswith('\n'):
        lines.pop()
    return [line.rstrip('\r') for line in lines]


def encoded(lines):
    return ''.join(urllib.parse.quote(line, safe="-_.!~*'()") + '%0A' for line in lines)


def options_line(arguments):
    """The line that names the options in force, as the copy and the
    printout begin."""
    prefixes = 'sí' if any(PAGE_OPTIONS.get(argument) == 'prefijos' for argument in arguments) else 'no'
    return f'Opciones: Prefijos del SI (4k7, 100n, 2M2): {prefixes}; Ver el desarrollo: no; Corregir mi hoja: no.'


def copied_text(shown, arguments=()):
    """What the copy control must give: the options, then every screen, in
    order."""
    screens = [screen for screen in shown.split('\f') if screen]
    return options_line(arguments) + '\n\n' + '\n'.join(screen if screen.endswith('\n') else screen + '\n'
                                                         for screen in screens)


def end_screen(shown):
    """What the page shows once the program has ended: its last screen or,
    when that is blank (the program clears the screen as it ends), the last
    screen that showed anything."""
    screens = shown.split('\f')
    return next((screen for screen in reversed(screens) if screen.strip()), screens[-1])


def oracle_moments(native, lines, arguments=()):
    """The screens at each wait, the last screen, everything shown, and
    where in it each wait came."""
    data = [line.encode('utf-8') + b'\n' for line in lines]
    output, points = terminal_oracle.run(native, data, arguments)
    shown, moments = terminal_oracle.session_text(output, points, data)
    waiting = [terminal_oracle.screen(shown[:moment]) for moment in moments]
    return waiting, terminal_oracle.screen(shown), shown, moments


def oracle(native, lines, arguments=()):
    return oracle_moments(native, lines, arguments)[:3]


# The picture of the last pass, as the page shows it: its formula, title and
# description, each label of a figure (name, text), the line that says what
# is missing, and every attribute holding a number that is not finite.
PICTURE = '''
const svg = document.querySelector('#dibujo svg');
const passes = Number(document.body.dataset.pasadas || 0);
if (!svg) return {passes, svg: false};
const bad = [];
for (const element of svg.querySelectorAll('*')) {
  for (const attribute of element.attributes) {
    if (/NaN|Infinity/.test(attribute.value)) bad.push(`${element.tagName} ${attribute.name}="${attribute.value}"`);
  }
}
const text = (selector) => svg.querySelector(selector) ? svg.querySelector(selector).textContent : '';
// A label on two lines is its lines joined by a space; a shortened one says
// its whole text to a screen reader.
const whole = (e) => e.getAttribute('aria-label') ?? e.textContent;
return {passes, svg: true, formula: Number(svg.dataset.formula), title: text('title'), desc: text('desc'), bad,
        labels: [...svg.querySelectorAll('[data-figura]')].map((e) => [e.dataset.figura, whole(e)]),
        foot: [...svg.querySelectorAll('text.falta')].map((e) => e.textContent).join(' ')};
'''

# Every text of the picture: where it is, what it shows (its lines joined
# by a space) and what it says whole (when shortened), whether it has a
# tooltip, the length of its longest line, its room, and its
# size as drawn, in CSS pixels.
TEXTS = '''
const svg = document.querySelector('#dibujo svg');
if (!svg) return null;
const view = svg.viewBox.baseVal;
return {width: view.width, height: view.height, texts: [...svg.querySelectorAll('text')].map((t) => {
  const b = t.getBBox();
  const lines = t.querySelector('tspan[data-fila]') ? [...t.querySelectorAll('tspan[data-fila]')] : [t];
  return {text: t.textContent, whole: t.getAttribute('aria-label') ?? t.textContent, tooltip: !!t.querySelector('title'),
          x: b.x, y: b.y, width: b.width, height: b.height, length: Math.max(...lines.map((l) => l.getComputedTextLength())),
          room: t.dataset.ancho === undefined ? null : Number(t.dataset.ancho),
          size: parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a};
})};
'''

# A number standing as a word of a label: "0.002139", "-1e+30", "Inf".
NUMBER = re.compile(r'[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)(e[-+]?[0-9]+)?|-?Inf|NaN')


def shortened_words_only(whole, shown):
    """Whether `shown` is `whole` with only words shortened: its name (first
    word) and every number kept whole."""
    kept = shown.split()
    numbers = [word for word in whole.split() if NUMBER.fullmatch(word)]
    return bool(kept) and kept[0].rstrip('…') == whole.split()[0] and all(number in kept for number in numbers)


def check_labels_apart(page, what, phone=False):
    """No two texts of the picture overlap, each stays inside it and in its
    room, none has a tooltip; one shortened shows an ellipsis and has only
    words shortened, never a number; on a phone none is below 11 px."""
    found = page.driver.execute_script(TEXTS)
    if not check(found is not None, f'{what}: a picture'):
        return
    texts = found['texts']
    for t in texts:
        inside = (t['x'] >= -0.5 and t['y'] >= -0.5 and t['x'] + t['width'] <= found['width'] + 0.5 and
                  t['y'] + t['height'] <= found['height'] + 0.5)
        check(inside, f'{what}: {t["text"]!r} runs out of the picture')
        if t['room'] is not None:
            check(t['length'] <= t['room'] + 0.5, f'{what}: {t["text"]!r} is longer than its room of {t["room"]}')
        check(not t['tooltip'], f'{what}: {t["text"]!r} has a tooltip')
        if t['whole'] != t['text']:
            check('…' in t['text'] and shortened_words_only(t['whole'], t['text']),
                  f'{what}: {t["whole"]!r} cut as {t["text"]!r}')
        if phone:
            check(t['size'] >= 10.99, f'{what}: {t["text"]!r} drawn at {t["size"]:.2f} px')
    for i, a in enumerate(texts):
        for b in texts[:i]:
            across = min(a['x'] + a['width'], b['x'] + b['width']) - max(a['x'], b['x'])
            down = min(a['y'] + a['height'], b['y'] + b['height']) - max(a['y'], b['y'])
            check(across <= 0.5 or down <= 0.5, f'{what}: {a["text"]!r} and {b["text"]!r} overlap')


# Each plot of the picture: what it shows, whether the picture says it left
# it out, how many shapes it draws, the box of its axes, its Q points, the
# ends of its line (load lines) and the ends marked as where the transistor
# is, and its texts.
PLOTS = '''
const svg = document.querySelector('#dibujo svg');
const centre = (c) => [c.cx.baseVal.value, c.cy.baseVal.value];
return [...svg.querySelectorAll('g.grafico')].map((g) => {
  const axes = [...g.querySelectorAll('.eje')].map((e) => e.getBBox());
  return {what: g.dataset.grafico, left: g.hasAttribute('data-sin-dibujar'),
          shapes: g.querySelectorAll('line, polyline, rect, circle').length,
          box: axes.length ? {left: Math.min(...axes.map((b) => b.x)), right: Math.max(...axes.map((b) => b.x + b.width)),
                              top: Math.min(...axes.map((b) => b.y)), bottom: Math.max(...axes.map((b) => b.y + b.height))} : null,
          q: [...g.querySelectorAll('circle.q')].map(centre), ends: [...g.querySelectorAll('circle.a')].map(centre),
          marked: [...g.querySelectorAll('circle.marca')].map(centre), texts: [...g.querySelectorAll('text')].map((t) => t.textContent)};
});
'''


def check_plots(page, what):
    """Each plot draws what is true at a readable scale or leaves the part out
    and says so, never both: a plot left out draws no shape and is named in
    the line under the picture; a load line spans most of its frame and its
    Q point lies inside its axes. Returns the plots."""
    plots = page.driver.execute_script(PLOTS)
    foot = page.driver.execute_script(PICTURE)['foot']
    for plot in plots:
        if plot['left']:
            check(plot['shapes'] == 0 and plot['what'] in foot,
                  f'{what}: {plot["what"]} is left out ({foot!r}) and draws nothing ({plot["shapes"]} shapes)')
            continue
        box = plot['box']
        if plot['ends']:
            check(box and box['right'] - box['left'] >= 150 and box['bottom'] - box['top'] >= 100,
                  f'{what}: {plot["what"]} at a readable scale (axes {box})')
        for x, y in plot['q']:
            check(box and box['left'] - 1 <= x <= box['right'] + 1 and box['top'] - 1 <= y <= box['bottom'] + 1,
                  f'{what}: the Q point of {plot["what"]} ({x:.1f}, {y:.1f}) inside its axes ({box})')
    return plots


# Figures whose screen line does not start with their name: the pattern of
# the line, and which of its groups is the figure (each name one of the
# program's figures: check_screen_patterns).
CONFIGURATIONS = ('EMISOR COMUN SIN RE', 'EMISOR COMUN CON RE', 'BASE COMUN')
SCREEN_PATTERNS = {
    'Duty Cicle segun hoja de datos': (r'Duty Cicle =(\S+) porciento \(segun hoja de datos\)', 1),
    'Duty Cicle segun definicion general': (r'Duty Cicle =(\S+) porciento \(segun definicion general\)', 1),
    **{f'{figure} {name}': (rf'Configuracion {name}\nAV =(\S+)  Zin =(\S+) ohms  Zout =(\S+) ohms', group)
       for name in CONFIGURATIONS for group, figure in enumerate(('AV', 'Zin', 'Zout'), start=1)},
}


def screen_texts(shown, name):
    """Every text the screen printed for the figure: "NAME =digits", or
    "NAME (what) =digits"."""
    default = (r'(?<![A-Za-z0-9])' + re.escape(name) + r'(?: ?\([^)]*\))? ?= ?(-?[0-9.]+|-?Inf|NaN)', 1)
    pattern, group = SCREEN_PATTERNS.get(name, default)
    return [match.group(group) for match in re.finditer(pattern, shown)]


# The transcripts whose pictures are checked figure by figure against the
# screen: every formula's worked examples.
def is_worked_example(name):
    return 'worked_example' in name or name in ('f12_divider_example', 'f12_equal_resistors')


def check_screen_patterns(native):
    """Each figure SCREEN_PATTERNS names is one of the program's."""
    figures = {figure for formula in program_tables.formulas(native) for figure in program_tables.figures(native, formula)}
    check(set(SCREEN_PATTERNS) <= figures, f'screen patterns of figures the program has not: {set(SCREEN_PATTERNS) - figures}')


def check_figures_shown(page, what, formula, shown, picture):
    """Every figure of the formula that the screen shows is labelled on the
    picture or listed in the line under it."""
    labelled = {figure for figure, _ in picture['labels']}
    for figure in program_tables.figures(page.native, formula):
        if screen_texts(shown, figure):
            check(figure in labelled or figure in picture['foot'],
                  f'{what}: {figure}, on the screen, is neither labelled nor listed under the picture')


def check_picture(page, name, shown, pass_number):
    """The picture of the pass whose screen is `shown`: it exists, names its
    figures, has no coordinate that is not a number, labels every figure
    the screen shows or lists it under it, and for a worked example labels
    each with the screen's own text and lacks nothing."""
    picture = page.driver.execute_script(PICTURE)
    what = f'{name}: picture of pass {pass_number}'
    if not check(picture['svg'] and picture['passes'] == pass_number, f'{what}: drawn ({picture})'):
        return picture
    check(not picture['bad'], f'{what}: attributes that are not finite numbers: {picture["bad"][:5]}')
    check_labels_apart(page, what)
    check(picture['title'] != '' and picture['desc'] != '', f'{what}: a title and a description')
    formula = re.match(r'(?:prefixes_)?f(\d+)_', name)
    if formula:
        check(picture['formula'] == int(formula.group(1)), f'{what}: formula {picture["formula"]}')
    for figure, label in picture['labels']:
        check(label in picture['desc'], f'{what}: the description names {label!r}')
        if is_worked_example(name):
            texts = screen_texts(shown, figure)
            check(any(re.search(r'(?<![0-9.])' + re.escape(text) + r'(?![0-9])', label) for text in texts),
                  f'{what}: label {label!r} of {figure} is none of the screen\'s {texts}')
    if formula:
        check_figures_shown(page, what, int(formula.group(1)), shown, picture)
    if is_worked_example(name):
        check(picture['foot'] == '', f'{what}: a worked example lacks {picture["foot"]!r}')
    return picture


def reopen(page, lines_read):
    address = page.driver.current_url
    page.driver.get('about:blank')
    page.driver.get(address)
    return browser.wait_for_rest(page.driver, lines_read)


# The program's options as the page's controls name them in its address.
PAGE_OPTIONS = {'-p': 'prefijos', '--prefijos': 'prefijos'}


def transcript_arguments(transcripts, name):
    path = os.path.join(transcripts, name + '.args')
    return open(path).read().split() if os.path.exists(path) else []


def check_transcript(page, transcripts, name):
    lines = typed_lines(os.path.join(transcripts, name + '.in'))
    arguments = transcript_arguments(transcripts, name)
    waiting, _, shown, moments = oracle_moments(page.native, lines, arguments)
    last = end_screen(shown)
    query = '&'.join(PAGE_OPTIONS[argument] for argument in arguments)
    state, _, screen = page.open(query=query)
    check_equal(screen, waiting[0], f'{name}: first screen')
    for option in set(PAGE_OPTIONS.values()):
        box = page.driver.find_element('css selector', f'#opciones input[name="{option}"]')
        check(box.is_selected() == (option in query), f'{name}: the {option} control follows the address')
    typed = 0
    passes = 0
    pass_start = 0  # where in `shown` the screen of the next pass begins
    for line in lines:
        if state == 'terminado':
            break
        typed += 1
        state, _, screen = page.type_line(line, typed)
        expected = waiting[typed] if typed < len(waiting) else last
        if not check_equal(screen, expected, f'{name}: screen after line {typed} ({line!r})'):
            return
        # A pass has ended with this line (or more than one, typed on one
        # line): the last one's picture, against their screens.
        count = page.driver.execute_script('return Number(document.body.dataset.pasadas || 0);')
        if count > passes:
            passes = count
            moment = moments[typed] if typed < len(moments) else len(shown)
            check_picture(page, name, shown[pass_start:moment], passes)
            pass_start = moment
    # The program waited once for each line it read, and then for the end of
    # input unless it had ended by itself.
    ended_by_itself = len(waiting) <= len(lines)
    read = min(len(waiting), len(lines))
    check(page.fragment() == encoded(lines[:read]), f'{name}: the address holds the lines read')
    reopened = waiting[read] if not ended_by_itself else last
    if not ended_by_itself:
        check(state == 'esperando', f'{name}: the program waits for the end of input')
        check_equal(reopen(page, read)[2], reopened, f'{name}: the replayed screen')
        state, _, screen = page.end_of_input()
    check(state == 'terminado', f'{name}: the program has ended')
    check_equal(screen, last, f'{name}: last screen')
    check(not page.entrada().is_enabled(), f'{name}: the input is disabled at the end')
    page.driver.execute_script(CATCH_COPY)
    page.driver.find_element('id', 'copiar').click()
    time.sleep(0.05)
    check_equal(page.driver.execute_script('return window.copied;') or '', copied_text(shown, arguments),
                f'{name}: copied text')
    # Reopened after the end: the end of input is not kept in the address.
    check_equal(reopen(page, read)[2], reopened, f'{name}: reopened after the end')
    page.errors(name)


def check_paste(page):
    # Several lines at once, in order; what follows the last newline waits.
    page.open()
    page.driver.execute_script(PASTE, '12\r\n10\n1000 1000\n1000')
    state, _, screen = browser.wait_for_rest(page.driver, 3)
    check(page.entrada().get_attribute('value') == '1000', 'paste: the text after the last newline stays in the input')
    page.entrada().send_keys(Keys.ENTER)
    state, _, screen = browser.wait_for_rest(page.driver, 4)
    waiting, _, _ = oracle(page.native, ['12', '10', '1000 1000', '1000'])
    check_equal(screen, waiting[4], 'paste: screen after four lines')

    # One line of a megabyte: one line of junk, as at the terminal, and the
    # page never stalls for as long as a second.
    page.open()
    junk = ''.join(chr(ord('a') + i % 26) + str(i % 10) for i in range(1 << 19))
    page.driver.execute_script('''
        window.longestPause = 0;
        let before = performance.now();
        window.probe = setInterval(() => {
          const now = performance.now();
          window.longestPause = Math.max(window.longestPause, now - before);
          before = now;
        }, 10);''')
    started = time.monotonic()
    page.driver.execute_script(PASTE, junk + '\n')
    state, _, screen = browser.wait_for_rest(page.driver, 1)
    took = time.monotonic() - started
    time.sleep(0.1)
    stall = page.driver.execute_script('clearInterval(window.probe); return window.longestPause;')
    print(f'paste of {len(junk)} bytes: answered in {took * 1000:.0f} ms, longest stall {stall:.0f} ms')
    check(stall < 1000, f'paste: the page stalled for {stall:.0f} ms')
    waiting, _, _ = oracle(page.native, [junk, '0'])
    check_equal(screen, waiting[1], 'paste: screen after a megabyte of junk')
    state, _, screen = page.type_line('0', 2)
    check_equal(screen, waiting[2], 'paste: the page answers after the junk')
    check(page.driver.find_element('id', 'aviso').text != '', 'paste: a session too long for the address says so')
    page.errors('paste')

    # Characters beyond ASCII reach the program as UTF-8 bytes.
    page.open()
    state, _, screen = page.type_line('µ5', 1)
    check(page.fragment() == '%C2%B55%0A', f'paste: µ is sent as C2 B5 (address {page.fragment()!r})')
    output, points = terminal_oracle.run(page.native, ['µ5\n'.encode('utf-8')])
    check_equal(screen, terminal_oracle.screens(output, points, ['µ5\n'.encode('utf-8')])[1], 'paste: screen after µ5')
    page.errors('µ')


def check_address(page):
    # A hand-edited fragment: bad escapes, broken UTF-8 and a last line with
    # no newline are what they decode to, never a script error.
    fragment = '12%0A%ZZ%0A%E0%A4%0A1e1%0A%2'
    _, _, screen = page.open(fragment)
    lines = [b'12\n', b'%ZZ\n', b'\xe0\xa4\n', b'1e1\n']
    output, points = terminal_oracle.run(page.native, lines)
    expected = terminal_oracle.screens(output, points, lines)
    check_equal(screen, expected[4], 'address: screen of a hand-edited fragment')
    check(page.entrada().get_attribute('value') == '%2', 'address: an unended last line waits in the input')
    page.errors('hand-edited fragment')

    # Changed by hand while open (or by Back and Forward): another session.
    page.driver.execute_script("location.hash = '#0%0A';")
    time.sleep(0.05)
    state, read, screen = browser.wait_for_rest(page.driver, 1)
    waiting, _, _ = oracle(page.native, ['0'])
    check(read == 1, 'address: a changed fragment is replayed')
    check_equal(screen, waiting[1], 'address: screen of a changed fragment')
    page.driver.back()
    state, read, screen = browser.wait_for_rest(page.driver, 4)
    check_equal(screen, expected[4], 'address: Back shows the earlier session again')
    page.errors('changed fragment')

    # The program ends at "2" in the menu: the line after it is never read,
    # so the address drops it; the clear control starts again.
    lines = ['12', '10', '1000', '1000', '1000', '2', '2', '5']
    state, read, screen = page.open(encoded(lines))
    check(state == 'terminado' and read == 7, f'address: the program ended after 7 lines (state {state}, {read} read)')
    check(page.fragment() == encoded(lines[:7]), 'address: a line never read is not kept')
    _, _, shown = oracle(page.native, lines)
    check_equal(screen, end_screen(shown), 'address: the last screen that shows anything')
    check(not page.entrada().is_enabled(), 'address: the input is disabled at the end')
    page.driver.find_element('id', 'reiniciar').click()
    state, read, screen = browser.wait_for_rest(page.driver, 0)
    waiting, _, _ = oracle(page.native, [])
    check(state == 'esperando' and read == 0 and page.fragment() == '', 'address: the clear control starts again')
    check_equal(screen, waiting[0], 'address: first screen after starting again')
    check(page.entrada().is_enabled() and page.driver.switch_to.active_element == page.entrada(),
          'address: the input is enabled and has the focus again')
    page.errors('end and start again')

    # An option's control: ticked, it is kept in the address's query and the
    # session starts again on the lines read so far, read with the option.
    lines = ['12', '10', '1k', '1k', '1k']
    page.open(encoded(lines))
    page.driver.find_element('css selector', '#opciones input[name="prefijos"]').click()
    state, read, screen = browser.wait_for_rest(page.driver, 5)
    waiting, _, _ = oracle(page.native, lines, ['--prefijos'])
    check('prefijos' in urllib.parse.urlsplit(page.driver.current_url).query, 'address: a ticked option is kept')
    check(page.fragment() == encoded(lines), 'address: the lines stay when an option changes')
    check_equal(screen, waiting[5], 'address: screen of the lines read with the option')
    check_equal(reopen(page, 5)[2], waiting[5], 'address: the option is replayed')
    page.errors('option')


def started_or_not(driver, page_file):
    """Opens a page and waits until its program waits for a line or the page
    has said it cannot start it: the state, the line shown (empty when
    hidden) and the screen."""
    driver.get('about:blank')
    driver.get(browser.page_address(page_file))
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        state = driver.execute_script('return document.body.dataset.estado')
        if state in ('esperando', 'sin-programa'):
            break
        time.sleep(0.02)
    line = driver.find_element('id', 'sin-programa')
    return state, line.text if line.is_displayed() else '', driver.find_element('id', 'pantalla').text


def check_start(page):
    """A browser that cannot start the program gets one line that says so,
    never a blank page: a browser without WebAssembly, one that cannot read
    the page's scripts, and a copy of the page whose program was damaged on
    its way (a character of its data changed, or the data cut short)."""
    driver = page.driver
    state, line, screen = started_or_not(driver, page.page)
    check(state == 'esperando' and line == '' and 'autocorrecion' in screen,
          f'start: the page starts its program, with no line about it (state {state}, line {line!r})')
    browser.console_errors(driver)

    cannot = 'Este navegador no puede ejecutar el programa'
    damaged = 'Esta copia de la página está dañada'
    script = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': 'delete globalThis.WebAssembly;'})
    state, line, screen = started_or_not(driver, page.page)
    driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': script['identifier']})
    check(state == 'sin-programa' and line.startswith(cannot) and screen == '',
          f'start: without WebAssembly, one line says so (state {state}, line {line!r})')

    with open(page.page, encoding='utf-8') as source:
        original = source.read()
    data_at = original.index('id="programa-wasm">') + len('id="programa-wasm">')
    data_end = original.index('</script>', data_at)
    middle = (data_at + data_end) // 2
    inflater_at = original.index('id="inflador">') + len('id="inflador">') + 40
    script_at = original.index('data-nombre="page.js">') + len('data-nombre="page.js">') + 200
    last_script = original.rindex('<script>') + len('<script>')
    copies = {
        # Syntax this browser cannot read, as an old browser meets newer
        # syntax: the page's own script never runs.
        'a script it cannot read': (original[:last_script] + '\n@ ' + original[last_script:], cannot),
        'a character of the program changed': (
            original[:middle] + ('A' if original[middle] != 'A' else 'B') + original[middle + 1:], damaged),
        'the program cut short': (original[:middle] + original[data_end:], damaged),
        'the inflater damaged': (original[:inflater_at] + '////' + original[inflater_at + 4:], damaged),
        'a script of the page damaged': (original[:script_at] + ('A' if original[script_at] != 'A' else 'B') +
                                         original[script_at + 1:], damaged),
    }
    folder = tempfile.mkdtemp(prefix='autocorreccion-start-')
    try:
        for what, (text, expected) in copies.items():
            path = os.path.join(folder, 'index.html')
            with open(path, 'w', encoding='utf-8') as out:
                out.write(text)
            state, line, screen = started_or_not(driver, path)
            check(state == 'sin-programa' and line.startswith(expected) and screen == '',
                  f'start: {what}: one line says so (state {state}, line {line!r})')
            check(not driver.find_element('id', 'entrada').is_enabled() or what == 'a script it cannot read',
                  f'start: {what}: the input is disabled')
            browser.console_errors(driver)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# The width in columns of the screen's text, and whether the box around it
# scrolls sideways.
COLUMNS = '''
const pantalla = document.getElementById('pantalla');
const frame = pantalla.parentElement;
const style = getComputedStyle(pantalla);
const probe = document.createElement('span');
probe.style.font = style.font;
probe.style.whiteSpace = 'pre';
probe.textContent = '0'.repeat(1000);
document.body.appendChild(probe);
const width = probe.getBoundingClientRect().width / 1000;
probe.remove();
const content = pantalla.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
return {columns: content / width, visible: (frame.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)) / width,
        sideways: frame.scrollWidth > frame.clientWidth, scrollbar: frame.offsetWidth - frame.clientWidth - 2,
        tall: frame.scrollHeight > frame.clientHeight};
'''

# The contrast of each control's border and each axis of the picture with
# what is on either side of it, the lowest first.
CONTRAST = '''
const rgb = (text) => (text.match(/[0-9.]+/g) || []).slice(0, 3).map(Number);
const luminance = ([r, g, b]) => {
  const f = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
};
const ratio = (a, b) => { const [x, y] = [luminance(rgb(a)), luminance(rgb(b))].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
const page = getComputedStyle(document.body).backgroundColor;
const found = [];
for (const element of document.querySelectorAll('button, #entrada, .marco, #final')) {
  const style = getComputedStyle(element);
  if (style.display === 'none') continue;
  for (const against of [page, style.backgroundColor]) found.push([ratio(style.borderTopColor, against), element.id || element.className]);
}
const svg = document.querySelector('#dibujo svg');
if (svg) {
  const back = getComputedStyle(svg.querySelector('.fondo')).fill;
  for (const element of svg.querySelectorAll('.eje, .h, .guia')) {
    found.push([ratio(getComputedStyle(element).stroke, back), 'dibujo .' + element.getAttribute('class')]);
  }
}
return found.sort((a, b) => a[0] - b[0]);
'''

# The smallest text of the picture as drawn, in CSS pixels.
SMALLEST_LABEL = '''
let smallest = Infinity;
for (const text of document.querySelectorAll('#dibujo svg text')) {
  const size = parseFloat(getComputedStyle(text).fontSize) * text.getScreenCTM().a;
  smallest = Math.min(smallest, size);
}
return smallest;
'''


def press(driver, key, code, virtual, modifiers=0):
    """A key pressed and released where the focus is, as the keyboard does."""
    text = {'Enter': '\r', 'Tab': '\t'}.get(key)
    for kind in ('keyDown', 'keyUp'):
        driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
            'type': kind, 'key': key, 'code': code, 'windowsVirtualKeyCode': virtual, 'modifiers': modifiers,
            **({'text': text} if kind == 'keyDown' and text and not modifiers else {})})


def focused(driver):
    return driver.execute_script('const e = document.activeElement; return e.id || e.name || e.tagName;')


def check_notebook(page):
    """No single key or click loses work: the tab order, Back after every
    control that ends or restarts, undo, text not yet sent, the end."""
    driver = page.driver
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', 'f49_worked_examples.in'))[:9]
    waiting, _, shown, moments = oracle_moments(page.native, lines)
    page.open(encoded(lines))
    session = browser.state(driver)
    check(session[0] == 'esperando' and session[1] == 9, f'notebook: eight values of formula 49 typed ({session[:2]})')

    # From the input, Tab reaches every control that keeps the session before
    # the two that end or restart it; Tab, Enter, Enter loses nothing.
    page.entrada().click()
    order = []
    # Copy, undo, the three option boxes, the picture's box, end and
    # restart: those two last of all, after the picture and the sheet.
    for _ in range(8):
        press(driver, 'Tab', 'Tab', 9)
        order.append(focused(driver))
    check(order[:3] == ['copiar', 'deshacer', 'prefijos'] and order[-2:] == ['fin', 'reiniciar'],
          f'notebook: the tab order from the input ({order})')
    page.entrada().click()
    press(driver, 'Tab', 'Tab', 9)
    press(driver, 'Enter', 'Enter', 13)
    press(driver, 'Enter', 'Enter', 13)
    time.sleep(0.1)
    check(browser.state(driver) == session and page.fragment() == encoded(lines) and page.entrada().is_enabled(),
          'notebook: Tab, Enter, Enter from the input leaves the session as it was')

    # What the old order did, by click and key: end the input, then Enter
    # where the focus went, then start again; Back returns to the session.
    history = driver.execute_script('return history.length')
    driver.find_element('id', 'fin').click()
    state, _, _ = browser.wait_for_rest(driver)
    check(state == 'terminado' and focused(driver) == 'final', f'notebook: at the end the focus is on the notice ({focused(driver)})')
    notice = driver.find_element('id', 'final').text
    check(notice.startswith('El programa terminó') and 'dirección' in notice and '«Empezar de nuevo»' in notice,
          f'notebook: the end is said under the input ({notice!r})')
    enabled_look = session  # the screen, for the comparison after Back
    colours = driver.execute_script("const s = getComputedStyle(document.getElementById('entrada')); return [s.backgroundColor, s.color];")
    press(driver, 'Enter', 'Enter', 13)
    time.sleep(0.1)
    check(browser.state(driver)[0] == 'terminado', 'notebook: Enter on the notice does nothing')
    driver.find_element('id', 'reiniciar').click()
    state, read, screen = browser.wait_for_rest(driver, 0)
    check(read == 0 and page.fragment() == '', 'notebook: «Empezar de nuevo» starts again')
    check(driver.execute_script('return history.length') == history + 2, 'notebook: the end and the new start each left an entry')
    driver.back()
    time.sleep(0.1)
    state, read, screen = browser.wait_for_rest(driver, 9)
    check([state, read, screen] == enabled_look and page.entrada().is_enabled() and page.fragment() == encoded(lines),
          f'notebook: Back after a new start shows the same session, its input enabled ({state}, {read})')
    now = driver.execute_script("const s = getComputedStyle(document.getElementById('entrada')); return [s.backgroundColor, s.color];")
    check(now != colours, f'notebook: the ended input looks disabled ({colours} against {now})')
    driver.back()
    time.sleep(0.1)
    check(browser.wait_for_rest(driver, 9) == enabled_look and page.entrada().is_enabled(),
          'notebook: Back once more, before the end of the input: the same session')
    driver.forward()
    driver.forward()
    time.sleep(0.1)
    check(browser.wait_for_rest(driver, 0)[1] == 0, 'notebook: Forward goes to the new start again')

    # An option changed, then Back: the session without it.
    page.open(encoded(lines))
    driver.find_element('css selector', '#opciones input[name="prefijos"]').click()
    browser.wait_for_rest(driver, 9)
    driver.back()
    time.sleep(0.1)
    check(browser.wait_for_rest(driver, 9) == session and
          not driver.find_element('css selector', '#opciones input[name="prefijos"]').is_selected() and
          'prefijos' not in urllib.parse.urlsplit(driver.current_url).query,
          'notebook: Back after an option returns to the session without it')

    # Undo: the control, then Ctrl-Z on the line it put back; typing over it
    # keeps Ctrl-Z the browser's; Back brings an undone line back.
    page.open(encoded(lines))
    driver.find_element('id', 'deshacer').click()
    state, read, screen = browser.wait_for_rest(driver, 8)
    check(read == 8 and screen == waiting[8] and page.fragment().startswith(encoded(lines[:8])),
          f'notebook: «Deshacer la última línea» replays the rest ({read} lines)')
    check(page.entrada().get_attribute('value') == lines[8] and focused(driver) == 'entrada' and
          driver.execute_script('const e = document.activeElement; return e.selectionStart === 0 && e.selectionEnd === e.value.length;'),
          'notebook: the undone line waits in the input, selected')
    check(lines[8] in driver.find_element('id', 'aviso').text, 'notebook: the notice names the undone line')
    press(driver, 'z', 'KeyZ', 90, modifiers=2)
    state, read, screen = browser.wait_for_rest(driver, 7)
    check(read == 7 and screen == waiting[7] and page.entrada().get_attribute('value') == lines[7],
          f'notebook: Ctrl-Z on the line put back undoes the one before ({read} lines)')
    driver.execute_cdp_cmd('Input.insertText', {'text': '5'})
    press(driver, 'z', 'KeyZ', 90, modifiers=2)
    time.sleep(0.1)
    check(browser.state(driver)[1] == 7, 'notebook: Ctrl-Z in a line being typed is the browser\'s own')
    driver.execute_script("document.getElementById('entrada').select();")
    press(driver, 'Backspace', 'Backspace', 8)
    press(driver, 'z', 'KeyZ', 90, modifiers=2)
    state, read, screen = browser.wait_for_rest(driver, 6)
    check(read == 6 and screen == waiting[6], f'notebook: Ctrl-Z on an empty line undoes ({read} lines)')
    driver.back()
    time.sleep(0.1)
    check(browser.wait_for_rest(driver, 7)[1] == 7, 'notebook: Back brings the undone line back')
    # After the program has ended by itself: undo goes back into it.
    ended = ['12', '10', '1000', '1000', '1000', '2', '2']
    _, _, ended_shown, ended_moments = oracle_moments(page.native, ended)
    page.open(encoded(ended))
    driver.find_element('id', 'deshacer').click()
    state, read, screen = browser.wait_for_rest(driver, 6)
    check(state == 'esperando' and read == 6 and page.entrada().is_enabled() and
          screen == terminal_oracle.screen(ended_shown[:ended_moments[6]]),
          f'notebook: undo after the end waits at the last question again ({state}, {read})')

    # Text typed and not sent survives a reload, at once and from the address.
    page.open(encoded(lines[:2]))
    driver.execute_cdp_cmd('Input.insertText', {'text': '47k'})
    driver.refresh()
    browser.wait_for_rest(driver, 2)
    check(page.entrada().get_attribute('value') == '47k', 'notebook: unsent text survives a reload')
    time.sleep(0.4)
    check(page.fragment() == encoded(lines[:2]) + '47k', f'notebook: the address keeps unsent text ({page.fragment()!r})')

    # An entry a prompt cannot take whole: the dialogue reads on as typed,
    # and the page says so under the input, with what the prefix box would
    # read and the undo there.
    typed = ['12', '10', '1000', '4k7']
    read_as_typed, _, _ = oracle(page.native, typed)
    page.open(encoded(typed[:3]))
    state, read, screen = page.type_line('4k7', 4)
    said = driver.find_element('id', 'lectura')
    check_equal(screen, read_as_typed[4], 'notebook: the dialogue reads 4k7 as typed')
    check(said.is_displayed() and '«4k7»' in said.text and '«Prefijos del SI» se lee 4700' in said.text,
          f'notebook: 4k7 without the box is said under the input ({said.text!r})')
    check(driver.execute_script("return document.getElementById('lectura').compareDocumentPosition("
                                "document.getElementById('entrada')) & Node.DOCUMENT_POSITION_PRECEDING") != 0,
          'notebook: the notice comes after the input')
    reopen(page, 4)
    check(driver.find_element('id', 'lectura').is_displayed(), 'notebook: reopened, the last line\'s notice is said again')
    driver.find_element('id', 'lectura-deshacer').click()
    state, read, screen = browser.wait_for_rest(driver, 3)
    check(read == 3 and not driver.find_element('id', 'lectura').is_displayed() and
          page.entrada().get_attribute('value') == '4k7', 'notebook: the notice\'s undo takes 4k7 back to the input')
    page.type_line('1000', 4)
    check(not driver.find_element('id', 'lectura').is_displayed(), 'notebook: a line read whole says nothing')
    page.open(encoded(typed), query='prefijos')
    check(not driver.find_element('id', 'lectura').is_displayed(), 'notebook: with the box, 4k7 is read whole')
    page.open(encoded(['12', '4.700']))
    said = driver.find_element('id', 'lectura').text
    check('«4.700»' in said and '4.7' in said and '4700' in said, f'notebook: an ambiguous point is said ({said!r})')

    # The live region reads out what a line added, nothing else.
    page.open(encoded(lines[:8]))
    page.type_line(lines[8], 9)
    added = shown[moments[8] + len(lines[8]) + 1:moments[9]].rsplit('\f', 1)[-1]
    check_equal(driver.find_element('id', 'anuncio').get_attribute('textContent'), added, 'notebook: the live region')
    page.errors('notebook')


def printed(driver, folder, name):
    """The page printed to PDF by the browser (A4), and its text."""
    data = driver.execute_cdp_cmd('Page.printToPDF', {'paperWidth': 8.27, 'paperHeight': 11.69})['data']
    path = os.path.join(folder, name + '.pdf')
    with open(path, 'wb') as out:
        out.write(base64.b64decode(data))
    text = subprocess.run(['pdftotext', '-layout', path, '-'], capture_output=True, text=True, check=True).stdout
    return path, text


def compact(text):
    return re.sub(r'\s+', '', text)


def check_lines_printed(lines, text, what):
    """Every line, in order, in the PDF's text (blanks aside, as a line too
    long for the paper wraps)."""
    pdf = compact(text)
    at = 0
    for line in lines:
        found = pdf.find(compact(line), at)
        if not check(found >= 0, f'{what}: {line!r} is not in the PDF after character {at}'):
            return
        at = found + len(compact(line))


def dark_share(path):
    """The largest share of dark pixels on a printed page, at a low
    resolution: text and lines are a few in a hundred, a picture printed on
    black a third of the page."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(['pdftoppm', '-r', '24', '-gray', path, os.path.join(folder, 'pagina')], check=True)
        largest = 0
        for name in sorted(os.listdir(folder)):
            header = open(os.path.join(folder, name), 'rb').read().split(b'\n', 3)
            pixels = header[3]
            largest = max(largest, sum(1 for v in pixels if v < 96) / len(pixels))
        return largest


def check_print(page):
    """The printout of a finished pass of formula 49: its whole screen, its
    picture on white in either scheme, the options, and no controls."""
    driver = page.driver
    if not shutil.which('pdftotext') or not shutil.which('pdftoppm'):
        print('SKIPPED: pdftotext and pdftoppm are not installed (apt-get install poppler-utils)')
        return 'skipped'
    folder = tempfile.mkdtemp(prefix='autocorreccion-impresion-')
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', 'f49_worked_examples.in'))[:17]
    lines += ['2', '2']
    waiting, _, _, _ = oracle_moments(page.native, lines)
    state, _, _ = page.open(encoded(lines))
    check(state == 'terminado', f'print: the session has ended ({state})')
    pass_screen = waiting[17]
    for scheme in ('light', 'dark'):
        driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': [{'name': 'prefers-color-scheme', 'value': scheme}]})
        path, text = printed(driver, folder, 'formula-49-' + scheme)
        what = f'print ({scheme})'
        check_lines_printed([line for line in pass_screen.split('\n') if line.strip()], text, what)
        check('Opciones: Prefijos del SI (4k7, 100n, 2M2): no; Ver el desarrollo: no; Corregir mi hoja: no.' in text,
              f'{what}: the options in force')
        for control in ('Fin de la entrada', 'Empezar de nuevo', 'Copiar la sesión', 'Deshacer la última', 'Ver el dibujo',
                        'El programa terminó'):
            check(control not in text, f'{what}: no {control!r} on paper')
        check('Recta de carga, etapa 2' in text and 'VCC = 12 V' in text, f'{what}: the picture is printed')
        share = dark_share(path)
        check(share < 0.1, f'{what}: nothing printed on a dark ground ({share:.0%} of a page dark)')
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': 'print', 'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
    grounds = driver.execute_script("""
        return [getComputedStyle(document.body).backgroundColor,
                getComputedStyle(document.querySelector('#dibujo svg .fondo')).fill];""")
    check(grounds == ['rgb(255, 255, 255)', 'rgb(255, 255, 255)'], f'print: white ground for the page and the picture ({grounds})')
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})

    check_print_sheet(page, folder)
    check_print_parts(page, folder)

    # Before any pass, the screen as it is.
    page.open(encoded(['0']))
    _, text = printed(driver, folder, 'directorio')
    waiting, _, _ = oracle(page.native, ['0'])
    check_lines_printed([line for line in waiting[1].split('\n') if line.strip()], text, 'print (directory)')
    shutil.rmtree(folder)
    page.errors('print')


def pages_used(path):
    """How far down each printed page has ink, as a share of its height."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(['pdftoppm', '-r', '30', '-gray', path, os.path.join(folder, 'pagina')], check=True)
        used = []
        for name in sorted(os.listdir(folder)):
            header = open(os.path.join(folder, name), 'rb').read().split(b'\n', 3)
            width, height = map(int, header[1].split())
            pixels = header[3]
            inked = [row for row in range(height) if any(v < 200 for v in pixels[row * width:(row + 1) * width])]
            used.append((max(inked) + 1) / height if inked else 0)
        return used


# The parts of the printout that are kept whole, in order, as the page laid
# out for paper has them: each one's first text and height in CSS pixels
# (1/96 inch), and for the picture's parts the size of their labels in
# points.
WHOLE_PARTS = '''
window.dispatchEvent(new Event('beforeprint'));
const first = (part) => {
  if (part.tagName !== 'svg') return part.innerText.trim().split('\\n')[0];
  const band = part.viewBox.baseVal;
  const texts = [...part.querySelectorAll('text')].map((t) => [t.getBBox(), t.textContent])
    .filter(([b]) => b.y >= band.y - 1 && b.y < band.y + band.height).sort((a, b) => a[0].y - b[0].y || a[0].x - b[0].x);
  return texts.length ? texts[0][1] : '';
};
const picture = document.querySelector('#dibujo svg.parte') ? '#dibujo svg.parte' : '#dibujo svg';
const parts = [...document.querySelectorAll(`${picture}, #desarrollo pre, #hoja .cifra:not([data-vacia])`)]
  .filter((part) => part.getClientRects().length)
  .map((part) => [first(part), part.getBoundingClientRect().height,
                  part.tagName === 'svg' ? 11 * part.getBoundingClientRect().width / part.viewBox.baseVal.width * 0.75 : null]);
window.dispatchEvent(new Event('afterprint'));
return parts;
'''


def check_print_parts(page, folder):
    """Formula 49 with its sheet and workings, the tallest picture: its
    labels readable on paper (8 pt at least), each part kept whole, and
    each page but the last used to 70 % of its height, or to 40 % where the
    part that begins the next page would not have fitted in what was left
    (the parts measured in the page laid out for paper)."""
    driver = page.driver
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', 'f49_worked_examples.in'))[:17]
    page.open(encoded(lines), query='corregir&desarrollo')
    for i, text in enumerate(['-500', '3,75', '', '1']):
        if text:
            driver.execute_script(TYPE_IN_FIELD, i, text)
    path, _ = printed(driver, folder, 'partes')
    # The page's area between the browser's margins of 0.4 inch, in CSS px.
    page_height, margin = 11.69 * 96, 0.4 * 96
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {'width': round((8.27 - 0.8) * 96),
                           'height': round(page_height - 2 * margin), 'deviceScaleFactor': 1, 'mobile': False})
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': 'print'})
    parts = driver.execute_script(WHOLE_PARTS)
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': ''})
    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
    pictures = [part for part in parts if part[2] is not None]
    check(pictures and all(size >= 8 for _, _, size in pictures),
          f'print (parts): the picture\'s labels readable on paper ({[round(size, 1) for _, _, size in pictures]} pt)')
    used = pages_used(path)
    print(f'print (parts): {len(used)} pages, used to {", ".join(f"{share:.0%}" for share in used)}')
    for number, share in enumerate(used[:-1], start=1):
        if share >= 0.7:
            continue
        following = subprocess.run(['pdftotext', '-f', str(number + 1), '-l', str(number + 1), '-layout', path, '-'],
                                   capture_output=True, text=True, check=True).stdout
        begins = compact(next((line for line in following.split('\n') if line.strip()), ''))
        part = next((part for part in parts if part[0] and begins.startswith(compact(part[0]))), None)
        check(share >= 0.4 and part is not None and share * page_height + part[1] > page_height - margin - 4,
              f'print (parts): page {number} of {len(used)} used to {share:.0%}, and page {number + 1} begins with '
              f'{begins[:40]!r} ({f"kept whole, {part[1]:.0f} px" if part else "a part that could go on"})')
    page.errors('print (parts)')


def check_print_sheet(page, folder):
    """A pass printed with its sheet, and with its workings: every screen of
    the pass, a line for the name and the date at the top, the fields typed
    with their marks, the counts and the tolerance, no empty field and no
    focus ring; its pages filled, each but the last used to 70% of its
    height at least, or to 40% where the picture, kept whole, comes next."""
    driver = page.driver
    name = 'f36_worked_example_saturation'
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', name + '.in'))
    lines = lines[:program_tables.first_pass(page.native, lines)]
    waiting, _, shown, moments = oracle_moments(page.native, lines)
    pass_text = shown[shown.index('\f', shown.index('NUMERO DE FORMULA') - 2):moments[len(lines)]]
    for query in ('corregir', 'corregir&desarrollo'):
        page.open(encoded(lines), query=query)
        fields = driver.find_elements('css selector', '#hoja-cifras input')
        labels = [driver.execute_script(f"return document.querySelector('label[for=hoja-{i}]').textContent;") for i in range(3)]
        for i in range(3):
            driver.execute_script(TYPE_IN_FIELD, i, '1')
        fields[0].click()
        path, text = printed(driver, folder, 'hoja-' + query.replace('&', '-'))
        what = f'print with the sheet ({query})'
        check_lines_printed([line for line in pass_text.replace('\f', '\n').split('\n') if line.strip()], text, what)
        top = [line for line in text.split('\n') if line.strip()][:3]
        check(any(re.match(r'\s*Nombre: _+\s+Fecha: \d+ de \w+ de \d{4}', line) for line in top),
              f'{what}: a line for the name and the date at the top ({top})')
        marks = driver.execute_script("return [0, 1, 2].map((i) => document.getElementById(`hoja-${i}-nota`).textContent);")
        check_lines_printed([f'{label} 1 {mark}' for label, mark in zip(labels, marks)], text, f'{what}: the marks')
        counts = driver.execute_script("return document.getElementById('hoja-resumen').textContent;")
        check(compact(counts) in compact(text) and 'Tolerancia: 1 %' in text, f'{what}: the counts and the tolerance')
        empty = driver.execute_script("return document.querySelector('label[for=hoja-5]').textContent;")
        check(compact(empty) not in compact(text.split('Corregir mi hoja')[-1]), f'{what}: no empty field ({empty!r})')
        driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': 'print'})
        ring = driver.execute_script("return getComputedStyle(document.activeElement).outlineStyle;")
        driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})
        check(driver.execute_script("return document.activeElement.id;") == 'hoja-0' and ring == 'none',
              f'{what}: no focus ring on paper ({ring})')
        used = pages_used(path)
        for i, share in enumerate(used[:-1]):
            following = subprocess.run(['pdftotext', '-f', str(i + 2), '-l', str(i + 2), path, '-'], capture_output=True,
                                       text=True, check=True).stdout.strip().split('\n')[0]
            picture_next = following.strip().startswith('Polarizacion (fuentes con signo)')
            check(share >= 0.7 or (share >= 0.4 and picture_next),
                  f'{what}: page {i + 1} of {len(used)} used to {share:.0%} ({following!r} next)')


def check_contrast(page, what):
    lowest = page.driver.execute_script(CONTRAST)
    check(lowest and lowest[0][0] >= 3, f'look: {what}, borders and axes at 3:1 at least ({lowest[:3]})')


def check_look(page):
    driver = page.driver
    session = encoded(typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                               'transcripts', 'f36_worked_example_saturation.in'))[:12])
    page.open(session)
    measured = driver.execute_script(COLUMNS)
    check(79.9 < measured['columns'] < 81, f'look: the screen has 80 columns on a desktop ({measured})')
    # A classic scrollbar of 15 px, as on a desktop without overlay ones,
    # beside a screen taller than the box.
    page.open(encoded(typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                               'transcripts', 'f49_worked_examples.in'))[:17]))
    driver.execute_script('''
        const style = document.createElement('style');
        style.textContent = '.marco::-webkit-scrollbar{width:15px;height:15px}.marco::-webkit-scrollbar-thumb{background:#888}';
        document.head.append(style);''')
    for width in (1280, 1000, 800, 640):
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': width, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False})
        time.sleep(0.05)
        measured = driver.execute_script(COLUMNS)
        check(measured['tall'] and measured['scrollbar'] >= 14 and measured['visible'] >= 79.9 and not measured['sideways'],
              f'look: at {width} px the 80 columns stay in view beside a scrollbar ({measured})')
    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
    page.open(session)
    check(driver.execute_script('return document.documentElement.lang') == 'es', 'look: lang="es"')
    check(driver.find_element('id', 'pantalla').get_attribute('aria-live') is None and
          driver.find_element('id', 'anuncio').get_attribute('aria-live') == 'polite',
          'look: the live region is the announcer, not the whole screen')
    check(driver.execute_script('return document.querySelector("label[for=entrada]") !== null'),
          'look: the input has a label')
    size = driver.execute_script("return parseFloat(getComputedStyle(document.getElementById('entrada')).fontSize)")
    check(size >= 16, f'look: the input\'s text is 16 px at least ({size})')
    check_contrast(page, 'light')
    light = driver.execute_script('return getComputedStyle(document.body).backgroundColor')
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
    dark = driver.execute_script('return getComputedStyle(document.body).backgroundColor')
    check(light != dark, f'look: dark follows the system ({light} and {dark})')
    check_contrast(page, 'dark')
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})

    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                           {'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True})
    page.open(session)
    widths = driver.execute_script('''
        const root = document.documentElement;
        return [root.scrollWidth, root.clientWidth, window.innerWidth,
                parseFloat(getComputedStyle(document.getElementById('pantalla')).fontSize)];''')
    check(widths[0] <= widths[1] and widths[1] <= 360, f'look: no horizontal scroll of the page at 360 px ({widths})')
    check(widths[3] >= 11, f'look: the font stays readable at 360 px ({widths[3]} px)')
    driver.execute_script('window.scrollTo(100, 0)')
    check(driver.execute_script('return window.scrollX') == 0, 'look: the page does not scroll sideways')
    below = driver.execute_script('''
        const screen = document.querySelector('.marco').getBoundingClientRect();
        const picture = document.querySelector('#dibujo svg').getBoundingClientRect();
        return [picture.top >= screen.bottom, picture.width > 300, picture.right <= innerWidth];''')
    check(all(below), f'look: on a phone the picture is below the screen, as wide as the page ({below})')
    smallest = driver.execute_script(SMALLEST_LABEL)
    check(smallest >= 11, f'look: no text of the picture below 11 px on a phone ({smallest:.2f} px)')
    size = driver.execute_script("return parseFloat(getComputedStyle(document.getElementById('entrada')).fontSize)")
    check(size >= 16, f'look: the input\'s text is 16 px at least on a phone ({size})')
    check_phone(page)
    page.errors('look')


# A swipe of a finger across the middle of an element, from right to left.
def swipe(driver, selector, distance=200):
    driver.execute_script(f"document.querySelector('{selector}').scrollIntoView({{block: 'center'}});")
    x, y = driver.execute_script(f"""const b = document.querySelector('{selector}').getBoundingClientRect();
        return [b.left + b.width * 0.8, b.top + b.height / 2];""")
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
    for step in range(1, 11):
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchMove', 'touchPoints': [{'x': x - distance * step / 10, 'y': y}]})
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
    time.sleep(0.3)
    return driver.execute_script(f"const e = document.querySelector('{selector}'); return [e.scrollLeft, e.scrollWidth, e.clientWidth];")


# The check box labels that break across lines: those whose text has more
# than one line box, or whose box stands apart from its text's line.
BROKEN_LABELS = '''
const broken = [];
for (const label of document.querySelectorAll('label')) {
  const box = label.querySelector('input[type=checkbox]');
  if (!box || !label.getClientRects().length) continue;
  const range = document.createRange();
  range.selectNodeContents(label);
  const rows = new Set([...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0).map((r) => Math.round(r.bottom)));
  const mark = box.getBoundingClientRect();
  const text = [...range.getClientRects()].filter((r) => r.width > 0).pop();
  if (rows.size > 2 || (text && (mark.bottom < text.top || mark.top > text.bottom))) broken.push(label.textContent.trim());
}
return broken;
'''


def check_phone(page):
    """On a phone, a touch screen of 360 px: a screen line or a working wider
    than the screen scrolls sideways in its box under a finger, the page
    does not; the keyboard's hints (Ctrl-Z, Ctrl-D) are not shown, as they
    are on a desktop; no check box label breaks across lines; a label near
    the top of the picture, tapped, leads to its working and stays in
    view."""
    driver = page.driver
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', 'f71_worked_examples.in'))
    lines = lines[:program_tables.first_pass(page.native, lines)]
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    page.open(encoded(lines), query='desarrollo')
    for selector in ('.marco', '#desarrollo-cifras'):
        moved, wide, shown = swipe(driver, selector)
        check(wide > shown and moved > 0, f'look: on a phone {selector} scrolls sideways under a finger ({moved} of {wide - shown})')
    check(driver.execute_script('return window.scrollX') == 0, 'look: the page itself does not scroll sideways under a finger')
    hints = driver.execute_script("return [document.getElementById('ayuda-entrada').innerText, "
                                  "matchMedia('(hover: none) and (pointer: coarse)').matches];")
    check(hints[1] and 'Ctrl' not in hints[0] and 'Intro' in hints[0], f'look: no keyboard hints on a touch screen ({hints})')
    broken = driver.execute_script(BROKEN_LABELS)
    check(not broken, f'look: check box labels broken across lines on a phone ({broken})')
    # The picture's top at the top of the screen, its first label with a
    # working tapped.
    driver.execute_script("document.getElementById('dibujo').scrollIntoView({block: 'start'});")
    label = driver.execute_script("""return [...document.querySelectorAll('#dibujo text.con-desarrollo')]
        .sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top)[0] || null;""")
    if check(label is not None, 'look: a label of the picture leads to a working'):
        x, y = driver.execute_script('const b = arguments[0].getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2];', label)
        for kind in ('touchStart', 'touchEnd'):
            driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': [{'x': x, 'y': y}] if kind == 'touchStart' else []})
        time.sleep(0.3)
        place = driver.execute_script("""const b = arguments[0].getBoundingClientRect();
            return [b.top >= 0 && b.bottom <= innerHeight, document.querySelectorAll('#desarrollo-cifras pre.marcado').length];""", label)
        check(place == [True, 1], f'look: a tapped label near the top of the picture stays in view and marks its working ({place})')
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
    page.open(encoded(lines))
    text = driver.find_element('id', 'ayuda-entrada').text
    check('Ctrl-Z' in text and 'Ctrl-D' in text, f'look: the keyboard hints on a desktop ({text!r})')


def check_pictures(page):
    driver = page.driver
    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
    transcripts = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts')
    page.open()
    check(not driver.find_element('id', 'guardar-dibujo').is_enabled(), 'pictures: nothing to save before a pass')

    # A pass with no times draws its circuit and says what it cannot draw.
    page.open(encoded(typed_lines(os.path.join(transcripts, 'f9_degenerate_circuits.in'))[:5]))
    picture = driver.execute_script(PICTURE)
    check(picture['svg'] and 'RA = 0 Ω' in driver.find_element('css selector', '#dibujo svg').text,
          'pictures: a degenerate pass still shows its circuit')
    check('astable' in picture['foot'] and 'TT = 0.000000 s' in picture['foot'] and 'TMON = 0.000000 s' in picture['foot'],
          f'pictures: a degenerate pass says in a line what is missing ({picture["foot"]!r})')

    # The hide control: kept in the address; the session goes on untouched.
    lines = ['12', '12', '1000', '2000', '2000']
    state, read, screen = page.open(encoded(lines))
    driver.find_element('id', 'ver-dibujo').click()
    query = urllib.parse.urlsplit(driver.current_url).query
    check(not driver.find_element('id', 'dibujo').is_displayed() and not driver.find_element('id', 'guardar-dibujo').is_displayed(),
          'pictures: the control hides the picture and its save control')
    check('sin-dibujo' in query, f'pictures: a hidden picture is kept in the address ({query!r})')
    check(browser.state(driver) == [state, read, screen] and page.fragment() == encoded(lines),
          'pictures: hiding the picture leaves the session as it was')
    reopen(page, 5)
    check(not driver.find_element('id', 'ver-dibujo').is_selected() and not driver.find_element('id', 'dibujo').is_displayed(),
          'pictures: reopened, the picture stays hidden')
    driver.find_element('id', 'ver-dibujo').click()
    check(driver.find_element('id', 'dibujo').is_displayed() and
          'sin-dibujo' not in urllib.parse.urlsplit(driver.current_url).query, 'pictures: shown again, and so kept')

    # The save control: the picture as an SVG file of its own.
    folder = tempfile.mkdtemp(prefix='autocorreccion-descargas-')
    driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': folder})
    driver.find_element('id', 'guardar-dibujo').click()
    path = os.path.join(folder, 'autocorreccion-formula-12.svg')
    deadline = time.monotonic() + 10
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.05)
    if check(os.path.exists(path), f'pictures: saved as {path} ({os.listdir(folder)})'):
        root = xml.etree.ElementTree.parse(path).getroot()
        svg = '{http://www.w3.org/2000/svg}'
        check(root.tag == svg + 'svg', f'pictures: the file is an SVG ({root.tag})')
        texts = [''.join(element.itertext()) for element in root.iter(svg + 'text')]
        style = root.find(svg + 'style')
        check(root.find(svg + 'title').text == driver.execute_script(PICTURE)['title'] and
              'VAB = 8.000000 V' in texts and style is not None, 'pictures: the file holds the picture, its labels and its style')
        check(style is not None and 'prefers-color-scheme' not in style.text and '#fff' in style.text,
              'pictures: the file has its own light colours, whatever the viewer\'s scheme')
        size = [root.get('width'), root.get('height')]
        check(all(value and re.fullmatch(r'[0-9]+', value) for value in size) and
              [int(value) for value in size] == [int(float(v)) for v in root.get('viewBox').split()[2:]],
              f'pictures: the file has a width and a height ({size}, viewBox {root.get("viewBox")})')
        os.remove(path)
    os.rmdir(folder)
    page.errors('pictures')

    # Formula 71 with transistor 2 saturated: its active-zone current only
    # with the screen's condition, and the transistor drawn saturated.
    page.open(encoded(typed_lines(os.path.join(transcripts, 'f71_worked_examples.in'))[:10]))
    texts = [t['text'] for t in driver.execute_script(TEXTS)['texts']]
    check('IC2 (si TBJ2 zona activa) = 0.726015 A' in texts and not any(t.startswith('IC2 = ') for t in texts),
          'pictures: IC2 is given with its condition, as the screen gives it')
    check(driver.execute_script("return document.querySelectorAll('#dibujo svg .corto').length") >= 1 and 'saturado' in texts,
          'pictures: the saturated transistor is drawn saturated')
    check('cortado' in texts, 'pictures: without the battery, transistor 2 is drawn cut off')

    check_true_plots(page)
    whole = whole_labels(page)

    # Every worked example's first pass and every extreme pass: no label
    # over another, none out of its room, none with a number cut, every plot
    # true or left out, on a desktop and on a phone.
    phone = {'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True}
    check_screen_patterns(page.native)
    for name, lines in {**worked_examples(page, transcripts), **extreme_sessions(page)}.items():
        driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        page.open(encoded(lines))
        check_labels_apart(page, f'pictures: {name} at 1280 px')
        if name in whole:
            check(shown_whole(page, whole[name]), f'pictures: {name} at 1280 px shows {whole[name]!r} whole')
        check_plots(page, f'pictures: {name}')
        check_figures_shown(page, f'pictures: {name}', int(lines[0]), oracle(page.native, lines)[0][-1],
                            driver.execute_script(PICTURE))
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', phone)
        time.sleep(0.05)
        check_labels_apart(page, f'pictures: {name} at 360 px', phone=True)
        if name in whole:
            check(shown_whole(page, whole[name]), f'pictures: {name} at 360 px shows {whole[name]!r} whole')
        width = driver.execute_script("return document.querySelector('#dibujo svg').getBoundingClientRect().width")
        check(width >= 330, f'pictures: {name} fills the width of a phone ({width:.0f} px)')
    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
    page.errors('pictures')


def shown_whole(page, text):
    """Whether a text of the picture says `text`, whole and not narrowed."""
    return page.driver.execute_script('''
        return [...document.querySelectorAll('#dibujo svg text')].some((t) => !t.querySelector('title') &&
          t.textContent === arguments[0] && !t.querySelector('[textLength]') && !t.hasAttribute('textLength'));''', text)


def whole_labels(page):
    """For each pass of LONG_NUMBERS, the label it must show whole."""
    vce1 = screen_texts(oracle(page.native, LONG_NUMBERS['71 with V of 24 V'])[0][-1], 'VCE1')
    return {'12 with R2 of 22000 ohms': 'R2 = 22000 Ω', '71 with V of 24 V': f'VCE1 = {vce1[0] if vce1 else "?"} V',
            # ICsat = (VCC - VEE) / (RC + RE + RE / B) = 10 / 11010 = 0.00090826...
            '36 saturated': 'saturacion: IC = 0.000908 A'}


def check_true_plots(page):
    """Plots right in valid cases: formula 36 with negative supplies (no load
    line where an NPN transistor works: none drawn, and said), with a split
    supply (drawn, Q inside); formula 71 with RE = 0 and RC2 = 0 (IC2MAX is
    infinite: no bar of the pair drawn, and said); a saturated formula 36
    (Q beyond the line's saturation end: left out and said, that end marked
    as where the transistor is)."""
    def plot_of(lines, what):
        page.open(encoded(lines))
        plots = {plot['what']: plot for plot in check_plots(page, f'pictures: {" ".join(lines)}')}
        return plots.get(what), page.driver.execute_script(PICTURE)['foot']

    # VCEcorte = VCC - VEE = -10; ICsat = -10 / (2000 + 1000 + 1000 / 100) = -0.0033222...
    plot, foot = plot_of(['36', '-5', '0', '-10', '100000', '1000', '2000', '100', '3'], 'la recta de carga')
    check(plot and plot['left'] and 'la recta de carga y su punto Q, que piden extremos positivos '
          '(ICsat = -0.003322 A, VCEcorte = -10.000000 V)' in foot,
          f'pictures: negative supplies leave the load line out and say why ({plot}, {foot!r})')
    plot, foot = plot_of(['36', '0', '-10', '10', '10000', '4700', '1000', '150', '3'], 'la recta de carga')
    check(plot and not plot['left'] and len(plot['q']) == 1 and foot == '',
          f'pictures: a split supply draws its load line and Q ({plot}, {foot!r})')
    plot, foot = plot_of(['71', '0', '1000', '12', '10000', '5000', '100', '200', '2', '0'],
                         'barras de las corrientes de colector de T2')
    check(plot and plot['left'] and 'barras de las corrientes de colector de T2 (IC2MAX = Inf A)' in foot,
          f'pictures: RC2 = 0 draws no bar of IC2 against an infinite IC2MAX ({plot}, {foot!r})')
    plot, foot = plot_of(LONG_NUMBERS['36 saturated'], 'la recta de carga')
    if check(plot and not plot['left'], f'pictures: a saturated transistor draws its load line ({plot})'):
        saturation_end = min(plot['ends'])  # the end on the IC axis, left
        check(not plot['q'] and 'el punto Q' in foot and 'saturado' in foot,
              f'pictures: a Q point beyond the saturation end is left out and said ({plot["q"]}, {foot!r})')
        check(plot['marked'] == [saturation_end] and 'saturado' in plot['texts'],
              f'pictures: the saturation end is marked ({plot["marked"]}, ends {plot["ends"]})')


def worked_examples(page, transcripts):
    """Every worked example typed without options, up to the end of its
    first pass."""
    sessions = {}
    for name in sorted(os.listdir(transcripts)):
        name = name[:-len('.in')] if name.endswith('.in') else ''
        if is_worked_example(name) and not os.path.exists(os.path.join(transcripts, name + '.args')):
            lines = typed_lines(os.path.join(transcripts, name + '.in'))
            sessions[name] = lines[:program_tables.first_pass(page.native, lines)]
    return sessions


# Passes whose figures have more digits than their labels' room: each must
# still show every digit (on two lines, or moved under its part of the
# picture).
LONG_NUMBERS = {'12 with R2 of 22000 ohms': ['12', '10', '1000', '22000', '1000'],
                '71 with V of 24 V': ['71', '100', '1000', '24', '10000', '5000', '100', '200', '2', '470'],
                '36 saturated': ['36', '10', '0', '10', '1000', '1000', '10000', '100', '1', '0.2']}


def extreme_sessions(page):
    """A pass of each formula with every value zero, negative, large and
    negative, 1e30, 1e-30, and a mix; formula 36 with each analysis; and
    figures longer than their labels' room."""
    sessions = dict(LONG_NUMBERS)
    for formula in program_tables.formulas(page.native):
        count = program_tables.values_asked(page.native, formula)
        for kind, values in (('zeros', ['0'] * count), ('negatives', ['-1'] * count), ('large negatives', ['-1000'] * count),
                             ('1e30', ['1e30'] * count), ('1e-30', ['1e-30'] * count),
                             ('mixed', [('1e30', '-5', '1e-30')[i % 3] for i in range(count)])):
            if formula == 36:
                for analysis in ('1', '2'):
                    sessions[f'{formula} {kind}, analysis {analysis}'] = [str(formula), *values, analysis, values[0]]
            else:
                sessions[f'{formula} {kind}'] = [str(formula), *values]
    return sessions


def working_block(native, lines):
    """The native program's workings of the one pass of a session, as -d
    prints them after each of its screens: the lines after each
    "Desarrollo" up to the blank line that ends them."""
    out = subprocess.run([native, '-d'], input=''.join(line + '\n' for line in lines).encode(),
                         capture_output=True, check=True).stdout.decode()
    heading = '\n\nDesarrollo\n'
    blocks = []
    at = out.find(heading)
    while at >= 0:
        start = at + len(heading)
        end = out.index('\n\n', start) + 1
        blocks.append(out[start:end])
        at = out.find(heading, end)
    return ''.join(blocks)


def check_workings(page):
    """«Ver el desarrollo»: the working of each figure of the last pass beside
    the screen, the native program's own text; a figure's label in the
    picture, clicked or focused, scrolls its working into view and marks it;
    kept in the address; printed when shown; nothing without it."""
    driver = page.driver
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', 'f12_divider_example.in'))
    state, _, screen = page.open(encoded(lines), query='desarrollo')
    check(state == 'terminado', f'workings: the session has ended ({state})')
    box = driver.find_element('css selector', '#opciones input[name="desarrollo"]')
    check(box.is_selected(), 'workings: the control follows the address')
    check('Desarrollo' not in screen, 'workings: the screen is the dialogue\'s, without them')
    shown = driver.execute_script(
        "return Array.from(document.querySelectorAll('#desarrollo-cifras pre')).map((b) => b.textContent).join('');")
    check_equal(shown, working_block(page.native, lines), 'workings: the native program\'s text')
    check(driver.execute_script("return !document.getElementById('desarrollo').hidden;"), 'workings: shown')
    labels = driver.find_elements('css selector', '#dibujo text.con-desarrollo')
    check(len(labels) >= 2, f'workings: figures\' labels lead to their workings ({len(labels)})')
    marked = """
      const name = arguments[0];
      const block = Array.from(document.querySelectorAll('#desarrollo-cifras pre')).find((b) => b.dataset.cifra === name);
      const list = document.getElementById('desarrollo-cifras').getBoundingClientRect();
      const place = block.getBoundingClientRect();
      return [block.classList.contains('marcado'), document.querySelectorAll('#desarrollo-cifras pre.marcado').length,
              place.top >= list.top - 1 && place.bottom <= list.bottom + 1];"""
    if len(labels) >= 2:
        first, last = labels[0], labels[-1]
        first.click()
        result = driver.execute_script(marked, first.get_attribute('data-figura'))
        check(result == [True, 1, True], f'workings: a click marks its working, in view ({result})')
        driver.execute_script('arguments[0].focus();', last)
        result = driver.execute_script(marked, last.get_attribute('data-figura'))
        check(result == [True, 1, True], f'workings: focus marks its working, in view ({result})')
    if shutil.which('pdftotext'):
        folder = tempfile.mkdtemp(prefix='autocorreccion-desarrollo-')
        _, text = printed(driver, folder, 'desarrollo')
        check('RP = 1 / (1 / R2 + 1 / R3)' in text, 'workings: printed when shown')
    # Formula 36: the bias point, then the small-signal analysis and its
    # loads, each screen's workings in screen order.
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts',
                                     'f36_worked_example_small_signal.in'))
    state, _, _ = page.open(encoded(lines), query='desarrollo')
    shown = driver.execute_script(
        "return Array.from(document.querySelectorAll('#desarrollo-cifras pre')).map((b) => b.textContent).join('');")
    check_equal(shown, working_block(page.native, lines), 'workings: formula 36, every screen of the pass')
    state, _, _ = page.open(encoded(lines))
    check(driver.execute_script("return document.getElementById('desarrollo').hidden;"), 'workings: none without it')
    page.errors('workings')


def native_sheet(native, lines):
    """The native program's -c on a session of one pass and its sheet: the
    labels it asks for, each given figure's line (name, typed, program,
    mark, reason), the working of the mal ones and the counts."""
    out = subprocess.run([native, '-c'], input=''.join(line + '\n' for line in lines).encode(),
                         capture_output=True, check=True).stdout.decode()
    asked = out[out.index('Su hoja ('):]
    labels = re.findall(r'\n([^\n=]+) =', asked[:asked.index('\n\n')])
    marks = {}
    for line in re.findall(r'\n([^\n]+; programa [^\n]+)', asked):
        name, rest = line.split(' = ', 1)
        parts = rest.split('; ')
        marks[name] = {'program': parts[1][len('programa '):], 'mark': parts[2], 'reason': '; '.join(parts[3:])}
    workings = asked[asked.index('Con sus cifras:\n') + len('Con sus cifras:\n'):] if 'Con sus cifras:' in asked else ''
    workings = workings[:workings.index('\n\n') + 1] if workings else ''
    summary = re.search(r'\n(bien \d+, arrastrado \d+, mal \d+[^\n]*)', asked).group(1)
    return labels, marks, workings, summary


SHEET_STATE = """
return Array.from(document.querySelectorAll('#hoja-cifras .cifra')).map((row) => ({
  name: row.dataset.cifra, label: row.querySelector('label').textContent, value: row.querySelector('input').value,
  note: row.dataset.nota || '', mark: row.querySelector('.nota').textContent,
  working: row.querySelector('pre').hidden ? '' : row.querySelector('pre').textContent}));"""

# A field changed as typing changes it, and its mark read in the same task:
# the marks are there before the next frame.
TYPE_IN_FIELD = """
const input = document.querySelectorAll('#hoja-cifras input')[arguments[0]];
input.focus();
input.value = arguments[1];
input.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertText', data: arguments[1]}));
return input.parentElement.querySelector('.nota').textContent;"""


def check_sheet(page):
    """«Corregir mi hoja»: after a pass, a field for each figure, labelled as
    -c asks for it; typed as a student types, each marked at once by the
    program as -c marks the same sheet, with its reason, the working of a
    wrong one and the counts; the picture's labels take the marks; the
    address keeps the sheet, and opening it again shows the same; the
    dialogue goes on as before."""
    driver = page.driver
    session = ['9', '1000', '1000', '1e-6']
    typed = ['1,1 ms', '1,386', '0.0693m', '1,3861', '0,48 KHz', '', '-66,67']
    labels, marks, workings, summary = native_sheet(page.native, session + typed + ['2', '2'])
    state, lines, screen = page.open(encoded(session), query='corregir')
    check(state == 'esperando' and lines == len(session), f'sheet: the pass waits for its repeat answer ({state}, {lines})')
    check('Su hoja' not in screen, 'sheet: the screen is the dialogue\'s, without the questions of -c')
    check(driver.execute_script("return !document.getElementById('hoja').hidden;"), 'sheet: shown')
    fields = driver.execute_script(SHEET_STATE)
    check_equal([field['label'] for field in fields], labels, 'sheet: the fields, labelled as -c asks for them')
    # One field typed key by key, the others as typing changes them.
    inputs = driver.find_elements('css selector', '#hoja-cifras input')
    if check(len(inputs) == len(typed), f'sheet: a field for each figure ({len(inputs)})'):
        inputs[1].click()
        driver.execute_cdp_cmd('Input.insertText', {'text': typed[1]})
        for i, text in enumerate(typed):
            if i != 1 and text:
                mark = driver.execute_script(TYPE_IN_FIELD, i, text)
                check(mark.startswith(marks[labels[i].rsplit(' (', 1)[0]]['mark']),
                      f'sheet: {labels[i]} marked as it is typed ({mark!r})')
    fields = driver.execute_script(SHEET_STATE)

    def page_marks(fields):
        shown = {}
        for field in fields:
            if not field['note']:
                continue
            parts = field['mark'].split('; ')
            shown[field['name']] = {'program': parts[-1][len('programa '):], 'mark': parts[0], 'reason': '; '.join(parts[1:-1])}
        return shown
    check_equal(repr(sorted(page_marks(fields).items())), repr(sorted(marks.items())), 'sheet: the marks of -c for the same sheet')
    check_equal(''.join(field['working'] for field in fields), workings, 'sheet: the working of each mal one, as -c writes it')
    shown_summary = driver.execute_script("return document.getElementById('hoja-resumen').textContent;")
    check_equal(shown_summary, summary, 'sheet: the counts and the first error')
    notes = driver.execute_script("""return Object.fromEntries(Array.from(document.querySelectorAll('#dibujo text[data-figura]'))
        .map((t) => [t.getAttribute('data-figura'), t.getAttribute('data-nota') || '']));""")
    for name, mark in marks.items():
        if name in notes:
            check(notes[name] == mark['mark'], f'sheet: the picture marks {name} {mark["mark"]} ({notes[name]!r})')
    check(sum(1 for name in marks if name in notes) >= 3, f'sheet: the picture marks its figures ({notes})')
    # A figure that cannot be read is said so, and marks nothing.
    unread = driver.execute_script(TYPE_IN_FIELD, 0, '1,1 mV')
    check(unread == "'1,1 mV' no es un número (no es una unidad de TMON (s))", f'sheet: a figure not read is said ({unread!r})')
    driver.execute_script(TYPE_IN_FIELD, 0, typed[0])
    # The address keeps the sheet: opened again, the same fields and marks.
    browser.wait_for_rest(driver, len(session))
    address = driver.current_url
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(address).query, keep_blank_values=True)
    check('hoja' in query and 'TH=1,386' in query['hoja'][0].split('\n'), f'sheet: kept in the address ({address})')
    driver.get('about:blank')
    driver.get(address)
    browser.wait_for_rest(driver, len(session))
    check_equal(repr(driver.execute_script(SHEET_STATE)), repr(fields), 'sheet: the same marked sheet from the address')
    # Another option runs the session again: the sheet stays.
    driver.find_element('css selector', '#opciones input[name="desarrollo"]').click()
    browser.wait_for_rest(driver, len(session))
    check_equal(repr(driver.execute_script(SHEET_STATE)), repr(fields), 'sheet: the same after another option')
    driver.back()
    browser.wait_for_rest(driver, len(session))
    # The dialogue goes on as without the sheet, and a new pass has a sheet
    # of its own.
    _, _, screen = page.type_line('1', len(session) + 1)
    for i, value in enumerate(session[1:]):
        _, _, screen = page.type_line(value, len(session) + 2 + i)
    check(screen.rstrip().endswith('1)Repetir formula 2)Salir. >>'), 'sheet: the dialogue goes on')
    fields = driver.execute_script(SHEET_STATE)
    check(all(field['value'] == '' and not field['note'] for field in fields), 'sheet: a new pass, an empty sheet')
    check(driver.execute_script("return document.getElementById('hoja-resumen').textContent;") == '', 'sheet: no counts yet')
    # Once the program has ended, its sheet is still marked; a new start
    # leaves no sheet in the address.
    lines_read = len(session) * 2
    page.type_line('2', lines_read + 1)
    state, _, _ = page.type_line('2', lines_read + 2)
    check(state == 'terminado', f'sheet: the program ended ({state})')
    mark = driver.execute_script(TYPE_IN_FIELD, 1, typed[1])
    check(mark == 'mal; escala: en ms, no en s; programa 0.001386 s', f'sheet: marked after the end ({mark!r})')
    driver.find_element('id', 'reiniciar').click()
    browser.wait_for_rest(driver, 0)
    check('hoja=' not in urllib.parse.urlsplit(driver.current_url).query, f'sheet: none after a new start ({driver.current_url})')
    page.errors('sheet')


EXERCISES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'exercises')
# The words of formula 36's answers, as its prompt names them.
CHOICES = {'1': 'Analizar saturacion', '2': 'Analisis en alterna'}


def class_sheet(name):
    """A class sheet of tests/exercises (worked out apart from the program,
    by tests/exercise_sheets.py): its header, and each student's row."""
    lines = open(os.path.join(EXERCISES, name + '.out'), encoding='utf-8-sig').read().splitlines()
    return lines[0].split(';'), [line.split(';') for line in lines[1:]]


def sheet_values(page, formula, header, row, listed=0):
    """A row's values as a statement lists them: "VBB = 3 V", the answer
    with its words, nothing for an empty cell; and the row's input cells.
    The list's own columns, `listed` of them, come after "intento"; the
    inputs' columns are those of the formula's header."""
    count = len(program_tables.input_columns(page.native, formula))
    inputs = row[2 + listed:2 + listed + count]
    values = []
    for column, cell in zip(header[2 + listed:], inputs):
        name, _, unit = column.partition(' (')
        if cell:
            choice = f' ({CHOICES[cell]})' if name == 'analisis' else ''
            values.append(f'{name} = {cell}{" " + unit.rstrip(")") if unit else ""}{choice}')
    return values, inputs


STATEMENT = """return {
  title: document.getElementById('enunciado-titulo').textContent,
  values: Array.from(document.querySelectorAll('#enunciado-valores li')).map((item) => item.textContent),
  screen: getComputedStyle(document.querySelector('.terminal')).display,
  figures: document.querySelectorAll('#dibujo text[data-figura], #dibujo text[data-dibujo]').length,
  drawn: !!document.querySelector('#dibujo svg')};"""

HANDOUTS = """return Array.from(document.querySelectorAll('.hoja-alumno')).map((sheet) => ({
  name: sheet.querySelector('h3').textContent,
  values: Array.from(sheet.querySelectorAll('.valores li')).map((item) => item.textContent),
  figures: Array.from(sheet.querySelectorAll('.a-hallar li')).map((item) => item.textContent),
  drawn: sheet.querySelectorAll('svg').length, labels: sheet.querySelectorAll('svg text[data-figura]').length,
  link: sheet.querySelector('.hoja-enlace a').getAttribute('href')}));"""


def open_link(page, fragment, lines):
    page.driver.get('about:blank')
    page.driver.get(browser.page_address(page.page, fragment))
    browser.wait_for_rest(page.driver, lines)
    return page.driver.execute_script(STATEMENT)


def check_student_link(page):
    """A student's link: the statement with the student's values, the
    program's figures out of sight, the marks without them, the row to
    copy; then the figures shown, and kept so in the address."""
    driver = page.driver
    header, rows = class_sheet('f36_five_students')
    ana = next(row for row in rows if row[0] == 'Pérez, Ana')
    values, inputs = sheet_values(page, 36, header, ana)
    fragment = 'ejercicio=36&semilla=1&alumno=' + urllib.parse.quote('Pérez, Ana')
    shown = open_link(page, fragment, 1 + len(values))
    check_equal(shown['title'], 'Ejercicio de Pérez, Ana', 'exercise: the statement names the student')
    check_equal(repr(shown['values']), repr(values), 'exercise: the values of the student\'s row of the class sheet')
    check(shown['screen'] == 'none' and shown['drawn'] and shown['figures'] == 0,
          f'exercise: the circuit drawn, no figure of the program in sight ({shown})')
    fields = driver.execute_script(SHEET_STATE)
    labels = [field['label'] for field in fields]
    check(set(labels) <= set(header) and 'gm (A/V)' in labels and 'IBS (A)' not in labels,
          f'exercise: the figures to find, the bias and the small signal, not the saturation ({labels})')
    # Worked by hand (exact fractions): IB right in uA; IC written in mA in
    # the column of amperes.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import exercise_round_trip  # noqa: E402
    circuit = {name.split(' (')[0]: exercise_round_trip.number(cell) for name, cell in zip(header[2:], inputs)}
    ib, ic, _, _ = exercise_round_trip.bias(circuit)
    typed_ib = exercise_round_trip.text(ib, 'uA', 10**6)
    typed_ic = exercise_round_trip.text(ic, '', 1000).strip()
    ib_mark = driver.execute_script(TYPE_IN_FIELD, labels.index('IB (A)'), typed_ib)
    ic_mark = driver.execute_script(TYPE_IN_FIELD, labels.index('IC (A)'), typed_ic)
    check_equal(ib_mark, 'bien', 'exercise: a right figure marked, the program\'s not shown')
    check_equal(ic_mark, 'mal; escala: en mA, no en A', 'exercise: a slip and its reason, the program\'s figure not shown')
    check(all(not field['working'] for field in driver.execute_script(SHEET_STATE)), 'exercise: no working shown')
    # The row, as the class sheet has it, with the figures typed.
    driver.execute_script(CATCH_COPY)
    driver.find_element('id', 'copiar-fila').click()
    copied = WebDriverWait(driver, 5).until(lambda d: d.execute_script('return window.copied;'))
    cells = ana[:2] + inputs + ['' for _ in header[2 + len(inputs):]]
    cells[header.index('IB (A)')] = typed_ib
    cells[header.index('IC (A)')] = typed_ic
    check_equal(copied, ';'.join(cells) + '\n', 'exercise: «Copiar mi fila» gives the row of the class sheet')
    check_exercise_printed(page, values, [typed_ib, typed_ic])
    # «Ver las cifras del programa»: the screen, the picture's figures, the
    # program's part of each mark; kept in the address.
    driver.find_element('id', 'ver-cifras').click()
    shown = driver.execute_script(STATEMENT)
    check(shown['screen'] != 'none' and shown['figures'] > 10, f'exercise: the program\'s figures shown when asked ({shown})')
    marks = [field['mark'] for field in driver.execute_script(SHEET_STATE) if field['mark']]
    check(len(marks) == 2 and all('; programa ' in mark for mark in marks), f'exercise: the marks with the program\'s figure ({marks})')
    browser.wait_for_rest(driver, 1 + len(values))
    address = driver.current_url
    check('cifras' in urllib.parse.urlsplit(address).query and urllib.parse.urlsplit(address).fragment == fragment,
          f'exercise: the address keeps the link and the choice ({address})')
    driver.get('about:blank')
    driver.get(address)
    browser.wait_for_rest(driver, 1 + len(values))
    again = driver.execute_script(SHEET_STATE)
    check(driver.execute_script(STATEMENT)['screen'] != 'none' and [f['mark'] for f in again if f['mark']] == marks,
          'exercise: opened again, the same marked sheet, the figures shown')
    # A redrawn student's link gives the circuit of their row.
    header9, rows9 = class_sheet('f9_redrawn')
    redrawn = next(row for row in rows9 if row[1] == '4')
    values9, _ = sheet_values(page, 9, header9, redrawn)
    shown = open_link(page, f'ejercicio=9&semilla=1&alumno={urllib.parse.quote(redrawn[0])}&intento=4', 1 + len(values9))
    check_equal(repr(shown['values']), repr(values9), 'exercise: the link of a student who drew again')
    # A name is text; a link that names no exercise says so.
    name = '<img src=x onerror="window.hacked=1">'
    shown = open_link(page, 'ejercicio=12&semilla=1&alumno=' + urllib.parse.quote(name), 5)
    check(shown['title'] == 'Ejercicio de ' + name and not driver.execute_script(
        "return document.querySelectorAll('main img').length || window.hacked;"), f'exercise: a name shown as text ({shown})')
    shown = open_link(page, 'ejercicio=13&semilla=1&alumno=Ana', 0)
    check_equal(shown['title'], 'Este enlace no es el de un ejercicio', 'exercise: a formula without exercises')
    page.errors('exercise')


def check_exercise_printed(page, values, typed):
    """A student's exercise printed before the program's figures are shown:
    the student's name on the name line, the statement's values and the
    figures typed; not the program's screen."""
    driver = page.driver
    if not shutil.which('pdftotext'):
        print('SKIPPED: pdftotext is not installed (apt-get install poppler-utils)')
        return
    with tempfile.TemporaryDirectory() as folder:
        _, text = printed(driver, folder, 'ejercicio')
    top = [line for line in text.split('\n') if line.strip()][:3]
    check(any(re.match(r'\s*Nombre: Pérez, Ana\s+Fecha: \d+ de \w+ de \d{4}', line) for line in top),
          f'exercise printed: the student\'s name on the name line ({top})')
    check_lines_printed(values + typed, text, 'exercise printed: the values and the figures typed')
    screen = driver.execute_script("return document.getElementById('impresion-pantalla').textContent;")
    # The screen's figures (its lines with an '=' that are no value given).
    given = compact(''.join(values))
    lines = [line for line in screen.split('\n') if '=' in line and compact(line) not in given]
    shown = [line for line in lines if compact(line) in compact(text)]
    check(lines and not shown, f'exercise printed: none of the program\'s screen ({shown[:3]})')


def check_handouts(page):
    """The class's handouts from their address and from the form: one per
    student, each with its name, the circuit drawn without figures, its
    values (those of the class sheet), the figures to find and its link,
    which opens the same exercise; printed, one page each."""
    driver = page.driver
    header, rows = class_sheet('f36_five_students')
    names = [row[0] for row in rows]
    page.open('ejercicios=36&semilla=1&alumnos=' + urllib.parse.quote('\n'.join(names)))
    sheets = driver.execute_script(HANDOUTS)
    check_equal(repr([sheet['name'] for sheet in sheets]), repr(names), 'handouts: one per student, in the list\'s order')
    for sheet, row in zip(sheets, rows):
        values, _ = sheet_values(page, 36, header, row)
        check_equal(repr(sheet['values']), repr(values), f'handouts: {row[0]}\'s values, those of the class sheet')
        check(sheet['drawn'] == 1 and sheet['labels'] == 0 and len(sheet['figures']) >= 12,
              f'handouts: {row[0]}\'s circuit without figures, and the figures to find ({sheet})')
    with tempfile.TemporaryDirectory() as folder:
        path, _ = printed(driver, folder, 'hojas')
        pages = int(re.search(r'Pages:\s+(\d+)', subprocess.run(['pdfinfo', path], capture_output=True, text=True).stdout).group(1))
        check_equal(pages, len(names), 'handouts: printed, a page per student')
        for number, row in enumerate(rows, 1):
            text = subprocess.run(['pdftotext', '-f', str(number), '-l', str(number), path, '-'], capture_output=True,
                                  text=True).stdout
            values = sheet_values(page, 36, header, row)[0]
            missing = [value for value in values if compact(value) not in compact(text)]
            check(row[0] in text and not missing and 'ejercicio=36' in compact(text),
                  f'handouts: page {number} holds {row[0]}, every value (not {missing}) and the link')
    # Each link opens the same exercise.
    daniel = sheets[names.index('Daniel Ortiz')]
    fragment = urllib.parse.urlsplit(daniel['link']).fragment
    shown = open_link(page, fragment, 1 + len(daniel['values']))
    check_equal(repr(shown['values']), repr(daniel['values']), 'handouts: the link opens the same exercise')
    # From the form: a CSV list whose DNI tells two students of one name
    # apart, and whose links carry it.
    page.open('ejercicios=')
    header49, rows49 = class_sheet('f49_csv_list')
    listed = 'grupo;alumno;DNI\n' + '\n'.join(f'{row[2]};"{row[0]}";{row[3]}' for row in rows49)
    driver.execute_script("document.getElementById('hojas-lista').value = arguments[0];"
                          "document.getElementById('hojas-formula').value = '49';", listed)
    driver.find_element('css selector', '#hojas-formulario button').click()
    browser.wait_for_rest(driver, 0)
    sheets = driver.execute_script(HANDOUTS)
    check_equal(repr([sheet['values'] for sheet in sheets]), repr([sheet_values(page, 49, header49, row, 2)[0] for row in rows49]),
                'handouts: a CSV list from the form, the values of its class sheet')
    check('&id=30111222' in sheets[0]['link'] and '&id=31000111' in sheets[2]['link'],
          f'handouts: the links carry the id ({sheets[0]["link"]})')
    check(urllib.parse.urlsplit(driver.current_url).fragment.startswith('ejercicios=49&semilla=1&alumnos='),
          f'handouts: the form\'s class in the address ({driver.current_url})')
    # A list that says two things has no handouts, and says why.
    page.open('ejercicios=12&semilla=1&alumnos=' + urllib.parse.quote('Ana\nBeto\nAna'))
    problems = driver.execute_script("return document.getElementById('hojas-problemas').textContent;")
    check("'Ana' está en las líneas 1 y 3" in problems and not driver.execute_script(HANDOUTS),
          f'handouts: a name twice is told, and nothing handed out ({problems!r})')
    page.errors('handouts')


# Every replaceState the page makes, counted (set before the page loads).
COUNT_REWRITES = """
window.rewrites = 0;
const replace = history.replaceState.bind(history);
history.replaceState = (...args) => { window.rewrites += 1; return replace(...args); };
"""


def check_kept(page):
    """What the browser keeps besides the address. A held key in a sheet
    field, repeating as a keyboard repeats, rewrites the address once, when
    typing pauses, and a reload right after the last repeat shows every
    character and its mark. Opening the plain file again offers the last
    session of this build of the page, which brings back its screen, its
    options, its unsent text and its sheet, or forgets it; a line of a new
    session takes its place; another build does not offer it."""
    driver = page.driver
    session = ['9', '1000', '1000', '1e-6']
    held = '9' * 40
    script = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': COUNT_REWRITES})
    page.open(encoded(session), query='corregir')
    driver.execute_script("document.querySelectorAll('#hoja-cifras input')[1].focus(); window.rewrites = 0;")
    for _ in held:
        for kind in ('keyDown', 'keyUp'):
            driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'key': '9', 'code': 'Digit9', 'windowsVirtualKeyCode': 57, 'autoRepeat': kind == 'keyDown',
                **({'text': '9'} if kind == 'keyDown' else {})})
    rewrites = driver.execute_script('return window.rewrites;')
    check(rewrites == 0, f'kept: a held key rewrites no address while it repeats ({rewrites})')
    driver.refresh()
    browser.wait_for_rest(driver, len(session))
    fields = driver.execute_script(SHEET_STATE)
    labels, marks, _, _ = native_sheet(page.native, session + ['', held, '', '', '', '', '', '2', '2'])
    name = labels[1].rsplit(' (', 1)[0]
    check(fields[1]['value'] == held and fields[1]['mark'].startswith(marks[name]['mark']),
          f'kept: reloaded at once, the held key\'s every character and its mark ({fields[1]["value"]!r}, {fields[1]["mark"]!r})')
    time.sleep(0.5)
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(driver.current_url).query, keep_blank_values=True)
    check(f'{name}={held}' in query.get('hoja', [''])[0].split('\n'), f'kept: then the address has it ({driver.current_url})')
    driver.execute_script("document.querySelectorAll('#hoja-cifras input')[1].focus(); window.rewrites = 0;")
    driver.execute_cdp_cmd('Input.insertText', {'text': '1'})
    time.sleep(0.5)
    check(driver.execute_script('return window.rewrites;') == 1, 'kept: typing paused, the address is rewritten once')
    driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': script['identifier']})

    # A long session, whose address lags behind its lines: a line typed
    # and the page reloaded at once, the line is read again.
    count = 20000
    driver.get('about:blank')
    driver.get(browser.page_address(page.page, '0%0A' + '1%0A' * (count - 1)))
    browser.wait_for_rest(driver, count, timeout=120, with_screen=False)
    for n in (count + 1, count + 2):
        page.entrada().send_keys('1' + Keys.ENTER)
        while driver.execute_script('return Number(document.body.dataset.lineas);') < n:
            time.sleep(0.01)
    behind = driver.execute_script('return document.body.dataset.direccion;') == 'pendiente'
    driver.refresh()
    read = browser.wait_for_rest(driver, None, timeout=120, with_screen=False)[1]
    check(behind and read == count + 2,
          f'kept: reloaded before its address caught up, a long session has its last lines ({read} of {count + 2})')

    # The last session: a session of formula 12 with the prefix box, a line
    # not yet sent; then the plain file again.
    lines = ['12', '10', '1k']
    waiting, _, _ = oracle(page.native, lines, ['--prefijos'])
    page.open(query='prefijos')
    for n, line in enumerate(lines, start=1):
        page.type_line(line, n)
    driver.execute_cdp_cmd('Input.insertText', {'text': '2k2'})
    time.sleep(0.4)
    page.open()
    offer = driver.find_element('id', 'ultima')
    check(offer.is_displayed() and '3 líneas' in offer.text, f'kept: the plain file offers the last session ({offer.text!r})')
    driver.find_element('id', 'seguir').click()
    state, read, screen = browser.wait_for_rest(driver, 3)
    check_equal(screen, waiting[3], 'kept: the last session\'s screen')
    check(page.entrada().get_attribute('value') == '2k2' and
          driver.find_element('css selector', '#opciones input[name="prefijos"]').is_selected() and not offer.is_displayed(),
          'kept: with its unsent text and its options, and the offer gone')
    # Forgotten, it is offered no more.
    page.open()
    driver.find_element('id', 'olvidar').click()
    check(not driver.find_element('id', 'ultima').is_displayed(), 'kept: forgotten, the offer goes')
    page.open()
    check(not driver.find_element('id', 'ultima').is_displayed(), 'kept: and the plain file offers nothing')
    # A line of a new session takes the place of the one offered.
    page.open(encoded(lines[:1]))
    time.sleep(0.1)
    page.open()
    page.type_line('0', 1)
    check(not driver.find_element('id', 'ultima').is_displayed(), 'kept: a new session\'s line ends the offer')
    # Another build of the page does not offer this build's session.
    with open(page.page, encoding='utf-8') as source:
        text = source.read()
    other = re.sub(r'<meta name="edicion" content="[^"]*">', '<meta name="edicion" content="otra">', text, count=1)
    folder = tempfile.mkdtemp(prefix='autocorreccion-edicion-')
    try:
        path = os.path.join(folder, 'index.html')
        with open(path, 'w', encoding='utf-8') as out:
            out.write(other)
        driver.get('about:blank')
        driver.get(browser.page_address(path))
        browser.wait_for_rest(driver, 0)
        check(not driver.find_element('id', 'ultima').is_displayed(), 'kept: another build offers nothing of this one')
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    page.errors('kept')


def accessible(driver, selector):
    """The accessibility tree's node of the element: its role, name and
    description, as a screen reader is given them."""
    root = driver.execute_cdp_cmd('DOM.getDocument', {'depth': 0})['root']['nodeId']
    node = driver.execute_cdp_cmd('DOM.querySelector', {'nodeId': root, 'selector': selector})['nodeId']
    ax = driver.execute_cdp_cmd('Accessibility.getPartialAXTree', {'nodeId': node, 'fetchRelatives': False})['nodes'][0]
    value = lambda key: ax.get(key, {}).get('value', '')
    return value('role'), value('name'), value('description')


def check_found(page):
    """The sheet as a student meets it: with formula 49 and both boxes
    ticked at 1280x800, the way to the sheet appears beside the input, in
    view, and takes the student to its first field, in view;
    from the input, Tab reaches that control first and every field before
    the controls that end or restart. Each field's mark and reason are its
    description; the picture's labels that lead to a working are buttons
    named by their text; a field's new mark is said once in the live
    region."""
    driver = page.driver
    driver.set_window_size(1280, 800)
    lines = typed_lines(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'transcripts', 'f49_worked_examples.in'))
    lines = lines[:program_tables.first_pass(page.native, lines)]
    page.open(encoded(lines), query='desarrollo&corregir')
    # In view: its middle within the window.
    in_view = "const r = arguments[0].getBoundingClientRect(); return r.top + r.height / 2 >= 0 && r.top + r.height / 2 <= innerHeight;"
    said = driver.find_element('id', 'ir-hoja')
    fields = driver.find_elements('css selector', '#hoja-cifras input')
    check(said.is_displayed() and driver.execute_script(in_view, said) and f'{len(fields)} cifras' in said.text,
          f'found: the sheet is said beside the input, in view ({said.text!r})')
    page.entrada().click()
    press(driver, 'Tab', 'Tab', 9)
    check(focused(driver) == 'ir-hoja', f'found: one Tab from the input reaches «Ir a la hoja» ({focused(driver)})')
    press(driver, 'Enter', 'Enter', 13)
    time.sleep(0.3)
    check(focused(driver) == 'hoja-0' and driver.execute_script(in_view, fields[0]),
          f'found: «Ir a la hoja» takes the student to the first field, in view ({focused(driver)})')
    page.entrada().click()
    order = []
    while len(order) < 200 and (not order or order[-1] != 'reiniciar'):
        press(driver, 'Tab', 'Tab', 9)
        order.append(focused(driver))
    fields_at = [i for i, name in enumerate(order) if name.startswith('hoja-')]
    check(len(fields_at) == len(fields) and 'fin' in order and max(fields_at) < order.index('fin'),
          f'found: every field before «Fin de la entrada» in the order of Tab (the first at stop {fields_at[:1]}, '
          f'«Fin» at {order.index("fin") + 1 if "fin" in order else None})')

    # The marks as a screen reader meets them.
    _, marks, _, _ = native_sheet(page.native, lines + ['', '0,5'] + [''] * (len(fields) - 2) + ['2', '2'])
    driver.execute_script(TYPE_IN_FIELD, 1, '0,5')
    label = driver.execute_script("return document.querySelector('label[for=hoja-1]').textContent;")
    mark = driver.execute_script("return document.getElementById('hoja-1-nota').textContent;")
    role, name, description = accessible(driver, '#hoja-1')
    check(role == 'textbox' and name == label and description == mark and mark.startswith(marks[label.rsplit(' (', 1)[0]]['mark']),
          f'found: a field\'s mark is its description ({role!r}, {name!r}, {description!r})')
    check(driver.find_element('id', 'hoja-anuncio').text == f'{label}: {mark}',
          f'found: its new mark is said ({driver.find_element("id", "hoja-anuncio").text!r})')
    driver.execute_script("""window.said = 0;
        new MutationObserver(() => { window.said += 1; }).observe(document.getElementById('hoja-anuncio'),
          {childList: true, characterData: true, subtree: true});""")
    driver.execute_script(TYPE_IN_FIELD, 1, '0,5')
    driver.execute_script(TYPE_IN_FIELD, 1, '0,50')
    time.sleep(0.05)
    same = driver.execute_script('return window.said;')
    check(same == 0 or driver.execute_script("return document.getElementById('hoja-1-nota').textContent;") != mark,
          f'found: a mark that does not change is not said again ({same})')
    role, name, _ = accessible(driver, '#dibujo text[tabindex="0"]')
    text = driver.execute_script("""const t = document.querySelector('#dibujo text[tabindex="0"]');
        return t.querySelector('tspan[data-fila]') ? [...t.querySelectorAll('tspan[data-fila]')].map((l) => l.textContent).join(' ')
          : t.textContent;""")
    check(role == 'button' and name.startswith(text), f'found: a label that leads to a working is a button named {text!r} ({role!r}, {name!r})')
    page.errors('found')


def check_shared(page):
    """A session shared whole: «Copiar la sesión» copies, after the screens,
    the sheet's figures typed with their marks and reasons as the page
    shows them, the working of a wrong one, the counts and the tolerance,
    then the workings; the saved picture carries the marks of its labels,
    in its own style, with the colours the page shows."""
    driver = page.driver
    session = ['9', '1000', '1000', '1e-6']
    page.open(encoded(session), query='corregir&desarrollo')
    for i, text in enumerate(['1,1 ms', '1,386', '0,693 ms']):
        driver.execute_script(TYPE_IN_FIELD, i, text)
    fields = driver.execute_script(SHEET_STATE)
    driver.execute_script(CATCH_COPY)
    driver.find_element('id', 'copiar').click()
    time.sleep(0.05)
    copied = driver.execute_script('return window.copied;') or ''
    _, _, shown = oracle(page.native, session)
    screens = copied.split('\n\n', 1)[1] if '\n\n' in copied else ''
    check(screens.startswith(copied_text(shown).split('\n\n', 1)[1]), 'shared: the screens first')
    expected = ['Corregir mi hoja'] + [f'{field["label"]} = {field["value"]}; {field["mark"]}' for field in fields if field['value']]
    check_lines_printed(expected, copied, 'shared: the copy holds the sheet\'s marks')
    for field in fields:
        if field['working']:
            check(field['working'] in copied, f'shared: the copy holds the working of {field["name"]}')
    summary = driver.execute_script("return document.getElementById('hoja-resumen').textContent;")
    check(summary in copied and 'Tolerancia: 1 %' in copied, 'shared: the counts and the tolerance')
    workings = driver.execute_script("return Array.from(document.querySelectorAll('#desarrollo-cifras pre'), (p) => p.textContent).join('');")
    check(workings and copied.rstrip('\n').endswith(workings.rstrip('\n')) and '\nDesarrollo\n' in copied,
          'shared: then the workings')

    # The saved picture, its marks with it.
    shown_marks = driver.execute_script("""return Array.from(document.querySelectorAll('#dibujo text[data-nota]'),
        (t) => [t.getAttribute('data-figura'), t.getAttribute('data-nota'), getComputedStyle(t).fill]);""")
    folder = tempfile.mkdtemp(prefix='autocorreccion-descargas-')
    try:
        driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': folder})
        driver.find_element('id', 'guardar-dibujo').click()
        path = os.path.join(folder, 'autocorreccion-formula-9.svg')
        deadline = time.monotonic() + 10
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        if check(os.path.exists(path) and shown_marks, f'shared: the picture saved, with marks ({shown_marks})'):
            saved = open(path, encoding='utf-8').read()
            root = xml.etree.ElementTree.fromstring(saved)
            svg = '{http://www.w3.org/2000/svg}'
            marks = {(t.get('data-figura'), t.get('data-nota')) for t in root.iter(svg + 'text') if t.get('data-nota')}
            check(marks == {(name, note) for name, note, _ in shown_marks}, f'shared: the saved labels keep their marks ({marks})')
            style = root.find(svg + 'style').text
            for name, note, fill in shown_marks:
                red, green, blue = (int(v) for v in re.findall(r'\d+', fill)[:3])
                check(f'text[data-nota={note}]{{fill:#{red:02x}{green:02x}{blue:02x}' in style,
                      f'shared: the saved {note} mark of {name} has the colour the page shows ({fill})')
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    page.errors('shared')


def main():
    page_path, native, transcripts, what = sys.argv[1:5]
    names = sys.argv[5:]
    driver = browser.start()
    try:
        page = Page(driver, page_path, native)
        if what == 'transcripts':
            for name in names:
                check_transcript(page, transcripts, name)
        elif what == 'paste':
            check_paste(page)
        elif what == 'address':
            check_address(page)
        elif what == 'print':
            if check_print(page) == 'skipped':
                return 77
        elif what == 'notebook':
            check_notebook(page)
        elif what == 'look':
            check_look(page)
        elif what == 'pictures':
            check_pictures(page)
        elif what == 'workings':
            check_workings(page)
        elif what == 'sheet':
            check_sheet(page)
        elif what == 'start':
            check_start(page)
        elif what == 'exercises':
            check_student_link(page)
            check_handouts(page)
        elif what == 'kept':
            check_kept(page)
        elif what == 'found':
            check_found(page)
        elif what == 'shared':
            check_shared(page)
        else:
            raise SystemExit(f'unknown check {what}')
    finally:
        browser.stop(driver)
    if failures:
        print(f'{len(failures)} failed')
        return 1
    print(f'{what}: all passed' + (f' ({len(names)} transcripts)' if names else ''))
    return 0


if __name__ == '__main__':
    sys.exit(main())
