// Runs at document start in every frame that shows one of the disc's own documents, before any script
// of the page; documents from anywhere else never get it.
//
// The engine runs `javascript:` URLs itself, without asking the launcher first. Pages ask for the
// launcher's actions through exactly such URLs, so this script catches them where they start - link
// and area activations and window.open - and hands the URL text, exactly as the page wrote it, to the
// launcher's before-navigate handler through a synchronous prompt() carrying `marker`, which is new for
// each run of the launcher, whether the asking frame is the top frame, and the address of the
// document that asks. The launcher
// answers "cancel" when it has handled the URL as a page command, "proceed" otherwise; a URL that
// proceeds is left to the engine, which runs it as it always would, in its own frame and within the
// user's gesture.
//
// A URL that a page script assigns to `location` cannot be caught. For those the script defines the
// page-command functions, which hand the same URL text to the launcher when the engine runs it.
//
// The engine does not say which frame asks for its print window or a file or colour chooser, so the
// launcher opens one only right after a disc document has said here that it is about to ask.
//
// The launcher hands over the words of its page commands in `vocabulary`: the `javascript:` scheme, the
// command end and each command's prefix by the name of its function.
(function installPageCommandBridge(marker, vocabulary) {
  'use strict';

  const { scheme, commandEnd, prefixes } = vocabulary;

  const nativePrompt = window.prompt.bind(window);
  const nativeOpen = window.open;
  const nativePrint = window.print;
  const nativeSetTimeout = window.setTimeout.bind(window);
  const nativeQueueMicrotask = window.queueMicrotask.bind(window);
  const documentUrl = document.URL;
  const place = window === window.top ? 'top' : 'frame';

  // What the launcher answers to one of the questions: 'proceed' or 'cancel'.
  const ask = (what, text) => nativePrompt([marker, what, place, documentUrl].join('\n'), text);

  // True when the launcher handled the URL, so that it must not run.
  const launcherHandles = (urlText) => ask('navigate', urlText) !== 'proceed';

  // Whether the engine reads a URL as a `javascript:` URL, as the launcher's IsScriptUrl reads it: its
  // parser drops leading blanks and control characters and every tab and line break, and the scheme
  // is compared without regard to the letter case of A to Z.
  const asciiLowerCase = (text) => text.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
  const isScriptUrl = (urlText) => {
    const url = String(urlText).replace(/^[\u0000-\u0020]+/, '').replace(/[\t\n\r]/g, '');
    return asciiLowerCase(url.slice(0, scheme.length)) === scheme;
  };

  // True while the page-command functions act no more in the current task: while a URL that the
  // launcher let through runs, its functions belong to that URL, which the launcher has already
  // decided, and a URL that the engine runs is one navigation, for which its first command stands.
  // The engine runs a link's URL as the click's default action, right after the event has been
  // dispatched, in the same task; an assigned URL runs in a task of its own, as one script. Every
  // later task acts again: each timer callback and each event that reaches the window starts with
  // the functions live, and so does the task after this one at the latest.
  let quiet = false;
  const speakAgain = () => {
    quiet = false;
  };
  const quietUntilNextTask = () => {
    quiet = true;
    nativeSetTimeout(speakAgain, 0);
  };
  const quietUntilScriptEnds = () => {
    quiet = true;
    nativeQueueMicrotask(speakAgain);
  };
  // A timer's callback, or its string run as a script of its own in the global scope.
  const timerTask = (handler, values) =>
    function timerTask() {
      speakAgain();
      if (typeof handler === 'function') return handler.apply(this, values);
      return (0, eval)(String(handler));
    };

  const nativeSetInterval = window.setInterval.bind(window);
  window.setInterval = function setInterval(handler, delay, ...values) {
    return nativeSetInterval(timerTask(handler, values), delay);
  };

  // The engine holds timers back while the launcher answers a question and lets them go afterwards
  // in no particular order. Timeouts run in the order in which they are due, and those due at once
  // in the order in which they were set, as a page expects: a timeout that comes before one that is
  // due no later and was set earlier runs that one first.
  const nativeClearTimeout = window.clearTimeout.bind(window);
  const pendingTimeouts = new Map();
  let timeoutsSet = 0;
  const runTimeout = (entry) => {
    pendingTimeouts.delete(entry.id);
    try {
      entry.task.call(window);
    } catch (error) {
      nativeQueueMicrotask(() => {
        throw error;
      });
    }
  };
  window.setTimeout = function setTimeout(handler, delay, ...values) {
    const wait = Math.max(0, Number(delay) || 0);
    const entry = { due: performance.now() + wait, order: timeoutsSet++, task: timerTask(handler, values) };
    entry.id = nativeSetTimeout(() => {
      if (!pendingTimeouts.has(entry.id)) return;
      const before = [...pendingTimeouts.values()]
        .filter((other) => other.order < entry.order && other.due <= entry.due)
        .sort((a, b) => a.order - b.order);
      for (const other of before) if (pendingTimeouts.has(other.id)) runTimeout(other);
      runTimeout(entry);
    }, wait);
    pendingTimeouts.set(entry.id, entry);
    return entry.id;
  };
  window.clearTimeout = function clearTimeout(id) {
    pendingTimeouts.delete(id);
    nativeClearTimeout(id);
  };
  for (const type of ['click', 'auxclick', 'keydown', 'message', 'load', 'hashchange', 'popstate']) {
    window.addEventListener(type, speakAgain, true);
  }

  const rawHrefOf = (node) => {
    if (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) return node.getAttribute('href');
    if (node instanceof SVGAElement) {
      return node.getAttribute('href') ?? node.getAttributeNS('http://www.w3.org/1999/xlink', 'href');
    }
    return null;
  };

  const linkTextOf = (event) => {
    for (const node of event.composedPath()) {
      const href = rawHrefOf(node);
      if (href !== null) return href;
    }
    return null;
  };

  const decided = new WeakSet();

  // Decides a link activation once the page's own handlers have had their say: a page that cancels
  // the click keeps the link from running, as it would in any browser.
  const decideActivation = (event) => {
    if (decided.has(event)) return;
    decided.add(event);
    if (event.defaultPrevented) return;
    const urlText = linkTextOf(event);
    if (urlText === null) return;
    if (!isScriptUrl(urlText)) {
      // A link may open a window of its own.
      ask('window', '');
      return;
    }
    if (launcherHandles(urlText)) {
      event.preventDefault();
      return;
    }
    // The engine runs the URL itself, in the link's frame and within the user's gesture.
    quietUntilNextTask();
  };

  const isActivation = (event) =>
    event.type === 'click' || (event.type === 'auxclick' && event.button === 1);

  // Keyboard activation of a link arrives as a click; a middle click as an auxclick.
  window.addEventListener('click', decideActivation);
  window.addEventListener('auxclick', (event) => {
    if (isActivation(event)) decideActivation(event);
  });

  // A page handler that stops the click on its way up still lets the link run; decide right after
  // that handler returns, while the event can still be cancelled.
  for (const name of ['stopPropagation', 'stopImmediatePropagation']) {
    const original = Event.prototype[name];
    Event.prototype[name] = function stopAndDecide() {
      original.call(this);
      if (isActivation(this)) queueMicrotask(() => decideActivation(this));
    };
  }

  // The user's clicks and Enter presses on this document are its own: a new window that another
  // frame asks for meanwhile (from its blur handler, say) does not follow a gesture of its own. The
  // launcher learns of each, and of each new window this document asks for.
  const noteGesture = (event) => {
    if (event.isTrusted) ask('gesture', '');
  };
  window.addEventListener('mousedown', noteGesture, true);
  window.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') noteGesture(event);
  }, true);

  window.open = function open(url, ...rest) {
    if (url !== undefined && url !== null && isScriptUrl(url) && launcherHandles(String(url))) {
      return null;
    }
    ask('window', '');
    return nativeOpen.call(this, url, ...rest);
  };

  // A frame whose address is a `javascript:` URL runs it in the frame's first, empty document, where
  // this script does not run. The engine puts the URL off to a task of its own, so the frame's
  // element, seen here as the parser or a script puts it in or gives it a new address, is decided
  // first: a URL that the launcher handled is replaced by an empty page before it can run.
  const decideFrame = (node) => {
    if (!(node instanceof HTMLIFrameElement || node instanceof HTMLFrameElement)) return;
    const urlText = node.getAttribute('src');
    if (urlText === null || !isScriptUrl(urlText)) return;
    if (launcherHandles(urlText)) node.setAttribute('src', 'about:blank');
  };
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'attributes') decideFrame(record.target);
      for (const node of record.addedNodes) {
        decideFrame(node);
        if (node instanceof Element) node.querySelectorAll('iframe, frame').forEach(decideFrame);
      }
    }
  }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['src'] });

  // Reached when the engine runs a page command that a page script assigned to `location`. A page
  // that defines functions of these names itself replaces them.
  const commandFunction = (prefix) =>
    function pageCommand(argument) {
      if (quiet) return;
      // Whatever else the same script calls acts no more.
      quietUntilScriptEnds();
      launcherHandles(prefix + String(argument) + commandEnd);
    };
  for (const [name, prefix] of Object.entries(prefixes)) window[name] = commandFunction(prefix);

  // The print window opens for the disc's own documents when they ask through this function; the
  // engine's own print, reached any other way, is refused.
  window.print = function print() {
    if (ask('print', '') === 'proceed') nativePrint.call(window);
  };

  // A disc document's alert, confirm and prompt boxes, each announced first: the engine does not say
  // which frame shows one, and the launcher shows none that was not announced so. The box shows no
  // more of a text than fits a screen; the launcher bounds it too.
  const nativeAlert = window.alert.bind(window);
  const nativeConfirm = window.confirm.bind(window);
  const shownText = (values, index) => (values.length > index ? String(values[index]).slice(0, 4096) : '');
  window.alert = function alert(...values) {
    if (ask('alert', '') === 'proceed') nativeAlert(shownText(values, 0));
  };
  window.confirm = function confirm(...values) {
    return ask('confirm', '') === 'proceed' ? nativeConfirm(shownText(values, 0)) : false;
  };
  window.prompt = function prompt(...values) {
    return ask('prompt', '') === 'proceed' ? nativePrompt(shownText(values, 0), shownText(values, 1)) : null;
  };

  // A file or colour input that the user activates asks for its chooser as the click's default
  // action, in the same task; once the task is over, the chooser's request has gone out or will not.
  const chooserOf = (node) => {
    if (!(node instanceof HTMLInputElement) || node.disabled) return null;
    if (node.type === 'file') return 'file';
    if (node.type === 'color') return 'colour';
    return null;
  };
  window.addEventListener('click', (event) => {
    const kind = chooserOf(event.target);
    if (kind === null || event.defaultPrevented) return;
    if (ask(kind, '') !== 'proceed') {
      event.preventDefault();
      return;
    }
    nativeSetTimeout(() => ask('done', ''), 0);
  });
})
