#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""steamhp in a pseudo-terminal, every byte it writes fed to an independent terminal emulator.

The emulator is pyte, given the erase behaviour of the terminal named by TERM: with back-colour
erase (bce) an erase fills cells with the current background, without it with the default colours
(pyte by itself only recolours cells that were written before). For each TERM the test checks
the colours of the written cells, that the whole screen is green where colour is sent, the cursor,
that no sequences are sent where none belong, and the colours left for the text that follows the
program. Then, under an interactive bash with job control in the pseudo-terminal: Ctrl-Z and `bg`,
and a start with `&`, each followed by `fg`.

Usage: pty_emulator_test.py PATH/TO/steamhp [TERMINFO-DIR]
Exit status 77 (skipped) where pyte is not installed.
"""

import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

try:
    import pyte
except ImportError:
    print("pyte is not installed (Debian: python3-pyte): skipped")
    sys.exit(77)

PROGRAM = os.path.realpath(sys.argv[1])
TERMINFO = sys.argv[2] if len(sys.argv) > 2 else None
ROWS, COLUMNS = 25, 80
TIMEOUT = float(os.environ.get("STEAMHP_TERMINAL_TIMEOUT", "30"))

# The screen after a run that takes every default, and the prompts as the program writes them.
with open(os.path.join(os.path.dirname(os.path.realpath(__file__)), "all_defaults_screen.txt"),
          encoding="ascii") as screen_file:
    DEFAULT_SCREEN = screen_file.read().splitlines()
PROMPTS = [row + " " for row in DEFAULT_SCREEN if row.endswith(" ?")]

# The program's colours as pyte keeps them: bright yellow is brown with bold, whether it came as
# SGR 93 or as SGR 33 and 1.
YELLOW_ON_GREEN = ("brown", "green", True)
DEFAULT_COLOURS = ("default", "default", False)

failures = []
sessions = []


def fail(case, message):
    failures.append(f"[{case}] {message}")
    print(f"FAIL [{case}]: {message}", file=sys.stderr)


class Screen(pyte.Screen):
    """pyte's screen, erasing every cell of the erased area the way the terminal does."""

    def __init__(self, columns, lines, bce):
        super().__init__(columns, lines)
        self.bce = bce

    def blank(self):
        return self.cursor.attrs._replace(data=" ") if self.bce else self.default_char

    def erase_in_line(self, how=0, *args, **kwargs):
        columns = {0: range(self.cursor.x, self.columns), 1: range(self.cursor.x + 1)}
        self.dirty.add(self.cursor.y)
        for x in columns.get(how, range(self.columns)):
            self.buffer[self.cursor.y][x] = self.blank()

    def erase_in_display(self, how=0, *args, **kwargs):
        rows = {0: range(self.cursor.y + 1, self.lines), 1: range(self.cursor.y)}
        for y in rows.get(how, range(self.lines)):
            self.dirty.add(y)
            for x in range(self.columns):
                self.buffer[y][x] = self.blank()
        if how in (0, 1):
            self.erase_in_line(how)

    def index(self):
        scrolls = self.cursor.y == (self.margins.bottom if self.margins else self.lines - 1)
        super().index()
        if scrolls and self.bce:
            for x in range(self.columns):
                self.buffer[self.cursor.y][x] = self.blank()

    def text(self):
        return [line.rstrip() for line in self.display]

    def colours(self, y, x):
        c = self.buffer[y][x]
        return (c.fg, c.bg, c.bold)


def has_bce(term):
    """Whether the terminfo entry of `term` has back-colour erase, by the system's infocmp."""
    env = environment(term)
    entry = subprocess.run(["infocmp", "-1", term], env=env, capture_output=True, text=True)
    return re.search(r"^\s*bce,", entry.stdout, re.M) is not None


