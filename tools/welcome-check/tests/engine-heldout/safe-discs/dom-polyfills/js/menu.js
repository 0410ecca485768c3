var links = document.querySelectorAll('.menu a');
links.forEach(function (link) {
  link.addEventListener('mouseover', function (event) {
    var item = event.target.closest('.item');
    if (item && item.matches('.item')) item.classList.add('active');
  });
});
var old = document.querySelector('.menu .old');
if (old) old.remove();
