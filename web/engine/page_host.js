// The engine's calls out to the page (velmor_web.h, "The page's host"): each goes to the host the
// page gave the module as its `host`, with texts read from the engine's memory as UTF-8.
mergeInto(LibraryManager.library, {
  velmor_host_sound: function (fileName, length) {
    Module.host.playSound(new TextDecoder().decode(HEAPU8.subarray(fileName, fileName + length)));
  },
  velmor_host_beep: function () {
    Module.host.beep();
  },
  velmor_host_pause: function (milliseconds) {
    Module.host.pause(milliseconds);
  },
  velmor_host_record: function () {
    Module.host.record();
  },
  velmor_host_keep_game_log: function () {
    Module.host.keepGameLog();
  },
  velmor_host_message: function (text, length) {
    Module.host.showMessage(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
  },
  velmor_host_show_menu: function () {
    Module.host.showMenuWindow();
  },
  velmor_host_close_game: function () {
    Module.host.closeGameWindow();
  },
});
