var box = document.getElementById('news');
fetch('news.json').then(function (response) {
  return response.json();
}).then(function (items) {
  box.innerHTML = '';
  for (var i = 0; i < items.length; i++) {
    var p = document.createElement('p');
    p.appendChild(document.createTextNode(items[i].title));
    box.appendChild(p);
  }
});
new Promise(function (resolve) { setTimeout(resolve, 3000); }).then(function () { box.className = 'old'; });
