'use strict';
const features = document.querySelectorAll('.feature');
features.forEach(function (feature, index) { // IE
  feature.setAttribute('data-index', index);
});
var install = document.getElementById('install');
install.addEventListener('click', function () {
  install.classList.add('pressed');
});
var year = new Date().getFullYear();
document.title = `PhotoDesk 5 (${year})`; // IE
var lang = (navigator.language || 'en').slice(0, 2);
if (['de', 'fr'].includes(lang)) { // IE
  document.documentElement.lang = lang;
}
var saved = Object.assign({}, { seen: true }); // IE
window.localStorage.setItem('welcome', JSON.stringify(saved));
