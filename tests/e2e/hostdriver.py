"""The real host as a player's device, for the stress runs: started headless on a script pipe, asked one command
at a time, read back as a scene tree, and killed without warning when a run wants a crash.

Also the pieces every stress check shares: the environment the host needs, a loopback gateway that fails, stalls
and lies, and the sanitizer reports in a host's standard error."""

import http.server
import json
import os
import pathlib
import random
import re
import select
import signal
import socket
import socketserver
import subprocess
import threading
import time

# Nodes that take a tap. The loading and game scenes build their buttons from these.
BUTTON_TYPES = ("PzCoreButton", "ControlButton", "ObButton", "MenuItem", "MenuItemSprite", "MenuItemImage", "Button")
WINDOW = (640, 1136)
FRAME_SECONDS = 1 / 60
# A command answers within this much wall time, or the host is taken for hung.
ANSWER_TIMEOUT_SECONDS = 240
SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: |SUMMARY: AddressSanitizer")
SOURCE_ROOT = pathlib.Path(__file__).resolve().parents[2]


def host_environment(host):
    """The environment of a host binary in build/<preset>/: its assets, no display, no sound device."""
    build = pathlib.Path(host).resolve().parent
    env = dict(os.environ)
    env.setdefault("TEMBRIL_ASSETS", str(build / "assets") + "/")
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"})
    # The tests' sanitizer options, unless the caller gives its own.
    env.setdefault("ASAN_OPTIONS", "handle_segv=0:detect_leaks=1:intercept_tls_get_addr=0")
    env.setdefault("LSAN_OPTIONS", "suppressions=" + str(SOURCE_ROOT / "tests/support/lsan.supp"))
    return env


class HostGone(Exception):
    """The host ended or stopped answering while a command was out."""


class Host:
    """One run of the host on a data folder. Standard error goes to a file, to be searched afterwards."""

    def __init__(self, binary, data_dir, extra=(), log_path=None, wrapper=(), limits=None):
        self.data_dir = pathlib.Path(data_dir)
        self.log_path = pathlib.Path(log_path or str(data_dir) + ".log")
        self.frames = 0
        self.answers = 0
        self._log = open(self.log_path, "ab")
        args = [*wrapper, str(binary), "--headless", "--script", "-", "--data-dir", str(self.data_dir), *extra]
        self._process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log,
                                         env=host_environment(binary), preexec_fn=limits, cwd=self.data_dir.parent)
        self._buffer = b""

    @property
    def pid(self):
        return self._process.pid

    def alive(self):
        return self._process.poll() is None

    def send(self, command):
        """Sends a command without waiting for its answer (for a kill during it)."""
        try:
            self._process.stdin.write((command + "\n").encode())
            self._process.stdin.flush()
        except (BrokenPipeError, ValueError) as error:
            raise HostGone(f"host gone before '{command}'") from error

    def answer(self, command="", timeout=ANSWER_TIMEOUT_SECONDS):
        deadline = time.monotonic() + timeout
        while b"\n" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise HostGone(f"no answer to '{command}' in {timeout} s")
            ready, _, _ = select.select([self._process.stdout], [], [], left)
            if ready:
                chunk = os.read(self._process.stdout.fileno(), 65536)
                if not chunk:
                    raise HostGone(f"host ended during '{command}' (exit {self._process.wait()})")
                self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        self.answers += 1
        return line.decode("utf-8", "replace")

    def ask(self, command, frames=0):
        self.send(command)
        self.frames += frames
        return self.answer(command)

    def ask_json(self, command):
        reply = self.ask(command)
        if not reply.startswith("ok "):
            return None
        return json.loads(reply[3:])

    def tree(self):
        return self.ask_json("tree") or []

    def stored(self, key):
        reply = self.ask(f"stored {key}")
        return json.loads(reply[3:]) if reply.startswith("ok ") else None

    def wait(self, seconds):
        return self.ask(f"wait {seconds:.3f}", frames=round(seconds / FRAME_SECONDS))

    def kill9(self):
        if self.alive():
            self._process.send_signal(signal.SIGKILL)
        self._process.wait()
        self._close()

    def finish(self, timeout=120):
        """Closes the script, so the host goes to the background and exits; its exit code."""
        try:
            self._process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            code = self._process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self._process.kill()
            code = "hung at exit"
        self._close()
        return code

    def _close(self):
        for stream in (self._process.stdin, self._process.stdout):
            try:
                stream.close()
            except (BrokenPipeError, OSError):
                pass
        self._log.close()

    def log_text(self):
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def sanitizer_report(self):
        """The first lines of a sanitizer report in this run's standard error, or None."""
        text = self.log_text()
        match = SANITIZER_REPORT.search(text)
        return text[max(0, match.start() - 200):match.start() + 3000] if match else None


