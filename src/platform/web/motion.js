// The phone's motion for the game (linked in with --pre-js, beside page.js): Module.wattleMotion
// starts the Generic Sensor Gyroscope, or devicemotion's rotation rate where that is all there
// is (after the permission the browser asks for, on the next tap where it must be a gesture),
// and reads the turn about the screen's own axes, whichever way the phone is held.
(function () {
  var latest = null;
  var flat = false;
  var gyroscope = null;
  var listening = false;
  var pendingPermission = false;

  function angle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }
  // A rate about the device's x (right, upright) and y (up, upright) axes, radians a second, onto
  // the screen's horizontal and vertical axes.
  function onScreen(x, y) {
    var a = (angle() * Math.PI) / 180;
    return { pitch: x * Math.cos(a) - y * Math.sin(a), yaw: x * Math.sin(a) + y * Math.cos(a) };
  }
  function onMotion(event) {
    var r = event.rotationRate;
    if (r && r.alpha !== null && !gyroscope) {
      // devicemotion gives degrees a second: beta about x, gamma about y.
      latest = onScreen(((r.beta || 0) * Math.PI) / 180, ((r.gamma || 0) * Math.PI) / 180);
    }
    var g = event.accelerationIncludingGravity;
    if (g && g.z !== null) {
      var length = Math.hypot(g.x || 0, g.y || 0, g.z || 0);
      flat = length > 0 && Math.abs(g.z) / length > 0.94;
    }
  }
  function listen() {
    if (listening) return;
    listening = true;
    window.addEventListener('devicemotion', onMotion);
  }
  function askOnTap() {
    if (!pendingPermission) return;
    pendingPermission = false;
    DeviceMotionEvent.requestPermission().then(function (answer) {
      if (answer === 'granted') listen();
    }).catch(function () {});
  }
  window.addEventListener('touchend', askOnTap, true);

  Module['wattleMotion'] = {
    start: function () {
      if (typeof Gyroscope === 'function' && !gyroscope) {
        try {
          var g = new Gyroscope({ frequency: 60 });
          g.addEventListener('reading', function () { latest = onScreen(g.x, g.y); });
          g.addEventListener('error', function () { gyroscope = null; listen(); });
          g.start();
          gyroscope = g;
        } catch (e) {
          gyroscope = null;
        }
      }
      // Gravity (to tell a phone lying flat), and the rates where the Gyroscope is missing.
      if (typeof DeviceMotionEvent !== 'undefined') {
        if (typeof DeviceMotionEvent.requestPermission === 'function') pendingPermission = true;
        else listen();
      }
      return gyroscope || typeof DeviceMotionEvent !== 'undefined' ? 1 : 0;
    },
    stop: function () {
      if (gyroscope) gyroscope.stop();
      gyroscope = null;
      latest = null;
      if (listening) window.removeEventListener('devicemotion', onMotion);
      listening = false;
    },
    read: function () {
      return latest ? { pitch: latest.pitch, yaw: latest.yaw, flat: flat } : null;
    },
  };
})();
