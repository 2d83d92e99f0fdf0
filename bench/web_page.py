#!/usr/bin/python3
"""The page's timings in headless Chromium, for bench/web.sh: the time from
load to the first prompt against a plain page of 400 KiB (text and a
one-line script that marks the moment it has been read), with the CPU slowed
4x as on a slow school computer and at full speed; the time to answer
a line at the start of a session against after 500 typed lines, the same on
one screen that never clears (the directory listed again and again) at its
start against after 30,000 lines, the longest the page stops answering
while it replays an address of 30,000 and of 100,000 lines, and a sheet's
field typed in as a held key repeats after 30,000 lines: the task of each
keystroke and the address's rewrites.
Usage: web_page.py PAGE WORK_DIR"""

import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'lib'))

import browser  # noqa: E402

LOADS = 25  # of each page, alternating
SAMPLES = 20  # answers timed at each point of a session


def plain_page(path, size):
    """A page of `size` bytes with nothing to run: text in a <pre>, and at
    its end a mark of the moment the browser has read it all."""
    head = '<!DOCTYPE html>\n<html lang="es">\n<head>\n<meta charset="utf-8">\n<title>plain</title>\n</head>\n<body>\n<pre>\n'
    tail = "</pre>\n<script>performance.mark('primer-indicador');</script>\n</body>\n</html>\n"
    line = 'R1 (ohms) =1000  VAB =5.000000 V  IT =0.005000 A =5.000000 mA =5000.000000 uA\n'
    body = (line * (size // len(line) + 1))[:size - len(head) - len(tail)]
    with open(path, 'w') as out:
        out.write(head + body + tail)
    return path


def first_prompt(driver, address):
    driver.get('about:blank')
    driver.get(address)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        at = driver.execute_script(
            "const m = performance.getEntriesByName('primer-indicador'); return m.length ? m[0].startTime : null;")
        if at is not None:
            return at
        time.sleep(0.005)
    raise SystemExit(f'no first prompt on {address}')


def type_line(driver, text, lines_read, with_screen=True):
    if text:
        driver.execute_cdp_cmd('Input.insertText', {'text': text})
    for kind in ('keyDown', 'keyUp'):
        driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
            'type': kind, 'key': 'Enter', 'code': 'Enter', 'windowsVirtualKeyCode': 13,
            **({'text': '\r'} if kind == 'keyDown' else {})})
    browser.wait_for_rest(driver, lines_read, with_screen=with_screen)


def answer(driver):
    """The last line's answer: until the program waited again, and until the
    frame that showed it was painted."""
    time.sleep(0.04)
    return driver.execute_script(
        'return [Number(document.body.dataset.respuesta), Number(document.body.dataset.respuestaPintada)];')


def busy(driver):
    """The page's main thread: milliseconds of work so far."""
    metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return next(m['value'] for m in metrics if m['name'] == 'TaskDuration') * 1000


def directory_line(driver, lines_read):
    """One more "1" at the directory's question: its answer (until the
    program waits, until the frame is painted) and the main thread's work
    for it, the address written afterwards included."""
    before = busy(driver)
    type_line(driver, '1', lines_read, with_screen=False)
    times = answer(driver)
    time.sleep(0.25)
    return [*times, busy(driver) - before]


# Started with every page: the longest time between two ticks of a timer of
# 10 ms, the longest the page did not answer.
PROBE = """
window.longestPause = 0;
let before = performance.now();
setInterval(() => { const now = performance.now(); window.longestPause = Math.max(window.longestPause, now - before); before = now; }, 10);
"""


def directory_address(count):
    """An address of `count` lines: the directory, then "1" for more."""
    return '0%0A' + '1%0A' * (count - 1)


def replay(driver, page, count):
    """Opens the address of `count` lines of the directory: the time to its
    last prompt and the longest pause of the page meanwhile."""
    driver.get('about:blank')
    started = time.monotonic()
    driver.get(browser.page_address(page, directory_address(count)))
    browser.wait_for_rest(driver, count, timeout=600, with_screen=False)
    took = (time.monotonic() - started) * 1000
    return took, driver.execute_script('return window.longestPause;')


