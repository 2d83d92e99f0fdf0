"""The terminal's screens for a session: the native program typed into one
line at a time, each line given only once the program waits for it (asleep
in a read of standard input with nothing left to read), so that the output
it wrote before each read is known. A terminal shows each typed line after
the output written before the program read it; the screen is what follows
the last clear (a form feed on a pipe)."""

import array
import fcntl
import os
import select
import subprocess
import termios
import time


def _waiting_for_input(pid, stdin_fd):
    try:
        with open(f'/proc/{pid}/stat') as stat:
            asleep = stat.read().rsplit(')', 1)[1].split()[0] == 'S'
        with open(f'/proc/{pid}/syscall') as syscall:
            fields = syscall.read().split()
    except (FileNotFoundError, ProcessLookupError):
        return False
    if not asleep or len(fields) < 2 or fields[0] != '0' or int(fields[1], 16) != 0:
        return False
    pending = array.array('i', [0])
    fcntl.ioctl(stdin_fd, termios.FIONREAD, pending)
    return pending[0] == 0


def _drain(stdout_fd, sink):
    while True:
        ready, _, _ = select.select([stdout_fd], [], [], 0)
        if not ready:
            return
        chunk = os.read(stdout_fd, 1 << 16)
        if not chunk:
            return
        sink += chunk


def run(program, lines, arguments=(), timeout=20):
    """Runs the program on the lines (bytes, each ending in a newline), then
    end of input. Returns (output, read_points): every byte written, and for
    each line, and for the end of input after them, the length of the
    output written before the program waited for it; None where the program
    had ended."""
    process = subprocess.Popen([program, *arguments], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    stdin_fd = process.stdin.fileno()
    stdout_fd = process.stdout.fileno()
    output = bytearray()
    points = []
    deadline = time.monotonic() + timeout
    try:
        for line in [*lines, None]:
            while process.poll() is None:
                _drain(stdout_fd, output)
                # Asleep in read twice in a row: it is waiting, not waking.
                if _waiting_for_input(process.pid, stdin_fd):
                    time.sleep(0.002)
                    if _waiting_for_input(process.pid, stdin_fd):
                        break
                if time.monotonic() > deadline:
                    raise AssertionError(f'{program} neither read nor ended')
                time.sleep(0.0005)
            if process.poll() is not None:
                points.append(None)
                continue
            _drain(stdout_fd, output)
            points.append(len(output))
            if line is not None:
                os.write(stdin_fd, line)
        process.stdin.close()
        while True:
            chunk = os.read(stdout_fd, 1 << 16)
            if not chunk:
                break
            output += chunk
        process.wait(timeout=timeout)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return bytes(output), points


def echo_text(line_text):
    """A typed line as the terminal echoes it: control characters as ^C."""
    return ''.join(c if c in '\n\t' or (ord(c) >= 32 and ord(c) != 127)
                   else ('^?' if ord(c) == 127 else '^' + chr(ord(c) + 64)) for c in line_text)


def session_text(output, points, lines):
    """Everything the terminal showed, clears included (as form feeds), and
    the length of it at each moment the program waited (for each line it
    read, then for the end of input)."""
    shown = ''
    at = 0
    moments = []
    for point, line in zip(points, [*lines, b'']):
        if point is None:
            break
        shown += output[at:point].decode('utf-8', 'replace')
        at = point
        moments.append(len(shown))
        shown += echo_text(line.decode('utf-8', 'replace'))
    shown += output[at:].decode('utf-8', 'replace')
    return shown, moments


def screen(shown):
    """The screen: what follows the last clear."""
    return shown.rsplit('\f', 1)[-1]


def screens(output, points, lines):
    """The screen at each moment the program waited (before each line it
    read, then before the end of input), and the last screen."""
    shown, moments = session_text(output, points, lines)
    return [screen(shown[:moment]) for moment in moments] + [screen(shown)]
