#!/usr/bin/python3
"""Takes the README's pictures of the page (docs/pagina-escritorio.png and
docs/pagina-telefono.png) in headless Chromium, from a session kept in the
address: formula 12 with its results on the screen.
Run after `make web`: /usr/bin/python3 docs/screenshots.py"""

import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(here, '..', 'tests', 'lib'))

import browser  # noqa: E402

PAGE = os.path.join(here, '..', 'build', 'web', 'index.html')
SESSION = '12%0A12%0A1000%0A2000%0A2000%0A'


def shoot(driver, path, lines):
    driver.get('about:blank')
    driver.get(browser.page_address(PAGE, SESSION))
    browser.wait_for_rest(driver, lines)
    time.sleep(0.3)  # the screen scrolled to its end
    driver.save_screenshot(path)
    print(path)


def main():
    driver = browser.start(width=1000, height=900)
    try:
        shoot(driver, os.path.join(here, 'pagina-escritorio.png'), 5)
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True})
        driver.execute_cdp_cmd('Emulation.setEmulatedMedia',
                               {'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
        shoot(driver, os.path.join(here, 'pagina-telefono.png'), 5)
    finally:
        browser.stop(driver)


if __name__ == '__main__':
    main()