def long_screen(driver, page):
    """A screen that never clears: a line at its start and after 30,000
    lines; the replays of 30,000 and 100,000 lines."""
    driver.execute_cdp_cmd('Performance.enable', {})
    probe = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': PROBE})['identifier']
    first = []
    for _ in range(SAMPLES):
        driver.get('about:blank')
        driver.get(browser.page_address(page, directory_address(1)))
        browser.wait_for_rest(driver, 1, with_screen=False)
        first.append(directory_line(driver, 2))
    took, pause = replay(driver, page, 30000)
    rows = driver.execute_script("return document.getElementById('pantalla').textContent.split('\\n').length")
    later = [directory_line(driver, 30001 + i) for i in range(SAMPLES)]
    took_100k, pause_100k = replay(driver, page, 100000)
    driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': probe})

    def med(samples, i):
        return statistics.median(s[i] for s in samples)

    print(f'One screen that never clears (the directory listed again), median of {SAMPLES}:')
    print('  until the program waits again / until the frame is painted / main thread\'s work, address included')
    print(f'  the second line of a session:   {med(first, 0):5.2f} ms / {med(first, 1):6.2f} ms / {med(first, 2):6.2f} ms')
    print(f'  after 30,000 lines ({rows} rows): {med(later, 0):5.2f} ms / {med(later, 1):6.2f} ms / {med(later, 2):6.2f} ms')
    print(f'  after 30,000 lines / second line: {med(later, 0) / med(first, 0):.2f}x / {med(later, 1) / med(first, 1):.2f}x / '
          f'{med(later, 2) / med(first, 2):.2f}x (the answer at most 2x)')
    print(f'Replay of an address of 30,000 lines: {took:.0f} ms to its last prompt, longest pause {pause:.0f} ms')
    print(f'Replay of an address of 100,000 lines: {took_100k:.0f} ms to its last prompt, longest pause {pause_100k:.0f} ms '
          '(at most 200 ms)')


# Each keystroke's task: from its keydown to the end of the handlers of the
# input it makes (the page's own, on the field, run before this one, on the
# window); the frame that shows it comes after, as the browser sees fit.
KEY_TASKS = """
window.keyTasks = [];
let keyAt = 0;
addEventListener('keydown', () => { keyAt = performance.now(); }, true);
addEventListener('input', () => window.keyTasks.push(performance.now() - keyAt));
window.rewrites = 0;
const replace = history.replaceState.bind(history);
history.replaceState = (...args) => { window.rewrites += 1; return replace(...args); };
"""


def held_key(driver, page):
    """A sheet's field after 30,000 lines (formula 12 passes, the last one's
    sheet), a key held in it: 40 repeats 30 ms apart."""
    fragment = '12%0A' + '10%0A1000%0A1000%0A1000%0A1%0A' * 5999 + '10%0A1000%0A1000%0A1000%0A'
    driver.get('about:blank')
    driver.get(browser.page_address(page, fragment, 'corregir'))
    browser.wait_for_rest(driver, 30000, timeout=600, with_screen=False)
    driver.execute_script(KEY_TASKS + "document.querySelector('#hoja-cifras input').focus();")
    for _ in range(40):
        for kind in ('keyDown', 'keyUp'):
            driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'key': '9', 'code': 'Digit9', 'windowsVirtualKeyCode': 57, 'autoRepeat': kind == 'keyDown',
                **({'text': '9'} if kind == 'keyDown' else {})})
        time.sleep(0.03)
    held = driver.execute_script('return window.rewrites;')
    time.sleep(0.6)
    tasks = driver.execute_script('return window.keyTasks;')
    rewrites = driver.execute_script('return window.rewrites;')
    print('A key held in a sheet\'s field after 30,000 lines, 40 repeats 30 ms apart:')
    print(f'  each keystroke\'s task: median {statistics.median(tasks):.2f} ms, longest {max(tasks):.2f} ms (at most 2 ms)')
    print(f'  the address rewritten {held} times while the key repeats, {rewrites - held} once it stops')


