#!/usr/bin/env python3
"""After a first visit the page plays offline: in headless Chromium (driven by chromedriver over
WebDriver), the service worker takes the page, the server stops, and a second visit still gets the
page, its faces, the engine (module and wasm) and the pictures of every pixel ratio from the
worker's cache, by the folder's address and by index.html's.

usage: offline_test.py SITE_FOLDER SERVE_WEB TEXTS_JSON
TEXTS_JSON is the windows' texts as the desktop's tree makes them (<build>/web/tables/texts.json).
Exits 77 (skipped) with a line saying why when the site has no page or the browser cannot start.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

SKIP = 77


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def call(method, url, body=None):
    data = json.dumps(body).encode() if body is not None else None
    request = urllib.request.Request(url, method=method, data=data,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=60) as response:
        return json.load(response)["value"]


def wait_for_driver(port, driver):
    for _ in range(100):
        if driver.poll() is not None:
            return False
        try:
            call("GET", f"http://127.0.0.1:{port}/status")
            return True
        except (urllib.error.URLError, ConnectionError):
            time.sleep(0.1)
    return False


def browser_options(profile):
    args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")
    return {"capabilities": {"alwaysMatch": {"goog:chromeOptions": {
        "binary": shutil.which("chromium") or "/usr/bin/chromium", "args": args}}}}


CONTROLLED = """const done = arguments[0];
navigator.serviceWorker.ready.then(() => {
  const wait = () => navigator.serviceWorker.controller ? done(true) : setTimeout(wait, 20);
  wait();
});"""

# The page's one module and the wasm: the menu is ready and its caption is the engine's title.
ENGINE = """const done = arguments[0];
const wait = () => document.body.dataset.ready
  ? done(document.getElementById('Velmor2-caption').textContent) : setTimeout(wait, 20);
wait();"""

FACES = """const done = arguments[0];
document.fonts.ready.then(() => done([...document.fonts].filter((f) => f.status === 'loaded')
  .map((f) => f.family + ' ' + f.weight).sort()));"""

# Every pixel ratio's pictures, as a zoom or another screen asks for them.
ART = """const done = arguments[0];
Promise.all(['1', '1.5', '2', '3'].flatMap((ratio) => ['title', 'pieces'].map((name) =>
  fetch(`art/${name}-${ratio}x.png`).then((r) => r.ok ? '' : name + ratio, () => name + ratio))))
  .then((missing) => done(missing.filter(Boolean)));"""


def main():
    site, serve_web, texts = sys.argv[1:]
    with open(texts, encoding="utf-8") as file:
        game_title = json.load(file)["Title"]
    if not os.path.exists(os.path.join(site, "index.html")):
        print("skipped: the site has no page (web/page/index.html) to visit")
        return SKIP
    if not shutil.which("chromedriver"):
        print("skipped: chromedriver is not installed")
        return SKIP
    site_port, driver_port = free_port(), free_port()
    server = subprocess.Popen([serve_web, site, str(site_port)], stdout=subprocess.PIPE, text=True)
    # The server prints its address once it listens: the first visit must not come before.
    server.stdout.readline()
    driver = subprocess.Popen(["chromedriver", f"--port={driver_port}"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    profile = tempfile.mkdtemp(prefix="velmor-offline-")
    try:
        if not wait_for_driver(driver_port, driver):
            print("skipped: chromedriver did not start")
            return SKIP
        try:
            session = call("POST", f"http://127.0.0.1:{driver_port}/session",
                           browser_options(profile))["sessionId"]
        except urllib.error.URLError as error:
            print(f"skipped: the browser cannot start ({error})")
            return SKIP
        base = f"http://127.0.0.1:{driver_port}/session/{session}"
        page = f"http://127.0.0.1:{site_port}/"
        failures = []
        call("POST", base + "/url", {"url": page})
        call("POST", base + "/execute/async", {"script": CONTROLLED, "args": []})
        faces_online = call("POST", base + "/execute/async", {"script": FACES, "args": []})

        server.send_signal(signal.SIGINT)
        server.wait()
        call("POST", base + "/url", {"url": page + "?seed=3"})
        title = call("POST", base + "/execute/sync", {"script": "return document.title", "args": []})
        engine = call("POST", base + "/execute/async", {"script": ENGINE, "args": []})
        faces_offline = call("POST", base + "/execute/async", {"script": FACES, "args": []})
        art_missing = call("POST", base + "/execute/async", {"script": ART, "args": []})
        call("POST", base + "/url", {"url": page + "index.html"})
        by_name = call("POST", base + "/execute/async", {"script": ENGINE, "args": []})
        call("DELETE", base)

        if title != game_title:
            failures.append(f"offline page title {title!r}")
        if engine != game_title:
            failures.append(f"offline engine gave {engine!r}")
        if not faces_offline or faces_offline != faces_online:
            failures.append(f"faces offline {faces_offline} against online {faces_online}")
        if art_missing:
            failures.append(f"pictures missing offline: {art_missing}")
        if by_name != game_title:
            failures.append(f"offline index.html gave {by_name!r}")
        print(f"offline: title {title!r}, engine {engine!r}, faces {faces_offline}, "
              f"index.html {by_name!r}")
        for failure in failures:
            print("FAILED:", failure)
        return 1 if failures else 0
    finally:
        driver.terminate()
        driver.wait()
        if server.poll() is None:
            server.terminate()
            server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
