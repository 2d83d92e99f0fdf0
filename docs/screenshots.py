#!/usr/bin/python3
"""Takes the pictures of the page in the README and the student's guide
(docs/guia-del-alumno.md) in headless Chromium, from
sessions kept in the address: the page on a desktop (docs/pagina-escritorio.png)
and on a phone, dark (docs/pagina-telefono.png), formula 12 with its results
on the screen and its picture; then the picture of each formula after the
first pass of its worked example (docs/dibujo-N.png).
Run after `make web`: /usr/bin/python3 docs/screenshots.py"""

import os
import sys
import time
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(here, '..', 'tests', 'lib'))

import browser  # noqa: E402
import program_tables  # noqa: E402
import transcript_list  # noqa: E402

PAGE = os.path.join(here, '..', 'build', 'web', 'index.html')
NATIVE = os.path.join(here, '..', 'build', 'autocorreccion')
TRANSCRIPTS = os.path.join(here, '..', 'tests', 'transcripts')
SESSION = '12%0A12%0A1000%0A2000%0A2000%0A'
LIST = os.path.join(here, '..', 'tests', 'transcripts.txt')


def worked_examples():
    """Each formula of the directory and its worked example, the first
    transcript under its heading in the list, drawn at the end of its first
    pass."""
    sections = transcript_list.by_formula(LIST)
    return {formula: sections[formula][0] for formula in program_tables.formulas(NATIVE)}


def first_pass(name):
    """The address of the example's lines up to the end of its first pass,
    and how many they are."""
    with open(os.path.join(TRANSCRIPTS, name + '.in')) as typed:
        lines = typed.read().split('\n')
    lines = lines[:program_tables.first_pass(NATIVE, lines)]
    return ''.join(urllib.parse.quote(line, safe="-_.!~*'()") + '%0A' for line in lines), len(lines)


def shoot(driver, path, fragment, lines, element=None):
    driver.get('about:blank')
    driver.get(browser.page_address(PAGE, fragment))
    browser.wait_for_rest(driver, lines)
    time.sleep(0.3)  # the screen scrolled to its end
    if element:
        driver.find_element('css selector', element).screenshot(path)
    else:
        driver.save_screenshot(path)
    print(path)


def main():
    driver = browser.start(width=1280, height=860)
    try:
        shoot(driver, os.path.join(here, 'pagina-escritorio.png'), SESSION, 5)
        for formula, name in worked_examples().items():
            shoot(driver, os.path.join(here, f'dibujo-{formula}.png'), *first_pass(name), '#dibujo svg')
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True})
        driver.execute_cdp_cmd('Emulation.setEmulatedMedia',
                               {'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
        shoot(driver, os.path.join(here, 'pagina-telefono.png'), SESSION, 5)
    finally:
        browser.stop(driver)


if __name__ == '__main__':
    main()
