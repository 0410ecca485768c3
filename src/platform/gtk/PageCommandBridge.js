// Runs at document start in every frame that shows one of the disc's own documents, before any script
// of the page; documents from anywhere else never get it.
//
// The engine runs `javascript:` URLs itself, without asking the launcher first. Pages ask for the
// launcher's actions through exactly such URLs, so this script catches them where they start - link
// and area activations and window.open - and hands the URL text, exactly as the page wrote it, to the
// launcher's before-navigate handler through a synchronous prompt() carrying `marker`, which is new for
// each run of the launcher, and the address of the document that asks. The launcher
// answers "cancel" when it has handled the URL as a page command, "proceed" otherwise; a URL that
// proceeds is left to the engine, which runs it as it always would, in its own frame and within the
// user's gesture.
//
// A URL that a page script assigns to `location` cannot be caught. For those the script defines the
// page-command functions, which hand the same URL text to the launcher when the engine runs it.
//
// The launcher hands over the words of its page commands in `vocabulary`: the `javascript:` scheme, the
// command end and each command's prefix by the name of its function.
(function installPageCommandBridge(marker, vocabulary) {
  'use strict';

  const { scheme, commandEnd, prefixes } = vocabulary;

  const nativePrompt = window.prompt.bind(window);
  const nativeOpen = window.open;
  const documentUrl = document.URL;

  // True when the launcher handled the URL, so that it must not run.
  const launcherHandles = (urlText) => nativePrompt(marker + '\n' + documentUrl, urlText) !== 'proceed';

  // Whether the engine reads a URL as a `javascript:` URL, as the launcher's IsScriptUrl reads it: its
  // parser drops leading blanks and control characters and every tab and line break, and the scheme
  // is compared without regard to the letter case of A to Z.
  const asciiLowerCase = (text) => text.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
  const isScriptUrl = (urlText) => {
    const url = String(urlText).replace(/^[\u0000-\u0020]+/, '').replace(/[\t\n\r]/g, '');
    return asciiLowerCase(url.slice(0, scheme.length)) === scheme;
  };

  // Above zero while a URL that the launcher let through runs: its page-command functions then
  // belong to that URL, which the launcher has already decided. The engine runs a link's URL as the
  // click's default action, right after the event has been dispatched and before any other task.
  let runningDecidedUrl = 0;
  const quietUntilNextTask = () => {
    runningDecidedUrl++;
    setTimeout(() => runningDecidedUrl--, 0);
  };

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
    if (!isScriptUrl(urlText)) return;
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

  window.open = function open(url, ...rest) {
    if (url !== undefined && url !== null && isScriptUrl(url) && launcherHandles(String(url))) {
      return null;
    }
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
      if (runningDecidedUrl > 0) return;
      // The engine runs an assigned URL in a task of its own, and the URL is one navigation: its
      // first page command stands for it, and whatever else it calls acts no more.
      quietUntilNextTask();
      launcherHandles(prefix + String(argument) + commandEnd);
    };
  for (const [name, prefix] of Object.entries(prefixes)) window[name] = commandFunction(prefix);
})
