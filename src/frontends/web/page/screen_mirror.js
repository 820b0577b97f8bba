// What the screen says, as text for a screen reader: a visually hidden,
// live copy in Hungarian of the text screen the canvas shows. It is read
// off the screen itself (the lines and their attributes that the frontend
// hands over, web_screen_text.h) and off the files the reader opens, as a
// person reads the screen: a question where the cursor waits, the bar in a
// box (a menu, the appearance editor's list), an article under its title
// bar with the position on its last line, a picture by its file's name.
// An article's text is its blocks, the whole article, so that its headings
// can be moved between.
'use strict';

(function () {
  const page = Module['page'];
  const ROWS = 25, COLUMNS = 80;
  const mirror = document.getElementById('mirror');
  const live = document.getElementById('mirror-live');
  const heading = document.getElementById('mirror-title');
  const body = document.getElementById('mirror-lines');

  // The picture the reader opened last ("GFX\HOBBIT.PCX" as "HOBBIT.PCX").
  let picture = '';
  // The file system exists once the module has begun to run.
  Module['preRun'] = [].concat(Module['preRun'] || [], [() => {
    const open = FS.open;
    FS.open = function (path, ...rest) {
      if (typeof path === 'string' && /\.pcx$/i.test(path)) picture = path.split('/').pop();
      return open.call(FS, path, ...rest);
    };
  }]);

  const clean = (text) => text.replace(/\s+/g, ' ').trim();
  const background = (attribute) => (attribute >> 4) & 7;

  // --- Reading the screen ----------------------------------------------------

  // Each row as an array of 80 glyphs.
  function cellsOf(shown) {
    return shown.lines.map((line) => Array.from(line).slice(0, COLUMNS));
  }

  function attributeAt(shown, row, column) {
    return shown.attributes[row * COLUMNS + column];
  }

  // The boxes on the screen: a top left corner, the top right one on the
  // same row, the bottom corners below them.
  function boxes(cells) {
    const found = [];
    for (let top = 0; top < ROWS; top++) {
      for (let left = 0; left < COLUMNS; left++) {
        if (cells[top][left] !== '┌') continue;
        const right = cells[top].indexOf('╖', left + 1);
        if (right < 0) continue;
        let bottom = top + 1;
        while (bottom < ROWS && cells[bottom][left] !== '╘') bottom++;
        if (bottom < ROWS) found.push({ top, left, right, bottom });
      }
    }
    return found;
  }

  // The bar in a box: the run of cells with a letter in it whose background
  // is not the box's own. Its row's neighbours with text in the same
  // columns are the other choices.
  function barIn(shown, cells, box) {
    const own = background(attributeAt(shown, box.top + 1, box.left + 1));
    for (let row = box.top + 1; row < box.bottom; row++) {
      let start = -1;
      for (let column = box.left + 1; column <= box.right; column++) {
        const inBar = column < box.right &&
                      background(attributeAt(shown, row, column)) !== own &&
                      cells[row][column] !== '║' && cells[row][column] !== '│';
        if (inBar && start < 0) start = column;
        if (!inBar && start >= 0) {
          const text = clean(cells[row].slice(start, column).join(''));
          if (column - start >= 3 && /\p{L}/u.test(text)) {
            return { row, start, end: column, text };
          }
          start = -1;
        }
      }
    }
    return null;
  }

  function choicesAround(cells, box, bar) {
    const choices = [];
    for (let row = box.top + 1; row < box.bottom; row++) {
      const text = clean(cells[row].slice(bar.start, bar.end).join(''));
      if (/\p{L}/u.test(text) && !/[│║]/.test(text)) choices.push({ row, text });
    }
    return choices;
  }

  // "  Mono vagy Színes mód? " where the cursor waits: the two words on
  // either side of "vagy" are the answers, each by its first letter.
  function question(shown, cells) {
    if (!shown.cursorRow) return null;
    const line = clean(cells[shown.cursorRow - 1].join(''));
    const match = /^(\S+) vagy (\S+).*\?$/u.exec(line);
    if (!match) return null;
    const answers = [match[1], match[2]].map((word) => ({ letter: word[0].toUpperCase(), word }));
    return { text: line, answers };
  }

  function describe(shown) {
    if (shown.graphics) {
      return { kind: 'picture', title: picture ? 'Kép: ' + picture : 'Kép', lines: [] };
    }
    const cells = cellsOf(shown);
    const rows = cells.map((row) => row.join(''));
    const asked = question(shown, cells);
    if (asked) {
      return { kind: 'question', title: asked.text, question: asked,
               lines: rows.map(clean).filter((line) => line !== '') };
    }
    const status = rows[ROWS - 1];
    const position = /Sor:\s*(\d+)\s+(\d+)\s*%/.exec(status);
    if (position) {
      const parts = rows[0].trim().split(/\s{2,}/);
      const title = parts.length > 1 ? parts[parts.length - 1] : clean(rows[0]);
      const lines = rows.slice(1, ROWS - 1).map((line) => line.replace(/\s+$/, ''));
      return { kind: 'article', title, position: 'Sor ' + position[1] + ', ' + position[2] + ' %',
               line: Number(position[1]), lines };
    }
    // The innermost box with a bar in it: a submenu drawn over its menu.
    const found = boxes(cells).reverse();
    for (const box of found) {
      const bar = barIn(shown, cells, box);
      if (!bar) continue;
      const choices = choicesAround(cells, box, bar);
      const at = choices.findIndex((choice) => choice.row === bar.row) + 1;
      return { kind: 'menu', title: clean(rows[0]), choice: bar.text,
               place: at + ' / ' + choices.length, lines: choices.map((choice) => choice.text) };
    }
    return { kind: 'screen', title: clean(rows[0]),
             lines: rows.map(clean).filter((line) => line !== '') };
  }

  // --- Saying it -------------------------------------------------------------

  let before = null;

  function announce(now) {
    if (now.kind === 'menu') {
      return now.title + ': ' + now.choice + ', ' + now.place;
    }
    if (now.kind === 'article') {
      // Opened: its title and what shows; scrolled: the lines that came
      // into view, then where it is.
      let lines = now.lines;
      if (before && before.kind === 'article' && before.title === now.title) {
        const moved = now.line - before.line;
        if (moved === 0) return now.position;
        if (Math.abs(moved) < lines.length) {
          lines = moved > 0 ? lines.slice(lines.length - moved) : lines.slice(0, -moved);
        }
        return lines.map(clean).filter((line) => line !== '').join('\n') + '\n' + now.position;
      }
      return now.title + '\n' + lines.map(clean).filter((line) => line !== '').join('\n') +
             '\n' + now.position;
    }
    if (now.kind === 'question') {
      return now.title + ' ' +
             now.question.answers.map((a) => a.letter + ': ' + a.word).join(', ');
    }
    return now.title;
  }

  // An open article is read from its blocks (article_blocks.js), the
  // whole of it, its headings under the title's; set once an article.
  // The reading view shows the same blocks to everyone: they are read
  // there, and this copy waits.
  let blocksOf = null;
  function showLines(now) {
    const inView = Boolean(page.readingView && page.readingView.visible());
    heading.hidden = inView;
    body.hidden = inView;
    const opened = now.kind === 'article' && !inView ? page.openArticle() : null;
    if (opened) {
      if (blocksOf !== opened) page.articleBlocks.render(body, opened, 3);
    } else if (inView) {
      body.replaceChildren();
    } else {
      body.textContent = now.lines.join('\n');
    }
    blocksOf = opened;
  }

  function show(shown) {
    const now = describe(shown);
    const said = announce(now);
    heading.textContent = now.kind === 'menu' ? now.title + ': ' + now.choice + ' (' + now.place + ')'
                        : now.kind === 'article' ? now.title + ' (' + now.position + ')'
                        : now.title;
    showLines(now);
    if (live.textContent !== said) live.textContent = said;
    mirror.dataset.kind = now.kind;
    before = now;
    page.shownNow = now;
    for (const listener of describedListeners) listener(now);
  }

  const describedListeners = [];
  page.onDescribed = (listener) => {
    describedListeners.push(listener);
    if (page.shownNow) listener(page.shownNow);
  };
  page.onScreen(show);
  page.mirrorShowLines = () => {
    if (page.shownNow) showLines(page.shownNow);
  };
})();
