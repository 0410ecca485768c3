// fetch for engines without it: GET only, the answer's text and JSON.
if (!window.fetch) {
  window.fetch = function (url) {
    return new Promise(function (resolve, reject) {
      var request = new XMLHttpRequest();
      request.onload = function () {
        resolve({ ok: request.status < 400, text: function () { return Promise.resolve(request.responseText); },
                  json: function () { return Promise.resolve(JSON.parse(request.responseText)); } });
      };
      request.onerror = function () { reject(new Error('not loaded')); };
      request.open('GET', url);
      request.send();
    });
  };
}
