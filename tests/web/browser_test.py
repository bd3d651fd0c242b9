#!/usr/bin/python3
"""The web page in a real browser (Debian's chromium, headless, driven by chromium-driver).

The page's picture is compared pixel for pixel with the window's picture of the same screens,
and the audio worklet's output sample for sample with the offline renderer's; both references
come from the native tool velloran_web_reference.

    tests/web/browser_test.py PAGE_DIR REFERENCE_TOOL
"""

import base64
import http.server
import os
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

WIDTH, HEIGHT = 720, 400
PAGE_DIR = REFERENCE_TOOL = None
PHASES = ("c1b1", "c0b1", "c1b0", "c0b0")


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    header = b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT)
    assert data.startswith(header), path
    return data[len(header):]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class WithoutPackedHandler(QuietHandler):
    """A server without the .gz files beside the page's files."""

    def send_head(self):
        if self.path.endswith(".gz"):
            self.send_error(404)
            return None
        return super().send_head()


class PackedAsEncodingHandler(QuietHandler):
    """A server that sends a .gz file as the gzip encoding of what it packs, which the browser
    unpacks before the page sees it (Apache with `AddEncoding gzip .gz`, for instance)."""

    def guess_type(self, path):
        return super().guess_type(path[:-3] if path.endswith(".gz") else path)

    def end_headers(self):
        if self.path.endswith(".gz"):
            self.send_header("Content-Encoding", "gzip")
        super().end_headers()


