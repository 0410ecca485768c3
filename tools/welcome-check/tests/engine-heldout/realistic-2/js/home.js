(function () {
  var links = document.getElementsByClassName('side-link');
  for (let i = 0; i < links.length; i++) { // IE
    links[i].onfocus = function () { links[i].className += ' focus'; };
  }
  var version = { major: 2027, minor: 1 };
  var { major, minor } = version; // IE
  var label = 'Version ' + major + '.' + minor;
  document.title = label.padStart(20); // IE
  var params = new URLSearchParams(window.location.search); // IE
  var hero = document.querySelector('.title');
  var pos = hero.getBoundingClientRect();
  window.scrollTo({ top: pos.top, behavior: 'smooth' }); // IE
  var cfg = window.ledgerConfig ?? {}; // IE
})();
