// The browser host's screen, sound and title: the machine's picture on the
// canvas, its tones through Web Audio, its title on the page (see
// browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // Makes the audio, suspended until a tone sounds, at the first press on the
  // canvas or key the program takes: before such a gesture the browser
  // allows no sound.
  $hostStartAudio: function(h) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!h.audio && Context) {
      h.audio = new Context();
      h.audio.suspend().catch(function() {});
    }
  },

  $hostInstallScreen: function(h) {
    h.title = function(text) {
      document.title = text;
      if (Module.onTitle) Module.onTitle(text);
    };
  },

  // Puts the screen's RGBA dots on the canvas.
  HostShowPicture: function(pixels) {
    var h = Module.host;
    if (!h.image) h.image = h.context.createImageData(h.width, h.height);
    h.image.data.set(HEAPU8.subarray(pixels, pixels + h.width * h.height * 4));
    h.context.putImageData(h.image, 0, 0);
    if (!h.presents++) h.firstPresent = performance.now();
  },

  // A square wave; the audio runs only while a tone sounds. Before the first
  // click or key on the canvas the browser allows no sound.
  HostTone: function(hz, seconds) {
    var h = Module.host, a = h.audio;
    if (!a || hz <= 0 || seconds <= 0) return;
    var o = a.createOscillator(), g = a.createGain();
    o.type = "square";
    o.frequency.value = hz;
    g.gain.value = 0.08;
    o.connect(g);
    g.connect(a.destination);
    ++h.tones;
    a.resume().catch(function() {});
    o.start();
    o.stop(a.currentTime + seconds);
    o.onended = function() {
      o.disconnect();
      g.disconnect();
      if (--h.tones == 0) a.suspend().catch(function() {});
    };
  },

  HostSounding: function() {
   return Module.host.tones > 0 ? 1 : 0; 
  },

  HostTitle: function(text, length) {
   Module.host.title(UTF8ToString(text, length)); 
  },
});
