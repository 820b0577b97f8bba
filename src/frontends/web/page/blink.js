// What blinks (the cursor, blinking cells) is drawn by the browser, never
// by the reader: the frontend renders every phase of the screen once, the
// page paints the first on the screen's canvas, and a small window over the
// box where the phases differ shows phase after phase at the VGA's rate.
//
// A worker owns that window's canvas (an OffscreenCanvas) and steps it on
// its own timer: neither the reader nor the page's main thread and its
// compositor wake for a blink, which is what makes a blinking cursor cheap.
// Where a browser has no such canvas or no worker, a strip of the phases
// side by side behind the window moves on an animation of steps instead.
'use strict';

(function () {
  const FRAME_MS = 1000 / 70;

  // The worker's program. Times are epoch milliseconds (performance.timeOrigin
  // plus now), the one clock the page and the worker share. While the page
  // is hidden it stops; shown again, it draws the phase of that moment.
  const WORKER_SOURCE = '(' + function () {
    let context = null;
    let phases = [];
    let stepMs = 0, startAt = 0, timer = 0, hidden = false;
    function step() {
      timer = 0;
      if (hidden || phases.length === 0) return;
      const now = performance.timeOrigin + performance.now();
      const edge = Math.floor((now - startAt) / stepMs);
      context.putImageData(phases[((edge % phases.length) + phases.length) % phases.length], 0, 0);
      // A little past the next edge: a timer that fires a trifle early
      // still lands on the phase it was set for.
      timer = setTimeout(step, startAt + (edge + 1) * stepMs - now + 1);
    }
    onmessage = function (event) {
      const message = event.data;
      clearTimeout(timer);
      if (message.canvas) {
        context = message.canvas.getContext('2d', { alpha: false });
        return;
      }
      if ('hidden' in message) {
        hidden = message.hidden;
      } else {
        phases = message.phases.map((pixels) => new ImageData(pixels, message.width, message.height));
        if (phases.length > 0) {
          context.canvas.width = message.width;
          context.canvas.height = message.height;
          stepMs = message.stepMs;
          startAt = message.startAt;
        }
      }
      step();
      if ('generation' in message) postMessage(message.generation);
    };
  } + ')();';

  // The box around every pixel that differs between the phases.
  function changedBox(images, width, height) {
    if (images.length < 2) return null;
    const base = new Uint32Array(images[0].data.buffer);
    let left = width, top = height, right = -1, bottom = -1;
    for (let i = 1; i < images.length; i++) {
      const other = new Uint32Array(images[i].data.buffer);
      for (let y = 0; y < height; y++) {
        const row = y * width;
        for (let x = 0; x < width; x++) {
          if (base[row + x] === other[row + x]) continue;
          if (x < left) left = x;
          if (x > right) right = x;
          if (y < top) top = y;
          if (y > bottom) bottom = y;
        }
      }
    }
    return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
  }

  // The box's pixels of one phase, row after row.
  function crop(image, box) {
    const pixels = new Uint8ClampedArray(box.width * box.height * 4);
    for (let y = 0; y < box.height; y++) {
      const from = ((box.y + y) * image.width + box.x) * 4;
      pixels.set(image.data.subarray(from, from + box.width * 4), y * box.width * 4);
    }
    return pixels;
  }

  const PIXELATED = 'display: block; image-rendering: pixelated; image-rendering: crisp-edges;';

  // The worker's painter, or null where this browser cannot have one. A
  // worker that fails later hands over to the strip (failed).
  function workerPainter(pane, ready, failed) {
    if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined') return null;
    const surface = document.createElement('canvas');
    if (!surface.transferControlToOffscreen) return null;
    let worker = null;
    try {
      worker = new Worker(URL.createObjectURL(new Blob([WORKER_SOURCE],
                                                       { type: 'text/javascript' })));
      const offscreen = surface.transferControlToOffscreen();
      worker.postMessage({ canvas: offscreen }, [offscreen]);
    } catch (error) {
      if (worker) worker.terminate();
      return null;
    }
    surface.style.cssText = PIXELATED + ' width: 100%; height: 100%;';
    pane.appendChild(surface);
    let generation = 0;
    let alive = true;
    worker.onmessage = (event) => {
      if (event.data === generation) ready();
    };
    worker.onerror = () => {
      alive = false;
      worker.terminate();
      surface.remove();
      failed();
    };
    document.addEventListener('visibilitychange', () => {
      if (alive) worker.postMessage({ hidden: document.hidden });
    });
    return {
      show(images, box, step, into) {
        const phases = images.map((image) => crop(image, box));
        worker.postMessage({ generation: ++generation, width: box.width, height: box.height,
                             phases, stepMs: step * FRAME_MS,
                             startAt: performance.timeOrigin + performance.now() - into * FRAME_MS },
                           phases.map((pixels) => pixels.buffer));
      },
      stop() {
        worker.postMessage({ generation: ++generation, phases: [] });
      },
      fit() {},
      immediate: false,
    };
  }

  // The strip's painter: the phases side by side, moved by an animation of
  // steps that the compositor runs by itself.
  function stripPainter(pane) {
    const strip = document.createElement('canvas');
    strip.style.cssText = PIXELATED + ' height: 100%; will-change: transform;';
    pane.appendChild(strip);
    let stepping = null;
    let count = 0;
    return {
      show(images, box, step, into) {
        if (stepping) stepping.cancel();
        count = images.length;
        strip.width = box.width * count;
        strip.height = box.height;
        const context = strip.getContext('2d');
        for (let i = 0; i < count; i++) {
          context.putImageData(images[i], i * box.width - box.x, -box.y, box.x, box.y, box.width,
                               box.height);
        }
        const cycle = count * step;
        stepping = strip.animate([{ transform: 'translateX(0)' }, { transform: 'translateX(-100%)' }],
                                 { duration: cycle * FRAME_MS, delay: -into * FRAME_MS,
                                   iterations: Infinity, easing: 'steps(' + count + ', end)' });
      },
      stop() {
        if (stepping) stepping.cancel();
        stepping = null;
      },
      fit(width) {
        strip.style.width = width * count + 'px';
      },
      immediate: true,
    };
  }

  // The blink over the screen's canvas. show() takes every phase of a new
  // screen (ImageData, the first already painted on the canvas), the frames
  // each phase lasts and how far into its cycle the blink is now.
  function attach(canvas) {
    const pane = document.createElement('div');
    pane.id = 'blink';
    pane.hidden = true;
    pane.setAttribute('aria-hidden', 'true');  // the canvas's own pixels, nothing to read
    pane.style.cssText = 'position: fixed; overflow: hidden; pointer-events: none;';
    canvas.parentNode.appendChild(pane);
    let shown = null;     // the phases on show: box, count, frame size, and how to draw them again
    let drawn = false;    // the painter has drawn them
    let painter = workerPainter(pane, () => {
      drawn = true;
      place();
    }, () => {
      painter = stripPainter(pane);
      pane.dataset.painter = 'strip';
      if (shown) shown.redraw();
    });
    // Which one draws, for whoever looks at the page.
    pane.dataset.painter = painter ? 'worker' : 'strip';
    if (!painter) painter = stripPainter(pane);

    function place() {
      pane.hidden = !shown || !drawn || canvas.hidden;
      if (pane.hidden) return;
      const box = shown.box;
      // The canvas may hold the frame enlarged (fit.js): CSS pixels per frame pixel.
      const where = canvas.getBoundingClientRect();
      const scaleX = where.width / shown.width, scaleY = where.height / shown.height;
      pane.style.left = where.left + box.x * scaleX + 'px';
      pane.style.top = where.top + box.y * scaleY + 'px';
      pane.style.width = box.width * scaleX + 'px';
      pane.style.height = box.height * scaleY + 'px';
      painter.fit(box.width * scaleX);
    }

    function show(images, width, height, step, into) {
      const box = changedBox(images, width, height);
      // Until the painter has the new phases, the canvas's first phase shows.
      drawn = false;
      if (!box) {
        shown = null;
        painter.stop();
        place();
        return;
      }
      const began = performance.now();
      shown = { box, width, height, redraw: () => {
        drawn = false;
        draw(into + (performance.now() - began) / FRAME_MS);
        place();
      } };
      function draw(at) {
        painter.show(images, box, step, at % (images.length * step));
        if (painter.immediate) drawn = true;
      }
      draw(into);
      place();
    }

    // The window follows the canvas wherever fit.js puts it.
    window.addEventListener('resize', place);
    window.addEventListener('scroll', place, { passive: true });
    document.addEventListener('fullscreenchange', place);
    if (window.ResizeObserver) new ResizeObserver(place).observe(canvas);
    return { show, place };
  }

  Module['blink'] = { attach };
})();
