// The page around the program: its picture in the canvas, scaled to the page with the 4:3
// shape kept; the on-screen keyboard on a touch screen; the sound, which browsers allow only
// after the first key or tap; and hooks through which the browser tests read the page.
'use strict';

(function () {
  const width = 720;
  const height = 400;
  const canvas = document.getElementById('picture');
  const view = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const note = document.getElementById('note');
  const typing = document.getElementById('typing');
  const mirror = document.getElementById('mirror');

  // The picture as drawn by the program, then enlarged by whole pixels; only the last step, of
  // less than a pixel, is smoothed, so that a whole scale stays sharp.
  const picture = document.createElement('canvas');
  picture.width = width;
  picture.height = height;
  const pictureContext = picture.getContext('2d', { alpha: false });
  const prescaled = document.createElement('canvas');
  const prescaledContext = prescaled.getContext('2d', { alpha: false });
  let prescaleX = 1;
  let prescaleY = 1;

  // Draws the part (x, y, w, h) of the picture anew, or all of it.
  function draw(x = 0, y = 0, w = width, h = height) {
    const clipped = (context, left, top, right, bottom, paint) => {
      context.save();
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
      paint();
      context.restore();
    };
    clipped(prescaledContext, x * prescaleX, y * prescaleY, (x + w) * prescaleX,
      (y + h) * prescaleY, () => {
        prescaledContext.imageSmoothingEnabled = false;
        prescaledContext.drawImage(picture, 0, 0, prescaled.width, prescaled.height);
      });
    // A pixel more on each side, for the smoothing reaches that far.
    const scaleX = canvas.width / width;
    const scaleY = canvas.height / height;
    clipped(view, Math.floor(x * scaleX) - 1, Math.floor(y * scaleY) - 1,
      Math.ceil((x + w) * scaleX) + 1, Math.ceil((y + h) * scaleY) + 1, () => {
        const exact = canvas.width === prescaled.width && canvas.height === prescaled.height;
        view.imageSmoothingEnabled = !exact;
        view.imageSmoothingQuality = 'high';
        view.drawImage(prescaled, 0, 0, canvas.width, canvas.height);
      });
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const roomX = Math.max(1, Math.floor(window.innerWidth * ratio));
    const roomY = Math.max(1, Math.floor(window.innerHeight * ratio));
    const w = Math.max(4, Math.min(roomX, Math.floor((roomY * 4) / 3)));
    const h = Math.max(3, Math.floor((w * 3) / 4));
    canvas.width = w;
    canvas.height = h;
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    prescaleX = Math.max(1, Math.floor(w / width));
    prescaleY = Math.max(1, Math.floor(h / height));
    prescaled.width = width * prescaleX;
    prescaled.height = height * prescaleY;
    draw();
  }
  window.addEventListener('resize', layout);
  layout();

  function say(text) {
    note.textContent = text;
    note.hidden = text === '';
  }

  // --- The files, packed ------------------------------------------------------------------
  // Every file has its gzip file beside it (FILE.gz), which the page unpacks itself where the
  // browser can: a plain static server then sends a third of the bytes without knowing of
  // Content-Encoding. Without DecompressionStream, or without the packed file, the plain one.
  const canUnpack = typeof DecompressionStream === 'function';
  function fetchPlain(name) {
    return fetch(name).then((response) => {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    });
  }
  function fetchPacked(name) {
    if (!canUnpack) return fetchPlain(name);
    return fetch(name + '.gz')
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject()))
      .then((bytes) => {
        // A server that sends the .gz file with Content-Encoding: gzip has had the browser
        // unpack it already: only gzip's own bytes begin with 1f 8b.
        const head = new Uint8Array(bytes, 0, Math.min(2, bytes.byteLength));
        if (head[0] !== 0x1f || head[1] !== 0x8b) return bytes;
        const unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Response(unpacked).arrayBuffer();
      })
      .catch(() => fetchPlain(name));
  }
  // The program's script, from its packed file where it can be unpacked, run as a script of the
  // page from a Blob of its text.
  function loadScript(name) {
    const run = (source) => new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.onload = resolve;
      script.onerror = () => reject(new Error(name + ' did not load'));
      script.src = source;
      document.body.appendChild(script);
    });
    if (!canUnpack) return run(name);
    return fetchPacked(name).then((bytes) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      return run(url).finally(() => URL.revokeObjectURL(url));
    });
  }
  const programScript = loadScript('velloran.js');

  // --- Sound --------------------------------------------------------------------------------
  // The program's entries go to one player at a time: the audio worklet's once the sound runs,
  // else a silent one on a timer of the page that keeps the same time. A player is replaced
  // only while it is idle with every entry it was given played.
  const playerBytes = fetchPacked('velloran-player.wasm');
  let program = null;
  let appends = 0;
  let handed = 0;  // entries handed to a player, this one and those before it
  let player = null;
  let waiting = [];
  const sound = { state: 'before', context: null, node: null, rate: 0, failure: '' };

  function makePlayer(kind, send) {
    return { kind, base: handed, sent: 0, last: null, send };
  }

  function idle(p) {
    return p.last !== null && p.last[4] === 0 && p.last[0] === p.sent;
  }

  // While the worklet's player is idle, the sound stops altogether (a running context costs a
  // few per cent of a core even in silence) and starts again with the next entry.
  let resting = null;
  function rest() {
    if (resting !== null) clearTimeout(resting);
    resting = setTimeout(() => {
      resting = null;
      const busy = player && player.kind === 'worklet' && !idle(player);
      if (!busy && waiting.length === 0) sound.context.suspend();
    }, 2000);
  }
  function wake() {
    if (resting !== null) clearTimeout(resting);
    resting = null;
    if (sound.context && sound.context.state === 'suspended') sound.context.resume();
  }

  function report(p, fields) {
    p.last = fields;
    if (p.kind === 'worklet' && idle(p)) rest();
    if (p !== player || program === null) return;
    program._velloran_web_player_report(p.base + fields[0], fields[1], fields[2], fields[3],
      fields[4]);
  }

  function workletPlayer() {
    const p = makePlayer('worklet', (entry) => {
      wake();
      sound.node.port.postMessage({ note: entry });
    });
    sound.node.port.onmessage = (event) => {
      if (event.data.report) report(p, event.data.report);
      if (event.data.captured) captureTaken(event.data.captured);
      if (event.data.benchmarked && benchmarkWaiter) benchmarkWaiter(event.data.benchmarked);
    };
    return p;
  }

  // Renders in blocks at the pace of the page's clock and throws the samples away.
  function silentPlayer(core) {
    const p = makePlayer('silent', (entry) => {
      core.append(entry[0], entry[1], entry[2]);
      run();
    });
    const rate = 48000;
    let timer = null;
    let began = 0;
    let frames = 0;
    function step() {
      const due = Math.floor(((performance.now() - began) * rate) / 1000);
      while (frames + 128 <= due) {
        core.render(128);
        frames += 128;
        if (core.news) report(p, core.report());
      }
      if (!core.playing()) {
        clearInterval(timer);
        timer = null;
      }
    }
    function run() {
      if (timer !== null) return;
      began = performance.now();
      frames = 0;
      timer = setInterval(step, 10);
    }
    return p;
  }

  let silentCore = null;
  function choosePlayer() {
    if (player !== null && !(player.kind === 'silent' && sound.state === 'running' && idle(player))) {
      return true;
    }
    if (sound.state === 'running') {
      player = workletPlayer();
    } else if (sound.state === 'starting') {
      return false;
    } else if (silentCore !== null) {
      if (player === null || player.kind !== 'silent') player = silentPlayer(silentCore);
    } else {
      return false;
    }
    return true;
  }

  function flush() {
    while (waiting.length > 0 && choosePlayer()) {
      const entry = waiting.shift();
      handed += 1;
      player.sent += 1;
      player.send(entry);
    }
  }

  const posted = [];  // for the measurements: every entry, as the program appended it
  function postNote(divisor, sounding, silent) {
    appends += 1;
    if (posted.length < 100000) posted.push([divisor, sounding, silent]);
    waiting.push([divisor, sounding, silent]);
    flush();
  }

  function noSound(why) {
    if (sound.state === 'silent') return;
    sound.state = 'silent';
    sound.failure = why;
    say('No sound here (' + why + '): the melodies keep their time in silence.');
    flush();
  }

  function startSound() {
    if (sound.state !== 'before') return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!window.isSecureContext) {
      noSound('audio worklets need the page served from this computer or over HTTPS');
      return;
    }
    if (!Context || !window.AudioWorkletNode) {
      noSound('this browser has no audio worklets');
      return;
    }
    sound.state = 'starting';
    const context = new Context({ latencyHint: 'interactive' });
    sound.context = context;
    const gaveUp = setTimeout(() => noSound('the sound did not start'), 3000);
    Promise.all([context.audioWorklet.addModule('velloran-worklet.js'), playerBytes])
      .then(([, bytes]) => new Promise((resolve, reject) => {
        const node = new AudioWorkletNode(context, 'velloran-speaker', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
          processorOptions: { player: bytes },
        });
        node.onprocessorerror = () => reject(new Error('the player failed'));
        node.port.onmessage = (event) => {
          if (event.data.ready) resolve(node);
          if (event.data.failed) reject(new Error(event.data.failed));
        };
        node.connect(context.destination);
      }))
      .then((node) => {
        sound.node = node;
        sound.rate = context.sampleRate;
        return context.resume();
      })
      .then(() => {
        if (sound.state !== 'starting') return;
        clearTimeout(gaveUp);
        sound.state = 'running';
        say('');
        flush();
        rest();
      })
      .catch((error) => {
        clearTimeout(gaveUp);
        noSound(error.message || String(error));
      });
  }

  // The first key or tap: browsers let a page start its sound only then.
  window.addEventListener('keydown', startSound, true);
  window.addEventListener('pointerdown', startSound, true);

  // --- Keys from the on-screen keyboard --------------------------------------------------------
  // A tap on the picture is a key, Enter, which every screen takes (it ends a line where one is
  // read, and is any key elsewhere), and brings up a touch screen's keyboard for the rest.
  canvas.addEventListener('click', () => {
    typing.focus({ preventScroll: true });
    if (program !== null) program._velloran_web_text(13);
  });
  typing.addEventListener('input', () => {
    if (program !== null) {
      for (const character of typing.value) program._velloran_web_text(character.codePointAt(0));
    }
    typing.value = '';
  });

  // --- What the program asks of the page (web_library.js) --------------------------------------
  let shown = new ImageData(width, height);
  let firstPicture = true;
  const page = {
    wake: null,
    show(rgba, x, y, w, h) {
      if (firstPicture) {
        firstPicture = false;
        performance.mark('velloran-first-picture');
      }
      for (let line = y; line < y + h; line += 1) {
        const from = (line * width + x) * 4;
        shown.data.set(rgba.subarray(from, from + w * 4), from);
      }
      pictureContext.putImageData(shown, 0, 0, x, y, w, h);
      draw(x, y, w, h);
    },
    border(rgb) {
      document.body.style.background = '#' + rgb.toString(16).padStart(6, '0');
    },
    fullScreen() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(() => {});
      }
    },
    ended() {
      document.getElementById('screen').hidden = true;
      document.getElementById('ended').hidden = false;
      say('');
      if (sound.context) sound.context.close();
    },
    problem(text) {
      say('Velloran cannot start: ' + text);
    },
    // The screen's words, for a screen reader: the canvas is only a picture to it.
    screenText(text) {
      mirror.textContent = text;
    },
    postNote,
  };

  // --- Hooks for the browser tests ----------------------------------------------------------------
  let captureWaiter = null;
  let benchmarkWaiter = null;
  function captureTaken(samples) {
    if (captureWaiter) captureWaiter(samples);
    captureWaiter = null;
  }
  function base64(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  }
  window.velloranTest = {
    // The 720 x 400 picture as the canvas holds it, RGBA, in base64.
    picture() {
      return base64(new Uint8Array(pictureContext.getImageData(0, 0, width, height).data.buffer));
    },
    // FNV-1a of the same bytes taken as 32-bit words: a cheap look that leaves the page's thread
    // free for the music while a test waits for a screen.
    pictureDigest() {
      const words = new Uint32Array(pictureContext.getImageData(0, 0, width, height).data.buffer);
      let digest = 2166136261;
      for (let i = 0; i < words.length; i += 1) digest = Math.imul(digest ^ words[i], 16777619) >>> 0;
      return digest;
    },
    sound() {
      return {
        state: sound.state, rate: sound.rate, failure: sound.failure, appends,
        context: sound.context && sound.context.state,
        player: player && player.kind, sent: player && player.base + player.sent,
        report: player && player.last,
      };
    },
    // Captures the worklet's output from the next time its player starts.
    armCapture() {
      sound.node.port.postMessage({ capture: 'arm' });
    },
    takeCapture() {
      return new Promise((resolve) => {
        captureWaiter = (samples) => resolve(base64(new Uint8Array(samples.buffer)));
        sound.node.port.postMessage({ capture: 'take' });
      });
    },
    ended() {
      return !document.getElementById('ended').hidden;
    },
    // Renders the entries the program has appended so far on a second player in the worklet, as
    // fast as it goes: milliseconds taken and seconds of sound rendered.
    benchmark() {
      return new Promise((resolve) => {
        benchmarkWaiter = resolve;
        sound.node.port.postMessage({ benchmark: posted });
      });
    },
  };

  say('Sound starts with your first key or tap.');
  Promise.all([
    fetchPacked('velloran-font.psf'),
    playerBytes.then((bytes) => VelloranPlayerCore.create(bytes, 48000)),
    Promise.all([programScript, fetchPacked('velloran.wasm')])
      .then(([, wasm]) => createVelloran({ velloranPage: page, wasmBinary: wasm })),
  ]).then(([font, core, module]) => {
    silentCore = core;
    program = module;
    const bytes = new Uint8Array(font);
    module.HEAPU8.set(bytes, module._velloran_web_font_buffer(bytes.length));
    module.callMain([]);
  }).catch((error) => say('Velloran cannot start: ' + (error.message || error)));
})();