def buttons(tree):
    """The visible buttons that lie in the window, as (name, centre x, centre y); a button and the control inside
    it, at one place, count once."""
    out, places = [], set()
    for index, node in enumerate(tree):
        if node.get("type") not in BUTTON_TYPES:
            continue
        left, top, width, height = node.get("box", [0, 0, 0, 0])
        if (width <= 0 or height <= 0) and index + 1 < len(tree):
            # A sprite button has no size of its own; its picture, drawn next, gives the place.
            left, top, width, height = tree[index + 1].get("box", [0, 0, 0, 0])
        x, y = left + width / 2, top + height / 2
        place = (round(x / 8), round(y / 8))
        if width > 4 and height > 4 and 0 <= x < WINDOW[0] and 0 <= y < WINDOW[1] and place not in places:
            places.add(place)
            out.append((node.get("name", ""), x, y))
    return out


def wait_for_buttons(host, limit_seconds=30, step=0.5):
    """Runs frames until a button shows; its list, or [] after the limit of game time."""
    waited = 0.0
    while True:
        found = buttons(host.tree())
        if found or waited >= limit_seconds:
            return found
        host.wait(step)
        waited += step


class LyingGateway:
    """Every server on one loopback port, answering each request with a seeded choice of fault: an error status, a
    stall, a dropped connection, a body cut short, or plausible JSON with wrong types and garbage."""

    FAULTS = ("status", "stall", "drop", "cut", "lie", "garbage", "empty")

    def __init__(self, seed):
        self._random = random.Random(seed)
        self._lock = threading.Lock()
        self._stopping = threading.Event()
        self.requests = 0
        gateway = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                gateway.serve(self)

            do_POST = do_GET
            do_PUT = do_GET

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

        self._server = Server(("127.0.0.1", 0), Handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def address(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}"

    def _choose(self):
        with self._lock:
            self.requests += 1
            return self._random.choice(self.FAULTS), self._random.random(), self._random.getrandbits(32)

    def serve(self, handler):
        length = int(handler.headers.get("Content-Length") or 0)
        if length:
            handler.rfile.read(min(length, 1 << 20))
        fault, amount, seed = self._choose()
        body = self._lie(random.Random(seed)).encode()
        try:
            if fault == "status":
                self._reply(handler, random.Random(seed).choice([400, 403, 404, 500, 502, 503]), body)
            elif fault == "stall":
                self._stopping.wait(amount * 20)
                self._reply(handler, 200, body)
            elif fault == "drop":
                handler.connection.shutdown(socket.SHUT_RDWR)
            elif fault == "cut":
                handler.send_response(200)
                handler.send_header("Content-Length", str(len(body) * 2 + 10))
                handler.end_headers()
                handler.wfile.write(body[:len(body) // 2])
                handler.wfile.flush()
                handler.connection.shutdown(socket.SHUT_RDWR)
            elif fault == "garbage":
                self._reply(handler, 200, random.Random(seed).randbytes(int(amount * 4096)))
            elif fault == "empty":
                self._reply(handler, 200, b"")
            else:
                self._reply(handler, 200, body)
        except OSError:
            pass
        handler.close_connection = True

    @staticmethod
    def _reply(handler, status, body):
        handler.send_response(status)
        handler.send_header("Content-Type", "application/json")
        handler.send_header("Content-Length", str(len(body)))
        handler.end_headers()
        handler.wfile.write(body)

    @staticmethod
    def _lie(rng):
        """JSON that looks like an answer but holds the wrong types, out-of-range numbers and odd texts."""
        values = [None, True, -1, 0, 2 ** 63, -2 ** 31, 1e308, "", "x" * 300, "\u202e\ufffd", [], {}, [1, "a", None],
                  {"code": "1", "data": "oops"}, {"code": 0, "data": [None]}]
        keys = ["code", "ret", "data", "status", "list", "time", "ip", "version", "url", "ads", "config", "result"]
        return json.dumps({rng.choice(keys): rng.choice(values) for _ in range(rng.randint(0, 6))})

    def stop(self):
        self._stopping.set()
        self._server.shutdown()
        self._server.server_close()
