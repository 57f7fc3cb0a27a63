// Runs before the game starts in the page.
//  - The player's data folder lives on a file system kept in the browser's
//    storage: it is read back before main() runs and copied out after each save
//    and when the page is hidden.
//  - Options come from the page address: ?--autoplay&--seed=3 runs
//    `wobbledrop --autoplay --seed=3`.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.arguments = Module.arguments || [];
(function () {
  var query = (typeof location !== 'undefined' && location.search) ? location.search.substring(1) : '';
  query.split('&').forEach(function (part) {
    if (part) Module.arguments.push(decodeURIComponent(part.replace(/\+/g, ' ')));
  });
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = '/home/web_user/.local/share';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('wobble-saved-files');
  FS.syncfs(true, function (err) {
    if (err) console.error('Saved progress could not be read from browser storage: ' + err);
    removeRunDependency('wobble-saved-files');
  });
});

// One copy out at a time; a request made while one runs is done right after it.
(function () {
  var running = false, again = false;
  Module.wobbleFlushFiles = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('Saved progress could not be written to browser storage: ' + err);
      if (again) { again = false; Module.wobbleFlushFiles(); }
    });
  };
})();
