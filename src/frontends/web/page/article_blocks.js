// An article's blocks as the page's elements: a heading, a paragraph, a
// line group (its line ends kept), a list of items, a rule, a
// preformatted block, as the reader's frontend hands them over
// (web_article.h). The reading view and the screen's text for screen
// readers both set an article with this, so both read the same blocks.
// Each article line gets an empty mark where its text begins, so that the
// view can tell which line is at its top and bring a line there.
'use strict';

(function () {
  const page = Module['page'];

  // The block's text with a mark before each of its lines, and the lines'
  // ends that it keeps as breaks (a preformatted block keeps them as they
  // are); a list item's marker after its first mark.
  function fill(element, block, breaks) {
    const text = block.text;
    const marks = [];
    const starts = block.starts.length ? block.starts : [0];
    for (let i = 0; i < starts.length; i++) {
      const end = i + 1 < starts.length ? starts[i + 1] : text.length;
      let piece = text.slice(starts[i], end);
      const mark = document.createElement('span');
      mark.className = 'line-mark';
      mark.dataset.line = String(block.first + i);
      element.appendChild(mark);
      marks.push({ line: block.first + i, node: mark });
      if (i === 0 && block.marker) {
        const marker = document.createElement('span');
        marker.className = 'item-marker';
        marker.textContent = block.marker;
        element.appendChild(marker);
        element.appendChild(document.createTextNode(' '));
      }
      if (breaks && piece.endsWith('\n')) {
        element.appendChild(document.createTextNode(piece.slice(0, -1)));
        element.appendChild(document.createElement('br'));
        piece = '';
      }
      if (piece) element.appendChild(document.createTextNode(piece));
    }
    return marks;
  }

  function blockElement(block, headingLevel) {
    switch (block.kind) {
      case 'heading': return document.createElement('h' + headingLevel);
      case 'rule': return document.createElement('hr');
      case 'pre': {
        const pre = document.createElement('pre');
        pre.tabIndex = 0;  // a keyboard reaches what scrolls sideways
        return pre;
      }
      case 'item': return document.createElement('li');
      default: return document.createElement('p');
    }
  }

  // Sets the article's blocks into container, its headings at headingLevel;
  // returns the marks of its lines in order: [{ line, node }].
  function render(container, article, headingLevel) {
    container.replaceChildren();
    const marks = [];
    let list = null;
    for (const block of article.blocks) {
      const element = blockElement(block, headingLevel);
      if (block.kind === 'rule') {
        // A rule says nothing: its line's mark stands before it.
        const mark = document.createElement('span');
        mark.className = 'line-mark';
        mark.dataset.line = String(block.first);
        list = null;
        container.appendChild(mark);
        container.appendChild(element);
        marks.push({ line: block.first, node: mark });
        continue;
      }
      if (block.kind === 'item') {
        const kind = block.ordered ? 'ol' : 'ul';
        if (!list || list.localName !== kind) {
          list = document.createElement(kind);
          container.appendChild(list);
        }
        list.appendChild(element);
      } else {
        list = null;
        container.appendChild(element);
      }
      marks.push(...fill(element, block, block.kind !== 'pre'));
    }
    return marks;
  }

  page.articleBlocks = { render };
})();