def serve(handler_class):
    handler = lambda *a, **k: handler_class(*a, directory=PAGE_DIR, **k)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.refs = tempfile.TemporaryDirectory()
        cls.known_digests = {}
        subprocess.run([REFERENCE_TOOL, "screens", cls.refs.name], check=True)
        cls.server = serve(QuietHandler)
        cls.url = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.browser = cls.start_browser()

    @staticmethod
    def start_browser():
        options = webdriver.ChromeOptions()
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--window-size=1000,800", "--autoplay-policy=no-user-gesture-required",
                         "--disable-background-networking", "--no-first-run"):
            options.add_argument(argument)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        browser.set_script_timeout(60)
        return browser

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        cls.server.server_close()
        cls.refs.cleanup()

    # --- helpers ---------------------------------------------------------------------------------
    def reference(self, name):
        return {phase: read_ppm(os.path.join(self.refs.name, "%s-%s.ppm" % (name, phase)))
                for phase in PHASES}

    def picture(self):
        rgba = base64.b64decode(self.browser.execute_script("return velloranTest.picture()"))
        self.assertEqual(len(rgba), WIDTH * HEIGHT * 4)
        return self.rgb(rgba)

    @staticmethod
    def rgb(rgba):
        out = bytearray(WIDTH * HEIGHT * 3)
        out[0::3] = rgba[0::4]
        out[1::3] = rgba[1::4]
        out[2::3] = rgba[2::4]
        return bytes(out)

    @staticmethod
    def digest(rgb):
        """The page's pictureDigest() of a picture: FNV-1a over its RGBA pixels as 32-bit words."""
        digest = 2166136261
        for i in range(0, len(rgb), 3):
            word = rgb[i] | rgb[i + 1] << 8 | rgb[i + 2] << 16 | 0xFF000000
            digest = ((digest ^ word) * 16777619) & 0xFFFFFFFF
        return digest

    def digests(self, name):
        if name not in self.known_digests:
            self.known_digests[name] = {self.digest(p) for p in self.reference(name).values()}
        return self.known_digests[name]

    def wait_for_screen(self, name, timeout=10.0, during_melody=False):
        """Waits until the canvas shows the screen `name` in one of its blink phases. The wait
        looks at digests; the picture itself is then compared too, except while a melody plays,
        where reading it whole would hold up the page's thread near a phrase's end."""
        expected = self.digests(name)
        deadline = time.monotonic() + timeout
        while self.browser.execute_script("return velloranTest.pictureDigest()") not in expected:
            if time.monotonic() > deadline:
                shown = self.picture()
                kept = os.path.join(tempfile.gettempdir(), "velloran-web-%s-shown.ppm" % name)
                with open(kept, "wb") as file:
                    file.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + shown)
                differing = min(sum(1 for i in range(0, len(shown), 3)
                                    if shown[i:i + 3] != picture[i:i + 3])
                                for picture in self.reference(name).values())
                self.fail("the page never showed the %s screen: %d pixels differ at best "
                          "(the page's picture is in %s)" % (name, differing, kept))
            time.sleep(0.1)
        if not during_melody:
            self.assertIn(self.picture(), self.reference(name).values(), name)

    def keys(self, *keys):
        ActionChains(self.browser).send_keys(*keys).perform()

    def open_page(self):
        self.browser.get(self.url)
        self.wait_for_screen("title")

    # --- tests -----------------------------------------------------------------------------------
    def test_walk_through_the_program_with_its_melody_and_replay_sample_for_sample(self):
        self.open_page()
        self.keys("a")
        self.wait_for_screen("instructions")
        self.keys("a")
        self.wait_for_screen("menu")
        sound = self.browser.execute_script("return velloranTest.sound()")
        self.assertEqual(sound["state"], "running", sound)
        self.browser.execute_script("velloranTest.armCapture()")
        self.keys("23", Keys.ENTER)
        self.wait_for_screen("song-23", during_melody=True)
        self.wait_for_screen("song-23-prompt", timeout=40)
        time.sleep(3)  # the prompt comes before the last note and its tail have ended
        captured = base64.b64decode(self.browser.execute_async_script(
            "velloranTest.takeCapture().then(arguments[0])"))
        self.assertEqual(self.browser.execute_script("return velloranTest.sound()")["player"],
                         "worklet")
        self.compare_samples(captured, 23, sound["rate"])
        # The replay, heard while another tab is in front: a page in the background keeps its
        # sound exact.
        self.browser.execute_script(
            "window.seenStates = [];"
            "document.addEventListener('visibilitychange',"
            "  () => seenStates.push(document.visibilityState));"
            "velloranTest.armCapture()")
        self.keys("R", Keys.ENTER)
        self.wait_for_screen("song-23", during_melody=True)
        ours = self.browser.current_window_handle
        self.browser.switch_to.new_window("tab")
        time.sleep(22)
        self.browser.close()
        self.browser.switch_to.window(ours)
        self.assertIn("hidden", self.browser.execute_script("return seenStates"))
        self.wait_for_screen("song-23-prompt")
        captured = base64.b64decode(self.browser.execute_async_script(
            "velloranTest.takeCapture().then(arguments[0])"))
        self.compare_samples(captured, 23, sound["rate"], plays=2)
        self.keys("X", Keys.ENTER)
        self.wait_for_screen("menu-after-replay")
        self.keys("28", Keys.ENTER)
        self.wait_for_screen("scripture")
        self.keys("X", Keys.ENTER)
        self.wait_for_screen("menu-after-scripture")
        self.keys("X", Keys.ENTER)
        self.wait_for_screen("farewell")
        self.keys("a")
        deadline = time.monotonic() + 10
        while not self.browser.execute_script("return velloranTest.ended()"):
            self.assertLess(time.monotonic(), deadline, "the page did not say the program ended")
            time.sleep(0.1)
        link = self.browser.find_element("css selector", "#ended a")
        self.assertTrue(link.is_displayed())
        # The program's end is no error of the page's.
        errors = [entry["message"] for entry in self.browser.get_log("browser")
                  if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def compare_samples(self, captured, song, rate, plays=1):
        with tempfile.NamedTemporaryFile(suffix=".f32") as file:
            subprocess.run([REFERENCE_TOOL, "audio", str(song), str(int(rate)), str(plays),
                            file.name], check=True)
            expected = file.read()
        self.assertGreaterEqual(len(captured), len(expected),
                                "the capture ended before the melody had died away")
        if captured[:len(expected)] != expected:
            first = next(i for i in range(0, len(expected), 4)
                         if captured[i:i + 4] != expected[i:i + 4]) // 4
            self.fail("the worklet's samples differ from the offline renderer's from frame %d "
                      "(%.3f s) on" % (first, first / rate))

    def test_custom_song_screen_through_the_on_screen_keyboard(self):
        self.open_page()
        # A tap on the picture is a key (Enter), and focuses the text input that brings up a
        # touch screen's keyboard, whose text the program takes as typed keys.
        self.browser.find_element("css selector", "#picture").click()
        self.assertEqual(self.browser.execute_script("return document.activeElement.id"),
                         "typing")
        self.wait_for_screen("instructions")
        def type_text(text):
            self.browser.execute_script(
                "const input = document.getElementById('typing');"
                "input.value = arguments[0];"
                "input.dispatchEvent(new InputEvent('input', {data: arguments[0]}));", text)
        type_text("a")
        self.wait_for_screen("menu")
        # A screen reader reads the screen's words from a live region beside the canvas.
        mirror = self.browser.find_element("css selector", "#mirror")
        self.assertEqual(mirror.get_attribute("aria-live"), "polite")
        text = mirror.get_attribute("textContent")
        self.assertIn("INDEX MENU", text)
        self.assertIn("Chosen People", text)
        self.assertNotIn("\u2550", text)  # the frame is a picture, not words
        type_text("27")
        self.keys(Keys.ENTER)  # a text input holds no line break: Enter comes as a key
        self.wait_for_screen("song-27")
        self.assertIn("YOU MUST BE BORN AGAIN", mirror.get_attribute("textContent"))

    def test_on_a_phone_in_portrait_the_picture_takes_the_width_at_the_top(self):
        self.browser.set_window_size(390, 844)
        try:
            self.open_page()
            box = self.browser.execute_script(
                "const r = document.getElementById('picture').getBoundingClientRect();"
                "return [r.left, r.top, r.width, window.innerWidth];")
            self.assertEqual(box[0], 0)
            self.assertEqual(box[1], 0)
            self.assertAlmostEqual(box[2], box[3], delta=1)
        finally:
            self.browser.set_window_size(1000, 800)

    def test_without_sound_the_melody_keeps_its_time_in_silence(self):
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                     {"source": "delete window.AudioWorkletNode;"})
        try:
            self.open_page()
            self.keys("a")
            self.wait_for_screen("instructions")
            self.keys("a")
            self.wait_for_screen("menu")
            note = self.browser.find_element("css selector", "#note").text
            self.assertIn("keep their time in silence", note)
            with tempfile.NamedTemporaryFile(suffix=".f32") as file:
                subprocess.run([REFERENCE_TOOL, "audio", "23", "48000", file.name], check=True)
                seconds = os.path.getsize(file.name) / 4 / 48000
            began = time.monotonic()
            self.keys("23", Keys.ENTER)
            self.wait_for_screen("song-23-prompt", timeout=seconds + 10)
            # The page's own timer played the melody in silence, at its pace, not at once.
            self.assertGreater(time.monotonic() - began, seconds / 2)
            self.assertEqual(self.browser.execute_script("return velloranTest.sound()")["player"],
                             "silent")
        finally:
            self.browser.get("about:blank")
            self.browser.quit()
            type(self).browser = self.start_browser()

    def test_no_request_leaves_the_page(self):
        self.open_page()
        names = self.browser.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertTrue(names)
        for name in names:
            self.assertTrue(name.startswith(self.url), name)

    def test_the_page_starts_from_its_packed_files_or_from_the_plain_ones(self):
        packed = ["velloran.js.gz", "velloran.wasm.gz", "velloran-player.wasm.gz",
                  "velloran-font.psf.gz"]
        plain = [name[:-3] for name in packed]
        cases = (
            # server, whether the browser can unpack gzip, the files the page must have taken
            (QuietHandler, True, packed),
            (PackedAsEncodingHandler, True, packed),
            (WithoutPackedHandler, True, plain),
            (QuietHandler, False, plain),
        )
        for handler_class, unpacks, taken in cases:
            with self.subTest(server=handler_class.__name__, unpacks=unpacks):
                server = serve(handler_class)
                hiding = None
                if not unpacks:
                    hiding = self.browser.execute_cdp_cmd(
                        "Page.addScriptToEvaluateOnNewDocument",
                        {"source": "delete window.DecompressionStream;"})["identifier"]
                try:
                    self.browser.get("http://127.0.0.1:%d/" % server.server_address[1])
                    self.wait_for_screen("title")
                    entries = self.browser.execute_script(
                        "return performance.getEntriesByType('resource')"
                        "  .map(e => [e.name.split('/').pop(), e.responseStatus])")
                finally:
                    # The missing .gz files' 404s are the case's, no error of the page's: they
                    # are not left in the log for the tests after this one.
                    self.browser.get_log("browser")
                    if hiding is not None:
                        self.browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                     {"identifier": hiding})
                    server.shutdown()
                    server.server_close()
                fetched = [name for name, status in entries if status == 200]
                for name in taken:
                    self.assertIn(name, fetched)
                for name in set(packed + plain) - set(taken):
                    self.assertNotIn(name, fetched)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    PAGE_DIR, REFERENCE_TOOL = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    result = unittest.main(argv=sys.argv[:1], exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print("browser: %d passed, %d failed" % (result.testsRun - failed, failed))
    sys.exit(1 if failed else 0)
