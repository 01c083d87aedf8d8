// The page around the program: the canvas, Web Audio, the browser's keys,
// the buttons and the address's options. The program (kelvomar.js) reaches
// this only through Module.page; the key table and the options' meaning stay
// in the program.
'use strict';

(() => {
  // The page's events, numbered as the program's host numbers them.
  const EVENT = { key: 0, quit: 1, hidden: 2, shown: 3, redraw: 4, watch: 5 };
  const PALETTES = ['white', 'green', 'amber'];  // in the program's order
  const SAMPLE_RATE = 48000;  // the square wave's
  const FADE_S = 0.001;       // a tone stopped short fades out this fast

  const $ = (id) => document.getElementById(id);
  const canvas = $('picture');
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const params = new URLSearchParams(location.search);

  const stored = (name) => {
    try { return localStorage.getItem('kelvomar.' + name); } catch { return null; }
  };
  const store = (name, value) => {
    try { localStorage.setItem('kelvomar.' + name, value); } catch { /* private mode */ }
  };

  const games = window.KelvomarGames;
  const { COMMAND } = window.KelvomarWatch;
  let module = null;      // the program, once loaded
  let running = false;    // a run is under way
  let watching = false;   // ... of a game played again at its own pace, until taken over
  let errors = [];        // the run's lines on standard error
  const events = [];      // waiting for the program's host: [kind, packed key, repeat]
  let wakers = [];        // resolve whoever waits for an event or a frame
  let pageBits = null;    // the raw page last shown, for "Save picture"
  let pictures = 0;       // pictures saved so far, for their names
  let imageData = null;   // the canvas's pixels in the program's memory

  let palette = Math.max(0, PALETTES.indexOf(params.get('palette') || stored('palette') || 'white'));
  let soundOn = params.get('mute') === '1' ? false : stored('sound') !== 'off';
  let audio = null;       // the AudioContext, from the first key press or click
  let held = false;       // the program sleeps: no sound
  let voice = null;       // the tone sounding: { source, gain }
  let voiceEnd = 0;       // when it ends on the audio clock

  // ---- Events and waiting --------------------------------------------------

  function wakeAll() {
    const waiting = wakers;
    wakers = [];
    for (const wake of waiting) wake();
  }

  function queue(kind, packed = 0, repeat = false) {
    if (!running || next) return;
    events.push([kind, packed, repeat ? 1 : 0]);
    wakeAll();
  }

  // A watching command (COMMAND) for the program, while a game is watched.
  // A drag of "Position" seeks many times a frame: of the seeks waiting,
  // only the latest is worth a run.
  function command(kind, value) {
    if (!running || next || !watching) return;
    const last = events[events.length - 1];
    if (kind === COMMAND.seekTo && last && last[0] === EVENT.watch && last[1] === COMMAND.seekTo) {
      last[2] = value;
    } else {
      events.push([EVENT.watch, kind, value]);
    }
    wakeAll();
  }

  function waitFor(start) {
    return new Promise((resolve) => {
      let done = false;
      const wake = () => { if (!done) { done = true; resolve(); } };
      wakers.push(wake);
      start(wake);
    });
  }

  const channel = new MessageChannel();
  const breaths = [];
  channel.port1.onmessage = () => { const next = breaths.shift(); if (next) next(); };

  // ---- Keys ----------------------------------------------------------------

  function withStrings(strings, call) {
    const top = module.stackSave();
    try {
      const pointers = strings.map((s) => {
        const size = module.lengthBytesUTF8(s) + 1;
        const p = module.stackAlloc(size);
        module.stringToUTF8(s, p, size);
        return p;
      });
      return call(...pointers);
    } finally {
      module.stackRestore(top);
    }
  }

  // A key press, from the keyboard or an on-screen key: true when the game
  // (or, while a game is watched, the watching) takes it, and then the
  // browser must not act on it. While watching, the key goes as a command
  // and as the game's key alike: the program takes the one that means
  // something at that moment, so that no key is lost when the player takes
  // the game over.
  function press(key, code, mods, repeat) {
    startSound();
    if (!module) return false;
    const watchingKey = watching && watchCommand(key, code, mods, repeat);
    const packed = withStrings([key, code], (k, c) => module._kelvomar_web_map_key(k, c, mods));
    if (packed >= 0) queue(EVENT.key, packed, repeat);
    return watchingKey || packed >= 0;
  }

  // A watching key (the window's: Space, the cursor keys, Page Up and Down,
  // Home, End, 1 2 4 8, T) as its command; true when it is one. A held key
  // seeks on; the other commands act once a press.
  function watchCommand(key, code, mods, repeat) {
    const [kind, value] = withStrings([key, code], (k, c) => {
      const out = module.stackAlloc(4);
      return [module._kelvomar_web_watch_key(k, c, mods, out), module.HEAP32[out >> 2]];
    });
    if (kind === 0) return false;
    if (!repeat || kind === COMMAND.seekBy) command(kind, value);
    return true;
  }

  function modsOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
      (e.getModifierState && e.getModifierState('CapsLock') ? 8 : 0) | (e.metaKey ? 16 : 0);
  }

  // Host difference: Tab never reaches the game here. It moves between the
  // controls, and a control reached by Tab takes Enter, Space and the
  // cursor keys, so that the keyboard reaches every control. A control
  // clicked or touched takes none of them: it gives the keyboard back to the
  // game at the next key, and Escape always does.
  let clicked = false;  // the control with the focus got it from a click
  document.addEventListener('pointerdown', () => { clicked = true; }, true);

  function isControlsKey(e) {
    if (e.key === 'Tab') {
      clicked = false;
      return true;
    }
    const target = e.target;
    // The shared link's field takes every key, so that the player can
    // select and copy the link; Escape gives the keys back to the game.
    if (target instanceof HTMLInputElement && target.type === 'text') {
      if (e.key === 'Escape') target.blur();
      return true;
    }
    const onControl = target instanceof HTMLButtonElement || target instanceof HTMLSelectElement;
    // "Position" takes no key of its own: reached by Tab, it moves by the
    // watching keys, as the picture does.
    const onPosition = target instanceof HTMLInputElement && target.type === 'range';
    if ((onControl || onPosition) && (clicked || e.key === 'Escape')) {
      target.blur();
      return false;
    }
    return onControl && (e.key === 'Enter' || e.key === ' ' || e.key.startsWith('Arrow'));
  }

  // The keys pressed before the first run is under way, kept by index.html.
  let early = window.kelvomarEarlyKeys || null;

  function handOverEarlyKeys() {
    if (!early) return;
    early.stop();
    for (const e of early.keys) press(e.key, e.code, modsOf(e), e.repeat);
    early = null;
  }

  window.addEventListener('keydown', (e) => {
    if (isControlsKey(e)) { startSound(); return; }
    if (early) { startSound(); return; }  // kept for the first run
    if (press(e.key, e.code, modsOf(e), e.repeat)) e.preventDefault();
  }, true);

  // On-screen keys for touch screens: each is a press of its real key.
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
    document.body.classList.add('touch');
  }
  for (const button of document.querySelectorAll('#touch button:not(#panic)')) {
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();  // no focus, no emulated mouse
      press(button.dataset.key, button.dataset.code, 0, false);
    });
    button.addEventListener('click', (e) => {
      if (e.detail === 0) press(button.dataset.key, button.dataset.code, 0, false);  // keyboard
    });
  }

  // ---- Panic, held ----------------------------------------------------------

  // "Panic" ends the game at once, among keys pressed in a hurry: it presses
  // F5 only once held for a while, by finger, mouse, or Enter or Space on
  // the focused button. Let go sooner, it says so and does nothing.
  const PANIC_HOLD_MS = 800;
  const PANIC_HINT_MS = 2500;

  function holdToPress(button, hint) {
    let timer = 0;
    let hintTimer = 0;
    const begin = () => {
      if (timer) return;
      button.classList.add('holding');
      timer = setTimeout(() => {
        timer = 0;
        button.classList.remove('holding');
        press(button.dataset.key, button.dataset.code, 0, false);
      }, PANIC_HOLD_MS);
    };
    const letGo = () => {
      if (!timer) return;
      clearTimeout(timer);
      timer = 0;
      button.classList.remove('holding');
      hint.hidden = false;
      clearTimeout(hintTimer);
      hintTimer = setTimeout(() => { hint.hidden = true; }, PANIC_HINT_MS);
    };
    const isActivation = (e) => e.key === 'Enter' || e.key === ' ';
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();  // no focus, no emulated mouse
      startSound();
      begin();
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(type, letGo);
    button.addEventListener('keydown', (e) => { if (isActivation(e) && !e.repeat) begin(); });
    button.addEventListener('keyup', (e) => { if (isActivation(e)) letGo(); });
    button.addEventListener('contextmenu', (e) => e.preventDefault());  // a long press is no menu
  }

  holdToPress($('panic'), $('panic-hint'));

  document.addEventListener('visibilitychange', () => {
    queue(document.hidden ? EVENT.hidden : EVENT.shown);
  });
  // The room for the picture is measured again only once it has changed, so
  // that showing a picture never makes the browser lay the page out. A new
  // device pixel ratio (zoom) comes with a resize of the window.
  let room = null;
  function roomChanged() {
    room = null;
    queue(EVENT.redraw);
  }
  new ResizeObserver(roomChanged).observe($('screen'));
  window.addEventListener('resize', roomChanged);
  document.addEventListener('pointerdown', () => startSound(), true);

  // ---- Sound ---------------------------------------------------------------

  // Browsers let a page sound only after the player has done something.
  function startSound() {
    if (!soundOn) return;
    if (!audio) {
      try {
        audio = new AudioContext({ latencyHint: 'interactive', sampleRate: SAMPLE_RATE });
      } catch {
        audio = null;
        return;
      }
    }
    if (audio.state === 'suspended' && !held) audio.resume().catch(() => {});
  }

  function stopVoice(at) {
    if (!voice) return;
    const { source, gain } = voice;
    voice = null;
    gain.gain.setValueAtTime(1, at);
    gain.gain.linearRampToValueAtTime(0, at + FADE_S);
    source.stop(at + FADE_S);
  }

  // A tone drawn by the program: frames of tone, then tail frames of its
  // fade-out. A tone that follows starts where the one before ends.
  function tone(pointer, frames, tail, follows) {
    if (!audio || !soundOn || audio.state !== 'running') return;
    const now = audio.currentTime;
    const when = follows && voiceEnd > now ? voiceEnd : now;
    if (voice) {
      if (when > now) voice.source.stop(when);  // its fade-out gives way to this tone
      else stopVoice(now);
      voice = null;
    }
    const samples = module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + frames + tail);
    const buffer = audio.createBuffer(1, samples.length, SAMPLE_RATE);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; i++) data[i] = samples[i] / 32768;
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    source.buffer = buffer;
    source.connect(gain).connect(audio.destination);
    source.start(when);
    voice = { source, gain };
    voiceEnd = when + frames / SAMPLE_RATE;
  }

  function silence() {
    if (audio) stopVoice(audio.currentTime);
    voiceEnd = 0;
  }

  function hold(on) {
    held = on;
    if (!audio) return;
    if (on) audio.suspend().catch(() => {}); else if (soundOn) audio.resume().catch(() => {});
  }

  // ---- The picture ---------------------------------------------------------

  function outputSize(pointer) {
    if (!room) {
      const area = $('screen').getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      room = [Math.floor(area.width * ratio), Math.floor(area.height * ratio)];
    }
    module.HEAP32.set(room, pointer >> 2);
  }

  // The canvas at w x h device pixels, as large on screen as that is.
  function layout(w, h) {
    const ratio = window.devicePixelRatio || 1;
    canvas.width = w;
    canvas.height = h;
    canvas.style.width = `${w / ratio}px`;
    canvas.style.height = `${h / ratio}px`;
    imageData = null;
  }

  function putRows(pointer, w, first, end) {
    const h = canvas.height;
    if (!imageData || imageData.data.buffer !== module.HEAPU8.buffer ||
        imageData.data.byteOffset !== pointer || imageData.width !== w) {
      imageData = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pointer, w * h * 4), w, h);
    }
    context.putImageData(imageData, 0, 0, 0, first, w, end - first);
  }

  function showPage(pointer, bytes) {
    if (!pageBits || pageBits.length !== bytes) pageBits = new Uint8Array(bytes);
    pageBits.set(module.HEAPU8.subarray(pointer, pointer + bytes));
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function showPaused(on) { $('paused').hidden = !on; }

  // ---- The key legend, hidden for good once the player hides it -----------

  function legendShown(on) {
    $('legend-keys').hidden = !on;
    $('legend-toggle').textContent = on ? 'Hide keys' : 'Show keys';
    $('legend-toggle').setAttribute('aria-expanded', String(on));
  }

  legendShown(stored('legend') !== 'hidden');
  onClick('legend-toggle', () => {
    const on = $('legend-keys').hidden;
    store('legend', on ? 'shown' : 'hidden');
    legendShown(on);
  });

  // ---- Saving --------------------------------------------------------------

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function savePng(pointer, bytes) {
    pictures += 1;
    download(module.HEAPU8.slice(pointer, pointer + bytes), `kelvomar-${pictures}.png`, 'image/png');
  }

  function savePicture() {
    if (!module || !pageBits) return;
    const bits = module._malloc(pageBits.length);
    const size = module._malloc(4);
    module.HEAPU8.set(pageBits, bits);
    const png = module._kelvomar_web_page_png(bits, size);
    if (png) savePng(png, module.HEAP32[size >> 2]);
    module._free(png);
    module._free(size);
    module._free(bits);
  }

  // A text file of the program's file system, or null.
  function fileText(path) {
    try { return module.FS.readFile(path, { encoding: 'utf8' }); } catch { return null; }
  }

  // The recording of the run so far, or null before the first run.
  function recordingText() {
    if (!module) return null;
    return fileText(module.UTF8ToString(module._kelvomar_web_recording()));
  }

  // The game of the latest run as a replay script, or null: the recording
  // of a game played; a watched game's own script, or a shared one's
  // presses as a script; or the game taken over as it is kept.
  let scriptText = recordingText;

  function saveRecording() {
    const text = module && scriptText();
    if (text) download(text, 'kelvomar-recording.txt', 'text/plain');
  }

  // ---- The controls --------------------------------------------------------

  function soundLabel() { $('sound').textContent = soundOn ? 'Sound off' : 'Sound on'; }

  // A button clicked with the mouse gives the focus back to the game, so
  // that Space and Enter go on reaching it.
  function onClick(id, action) {
    $(id).addEventListener('click', (e) => {
      action();
      if (e.detail > 0) e.currentTarget.blur();
    });
  }

  onClick('fullscreen', toggleFullscreen);
  onClick('save-picture', savePicture);
  onClick('save-recording', saveRecording);
  onClick('sound', () => {
    soundOn = !soundOn;
    store('sound', soundOn ? 'on' : 'off');
    soundLabel();
    if (soundOn) startSound(); else silence();
  });
  onClick('play-again', () => { runNext({ kind: 'play' }); });
  $('palette').value = PALETTES[palette];
  $('palette').addEventListener('change', (e) => {
    palette = Math.max(0, PALETTES.indexOf(e.target.value));
    store('palette', PALETTES[palette]);
    e.target.blur();
  });
  soundLabel();

  function status(text) { $('status').textContent = text; }

  function fail(text) {
    if (early) {  // nothing will run: the browser's keys are its own again
      early.stop();
      early = null;
    }
    document.body.classList.add('failed');
    $('message').textContent = text;
    status('');
  }

  // ---- Running the program -------------------------------------------------

  function call(name, ...strings) {
    return module.ccall(name, 'number', strings.map(() => 'string'), strings);
  }

  // The run's lines on standard error as the page's message.
  function failed(code) {
    fail(errors.map((line) => line.replace(/^kelvomar: /, '')).join('\n') ||
      `The program failed (exit code ${code}).`);
  }

  // The replay script named by the address, downloaded into the program's
  // file system under the program's own name for it. Only a script on this
  // site: the address is anyone's to write.
  async function fetchReplay() {
    const name = params.get('replay');
    if (name === null) return true;
    let url;
    try { url = new URL(name, location.href); } catch { url = null; }
    if (!url || url.origin !== location.origin) {
      fail(`replay: '${name}' is not an address on this site; give one relative to the page`);
      return false;
    }
    let text;
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
      text = await readAtMost(response, module._kelvomar_web_max_replay_bytes() + 1);
    } catch (e) {
      fail(`replay: cannot fetch '${name}': ${e.message}`);
      return false;
    }
    writeReplay(text);
    return true;
  }

  // The first bytes of a response's body, no more than limit: a file too
  // large for a replay script (or one that never ends) is not downloaded
  // whole, and the program says what is wrong with what came.
  async function readAtMost(response, limit) {
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value.subarray(0, limit - size));
      size += chunks[chunks.length - 1].length;
      if (size === limit) {
        reader.cancel().catch(() => {});
        break;
      }
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // The replay script for the next run, where the program reads it.
  function writeReplay(text) {
    module.FS.writeFile(module.UTF8ToString(module._kelvomar_web_replay_path()), text);
  }

  // ---- Runs: a new game, a kept or shared one watched, a cut one resumed ------

  // Files of the program's own on its file system (the page's memory).
  const WATCHED_PATH = '/kelvomar-watched.txt';
  const SHARED_PATH = '/kelvomar-shared.txt';
  const RAN_PATH = '/kelvomar-ran.txt';
  let gamesFolder = '';   // where the program keeps the game being played
  let kept = null;        // the keeper of the game being played, if it is kept
  let summaryLine = '';   // the program's summary of the run, printed at its end
  let ran = null;         // the run's game, for the end's "Watch" and "Share": a file or a link
  let next = null;        // the run that follows once this one has ended
  let printTo = null;     // takes the program's answer to a command, meanwhile

  // The program's own file for the game being played: the one file in its
  // games folder, which the page empties before every game.
  function keptText() {
    try {
      const [name] = module.FS.readdir(gamesFolder).filter((n) => n.endsWith('.txt'));
      return name ? module.FS.readFile(`${gamesFolder}/${name}`, { encoding: 'utf8' }) : null;
    } catch {
      return null;
    }
  }

  function emptyGamesFolder() {
    module.FS.mkdirTree(gamesFolder);
    for (const name of module.FS.readdir(gamesFolder)) {
      if (name !== '.' && name !== '..') module.FS.unlink(`${gamesFolder}/${name}`);
    }
  }

  // What a run plays, by mode.kind:
  //   play    a new game, as the address says; kept as it is played
  //   watch   { source, title }: a game at its own pace, from a file of the
  //           page's or a link; the page's keys do not reach it
  //   resume  { entry, text }: a kept game cut off, run unseen to where it
  //           was, then the player's again; kept as the same game
  async function start(mode) {
    const query = location.search.slice(1);
    emptyGamesFolder();
    if (mode.kind === 'watch') {
      status(`Watching ${mode.title}`);
      // The run records nothing: no earlier run's recording stands for it.
      try { module.FS.unlink(module.UTF8ToString(module._kelvomar_web_recording())); } catch { /* none */ }
      // A shared game has no file of its own: the program writes its presses
      // as the script it would have recorded.
      scriptText = () => {
        if (kept) return keptText();
        if (!mode.source.startsWith('#')) return fileText(mode.source);
        const script = answer('kelvomar_web_script', mode.source);
        return script === null ? null : `${script}\n`;
      };
      return module.ccall('kelvomar_web_watch', 'number', ['string', 'string'], [query, mode.source], { async: true });
    }
    scriptText = recordingText;
    if (mode.kind === 'resume') {
      const name = takeString(module._kelvomar_web_game_file_name(mode.entry.started / 1000));
      module.FS.writeFile(`${gamesFolder}/${name}`, mode.text);
      kept = games.keeper(mode.entry.id, keptText, keptChanged, { resumed: true });
      status('Resumed: the keys are yours.');
      return module.ccall('kelvomar_web_resume', 'number', ['string'], [query], { async: true });
    }
    // A game the player plays is kept as it is played; one replayed from the
    // address is not theirs.
    if (!params.has('replay')) {
      kept = games.keeper(games.newId(), keptText, keptChanged);
      offerResume();
    }
    return module.ccall('kelvomar_web_run', 'number', ['string'], [query], { async: true });
  }

  async function run(mode = { kind: 'play' }) {
    endingShown(false);
    $('resume').hidden = true;
    $('share').hidden = true;
    document.body.classList.remove('failed');
    status('');
    errors = [];
    // The program checks the address's options first, so that the page
    // fetches only what the program will read.
    const checked = call('kelvomar_web_check', location.search.slice(1));
    if (checked !== 0) {
      failed(checked);
      return;
    }
    if (mode.kind === 'play' && !(await fetchReplay())) return;
    summaryLine = '';
    events.length = 0;
    running = true;
    watching = mode.kind === 'watch';
    watched = watching ? mode : null;
    watchControls.show(watching);
    if (watching) ran = mode.source;  // "Share" while watching
    handOverEarlyKeys();  // the first run's first check points see them
    const code = await start(mode);
    running = false;
    watching = false;
    watched = null;
    watchControls.show(false);
    wakeAll();
    silence();
    showPaused(false);
    // A watched game is its source, unless the player took it over: then
    // it is a new game, kept as the others are.
    if (mode.kind === 'watch' && !kept) {
      ran = mode.source;
    } else {
      ran = RAN_PATH;
      module.FS.writeFile(RAN_PATH, (kept && keptText()) || recordingText() || '');
    }
    scriptText = () => fileText(ran);
    if (kept) {
      kept.finish(summaryLine);
      kept = null;
    }
    if (next) {
      const mode = next;
      next = null;
      run(mode);
    } else if (code === 0) {
      status('The program has ended.');
      endingShown(true, games.parseSummary(summaryLine));
    } else {
      failed(code);
    }
  }

  // Ends the run under way, if any (as a closed window does), and starts
  // mode's.
  function runNext(mode) {
    if (!module) return;
    if (!running) {
      run(mode);
      return;
    }
    next = mode;
    events.push([EVENT.quit, 0, 0]);
    wakeAll();
  }

  // A string the program made for the page, which the page frees.
  function takeString(pointer) {
    if (!pointer) return '';
    const text = module.UTF8ToString(pointer);
    module._free(pointer);
    return text;
  }

  // What one of the program's commands prints on standard output (a link
  // or a summary: one line; a script: its lines), or null when it fails.
  function answer(name, ...strings) {
    const lines = [];
    printTo = (printed) => { lines.push(printed); };
    try {
      // Called straight: while a run waits for the browser, ccall would
      // answer only once that run has ended.
      const code = withStrings(strings, (...pointers) => module[`_${name}`](...pointers));
      return code === 0 ? lines.join('\n') : null;
    } finally {
      printTo = null;
    }
  }

  // ---- The end, "Your games", "Share" and "Resume" -----------------------------------

  // summary: the game's, as games.parseSummary gives it, if known.
  function endingShown(on, summary = null) {
    $('ending').hidden = !on;
    $('summary').textContent = on && summary ? games.describe(summary) : '';
  }

  // source: a file of the page's (the game's text written there) or a link.
  // summary: the game's, when known, for its end.
  function watch(source, title, summary = null) {
    runNext({ kind: 'watch', source, title, summary });
  }

  // ---- Watching ---------------------------------------------------------------

  let watched = null;     // the watch run's mode while it is watched
  const watchControls = window.KelvomarWatch.createControls(command);

  // The program's watching status (kelvomar_js_watch_status): the controls
  // follow it, the status line names the check point a paused game shows,
  // and a game watched to its end offers what an ended game does. Watching
  // stops when the player takes the game over.
  function watchStatus(shown) {
    if (!watched) return;
    if (!shown.watching) {
      tookOver();
      return;
    }
    watchControls.update(shown);
    const at = shown.checkPoint > 0 ? ` at check point ${shown.checkPoint}` : '';
    status(`Watching ${watched.title}${shown.atEnd ? `: the end${at}` : shown.paused ? `: paused${at}` : ''}`);
    endingShown(shown.atEnd, watched.summary);
    if (shown.atEnd && !watched.summary && !watched.summarizing) summarizeWatched(watched);
  }

  // A shared game comes without its summary: the program plays it through
  // unseen, as --verify does, once the page has its turn again.
  function summarizeWatched(mode) {
    mode.summarizing = true;  // asked once
    setTimeout(() => {
      const line = answer('kelvomar_web_verify', mode.source);
      mode.summary = line ? games.parseSummary(line) : null;
      if (watched === mode && !$('ending').hidden) endingShown(true, mode.summary);
    }, 0);
  }

  // The player has the game from the moment shown: their keys are live, and
  // the game is kept as a new one, the watched presses up to here and the
  // player's after, as the program writes it in the games folder.
  function tookOver() {
    watching = false;
    watched = null;
    watchControls.show(false);
    endingShown(false);
    kept = games.keeper(games.newId(), keptText, listGames);
    status('Taken over: the keys are yours.');
  }

  // The link of a game: this page's address, "#g=" and the presses packed
  // by the program, exactly as kelvomar --link packs them.
  function share(source) {
    const said = errors.length;
    const link = answer('kelvomar_web_link', source, location.origin + location.pathname);
    if (link) {
      games.showLink(link);
    } else {
      status((errors.splice(said).pop() || 'This game cannot be shared.').replace(/^kelvomar: /, ''));
    }
  }

  function written(path, text) {
    module.FS.writeFile(path, text);
    return path;
  }

  const listGames = games.createList({
    watch: (entry, text) => watch(written(WATCHED_PATH, text), `the game of ${games.dateOf(entry.started)}`, entry.summary),
    share: (entry, text) => share(written(SHARED_PATH, text)),
    save: (entry, text) => download(text, `kelvomar-${entry.id.split('-')[0]}.txt`, 'text/plain'),
  });

  onClick('watch-again', () => {
    // At a watched game's end, its own summary; after a game played, the
    // one it ended with.
    const summary = watched ? watched.summary : games.parseSummary(summaryLine);
    if (ran) watch(ran, watched ? watched.title : 'this game', summary);
  });
  onClick('share-again', () => { if (ran) share(ran); });
  // "Share" in play: the game so far.
  onClick('share-game', () => {
    const text = running ? (kept && keptText()) || recordingText() : null;
    if (text !== null) share(written(SHARED_PATH, text));
    else if (ran) share(ran);
  });

  // A game cut off (the tab closed, a reload, a crash) is offered to resume
  // until the new game has its first press.
  let cut = null;
  const RESUME_OFFER = 'Your last game was cut off: "Resume" goes on with it.';
  function offerResume() {
    cut = kept && !kept.stored ? games.cutOff() : null;
    $('resume').hidden = !cut;
    if (cut) status(RESUME_OFFER);
    else if ($('status').textContent === RESUME_OFFER) status('');
  }
  function keptChanged() {
    listGames();
    offerResume();
  }
  onClick('resume', () => { if (cut) runNext({ kind: 'resume', entry: cut.entry, text: cut.text }); });

  // A shared game opens for watching; the game of an address without one is
  // a new game.
  function firstRun() {
    const hash = location.hash;
    if (hash.startsWith('#g=')) return run({ kind: 'watch', source: hash, title: 'a shared game' });
    return run({ kind: 'play' });
  }
  window.addEventListener('hashchange', () => {
    if (location.hash.startsWith('#g=')) runNext({ kind: 'watch', source: location.hash, title: 'a shared game' });
  });

  // Whatever fails in the page's own script or in the program is one line
  // on the page, never a black page.
  function broke(what) {
    running = false;
    silence();
    fail(`The page stopped: ${String(what).split('\n')[0]}`);
  }
  window.addEventListener('error', (e) => { if (e.error) broke(e.error.message || e.message); });
  window.addEventListener('unhandledrejection', (e) => broke((e.reason && e.reason.message) || e.reason));

  const page = {
    nextEvent(pointer) {
      const event = events.shift();
      if (!event) return 0;
      module.HEAP32.set(event, pointer >> 2);
      return 1;
    },
    eventWaiting: () => events.length > 0,
    waitEvent: (timeoutMs) => waitFor((wake) => setTimeout(wake, timeoutMs)),
    // The next animation frame; a hidden page has none, so a timer stands in.
    awaitFrame: () => waitFor((wake) => {
      requestAnimationFrame(wake);
      if (document.hidden) setTimeout(wake, 100);
    }),
    breathe: () => new Promise((resolve) => { breaths.push(resolve); channel.port2.postMessage(0); }),
    outputSize,
    palette: () => palette,
    layout,
    putRows,
    showPage,
    toggleFullscreen,
    tone,
    silence,
    hold,
    showPaused,
    watchStatus,
  };

  const cannotLoad = (why) => fail(`The program could not be loaded (${why}); reload the page to try again.`);
  if (typeof createKelvomar !== 'function') {
    cannotLoad('kelvomar.js is missing');
    return;
  }
  createKelvomar({
    page,
    print: (line) => {
      if (printTo) printTo(line);
      else if (games.parseSummary(line)) summaryLine = line;
      console.log(line);
    },
    printErr: (line) => { errors.push(line); console.warn(line); },
  }).then((loaded) => {
    module = loaded;
    keepForOffline();
    gamesFolder = takeString(module._kelvomar_web_games_folder());
    return firstRun();
  }, (e) => cannotLoad(String((e && e.message) || e).split('\n')[0]));

  // ---- Offline -------------------------------------------------------------

  // The service worker keeps this build's files for a visit with no network.
  // Browsers offer one on an https site and on this machine's own address;
  // it is asked for once the program has loaded, so as not to slow the start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('kelvomar-sw.js').catch((e) => console.warn(`offline: ${e}`));
  }
})();
