// "Your games": every game played on the page, kept in the browser's storage
// as it is played, so that a closed tab or a reload loses nothing, and
// listed newest first to watch, share, save or delete. A kept game is its
// replay script, exactly as "Save recording" gives it; the list beside it
// holds each game's summary. The page's script (kelvomar-page.js) runs the
// games; this keeps and lists them.
'use strict';

window.KelvomarGames = (() => {
  const KEEP = 100;            // the newest games kept; older ones are dropped
  const INDEX = 'kelvomar.games';
  const DROPPED = 'kelvomar.games.dropped';
  const textKey = (id) => `kelvomar.game.${id}`;

  // ---- The storage -----------------------------------------------------------

  // The index: one entry a game, oldest first:
  //   { id, started (ms since 1970), presses, ended, summary }
  // ended: the run ended; a game cut off by a closed tab or a reload has not.
  // summary: { score, submarines, checkPoints, seconds, end } once known.
  function readIndex() {
    try {
      const list = JSON.parse(localStorage.getItem(INDEX) || '[]');
      return Array.isArray(list) ? list.filter((g) => g && typeof g.id === 'string') : [];
    } catch {
      return [];
    }
  }

  function droppedCount() {
    try { return Number(localStorage.getItem(DROPPED)) || 0; } catch { return 0; }
  }

  // Writes what changed, dropping the oldest games (never the one being
  // kept) when there are too many or the browser's storage is full. False
  // when even that leaves no room.
  function write(index, keepId, text) {
    let dropped = 0;
    const dropOldest = () => {
      const at = index.findIndex((g) => g.id !== keepId);
      if (at < 0) return false;
      try { localStorage.removeItem(textKey(index[at].id)); } catch { /* gone */ }
      index.splice(at, 1);
      dropped += 1;
      return true;
    };
    while (index.length > KEEP) dropOldest();
    for (;;) {
      try {
        if (text !== undefined) localStorage.setItem(textKey(keepId), text);
        localStorage.setItem(INDEX, JSON.stringify(index));
        break;
      } catch {
        if (!dropOldest()) return false;  // no storage at all (a private window)
      }
    }
    if (dropped > 0) {
      try { localStorage.setItem(DROPPED, String(droppedCount() + dropped)); } catch { /* full */ }
    }
    return true;
  }

  // Changes a game's entry and text: true when written. A new game's entry
  // is made, but one the player has deleted stays deleted (null).
  function update(id, change, text, { create = true } = {}) {
    const index = readIndex();
    let entry = index.find((g) => g.id === id);
    if (!entry) {
      if (!create) return null;
      entry = { id, started: Number(id.split('-')[0]) || Date.now(), presses: 0, ended: false, summary: null };
      index.push(entry);
    }
    Object.assign(entry, change);
    return write(index, id, text);
  }

  function gameText(id) {
    try { return localStorage.getItem(textKey(id)); } catch { return null; }
  }

  function remove(id) {
    const index = readIndex().filter((g) => g.id !== id);
    try { localStorage.removeItem(textKey(id)); } catch { /* gone */ }
    write(index, null);
  }

  // ---- Summaries ---------------------------------------------------------------

  // The player's presses; a run the page ended for another ("Quit") was
  // not played for that.
  const pressCount = (text) => text.split('\n').filter((l) => /^\d+ (?!Quit$)/.test(l)).length;

  // The program's summary line (score S submarines K checkpoints N seconds
  // T end E page H), as the page shows it.
  function parseSummary(line) {
    const m = /^score (\d+) submarines (\d+) checkpoints (\d+) seconds (\d+\.\d) end (F5|Break|Quit|cut) page [0-9a-f]{64}$/
      .exec(line);
    if (!m) return null;
    return { score: Number(m[1]), submarines: Number(m[2]), checkPoints: Number(m[3]), seconds: Number(m[4]), end: m[5] };
  }

  // Whole seconds of play as m:ss (minutes go past 59).
  const clock = (seconds) => {
    const whole = Math.floor(seconds);
    return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
  };

  function describe(summary) {
    const subs = summary.submarines === 1 ? '1 submarine' : `${summary.submarines} submarines`;
    return `Score ${summary.score}, ${subs}, ${clock(summary.seconds)}`;
  }

  function dateOf(started) {
    return new Date(started).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
  }

  // ---- Keeping the game being played -------------------------------------------

  const KEEP_EVERY_MS = 500;  // a crash or a closed tab loses at most this much

  // Keeps one game as it is played: read(), the recording so far, is stored
  // whenever it has changed, from its first press on (a game nobody touched
  // is no game to keep).
  // resumed: the game is kept already, and goes on.
  function keeper(id, read, changed, { resumed = false } = {}) {
    let last = null;
    let stored = resumed;
    let deleted = false;  // by the player, while it was played: not kept again
    const save = () => {
      const text = read();
      if (deleted || text === null || text === last) return;
      const presses = pressCount(text);
      if (presses === 0 && !stored) return;
      last = text;
      const written = update(id, { presses }, text, { create: !stored });
      deleted = written === null;
      if (written && !stored) {
        stored = true;
        changed();
      }
    };
    const timer = setInterval(save, KEEP_EVERY_MS);
    window.addEventListener('pagehide', save);
    return {
      id,
      get stored() { save(); return stored; },
      save,
      // The run has ended: the last of its presses and its summary line, if
      // the program printed one.
      finish(summaryLine) {
        clearInterval(timer);
        window.removeEventListener('pagehide', save);
        save();
        if (stored && !deleted) {
          update(id, { ended: true, summary: parseSummary(summaryLine || '') }, undefined, { create: false });
        }
        changed();
      },
    };
  }

  const newId = () => `${Date.now()}-${Math.random().toString(36).slice(2, 8)}`;

  // ---- The list ------------------------------------------------------------------

  // actions: { watch(entry, text), share(entry, text), save(entry, text) }
  function createList(actions) {
    const $ = (id) => document.getElementById(id);
    const list = $('games-list');

    function button(label, name, action) {
      const b = document.createElement('button');
      b.textContent = label;
      b.setAttribute('aria-label', name);
      b.addEventListener('click', (e) => {
        action();
        if (e.detail > 0) b.blur();  // the game's keys go on reaching the game
      });
      return b;
    }

    function item(entry) {
      const li = document.createElement('li');
      const when = dateOf(entry.started);
      const what = document.createElement('span');
      const state = entry.summary ? describe(entry.summary)
        : `${entry.presses} ${entry.presses === 1 ? 'press' : 'presses'}`;
      what.textContent = `${when}: ${state}${resumable(entry) ? ' (not finished)' : ''}`;
      li.append(what);
      const withText = (act) => () => {
        const text = gameText(entry.id);
        if (text !== null) act(entry, text);
      };
      li.append(
        button('Watch', `Watch the game of ${when}`, withText(actions.watch)),
        button('Share', `Share the game of ${when}`, withText(actions.share)),
        button('Save recording', `Save the recording of the game of ${when}`, withText(actions.save)),
        button('Delete', `Delete the game of ${when}`, () => { remove(entry.id); render(); }),
      );
      return li;
    }

    function render() {
      const games = readIndex().reverse();
      list.replaceChildren(...games.map(item));
      $('games-count').textContent = String(games.length);
      const dropped = droppedCount();
      $('games-dropped').hidden = dropped === 0;
      $('games-dropped').textContent = dropped === 0 ? ''
        : `${dropped} older ${dropped === 1 ? 'game was' : 'games were'} dropped: the page keeps the last ${KEEP}.`;
    }

    // Another tab of the page keeps its games too.
    window.addEventListener('storage', (e) => {
      if (e.key === null || e.key === INDEX || e.key === DROPPED) render();
    });
    render();
    return render;
  }

  // ---- Share ---------------------------------------------------------------------

  // Shows a game's link in a field the player can select, and copies it
  // where the browser lets the page write the clipboard.
  async function showLink(link) {
    const field = document.getElementById('share-link');
    const note = document.getElementById('share-note');
    document.getElementById('share').hidden = false;
    field.value = link;
    note.textContent = 'Anyone who opens this link watches the game.';
    try {
      await navigator.clipboard.writeText(link);
      note.textContent = 'Copied. Anyone who opens this link watches the game.';
    } catch {
      field.select();  // the browser keeps the clipboard to itself: the player copies
    }
  }

  // A game that did not end by the panic key or the break key: cut off by a
  // reload, a closed tab or a crash, or left for another game.
  function resumable(entry) {
    if (!entry.summary) return !entry.ended;
    return entry.summary.end !== 'F5' && entry.summary.end !== 'Break';
  }

  // The newest kept game, if it can be resumed, with its text.
  function cutOff() {
    const index = readIndex();
    const last = index[index.length - 1];
    const text = last && resumable(last) ? gameText(last.id) : null;
    return text === null ? null : { entry: last, text };
  }

  return {
    KEEP, newId, keeper, createList, cutOff, parseSummary, describe, clock, dateOf, update, gameText,
    showLink,
  };
})();
