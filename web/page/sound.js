// The game's sounds through Web Audio: the same generated WAV files as the desktop program, and
// a short beep. A new sound stops the one playing. The browser lets sound start only after the
// player has pressed something, so the first press of "JOGAR!" opens the audio.
const BeepSeconds = 0.1;

export class SoundPlayer {
  // files: the names of the sounds the engine plays, decoded once the audio opens.
  constructor(files) {
    this.files = files;
    this.buffers = new Map();
    this.playing = null;
  }

  // Called from the player's press: makes the audio and decodes the sounds once.
  open() {
    if (this.context) {
      this.context.resume();
      return;
    }
    this.context = new AudioContext();
    for (const name of this.files) {
      fetch(`sounds/${name}`)
        .then((response) => response.arrayBuffer())
        .then((data) => this.context.decodeAudioData(data))
        .then((buffer) => this.buffers.set(name, buffer))
        .catch(() => {});
    }
  }

  start(source) {
    this.playing?.stop();
    this.playing = source;
    source.connect(this.context.destination);
    source.start();
  }

  // A sound that is not decoded (yet) sounds the beep instead, as a missing file does.
  play(name) {
    const buffer = this.buffers.get(name);
    if (!this.context) {
      return;
    }
    if (!buffer) {
      this.beep();
      return;
    }
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    this.start(source);
  }

  beep() {
    if (!this.context) {
      return;
    }
    const tone = this.context.createOscillator();
    tone.type = "square";
    tone.frequency.value = 800;
    const level = this.context.createGain();
    level.gain.value = 0.1;
    tone.connect(level).connect(this.context.destination);
    tone.start();
    tone.stop(this.context.currentTime + BeepSeconds);
  }

  // The beep's counterpart where the device can vibrate, as long as the beep.
  buzz() {
    navigator.vibrate?.(BeepSeconds * 1000);
  }
}
