// The page's side of the Android package, linked into the single-file page after page.js. Inside
// the package's WebView the activity is window.WattleAndroid; elsewhere (the same page opened in
// a browser from a file:// address) none of this changes anything but Back.
//  - Back: the activity hands it to the page. On the title it leaves, as Back leaves the page in a
//    browser (the game offers no Quit of its own there); elsewhere it is Escape, the browser's key
//    for the same thing (the pause panel in a level): Module.wattleBack().
//  - Addresses the game opens (More Games, the store's page) go to the system's browser or
//    store through the activity; the game stays where it is.
//  - When the game ends the activity is asked to leave.
(function () {
  function key(type) {
    var event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27,
      bubbles: true, cancelable: true });
    window.dispatchEvent(event);
  }
  function onTitle() {
    try {
      return JSON.parse(Module.ccall('wattle_page_state', 'string', [], [])).scene === 'Title';
    } catch (e) {
      return false;  // not started yet: Back goes to the game as a key
    }
  }
  Module['wattleBack'] = function () {
    var activity = window['WattleAndroid'];
    if (activity && onTitle()) {
      activity['leave']();
      return;
    }
    key('keydown');
    // Lifted a little later, so that the press is seen on a frame of its own.
    setTimeout(function () { key('keyup'); }, 100);
  };

  var android = window['WattleAndroid'];
  if (!android) return;
  window.open = function (address) {
    android['open'](String(address));
    return null;
  };
  var left = false;
  Module['postMainLoop'] = function () {
    // The frame loop is cancelled when the game ends.
    if (!left && typeof Browser !== 'undefined' && !Browser.mainLoop.func) {
      left = true;
      android['leave']();
    }
  };
})();
