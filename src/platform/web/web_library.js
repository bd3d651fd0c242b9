// What the program asks of its page, for emscripten's --js-library. The page's script
// (velloran.js) gives the module a `velloranPage` object that does the work.
mergeInto(LibraryManager.library, {
  velloran_web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var page = Module['velloranPage'];
      var timer = null;
      var done = false;
      var finish = function () {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        page.wake = null;
        // The program's end unwinds from here (its exit throws ExitStatus): it has ended, which
        // the page has already been told, and is no error of the page's.
        try {
          wakeUp();
        } catch (e) {
          if (!(e instanceof ExitStatus) && e !== 'unwind') throw e;
        }
      };
      // Woken from inside a call into the program (a key): only once that call has returned.
      page.wake = function () {
        Promise.resolve().then(finish);
      };
      if (ms >= 0) timer = setTimeout(finish, Math.ceil(ms));
    });
  },
  velloran_web_wake: function () {
    var page = Module['velloranPage'];
    if (page.wake) page.wake();
  },
  velloran_web_show: function (rgba, x, y, w, h) {
    Module['velloranPage'].show(HEAPU8.subarray(rgba, rgba + 720 * 400 * 4), x, y, w, h);
  },
  velloran_web_border: function (rgb) {
    Module['velloranPage'].border(rgb);
  },
  velloran_web_full_screen: function () {
    Module['velloranPage'].fullScreen();
  },
  velloran_web_ended: function (status) {
    Module['velloranPage'].ended(status);
  },
  velloran_web_screen_text: function (text) {
    Module['velloranPage'].screenText(UTF8ToString(text));
  },
  velloran_web_problem: function (text) {
    Module['velloranPage'].problem(UTF8ToString(text));
  },
  velloran_web_post_note: function (divisor, sounding, silent) {
    Module['velloranPage'].postNote(divisor, sounding, silent);
  },
});
