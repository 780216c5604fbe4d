// The page script of the release-notes sheet. It walks the visible element tree of the loaded
// page in document order and returns its text as flat, typed blocks in one JSON text.

#include "TDApp/ReleaseNotes/ReleaseNotesText.hpp"

namespace td::ReleaseNotesText {

// An element without nested blocks is emitted whole. Otherwise its loose text and inline children
// collect in `run`, which is flushed before each nested block so that page order holds. Blocks
// inside a list item inherit "li" unless their own tag decides. BODY, MAIN and ARTICLE are exempt
// from the `MARK` test, since a class name there could drop the whole page. `withBlocks` remembers
// answers, so subtrees are not searched again. `cut` shortens by one more unit rather than split a
// surrogate pair. The keys "blocks", "k" and "t" must match those read by `decode`.
const std::string_view script = R"JS((function () {
  var SKIP = 'script,style,noscript,template,svg,canvas,video,audio,picture,iframe,nav,header,' +
    'footer,aside,form,button,select,input,textarea,dialog,[role="navigation"],[role="banner"],' +
    '[role="contentinfo"],[role="dialog"],[role="search"],[aria-hidden="true"]';
  var MARK = /cookie|consent|gdpr|newsletter|popup|modal|subscribe|breadcrumb|sidebar|share|social|related|cart|menu|navbar/i;
  var BLOCK = {P: 1, DIV: 1, UL: 1, OL: 1, LI: 1, H1: 1, H2: 1, H3: 1, H4: 1, H5: 1, H6: 1,
    TABLE: 1, TBODY: 1, THEAD: 1, TR: 1, TD: 1, TH: 1, SECTION: 1, ARTICLE: 1, MAIN: 1, PRE: 1,
    BLOCKQUOTE: 1, DL: 1, DT: 1, DD: 1, DETAILS: 1, SUMMARY: 1, FIGURE: 1, BODY: 1, HR: 1};
  var KEEP = {BODY: 1, MAIN: 1, ARTICLE: 1};
  var MAX_BLOCKS = 6000, MAX_LENGTH = 2000;
  var blocks = [];
  var withBlocks = new WeakMap();

  function skipped(el) {
    if (el.matches(SKIP)) return true;
    if (!KEEP[el.tagName]) {
      var mark = el.id + ' ' + (typeof el.className === 'string' ? el.className : '');
      if (mark.length < 200 && MARK.test(mark)) return true;
    }
    var style = getComputedStyle(el);
    return style.display === 'none' || style.visibility === 'hidden';
  }
  function isBlock(el) { return BLOCK[el.tagName] === 1; }
  function hasBlocks(el) {
    if (withBlocks.has(el)) return withBlocks.get(el);
    var found = false;
    for (var c = el.firstElementChild; c && !found; c = c.nextElementSibling) {
      found = isBlock(c) || hasBlocks(c);
    }
    withBlocks.set(el, found);
    return found;
  }
  function kindOf(el, handed) {
    var tag = el.tagName;
    if (/^H[1-6]$/.test(tag)) return 'h' + tag.charAt(1);
    if (tag === 'LI' || tag === 'DD') return 'li';
    if (tag === 'SUMMARY' || tag === 'DT') return 'h6';
    return handed || 'p';
  }
  function rendered(el) {
    var text = el.innerText;
    return text ? text : (el.textContent || '');
  }
  function cut(line) {
    if (line.length <= MAX_LENGTH) return line;
    var end = MAX_LENGTH, last = line.charCodeAt(end - 1);
    if (last >= 0xD800 && last <= 0xDBFF) end -= 1;
    return line.slice(0, end);
  }
  function emit(piece, kind) {
    var lines = piece.split(/\r\n|[\n\r\u2028\u2029]/);
    for (var i = 0; i < lines.length && blocks.length < MAX_BLOCKS; i++) {
      var line = lines[i].replace(/[ \t\u00A0]+/g, ' ').trim();
      if (line) blocks.push({k: kind, t: cut(line)});
    }
  }
  function flush(run, kind) {
    if (/\S/.test(run)) emit(run, kind);
  }
  function walk(el, handed) {
    if (blocks.length >= MAX_BLOCKS || skipped(el)) return;
    var kind = kindOf(el, handed);
    if (!hasBlocks(el)) {
      emit(rendered(el), kind);
      return;
    }
    var run = '';
    for (var c = el.firstChild; c; c = c.nextSibling) {
      if (c.nodeType === 3) {
        run += c.data;
      } else if (c.nodeType === 1) {
        if (c.tagName === 'BR') {
          run += '\n';
        } else if (isBlock(c) || hasBlocks(c)) {
          flush(run, kind);
          run = '';
          walk(c, kind === 'li' ? 'li' : undefined);
        } else if (!skipped(c)) {
          run += rendered(c);
        }
      }
    }
    flush(run, kind);
  }

  if (document.body) walk(document.body);
  return JSON.stringify({title: document.title || '', blocks: blocks.slice(0, MAX_BLOCKS)});
})())JS";

} // namespace td::ReleaseNotesText