class Session:
    """A process in a new session on a new pseudo-terminal of 80x25, whose output goes to `screen`."""

    def __init__(self, argv, env, screen):
        self.screen = screen
        self.stream = pyte.ByteStream(screen)
        self.raw = b""
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.pid = os.fork()
        if self.pid == 0:
            os.close(master)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            os.close(slave)
            for sig in (signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE, signal.SIGTSTP,
                        signal.SIGTTIN, signal.SIGTTOU):
                signal.signal(sig, signal.SIG_DFL)
            os.execve(argv[0], argv, env)
        os.close(slave)
        self.master = master
        self.status = None
        sessions.append(self)

    def feed(self, data):
        self.raw += data
        self.stream.feed(data)

    def read_some(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # EIO: every process on the terminal has closed it
            data = b""
        if not data:
            return None
        self.feed(data)
        return True

    def wait_for(self, case, text, since=0):
        """Reads until `text` (bytes) is in the output from offset `since`; returns its end."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = self.raw.find(text, since)
            if found >= 0:
                return found + len(text)
            if time.monotonic() > deadline or self.read_some(0.05) is None:
                raise TimeoutError(f"[{case}] no {text!r}; screen:\n" + "\n".join(self.screen.text()))

    def settle(self, seconds=0.2):
        """Reads whatever comes within `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.read_some(0.02) is not None:
            pass

    def send(self, data):
        os.write(self.master, data)

    def close(self):
        """Hangs up the terminal, as a closed window does, and ends what is left."""
        if self.status is not None:
            return
        os.close(self.master)
        time.sleep(0.1)
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        self.status = "hung up"

    def finish(self):
        """Reads to the end of the output and waits for the process; returns its exit status."""
        deadline = time.monotonic() + TIMEOUT
        while self.read_some(0.05) is not None and time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.settle(0.05)
                self.status = os.waitstatus_to_exitcode(status)
                break
        if self.status is None:
            _, status = os.waitpid(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(status)
        os.close(self.master)
        return self.status


def environment(term):
    env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "HOME": "/nonexistent"}
    if term is not None:
        env["TERM"] = term
    if TERMINFO:
        env["TERMINFO"] = TERMINFO
    return env


def answer_all(session, case, since=0):
    for prompt in PROMPTS:
        since = session.wait_for(case, prompt.encode(), since)
        session.send(b"\r")
    return since


def expect_rows(case, screen, first, want):
    rows = screen.text()
    for i, text in enumerate(want):
        if rows[first + i] != text:
            fail(case, f"row {first + i} is {rows[first + i]!r}, expected {text!r}")


def expect_text_colours(case, screen, y, text, colours):
    """The row y holds `text` and its cells have the colours."""
    x = screen.text()[y].find(text)
    if x < 0:
        fail(case, f"row {y} has no {text!r}")
        return
    got = {screen.colours(y, x + i) for i in range(len(text))}
    if got != {colours}:
        fail(case, f"{text!r} in row {y} has colours {sorted(got)}, expected {colours}")


def expect_whole_screen(case, screen, colours, rows=range(ROWS)):
    wrong = [(y, x) for y in rows for x in range(COLUMNS) if screen.colours(y, x) != colours]
    if wrong:
        y, x = wrong[0]
        fail(case, f"{len(wrong)} cells not {colours}; the first at row {y} column {x}: "
                   f"{screen.colours(y, x)}")


def sgr_sequences(data):
    return re.findall(rb"\x1b\[[0-9;]*m", data)


# The shell's text before the program, the program with Enter at every prompt, then the shell's
# text after it.
SHELL_BEFORE = b"text left by the shell\r\n$ steamhp\r\n"
SHELL_AFTER = "after the program"

# TERM -> whether colour is sent, whether the screen is cleared.
TERMINALS = [
    ("xterm-256color", True, True),
    ("linux", True, True),
    ("screen", True, True),
    ("vt100", False, True),
    ("xterm-mono", False, True),
    ("steamhp-16-nobce", True, True),
    ("steamhp-unknown-terminal", False, False),
]


def check_terminal(term, coloured, cleared):
    case = f"TERM={term}"
    session = Session([PROGRAM], environment(term), Screen(COLUMNS, ROWS, has_bce(term)))
    # Shown before anything the program writes is read.
    session.stream.feed(SHELL_BEFORE)
    answer_all(session, case)
    status = session.finish()
    session.stream.feed(f"{SHELL_AFTER}\r\n".encode())
    screen = session.screen
    if status != 0:
        fail(case, f"exit status {status}")

    first = 0 if cleared else 2
    expect_rows(case, screen, first, DEFAULT_SCREEN + [SHELL_AFTER])
    if not cleared:
        expect_rows(case, screen, 0, ["text left by the shell", "$ steamhp"])
    after_row = first + len(DEFAULT_SCREEN)
    if (screen.cursor.y, screen.cursor.x) != (after_row + 1, 0):
        fail(case, f"cursor at row {screen.cursor.y} column {screen.cursor.x}")

    if coloured:
        expect_whole_screen(case, screen, YELLOW_ON_GREEN, range(after_row))
        for y, text in enumerate(DEFAULT_SCREEN):
            if text:
                expect_text_colours(case, screen, y, text, YELLOW_ON_GREEN)
    else:
        expect_whole_screen(case, screen, DEFAULT_COLOURS)
        if sgr_sequences(session.raw):
            fail(case, f"colours sent: {sgr_sequences(session.raw)}")
    if not cleared and b"\x1b" in session.raw:
        fail(case, f"control sequences sent: {session.raw[:80]!r}")
    expect_text_colours(case, screen, after_row, SHELL_AFTER, DEFAULT_COLOURS)


# Job control: an interactive bash without line editing (so that it writes no control sequences
# of its own) on the terminal, TERM=xterm-256color unless a case says otherwise.
def shell_session(case, term="xterm-256color"):
    env = environment(term)
    env["PS1"] = "$ "
    screen = Screen(COLUMNS, ROWS, has_bce(term))
    session = Session(["/bin/bash", "--norc", "--noprofile", "--noediting", "-i"], env, screen)
    session.wait_for(case, b"$ ")
    return session


def run_command(session, case, command):
    """Types a command line at the shell's prompt; returns the offset after its next prompt."""
    start = len(session.raw)
    session.send(command.encode() + b"\r")
    return session.wait_for(case, b"\r\n$ ", session.wait_for(case, command.encode(), start))


def last_row(screen):
    rows = [i for i, text in enumerate(screen.text()) if text]
    return rows[-1] if rows else 0


def expect_shell_text_in_default_colours(session, case, text):
    run_command(session, case, f"echo {text}")
    rows = [i for i, row in enumerate(session.screen.text()) if row == text]
    if not rows:
        fail(case, f"the shell's {text!r} is not on the screen")
        return
    expect_text_colours(case, session.screen, rows[-1], text, DEFAULT_COLOURS)


def wait_until_stopped(session, case):
    """Asks the shell for its jobs until the program's job is stopped."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        start = len(session.raw)
        end = run_command(session, case, "jobs")
        if b"Stopped" in session.raw[start:end]:
            return
        if time.monotonic() > deadline:
            raise TimeoutError(f"[{case}] the program never stopped")
        time.sleep(0.05)


def end_shell(session, case, since):
    """Once the shell's prompt is back after the offset `since`: its text, and exit."""
    session.wait_for(case, b"$ ", since)
    expect_shell_text_in_default_colours(session, case, SHELL_AFTER)
    session.send(b"exit\r")
    session.finish()


def check_stop_then_bg_then_fg():
    case = "Ctrl-Z, bg, fg"
    session = shell_session(case)
    session.send(PROGRAM.encode() + b"\r")
    since = session.wait_for(case, PROMPTS[0].encode())
    session.send(b"\r")
    since = session.wait_for(case, PROMPTS[1].encode(), since)
    session.send(b"\x1a")  # Ctrl-Z
    stopped = session.wait_for(case, b"\r\n$ ", since)
    if b"\x1b(B\x1b[m" not in session.raw[since:stopped]:
        fail(case, f"no reset before the shell's prompt: {session.raw[since:stopped]!r}")
    expect_text_colours(case, session.screen, last_row(session.screen), "$", DEFAULT_COLOURS)

    # Continued in the background, the program stops at its read and sends nothing.
    background = run_command(session, case, "bg")
    wait_until_stopped(session, case)
    expect_shell_text_in_default_colours(session, case, "shell text while in the background")
    if b"\x1b" in session.raw[background:]:
        fail(case, f"sent in the background: {session.raw[background:]!r}")

    # In the foreground again: its colours and the prompt it waits at.
    start = len(session.raw)
    session.send(b"fg\r")
    shown = session.wait_for(case, b"\x1b[42m\x1b[93m" + PROMPTS[1].encode(), start)
    session.settle()
    y = last_row(session.screen)
    if session.screen.text()[y] != PROMPTS[1].rstrip():
        fail(case, f"the last row is {session.screen.text()[y]!r}, not the prompt")
    if (session.screen.cursor.y, session.screen.cursor.x) != (y, len(PROMPTS[1])):
        fail(case, "the cursor is not after the prompt")
    session.send(b"\r")
    for prompt in PROMPTS[2:]:
        shown = session.wait_for(case, prompt.encode(), shown)
        session.send(b"\r")
    total = DEFAULT_SCREEN[-1]
    done = session.wait_for(case, total.encode(), shown)
    expect_text_colours(case, session.screen, session.screen.text().index(total), total,
                        YELLOW_ON_GREEN)
    end_shell(session, case, done)


def check_stop_then_fg_without_colour():
    case = "Ctrl-Z, fg, TERM=xterm-mono"
    session = shell_session(case, "xterm-mono")
    session.send(PROGRAM.encode() + b"\r")
    since = session.wait_for(case, PROMPTS[0].encode())
    session.send(b"\x1a")
    session.wait_for(case, b"\r\n$ ", since)
    start = len(session.raw)
    session.send(b"fg\r")
    shown = session.wait_for(case, b"\r\n" + PROMPTS[0].encode(), start)
    session.settle()
    if session.screen.text()[last_row(session.screen)] != PROMPTS[0].rstrip():
        fail(case, "the prompt is not shown again")
    session.send(b"\r")
    for prompt in PROMPTS[1:]:
        shown = session.wait_for(case, prompt.encode(), shown)
        session.send(b"\r")
    end_shell(session, case, session.wait_for(case, DEFAULT_SCREEN[-1].encode(), shown))
    if sgr_sequences(session.raw):
        fail(case, f"colours sent: {sgr_sequences(session.raw)}")


def check_start_in_background_then_fg():
    case = "started with &, fg"
    session = shell_session(case)
    start = len(session.raw)
    run_command(session, case, PROGRAM + " &")
    wait_until_stopped(session, case)
    expect_shell_text_in_default_colours(session, case, "shell text while in the background")
    if b"\x1b" in session.raw[start:] or b"STEAM" in session.raw[start:]:
        fail(case, f"sent in the background: {session.raw[start:]!r}")

    # In the foreground: the whole green screen, the title and the first prompt.
    start = len(session.raw)
    session.send(b"fg\r")
    session.wait_for(case, PROMPTS[0].encode(), start)
    session.settle()
    expect_rows(case, session.screen, 0, DEFAULT_SCREEN[:3] + [""] * (ROWS - 3))
    expect_whole_screen(case, session.screen, YELLOW_ON_GREEN)
    answer_all(session, case, start)
    end_shell(session, case, session.wait_for(case, DEFAULT_SCREEN[-1].encode(), start))


def main():
    checks = [lambda t=t: check_terminal(*t) for t in TERMINALS]
    checks += [check_stop_then_bg_then_fg, check_stop_then_fg_without_colour,
               check_start_in_background_then_fg]
    for check in checks:
        try:
            check()
        except TimeoutError as timeout:
            failures.append(str(timeout))
            print(f"FAIL {timeout}", file=sys.stderr)
        for session in sessions:
            session.close()
        sessions.clear()
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("pseudo-terminal emulator test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
