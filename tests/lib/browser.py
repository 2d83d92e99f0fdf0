"""Headless Chromium driven through Debian's chromedriver, for the page's
tests and benchmarks: nothing is downloaded, and every run has a fresh
profile. Also the page's own states, as the page publishes them."""

import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import TimeoutException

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


def state(driver, with_screen=True):
    """The page's state, lines read and screen (when asked for), read at one
    moment."""
    screen = 'document.getElementById("pantalla").textContent' if with_screen else "''"
    return driver.execute_script(
        f'return [document.body.dataset.estado, Number(document.body.dataset.lineas || 0), {screen}];')


# Resolves once the page is at rest, told by its attributes changing: no
# polling, so that waiting takes nothing from the page.
AT_REST = """
const lines = arguments[0];
const done = arguments[arguments.length - 1];
const body = document.body;
const ready = () => {
  const state = body.dataset.estado;
  return (state === 'terminado' || (state === 'esperando' && (lines === null || Number(body.dataset.lineas || 0) >= lines))) &&
    body.dataset.direccion !== 'pendiente';
};
if (ready()) {
  done(true);
} else {
  const observer = new MutationObserver(() => {
    if (ready()) {
      observer.disconnect();
      done(true);
    }
  });
  observer.observe(body, {attributes: true});
}
"""


def wait_for_rest(driver, lines_read=None, timeout=20, with_screen=True):
    """Waits until the program waits for input or has ended (and, when
    given, has read that many lines) and its address has caught up; returns
    (state, lines, screen), the screen left out when not asked for (a long
    one is slow to fetch)."""
    driver.set_script_timeout(timeout)
    try:
        driver.execute_async_script(AT_REST, lines_read)
    except TimeoutException:
        current = state(driver, False)
        raise AssertionError(f'the page did not come to rest: state {current[0]}, {current[1]} lines read') from None
    return state(driver, with_screen)


def console_errors(driver):
    """Errors the page's console has seen since last asked."""
    return [entry for entry in driver.get_log('browser') if entry.get('level') == 'SEVERE']
