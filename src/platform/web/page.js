// The page's side of the game, run before the program starts (linked in with --pre-js):
//  - the saved files (preferences, settings, bindings, the log) live in IndexedDB: SDL keeps the
//    user's data under /libsdl/ in a page, so that folder is IndexedDB's, read in before main()
//    starts and written through whenever a safe write renames a file into place;
//  - the first tap or click starts the sound (the browser's rule);
//  - what the browser tests read: Module.wattleDump(), Module.wattleRect(path),
//    Module.wattleStore.
(function () {
  var store = { writes: 0, synced: 0, busy: false, again: false, error: '' };
  Module['wattleStore'] = store;

  function writeThrough() {
    if (store.busy) {
      store.again = true;
      return;
    }
    store.busy = true;
    var upTo = store.writes;
    FS.syncfs(false, function (err) {
      store.busy = false;
      if (err) {
        store.error = String(err);
        console.warn('wattle: the saved files could not be written to the browser\'s store: ' + err);
      } else {
        store.synced = upTo;
      }
      if (store.again) {
        store.again = false;
        writeThrough();
      }
    });
  }

  // The game's log goes to the program's error stream, as on a desktop; in a page every line is
  // the developer's log (console.log), not a warning: a fault shows as an error of its own.
  Module['printErr'] = function (text) {
    console.log(text);
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/libsdl');
    FS.mount(IDBFS, {}, '/libsdl');
    addRunDependency('wattle-store');
    FS.syncfs(true, function (err) {
      // A store that cannot be read starts the game on its defaults, as a missing file does.
      if (err) {
        store.error = String(err);
        console.warn('wattle: the saved files could not be read from the browser\'s store: ' + err);
      }
      removeRunDependency('wattle-store');
    });
    // Every safe write ends with a rename into place: then the store is written through.
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      rename(oldPath, newPath);
      if (String(newPath).indexOf('/libsdl/') === 0) {
        store.writes++;
        writeThrough();
      }
    };
  });

  Module['onRuntimeInitialized'] = function () {
    if (Module['wattleHideLoading']) Module['wattleHideLoading']();
  };

  // The events a browser counts as the player's gesture (a touch counts when it lifts): the
  // first starts the sound (the browser's rule). Full screen is app.js's.
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function firstGesture() {
    gestures.forEach(function (type) {
      window.removeEventListener(type, firstGesture, true);
    });
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  gestures.forEach(function (type) {
    window.addEventListener(type, firstGesture, true);
  });

  // Every touch is the game's: no scrolling, zooming or pull-to-refresh, and each move reaches
  // the game at once (a listener that may cancel makes the browser wait for the page).
  ['touchstart', 'touchmove'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      // A text field (the console's on a phone) keeps its touches, to place the caret.
      if (event.target instanceof HTMLInputElement) return;
      if (event.cancelable) event.preventDefault();
    }, { passive: false });
  });

  Module['wattleDump'] = function () {
    return JSON.parse(ccall('wattle_dump', 'string', [], []));
  };
  Module['wattleRect'] = function (path) {
    var rect = JSON.parse(ccall('wattle_rect', 'string', ['string'], [path]));
    if (!rect) return null;
    // Drawable pixels to the page's CSS pixels.
    var canvas = Module['canvas'];
    var scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    return { x: rect.x / scale, y: rect.y / scale, w: rect.w / scale, h: rect.h / scale };
  };
})();
