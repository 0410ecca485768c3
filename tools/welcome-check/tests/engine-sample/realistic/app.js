(function () {
  var menu = document.getElementById('menu');
  if (!menu) return;
  var links = menu.getElementsByTagName('a');
  for (var i = 0; i < links.length; i++) {
    links[i].onclick = function () { this.className = 'active'; };
  }
  var config = { speed: 2, ...window.defaults }; // IE
  fetch('news.json').then(function (r) { return r.json(); }); // IE
  var banner = menu.closest('.banner'); // IE
  if (banner) banner.remove(); // IE
  var params = new URLSearchParams(location.search); // IE
  var lang = params.get('lang') ?? 'en'; // IE
  if (['de', 'fr'].includes(lang)) { document.documentElement.lang = lang; } // IE
  Object.assign(config, { lang: lang }); // IE
  window.addEventListener('load', function () {
    var observer = new IntersectionObserver(function () {}); // IE
    document.querySelectorAll('img').forEach(function (img) { observer.observe(img); }); // IE
  });
})();