# Formula 12 again and again: "12", then four values and "1" to repeat.
PASS = ['10', '1000', '1000', '1000', '1']


def session_lines(count):
    lines = ['12']
    while len(lines) < count:
        lines.extend(PASS)
    return lines[:count]


PLAIN_SIZE = 400 * 1024


def first_prompts(driver, page, plain, slowdown):
    """Load to first prompt of the page and of the plain page, medians of
    LOADS loads each, alternating, with the CPU slowed `slowdown` times."""
    driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': slowdown})
    page_times, plain_times = [], []
    for _ in range(LOADS):
        page_times.append(first_prompt(driver, browser.page_address(page)))
        plain_times.append(first_prompt(driver, browser.page_address(plain)))
    driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 1})
    return statistics.median(page_times), statistics.median(plain_times)


def main():
    page, work = sys.argv[1:3]
    plain = plain_page(os.path.join(work, 'plain.html'), PLAIN_SIZE)
    driver = browser.start()
    try:
        print(f'Load to first prompt against a plain page of 400 KiB, median of {LOADS} loads each, alternating:')
        for slowdown, goal in ((4, ' (at most 1.5x)'), (1, '')):
            p, q = first_prompts(driver, page, plain, slowdown)
            print(f'  CPU slowed {slowdown}x: page {p:.1f} ms, plain page {q:.1f} ms: {p / q:.2f}x{goal}')

        # The first line ("12" at the menu) and the line that ends the first
        # pass (R3, which prints every result), each in a fresh session.
        first, first_pass = [], []
        for _ in range(SAMPLES):
            first_prompt(driver, browser.page_address(page))
            type_line(driver, '12', 1)
            first.append(answer(driver))
            for n, text in enumerate(PASS[:4], start=2):
                type_line(driver, text, n)
            first_pass.append(answer(driver))

        # The same lines after 500 typed lines.
        first_prompt(driver, browser.page_address(page))
        lines = session_lines(500 + 5 * SAMPLES + 1)
        started = time.monotonic()
        for n, text in enumerate(lines[:500], start=1):
            type_line(driver, text, n)
        typing = time.monotonic() - started
        later_pass = []
        for n, text in enumerate(lines[500:], start=501):
            type_line(driver, text, n)
            if (n - 1) % 5 == 4:  # R3: the line that ends a pass
                later_pass.append(answer(driver))
        address = driver.current_url

        def med(samples, i):
            return statistics.median(s[i] for s in samples)

        print(f'Answer to a line, median of {SAMPLES}: until the program waits again / until the frame that shows it')
        print(f'  first line of a session ("12"):     {med(first, 0):6.2f} ms / {med(first, 1):6.2f} ms')
        print(f'  last line of the first pass (R3):   {med(first_pass, 0):6.2f} ms / {med(first_pass, 1):6.2f} ms')
        print(f'  last line of a pass after 500 lines: {med(later_pass, 0):5.2f} ms / {med(later_pass, 1):6.2f} ms')
        print(f'  after 500 lines / first pass: {med(later_pass, 0) / med(first_pass, 0):.2f}x and '
              f'{med(later_pass, 1) / med(first_pass, 1):.2f}x (at most 2x)')
        print(f'  (typing the 500 lines through the driver took {typing:.1f} s)')

        # Opening the address of those 600 lines replays them.
        replays = []
        for _ in range(5):
            driver.get('about:blank')
            started = time.monotonic()
            driver.get(address)
            browser.wait_for_rest(driver, len(lines))
            replays.append((time.monotonic() - started) * 1000)
        print(f'Replay of the address of {len(lines)} lines, load to the last prompt: '
              f'median {statistics.median(replays):.0f} ms of 5')

        long_screen(driver, page)
        held_key(driver, page)
    finally:
        browser.stop(driver)


if __name__ == '__main__':
    main()
