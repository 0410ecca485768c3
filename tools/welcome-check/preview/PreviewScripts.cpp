#include "PreviewScripts.h"

namespace welcome::preview {

// Registered first, in the capture phase, so that a page's own handlers cannot hide an error from it.
// The notes go on the document's window, where the measuring script finds them; loads that fail are
// seen by the engine itself, not here.
const char* const kNoteErrorsScript = R"JS((function () {
  var notes = { errors: [], console: [] };
  Object.defineProperty(window, '__welcomePreviewNotes', { value: notes });
  window.addEventListener('error', function (event) {
    if (event.target && event.target !== window) return;
    notes.errors.push({ message: String(event.message), file: String(event.filename || ''),
                        line: event.lineno || 0 });
  }, true);
  window.addEventListener('unhandledrejection', function (event) {
    notes.errors.push({ message: 'unhandled rejection: ' + String(event.reason), file: '', line: 0 });
  }, true);
  var original = console.error;
  console.error = function () {
    var parts = [];
    for (var i = 0; i < arguments.length; i++) parts.push(String(arguments[i]));
    var where = (new Error()).stack || '';
    var at = /((?:file|welcome-windows):[^\s)]*?):(\d+):\d+\s*$/.exec(where.split('\n').slice(1).join('\n').split('\n')[0] || '');
    notes.console.push({ message: parts.join(' '), file: at ? at[1] : '', line: at ? Number(at[2]) : 0 });
    return original.apply(console, arguments);
  };
})();)JS";

// The window hides the document's scroll bars, so whatever lies right of or below it cannot be
// reached, whether the page lets it run on or clips it at the window with its own `overflow` on html
// or body: the boxes are measured, not the document's scrolling size. What an inner box holds with
// overflow of its own is left to that box (one that scrolls keeps it reachable; one that clips meant
// it to be cut). The element named is the one whose box reaches furthest; of boxes that end at the
// same place the innermost, which is what the author has to move.
const char* const kMeasurePageScript = R"JS((function () {
  function name(element) {
    var text = element.tagName.toLowerCase();
    if (element.id) text += '#' + element.id;
    var classes = typeof element.className === 'string' ? element.className.split(/\s+/) : [];
    for (var i = 0; i < classes.length; i++) if (classes[i]) text += '.' + classes[i];
    return text;
  }
  function notes(win, into) {
    try {
      var own = win.__welcomePreviewNotes;
      if (own) {
        into.errors = into.errors.concat(own.errors);
        into.console = into.console.concat(own.console);
      }
      for (var i = 0; i < win.frames.length; i++) notes(win.frames[i], into);
    } catch (e) {}
    return into;
  }
  var root = document.documentElement, body = document.body;
  var width = window.innerWidth, height = window.innerHeight;
  var result = notes(window, { errors: [], console: [] });
  result.width = width;
  result.height = height;
  result.contentWidth = root ? root.scrollWidth : 0;
  result.contentHeight = root ? root.scrollHeight : 0;
  var paint = performance.getEntriesByName ? performance.getEntriesByName('first-contentful-paint') : [];
  result.firstPaint = paint.length ? paint[0].startTime : -1;
  // Whether an element lies in a box of the page's own (not html or body) that scrolls or clips.
  function inHoldingBox(element) {
    for (var up = element.parentElement; up && up !== body && up !== root; up = up.parentElement) {
      var style = window.getComputedStyle(up);
      if (style.overflowX !== 'visible' || style.overflowY !== 'visible') return true;
    }
    return false;
  }
  if (root) {
    var all = root.getElementsByTagName('*'), best = null, bestBy = 0, bestSide = '';
    var scrolledX = window.pageXOffset + (body ? body.scrollLeft : 0);
    var scrolledY = window.pageYOffset + (body ? body.scrollTop : 0);
    for (var i = 0; i < all.length; i++) {
      if (all[i] === root || all[i] === body) continue;
      var box = all[i].getBoundingClientRect();
      if (box.width === 0 && box.height === 0) continue;
      var bottom = Math.ceil(box.bottom + scrolledY), right = Math.ceil(box.right + scrolledX);
      if (bottom <= height && right <= width) continue;
      if (inHoldingBox(all[i])) continue;
      result.contentHeight = Math.max(result.contentHeight, bottom);
      result.contentWidth = Math.max(result.contentWidth, right);
      var below = bottom - height, beyond = right - width;
      var by = Math.max(below, beyond);
      if (by > 0 && by >= bestBy) {
        best = all[i];
        bestBy = by;
        bestSide = below >= beyond ? 'below' : 'right';
      }
    }
    if (best) result.furthest = { element: name(best), by: bestBy, side: bestSide };
  }
  return JSON.stringify(result);
})())JS";

}  // namespace welcome::preview
