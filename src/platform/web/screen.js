// What the game reads of the phone's screen (linked in with --pre-js, beside page.js):
// Module.wattleScreen() gives the safe-area insets in CSS pixels, measured from
// env(safe-area-inset-*) on a hidden probe, and whether the screen is touched by fingers;
// Module.wattleLayout() the interface as laid out.
(function () {
  // SDL cancels every touch it is given; one the browser has already made uncancelable (a
  // gesture under way) cannot be, and trying only fills the console with the browser's
  // complaint. Such a call does nothing else, so it is left out.
  var preventDefault = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () {
    if (this.cancelable !== false) preventDefault.call(this);
  };

  var probe = null;
  function measure() {
    if (!probe) {
      probe = document.createElement('div');
      probe.style.cssText =
        'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    // The tests stand in for a phone with cut-outs: window.wattleTestInsets.
    var test = window.wattleTestInsets;
    return {
      left: test ? test.left : parseFloat(style.paddingLeft) || 0,
      top: test ? test.top : parseFloat(style.paddingTop) || 0,
      right: test ? test.right : parseFloat(style.paddingRight) || 0,
      bottom: test ? test.bottom : parseFloat(style.paddingBottom) || 0,
      touch: navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches,
    };
  }
  // Read every frame: a cached answer, refreshed when the screen turns or changes size.
  var cached = null;
  window.addEventListener('resize', function () { cached = null; });
  window.addEventListener('orientationchange', function () { cached = null; });
  // The interface as last laid out, in CSS pixels (the browser tests read it).
  Module['wattleLayout'] = function () {
    return JSON.parse(ccall('wattle_layout', 'string', [], []));
  };
  Module['wattleScreen'] = function () {
    if (!cached || window.wattleTestInsets) cached = measure();
    return cached;
  };
})();
