// Appended to the welcome page for the start-up benchmark: once the page has loaded it asks for the
// main installer, as a user's first click would.
window.addEventListener("load", function () {
  var link = document.createElement("a");
  link.href = "javascript:ts_doit('INSTALL_APP')";
  document.body.appendChild(link);
  link.click();
});
