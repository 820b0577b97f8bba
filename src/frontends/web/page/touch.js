// A finger and the wheel on the canvas. A tap is a left click, a finger
// held still a right click (the menus, the viewer's arrows, "Vissza"). A
// swipe up or down scrolls as far as the finger went, a line for each
// line's height, and a flick runs on and slows down; the wheel scrolls a
// few lines a notch, as a text viewer does. Both arrive as the Up and Down
// keys, the keys a keyboard would give: in a menu they move the bar. Two
// fingers are the browser's (pinch zoom).
'use strict';

(function () {
  const page = Module['page'];
  const canvas = document.getElementById('canvas');
  const LONG_PRESS_MS = 500;
  const SWIPE_START_PX = 10;    // a finger that moved this far is no tap
  const LINES_PER_NOTCH = 3;
  const PIXELS_PER_NOTCH = 100; // a wheel's notch in pixels, as browsers report it
  const FRICTION = 0.004;       // a flick's speed lost per ms, as a fraction
  const STOP_SPEED = 0.05;      // px/ms: slower than this, a flick has ended
  const TOP_SPEED = 4;          // px/ms: a flick runs on at most this fast
  const KEYS_PER_FRAME = 4;     // no more are sent while the reader catches up
  const FLICK_WINDOW_MS = 100;  // a flick's speed: how the finger moved this long before the lift

  // The keys the gestures sent, in order (for a test to replay them natively).
  const sent = [];
  page.gestureKeys = sent;
  let pressing = 0;  // taps whose button is still to go down
  page.gesturesDone = () => pending === 0 && !flick && !drawing && !finger && pressing === 0;
  // Told each time the gestures have all been carried out (the screen
  // reader's copy says a swipe's lines then, at once).
  const doneListeners = [];
  page.onGesturesDone = (listener) => doneListeners.push(listener);
  function tellIfDone() {
    if (page.gesturesDone()) for (const listener of doneListeners) listener();
  }

  let pending = 0;  // whole lines still to send: > 0 down, < 0 up
  let drawing = null;

  function lineHeight() {
    return canvas.getBoundingClientRect().height / 25;
  }

  // One animation frame's worth of lines at most, and only while the
  // reader is ready for them.
  function sendLines() {
    drawing = null;
    let count = 0;
    while (pending !== 0 && count < KEYS_PER_FRAME && page.state.waiting) {
      const key = pending > 0 ? 'ArrowDown' : 'ArrowUp';
      page.sendKey(key, key, 0);
      sent.push(key === 'ArrowDown' ? 'Down' : 'Up');
      pending += pending > 0 ? -1 : 1;
      count++;
    }
    if (pending !== 0 || flick) drawing = requestAnimationFrame(step);
    tellIfDone();
  }

  function queueLines(lines) {
    pending += lines;
    if (!drawing) drawing = requestAnimationFrame(step);
  }

  // --- The wheel ---------------------------------------------------------

  let wheelRest = 0;
  canvas.addEventListener('wheel', (event) => {
    if (!page.isRunning() || event.ctrlKey) return;  // Ctrl + wheel is the browser's zoom
    event.preventDefault();
    let lines;
    if (event.deltaMode === 1) {
      lines = event.deltaY;
    } else if (event.deltaMode === 2) {
      lines = event.deltaY * 23;
    } else {
      lines = (event.deltaY / PIXELS_PER_NOTCH) * LINES_PER_NOTCH;
    }
    wheelRest += lines;
    const whole = Math.trunc(wheelRest);
    wheelRest -= whole;
    if (whole !== 0) queueLines(whole);
  }, { passive: false });

  // --- A finger ------------------------------------------------------------

  let finger = null;  // { id, position, startY, lastY, moved, long, timer, samples }
  let flick = null;   // { speed (px/ms, + down), time, rest }

  function step(now) {
    if (flick) {
      const elapsed = Math.min(50, now - flick.time);
      flick.time = now;
      flick.rest += flick.speed * elapsed;
      flick.speed *= Math.max(0, 1 - FRICTION * elapsed);
      const height = lineHeight();
      const lines = Math.trunc(flick.rest / height);
      flick.rest -= lines * height;
      pending += lines;
      if (Math.abs(flick.speed) < STOP_SPEED) flick = null;
    }
    sendLines();
  }

  // A tap or a hold: the pointer goes there first, and the button goes down
  // a frame later, once the reader has seen the pointer over what it
  // presses (a swipe leaves the pointer where it was).
  function press(position, buttons, release) {
    page.mouse(position, 0);
    pressing++;
    requestAnimationFrame(() => {
      pressing--;
      page.mouse(position, buttons);
      if (release) page.mouse(position, 0);
    });
  }

  function pointerDown(event) {
    if (event.pointerType !== 'touch' || !page.isRunning()) return;
    flick = null;
    if (finger) {  // a second finger: the browser's pinch; this is no tap
      clearTimeout(finger.timer);
      finger.moved = true;
      return;
    }
    event.preventDefault();
    const position = page.pointerPosition(event);
    finger = { id: event.pointerId, position, startY: event.clientY, lastY: event.clientY,
               rest: 0, moved: false, long: false, samples: [[event.timeStamp, event.clientY]] };
    finger.timer = setTimeout(() => {
      finger.long = true;
      press(position, 2, false);
    }, LONG_PRESS_MS);
  }

  function pointerMove(event) {
    if (!finger || finger.id !== event.pointerId || finger.long) return;
    if (!finger.moved && Math.abs(event.clientY - finger.startY) < SWIPE_START_PX) return;
    if (!finger.moved) {
      finger.moved = true;
      clearTimeout(finger.timer);
    }
    // The finger going up brings the lines below into view.
    finger.rest += finger.lastY - event.clientY;
    finger.lastY = event.clientY;
    const height = lineHeight();
    const lines = Math.trunc(finger.rest / height);
    finger.rest -= lines * height;
    if (lines !== 0) queueLines(lines);
    finger.samples.push([event.timeStamp, event.clientY]);
    if (finger.samples.length > 8) finger.samples.shift();
  }

  // How fast the finger went (px/ms, + down the page's lines) over the
  // moments just before it lifted: from where it was at the window's start,
  // the last move before it, to where it lifted. A finger that rested
  // before lifting went nowhere in that time, so it does not flick.
  function speedAtLift(samples, liftTime, liftY) {
    let anchor = samples[0];
    for (const sample of samples) {
      if (sample[0] <= liftTime - FLICK_WINDOW_MS) anchor = sample;
    }
    const elapsed = Math.max(liftTime - anchor[0], 1);
    return (anchor[1] - liftY) / elapsed;
  }

  function pointerUp(event, cancelled) {
    if (!finger || finger.id !== event.pointerId) return;
    clearTimeout(finger.timer);
    // (No destructuring declarations: emscripten's optimiser drops them.)
    const position = finger.position, moved = finger.moved, long = finger.long;
    const samples = finger.samples;
    finger = null;
    if (long) {
      page.mouse(position, 0);
    } else if (moved) {
      let speed = speedAtLift(samples, event.timeStamp, event.clientY);
      speed = Math.max(-TOP_SPEED, Math.min(TOP_SPEED, speed));
      if (!cancelled && Math.abs(speed) >= STOP_SPEED * 4) {
        flick = { speed, time: performance.now(), rest: 0 };
        if (!drawing) drawing = requestAnimationFrame(step);
      }
    } else if (!cancelled) {
      press(position, 1, true);
    }
    tellIfDone();
  }

  canvas.addEventListener('pointerdown', pointerDown);
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'touch') pointerMove(event);
  });
  canvas.addEventListener('pointerup', (event) => pointerUp(event, false));
  canvas.addEventListener('pointercancel', (event) => pointerUp(event, true));
})();
