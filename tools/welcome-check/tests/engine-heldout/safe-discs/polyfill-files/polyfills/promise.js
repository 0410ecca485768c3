// A small Promise for engines without one: then chains, resolve and reject.
(function (root) {
  if (typeof root.Promise === 'function') return;
  function SimplePromise(run) {
    var self = this;
    self.waiting = [];
    self.settled = false;
    function settle(ok, value) {
      if (self.settled) return;
      self.settled = true; self.ok = ok; self.value = value;
      for (var i = 0; i < self.waiting.length; i++) self.waiting[i]();
    }
    try { run(function (v) { settle(true, v); }, function (e) { settle(false, e); }); } catch (e) { settle(false, e); }
  }
  SimplePromise.prototype.then = function (onDone, onFail) {
    var self = this;
    return new SimplePromise(function (resolve, reject) {
      function step() {
        var handler = self.ok ? onDone : onFail;
        if (!handler) { (self.ok ? resolve : reject)(self.value); return; }
        try { resolve(handler(self.value)); } catch (e) { reject(e); }
      }
      if (self.settled) setTimeout(step, 0); else self.waiting.push(step);
    });
  };
  SimplePromise.resolve = function (v) { return new SimplePromise(function (resolve) { resolve(v); }); };
  root.Promise = SimplePromise;
})(window);
