#!/usr/bin/env python3
"""A machine control on the far end of a pty pair, for the RS232 scenarios.

  nc_control.py receive PTY EXPECTED RESULT [--xoff-after N --pause S] [--idle S]
      Takes a program as the control's reader does: after N bytes it holds the
      sender with XOFF for S seconds and lets it go on with XON. When the line
      has been quiet for --idle seconds after the first byte (or the expected
      length has arrived and stayed quiet), it compares the bytes with the
      file EXPECTED and writes "OK <bytes> <seconds> <paused>" or
      "DIFF <bytes> <first differing offset>" to RESULT. <seconds> runs from the
      first to the last byte.
  nc_control.py send PTY FILE GO [--stop-after N]
      Waits until the file GO exists, then sends FILE as the control does when
      it punches a program out; with --stop-after it stops answering after N
      bytes (the rest never comes).
  nc_control.py hold PTY RESULT
      Lets a few bytes through, then holds the sender with XOFF and never
      answers again; writes "HELD <bytes>" to RESULT once the line is held.

receive and hold create RESULT.ready once the pty is open, receive also
RESULT.paused when it has sent XOFF.
Only the pty given is touched; no real serial device is ever opened.
"""
import os
import select
import sys
import termios
import time
import tty

XON, XOFF = b"\x11", b"\x13"


def open_pty(path):
    if not os.path.realpath(path).startswith("/dev/pts/"):
        sys.exit(f"{path} is not a pty")
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    attrs = termios.tcgetattr(fd)
    attrs[0] &= ~(termios.IXON | termios.IXOFF)  # the control's own side passes XON/XOFF
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    return fd


def announce_ready(result):
    """Tells the scenario that the pty is open: what comes now is read."""
    open(result + ".ready", "w").close()


def write_result(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text + "\n")
    os.replace(tmp, path)


def receive(pty, expected_path, result, xoff_after=None, pause=0.0, idle=3.0):
    expected = open(expected_path, "rb").read()
    fd = open_pty(pty)
    announce_ready(result)
    got = bytearray()
    first = last = None
    paused = False
    while True:
        ready, _, _ = select.select([fd], [], [], idle if first else 600)
        if not ready:
            break
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        now = time.monotonic()
        first = first or now
        last = now
        got += chunk
        if xoff_after is not None and not paused and len(got) >= xoff_after:
            os.write(fd, XOFF)
            open(result + ".paused", "w").close()
            time.sleep(pause)
            os.write(fd, XON)
            paused = True
    if bytes(got) == expected:
        write_result(result, f"OK {len(got)} {0 if first is None else last - first:.3f} {int(paused)}")
    else:
        n = next((i for i, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
        write_result(result, f"DIFF {len(got)} {n}")


def send(pty, path, go, stop_after=None):
    data = open(path, "rb").read()
    if stop_after is not None:
        data = data[:stop_after]
    fd = open_pty(pty)
    while not os.path.exists(go):
        time.sleep(0.05)
    view = memoryview(data)
    while view:
        n = os.write(fd, view[:4096])
        view = view[n:]
    termios.tcdrain(fd)
    time.sleep(600 if stop_after is not None else 30)  # keep the pty open


def hold(pty, result):
    fd = open_pty(pty)
    announce_ready(result)
    got = 0
    while got < 1000:
        select.select([fd], [], [])
        got += len(os.read(fd, 1000 - got))
    os.write(fd, XOFF)
    time.sleep(0.5)
    while select.select([fd], [], [], 0.5)[0]:  # what was on its way
        got += len(os.read(fd, 65536))
    write_result(result, f"HELD {got}")
    time.sleep(600)


def option(args, name, kind, default):
    if name in args:
        i = args.index(name)
        value = kind(args[i + 1])
        del args[i:i + 2]
        return value
    return default


def main():
    args = sys.argv[1:]
    mode = args.pop(0)
    if mode == "receive":
        xoff_after = option(args, "--xoff-after", int, None)
        pause = option(args, "--pause", float, 0.0)
        idle = option(args, "--idle", float, 3.0)
        receive(args[0], args[1], args[2], xoff_after, pause, idle)
    elif mode == "send":
        stop_after = option(args, "--stop-after", int, None)
        send(args[0], args[1], args[2], stop_after)
    elif mode == "hold":
        hold(args[0], args[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
