"""Headless Chromium driven through Debian's chromedriver, for the page's
tests and benchmarks: nothing is downloaded, and every run has a fresh
profile. Also the page's own states, as the page publishes them."""

import os
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMEDRIVER = '/usr/bin/chromedriver'


def start(width=1280, height=900):
    """A browser with a fresh profile and every network feature it would
    start on its own turned off; --no-sandbox only when running as root."""
    profile = tempfile.mkdtemp(prefix='autocorreccion-chromium-')
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium')
    for argument in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update', '--disable-sync',
                     '--disable-default-apps', '--disable-extensions', '--mute-audio',
                     f'--user-data-dir={profile}', f'--window-size={width},{height}'):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.profile_directory = profile
    return driver


def stop(driver):
    try:
        driver.quit()
    finally:
        shutil.rmtree(driver.profile_directory, ignore_errors=True)


def page_address(page, fragment='', query=''):
    return ('file://' + os.path.abspath(page) + (('?' + query) if query else '')
            + (('#' + fragment) if fragment else ''))


def state(driver):
    """The page's state, lines read and screen, read at one moment."""
    return driver.execute_script(
        'return [document.body.dataset.estado, Number(document.body.dataset.lineas || 0),'
        ' document.getElementById("pantalla").textContent];')


def wait_for_rest(driver, lines_read=None, timeout=20):
    """Waits until the program waits for input or has ended (and, when
    given, has read that many lines); returns (state, lines, screen)."""
    deadline = time.monotonic() + timeout
    while True:
        current = state(driver)
        if current[0] == 'terminado' or (current[0] == 'esperando' and (lines_read is None or current[1] >= lines_read)):
            return current
        if time.monotonic() > deadline:
            raise AssertionError(f'the page did not come to rest: state {current[0]}, {current[1]} lines read')
        time.sleep(0.005)


def console_errors(driver):
    """Errors the page's console has seen since last asked."""
    return [entry for entry in driver.get_log('browser') if entry.get('level') == 'SEVERE']
