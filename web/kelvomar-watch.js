// The controls of a watched game, under the picture: "Pause" / "Play", the
// "Speed", the "Position" over the whole game, the time played and the
// whole length, and "Take over". The program moves through the game (a move
// back runs it again from its start, unseen) and says where it is; this
// shows that, and turns the controls into the program's watching commands.
// The page's script (kelvomar-page.js) runs the program and takes the keys.
'use strict';

window.KelvomarWatch = (() => {
  // The watching commands, numbered as the program numbers them.
  const COMMAND = { pauseOrPlay: 1, seekBy: 2, seekTo: 3, seekToEnd: 4, speed: 5, takeOver: 6 };

  // The time of play as the controls show it, m:ss as "Your games" shows it.
  const playTime = (ms) => window.KelvomarGames.clock(ms / 1000);

  // send(kind, value): a command for the program. A control used with the
  // mouse or a finger gives the keyboard back to the game at once.
  function createControls(send) {
    const $ = (id) => document.getElementById(id);
    const bar = $('watch');
    const play = $('watch-play');
    const speed = $('watch-speed');
    const position = $('watch-position');
    const time = $('watch-time');
    let dragging = false;  // the player holds "Position": the program does not move it meanwhile

    for (const [button, kind] of [[play, COMMAND.pauseOrPlay], [$('take-over'), COMMAND.takeOver]]) {
      button.addEventListener('click', (e) => {
        send(kind, 0);
        if (e.detail > 0) button.blur();  // clicked, not reached by Tab
      });
    }
    speed.addEventListener('change', () => {
      send(COMMAND.speed, Number(speed.value));
      speed.blur();
    });
    // The picture follows the drag: every move is a seek, and the program
    // takes only the latest of those waiting.
    position.addEventListener('pointerdown', () => { dragging = true; });
    position.addEventListener('input', () => send(COMMAND.seekTo, Math.round(Number(position.value))));
    position.addEventListener('change', () => {
      dragging = false;
      position.blur();
    });
    for (const type of ['pointerup', 'pointercancel']) {
      position.addEventListener(type, () => { dragging = false; });
    }

    function show(on) {
      bar.hidden = !on;
      document.body.classList.toggle('watching', on);
      if (!on) return;
      update({ positionMs: 0, lengthMs: 0, speed: 1, paused: false, atEnd: false, checkPoint: 0 });
    }

    // status: as the program hands it over (positionMs, lengthMs, speed,
    // paused, atEnd, checkPoint).
    function update(status) {
      play.textContent = status.paused ? 'Play' : 'Pause';
      speed.value = String(status.speed);
      position.max = String(status.lengthMs);
      if (!dragging) position.value = String(status.positionMs);
      position.setAttribute('aria-valuetext', `${playTime(status.positionMs)} of ${playTime(status.lengthMs)}`);
      time.textContent = `${playTime(status.positionMs)} / ${playTime(status.lengthMs)}`;
    }

    return { show, update };
  }

  return { COMMAND, createControls };
})();
