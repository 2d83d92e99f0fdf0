#!/usr/bin/python3
"""The page's timings in headless Chromium, for bench/web.sh: the time from
load to the first prompt against a plain page of the same size (text and a
one-line script that marks the moment it has been read), and the time to
answer a line at the start of a session against after 500 typed lines.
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


def type_line(driver, text, lines_read):
    if text:
        driver.execute_cdp_cmd('Input.insertText', {'text': text})
    for kind in ('keyDown', 'keyUp'):
        driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
            'type': kind, 'key': 'Enter', 'code': 'Enter', 'windowsVirtualKeyCode': 13,
            **({'text': '\r'} if kind == 'keyDown' else {})})
    browser.wait_for_rest(driver, lines_read)


def answer(driver):
    """The last line's answer: until the program waited again, and until the
    frame that showed it."""
    time.sleep(0.04)
    return driver.execute_script(
        'return [Number(document.body.dataset.respuesta), Number(document.body.dataset.respuestaPintada)];')


# Formula 12 again and again: "12", then four values and "1" to repeat.
PASS = ['10', '1000', '1000', '1000', '1']


def session_lines(count):
    lines = ['12']
    while len(lines) < count:
        lines.extend(PASS)
    return lines[:count]


def main():
    page, work = sys.argv[1:3]
    size = os.path.getsize(page)
    plain = plain_page(os.path.join(work, 'plain.html'), size)
    driver = browser.start()
    try:
        page_times, plain_times = [], []
        for _ in range(LOADS):
            page_times.append(first_prompt(driver, browser.page_address(page)))
            plain_times.append(first_prompt(driver, browser.page_address(plain)))
        p, q = statistics.median(page_times), statistics.median(plain_times)
        print(f'Load to first prompt, median of {LOADS} loads each, alternating:')
        print(f'  page {p:.1f} ms, plain page of the same size {q:.1f} ms: {p / q:.2f}x (at most 1.5x)')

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
    finally:
        browser.stop(driver)


if __name__ == '__main__':
    main()
