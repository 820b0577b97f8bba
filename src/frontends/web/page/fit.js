// The canvas's size on the page: as large as the room allows, never larger,
// in CSS pixels, so that the browser's zoom and a pinch enlarge it as they
// do any page. A whole number of device pixels per frame pixel where that
// fills the room well; otherwise the frame is enlarged by a whole number
// with hard edges and the browser takes it the rest of the way smoothly
// (down, never up), so that every pixel is as wide as its neighbours and
// the text stays sharp.
'use strict';

(function () {
  // A whole-number scale is kept while it loses at most this much of the room.
  const WHOLE_ENOUGH = 0.9;

  const page = Module['page'];
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d', { alpha: false });
  let frame = null;
  let embedded = false;
  let shown = null;   // the last frame painted, as ImageData
  // Frame pixels to canvas pixels, across and down.
  let across = 1, down = 1;
  // What a test or a benchmark may read: the scale chosen, in device pixels.
  const sizing = { cssWidth: 0, cssHeight: 0, across: 1, down: 1, whole: true };

  function whole(value) {
    return Math.abs(value - Math.round(value)) < 1e-6;
  }

  function fit(wanted, embed) {
    frame = wanted;
    embedded = embed;
    const ratio = window.devicePixelRatio || 1;
    const tall = frame.fourThirds ? (frame.width * 3) / 4 : frame.height;
    let cssScale;
    if (frame.scale) {
      cssScale = frame.scale;
    } else {
      const area = embedded ? document.documentElement : document.getElementById('screen');
      const room = Math.min(area.clientWidth / frame.width, area.clientHeight / tall);
      const devicePixels = Math.floor(room * ratio);
      cssScale = devicePixels >= 1 && devicePixels >= WHOLE_ENOUGH * room * ratio
        ? devicePixels / ratio : room;
      if (!(cssScale > 0)) cssScale = 1 / ratio;
    }
    const cssWidth = frame.width * cssScale, cssHeight = tall * cssScale;
    const deviceAcross = cssWidth * ratio / frame.width;
    const deviceDown = cssHeight * ratio / frame.height;
    const sharp = whole(deviceAcross) && whole(deviceDown);
    across = sharp ? 1 : Math.max(1, Math.ceil(deviceAcross - 1e-6));
    down = sharp ? 1 : Math.max(1, Math.ceil(deviceDown - 1e-6));
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.imageRendering = sharp ? '' : 'auto';
    if (canvas.width !== frame.width * across || canvas.height !== frame.height * down) {
      canvas.width = frame.width * across;
      canvas.height = frame.height * down;
      if (shown) paint(shown);
    }
    Object.assign(sizing, { cssWidth, cssHeight, across, down, whole: sharp });
  }

  function paint(image) {
    shown = image;
    if (across === 1 && down === 1) {
      context.putImageData(image, 0, 0);
      return;
    }
    if (source.width !== image.width || source.height !== image.height) {
      source.width = image.width;
      source.height = image.height;
    }
    sourceContext.putImageData(image, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, image.width * across, image.height * down);
  }

  function refit() {
    if (frame) fit(frame, embedded);
  }

  // The room changes with the window, the zoom, the key bar shown or hidden.
  if (window.ResizeObserver) {
    new ResizeObserver(refit).observe(document.getElementById('screen'));
  }
  if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);

  page.view = { fit, paint, refit, sizing };
})();
