// The app around the game, run before the program starts (linked in with --pre-js, after
// page.js): what makes the page behave as an installed game on a phone.
//  - the drawing buffer's size, capped (about 1.5 million pixels);
//  - full screen: asked on the first tap, and again on a tap in a level whenever the browser
//    left it (a tab switch, a swipe); the options' toggle asks on its own tap (Module.wattleFullscreen);
//  - a hidden page: the game pauses a level itself (the window is hidden); here the sound is
//    suspended until the page shows again, and the screen's wake lock let go;
//  - the Back button: a level has a history entry of its own, so Back there is the game's Back
//    key (the pause action) instead of leaving; on the title Back leaves the page as usual;
//  - a lost WebGL context: kept for restoring (the browser gives it back only when asked), the
//    game told, and its extensions taken up again when it returns;
//  - the screen's wake lock while a level is played;
//  - a text field for the console's line on a phone (its focus brings up the screen's keyboard);
//  - the service worker that keeps the build for playing offline (sw.js).
(function () {
  var app = { scene: '', playing: false, fullscreenAsks: 0, backs: 0, contextLosses: 0,
              contextRestores: 0, wakeLock: null, audioSuspendedByPage: false };
  Module['wattleApp'] = app;

  // ---- the drawing buffer: at the device's pixel ratio up to about 1.5 million pixels, and
  // below it beyond (a phone's 3x screen has 3 million, a tablet's 4): the browser scales the
  // picture to the screen. SDL sizes the canvas by the ratio it reads here; the game then shrinks
  // its 3D picture further when frames come late, while the interface keeps the buffer's size.
  var pixelBudget = Module['wattlePixelBudget'] || 1.5e6;
  var ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
              Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratio && ratio.get && ratio.configurable !== false) {
    app.deviceRatio = function () { return ratio.get.call(window); };
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () {
        var device = app.deviceRatio();
        var css = Math.max(1, window.innerWidth * window.innerHeight);
        return Math.max(Math.min(1, device), Math.min(device, Math.sqrt(pixelBudget / css)));
      },
    });
  }

  function call(name, ret, types, args) {
    if (!Module['calledRun']) return null;
    try {
      return ccall(name, ret, types || [], args || []);
    } catch (e) {
      return null;  // the program has stopped: nothing to tell it
    }
  }
  function inLevel() { return app.scene.indexOf('Level') === 0; }

  // ---- full screen
  var fullscreenWanted = true;  // the player's choice (the options' toggle); on until turned off
  var tappedOnce = false;
  function askFullscreen() {
    var root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    app.fullscreenAsks++;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape');
    }).catch(function () {
      // Not allowed here (a desktop browser, an embedded view): the game plays as it is.
    });
  }
  // The options' toggle: called by the game while the tap that changed it is still the
  // player's gesture for the browser.
  Module['wattleFullscreen'] = function (on) {
    fullscreenWanted = !!on;
    if (on) askFullscreen();
    else if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
  };
  function onTap(event) {
    var touch = event.type === 'touchend' || event.pointerType === 'touch';
    if (!touch || !fullscreenWanted) return;
    if (!tappedOnce || inLevel()) askFullscreen();
    tappedOnce = true;
  }
  window.addEventListener('touchend', onTap, true);
  window.addEventListener('pointerup', function (e) { if (e.pointerType === 'touch') onTap(e); }, true);

  // ---- the console's line on a phone: a text field over it, whose focus brings up the screen's
  // keyboard; what is typed there is the console's line, Enter runs it.
  var field = null;
  Module['wattleTextEntry'] = function (show, pixelSize, line) {
    if (!show) {
      if (field) {
        field.blur();
        field.remove();
        field = null;
      }
      return;
    }
    var canvas = Module['canvas'];
    var scale = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    var size = Math.max(16, pixelSize / scale);  // CSS pixels; 16 or more keeps a phone from zooming
    if (!field) {
      field = document.createElement('input');
      field.type = 'text';
      field.id = 'console-line';
      field.setAttribute('aria-label', 'Console command');
      field.autocomplete = 'off';
      field.autocapitalize = 'off';
      field.spellcheck = false;
      field.setAttribute('enterkeyhint', 'go');
      // Over the console's own input line, in its colours (the bottom of the top half).
      field.style.cssText = 'position:fixed;left:0;right:0;box-sizing:border-box;margin:0;' +
        'border:0;outline:0;padding:0 ' + (size / 2) + 'px;background:rgb(13,13,20);' +
        'color:#ff8c1a;font-family:"DejaVu Sans",sans-serif;z-index:2;';
      // The keys typed here are the field's: the game's keyboard does not see them too.
      ['keydown', 'keyup', 'keypress'].forEach(function (type) {
        field.addEventListener(type, function (e) {
          e.stopPropagation();
          if (type === 'keydown' && e.key === 'Enter') {
            e.preventDefault();
            call('wattle_console_submit', null);
          }
        });
      });
      field.addEventListener('input', function () {
        call('wattle_console_edit', null, ['string'], [field.value]);
      });
      document.body.appendChild(field);
    }
    var rowHeight = size * 1.3;
    field.style.fontSize = size + 'px';
    field.style.height = rowHeight + 'px';
    field.style.top = 'calc(50% - ' + (rowHeight * 1.2) + 'px)';
    if (field.value !== line) field.value = line;
    if (document.activeElement !== field) field.focus({ preventScroll: true });
  };

  // ---- the screen's wake lock, held while a level is played and the page is seen
  function followWakeLock() {
    var want = app.playing && document.visibilityState === 'visible';
    if (want && !app.wakeLock && navigator.wakeLock) {
      app.wakeLock = 'asking';
      navigator.wakeLock.request('screen').then(function (lock) {
        app.wakeLock = lock;
        lock.addEventListener('release', function () { if (app.wakeLock === lock) app.wakeLock = null; });
        if (!(app.playing && document.visibilityState === 'visible')) followWakeLock();
      }).catch(function () {
        app.wakeLock = null;  // refused (battery saver, no permission): the screen may dim
      });
    } else if (!want && app.wakeLock && app.wakeLock !== 'asking') {
      var lock = app.wakeLock;
      app.wakeLock = null;
      lock.release().catch(function () {});
    }
  }

  // ---- a hidden page
  document.addEventListener('visibilitychange', function () {
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (document.visibilityState === 'hidden') {
      if (audio && audio.state === 'running') {
        audio.suspend();
        app.audioSuspendedByPage = true;
      }
    } else if (audio && app.audioSuspendedByPage) {
      app.audioSuspendedByPage = false;
      audio.resume();
    }
    followWakeLock();
  });

  // ---- the Back button and the level's history entry
  var leavingEntry = false;  // our own history.back() on leaving a level, not the player's
  function followScene() {
    var state = call('wattle_page_state', 'string');
    if (!state) return;
    var s = JSON.parse(state);
    var wasLevel = inLevel();
    app.scene = s.scene;
    app.playing = inLevel() && !s.paused;
    if (inLevel() && !wasLevel && !(history.state && history.state.wattleLevel)) {
      history.pushState({ wattleLevel: true }, '');
    } else if (!inLevel() && wasLevel && history.state && history.state.wattleLevel) {
      leavingEntry = true;
      history.back();
    }
    followWakeLock();
  }
  window.addEventListener('popstate', function () {
    if (leavingEntry) {
      leavingEntry = false;
      return;
    }
    if (!inLevel()) return;
    // Back in a level: the game's Back key, and the entry put back for the next one.
    app.backs++;
    call('wattle_back', null);
    history.pushState({ wattleLevel: true }, '');
  });
  setInterval(followScene, 250);

  // ---- a lost WebGL context
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var canvas = Module['canvas'];
    canvas.addEventListener('webglcontextlost', function (event) {
      event.preventDefault();  // else the browser never gives the context back
      app.contextLosses++;
      call('wattle_context_lost', null);
    }, false);
    canvas.addEventListener('webglcontextrestored', function () {
      app.contextRestores++;
      // The extensions the runtime took up went with the old context.
      if (typeof GL !== 'undefined' && GL.currentContext) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
      }
      call('wattle_context_restored', null);
    }, false);
  });

  // ---- offline play: the service worker keeps this build; a new one waits for the next start
  if ('serviceWorker' in navigator && window.isSecureContext && location.protocol !== 'file:') {
    // Once the game runs, so that a first visit's download is not fetched twice at once. The
    // browser looks for a new build at each start; what it finds is fetched in the background
    // and used from the next start on (it never takes over a running game).
    Module['postRun'] = Module['postRun'] || [];
    Module['postRun'].push(function () {
      navigator.serviceWorker.register('sw.js').then(function () {
        app.serviceWorker = 'registered';
      }).catch(function (e) {
        app.serviceWorker = 'failed';
        console.log('wattle: the game cannot be kept for offline play here: ' + e.message);
      });
    });
  }
})();
