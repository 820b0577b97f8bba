// The page's address follows the reader, so that a reload or a link comes
// back to the same place, and Back and Forward move between its levels as
// Esc and Enter would.
//
// The fragment names the place: "#menu=G&entry=N" a menu with its bar on
// entry N, "#entry=N" an entry opened (an article, a picture, a submenu,
// the appearance editor), "&line=L" an article's top line, "&picture=1" an
// article's picture. At the start the reader is given it (--menu, --entry,
// --line); the picture of an article is then asked for with its key.
//
// Each level entered (a submenu, an article, a picture, the editor) is a
// history entry of its own; moving within a level (the bar, the lines)
// changes the entry's address in place. Each entry's state keeps the
// places of the levels it was entered through (its trail), so that the
// reader going up a level takes the page back to that level's entry, and
// a Back or Forward can be walked with the reader's own keys: Esc up,
// arrows and Enter down. A page embedded in another (embed=1) keeps its
// address up to date but adds nothing to the other page's history.
'use strict';

(function () {
  const page = Module['page'];
  const embed = new URLSearchParams(location.search).get('embed') === '1';
  const MAX_KEYS = 200;        // a walk longer than this has lost its way
  const KEY_ANSWER_MS = 3000;  // a key the reader does not answer with a new place ends a walk
  // Browsers refuse more than a few hundred address changes in ten seconds:
  // moving within a level (a held key, a flick) writes at most this often,
  // its last place once it stops.
  const WRITE_EVERY_MS = 200;

  // --- The fragment ------------------------------------------------------

  function number(params, name, low, high) {
    const text = params.get(name);
    if (text === null || !/^[0-9]{1,5}$/.test(text)) return 0;
    const value = Number(text);
    return value >= low && value <= high ? value : 0;
  }

  function parse(hash) {
    const params = new URLSearchParams(hash.replace(/^#/, ''));
    return { menu: number(params, 'menu', 1, 100), entry: number(params, 'entry', 1, 100),
             line: number(params, 'line', 1, 32767), picture: params.get('picture') === '1' };
  }

  function fragmentOf(place) {
    if (place.kind === 'menu') return '#menu=' + place.menu + '&entry=' + place.entry;
    let fragment = '#entry=' + place.entry;
    const article = place.kind === 'article' || (place.kind === 'picture' && place.picture);
    if (article && place.line > 1) fragment += '&line=' + place.line;
    if (place.kind === 'picture' && place.picture) fragment += '&picture=1';
    return fragment;
  }

  const start = parse(location.hash);

  function startArguments() {
    const args = [];
    if (start.menu) args.push('--menu=' + start.menu);
    if (start.entry) args.push('--entry=' + start.entry);
    if (start.entry && start.line && !start.menu) args.push('--line=' + start.line);
    return args;
  }

  // --- Places ------------------------------------------------------------

  // A place as the history keeps it. An article's picture is told with its
  // article's entry: its line is the article's, kept from before.
  let articleLine = 0;
  function kept(place) {
    const picture = place.kind === 'picture' && place.entry !== 0 && lastKind === 'article';
    return { kind: place.kind, level: place.level, menu: place.menu, entry: place.entry,
             position: place.position, line: picture ? articleLine : place.line, picture };
  }

  // The same level: the same menu, or the same entry opened the same way.
  function sameLevel(a, b) {
    if (!a || !b || a.kind !== b.kind || a.level !== b.level) return false;
    return a.kind === 'menu' ? a.menu === b.menu : a.entry === b.entry;
  }

  function reached(now, target) {
    return sameLevel(now, target) && (now.kind !== 'menu' || now.entry === target.entry);
  }

  const ours = (state) => state !== null && typeof state === 'object' && state.zara10 === 1;

  // What the current history entry holds, or is to hold once a write held
  // back is made: { zara10, place, trail }.
  let entry = null;
  let lastWrite = -Infinity;
  let later = null;  // the timer of a write held back

  function write(how, place, trail) {
    clearTimeout(later);
    later = null;
    lastWrite = performance.now();
    entry = { zara10: 1, place, trail };
    const url = location.pathname + location.search + fragmentOf(place);
    try {
      history[embed ? 'replaceState' : how](entry, '', url);
    } catch (error) {
      // A browser that refuses all the same keeps the last address.
    }
  }

  // The current entry's place as it is now, before the history moves on.
  function writeHeldBack() {
    if (later !== null) write('replaceState', entry.place, entry.trail);
  }

  // A change within the level: now, or once the changes slow down.
  function rewrite(place) {
    const wait = lastWrite + WRITE_EVERY_MS - performance.now();
    if (wait <= 0) {
      write('replaceState', place, entry.trail);
      return;
    }
    entry = { zara10: 1, place, trail: entry.trail };
    if (later === null) later = setTimeout(writeHeldBack, wait);
  }

  // --- Following the reader ------------------------------------------------

  let lastKind = 'none';
  let current = null;   // the reader's place, as kept
  let walk = null;      // a Back or Forward being walked: { target, trail, keys, timer }
  let goingBack = 0;    // history.go steps of our own still to arrive as popstate
  let pictureWanted = start.picture && start.entry !== 0 && !start.menu;

  function follow(place) {
    if (place.kind === 'article') articleLine = place.line;
    const now = kept(place);
    lastKind = place.kind;
    if (place.kind === 'none' || place.level < 1) return;  // the questions, a title picture
    current = now;
    if (pictureWanted && now.kind === 'article' && now.entry === start.entry) {
      pictureWanted = false;
      page.sendKey('KeyK', 'k', 0);
    }
    if (walk) {
      step();
      return;
    }
    if (goingBack) return;  // written once the page is back at that entry
    settle(now);
  }

  // Where the history stands for the place the reader is in now.
  function settle(now) {
    // The first place of a page: its entry may be one this tab kept from
    // before (a reload), with the levels it was entered through.
    if (entry === null && ours(history.state)) entry = history.state;
    if (entry === null || embed) {
      write('replaceState', now, []);
      return;
    }
    const was = entry.place;
    if (sameLevel(was, now)) {
      rewrite(now);
    } else if (now.level > was.level) {
      writeHeldBack();
      write('pushState', now, entry.trail.concat([was]));
    } else {
      // Up (Esc, "Vissza"): back to that level's entry when it is behind
      // this one; otherwise this entry becomes the new place.
      let at = entry.trail.length - 1;
      while (at >= 0 && !sameLevel(entry.trail[at], now)) at--;
      if (at >= 0) {
        writeHeldBack();
        goingBack++;
        history.go(at - entry.trail.length);
      } else {
        write('replaceState', now, entry.trail);
      }
    }
  }

  // --- Back and Forward ------------------------------------------------------

  function key(code, name) {
    walk.keys++;
    clearTimeout(walk.timer);
    // A series of pictures is one place: each of its pictures takes a key.
    walk.timer = setTimeout(() => {
      if (walk && current && current.kind === 'picture') step();
      else endWalk();
    }, KEY_ANSWER_MS);
    page.sendKey(code, name, 0);
  }

  function endWalk() {
    if (!walk) return;
    clearTimeout(walk.timer);
    const trail = walk.trail;
    walk = null;
    if (current) write('replaceState', current, trail);
  }

  // One key towards the target, or the end of the walk.
  function step() {
    const now = current, target = walk.target;
    if (!now || reached(now, target) || walk.keys >= MAX_KEYS) {
      endWalk();
      return;
    }
    const up = now.level > target.level || (now.level === target.level && !sameLevel(now, target));
    if (up) {
      if (now.level > 1) key('Escape', 'Escape');  // never Esc in the top menu: it ends
      else endWalk();
      return;
    }
    // Down or along: in this menu, to the entry that leads on or is the target.
    const via = now.level === target.level ? target
                                           : walk.trail.find((place) => place.level === now.level);
    if (now.kind !== 'menu' || !sameLevel(via, now) || !via.position) {
      endWalk();  // a level this history did not come through
      return;
    }
    if (now.position < via.position) key('ArrowDown', 'ArrowDown');
    else if (now.position > via.position) key('ArrowUp', 'ArrowUp');
    else if (now.level < target.level) key('Enter', 'Enter');
    else endWalk();
  }

  window.addEventListener('popstate', (event) => {
    clearTimeout(later);
    later = null;
    entry = ours(event.state) ? event.state : null;
    if (goingBack) {
      goingBack--;
      if (!goingBack && current) settle(current);
      return;
    }
    if (!page.isRunning()) return;
    if (!ours(event.state)) {
      // An address typed or followed within the page: start there.
      if (location.hash !== '' && fragmentOf(current || {}) !== location.hash) location.reload();
      return;
    }
    if (walk) clearTimeout(walk.timer);
    walk = { target: event.state.place, trail: event.state.trail, keys: 0, timer: null };
    step();
  });

  // A reload or a closing tab takes the address as it is: a write held
  // back is made now.
  window.addEventListener('pagehide', writeHeldBack);

  page.onPlace(follow);
  page.addressHeldBack = () => later !== null || goingBack > 0 || walk !== null;
  Module['address'] = { startArguments, parse };
})();
