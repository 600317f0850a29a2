// The game window "Velmor": the well, the preview, the title, the credit line and the score at
// the places of the desktop program's game window. The engine runs the game; this window forwards
// its keys and its clock's ticks and shows what changed.
import { askYesNo, messageBoxOpen, showMessage } from "./message_box.js";
import { settings } from "./settings.js";
import { tr } from "./texts.js";
import { makeWindow, place } from "./window_frame.js";

const Place = { x: 176, y: 141, width: 545, height: 417 };

// The squares and the walls in layout pixels; neighbouring squares overlap by one pixel so their
// borders make one grid line.
export const cellSquare = (k) => ({ x: 112 + 16 * (k % 10), y: 392 - 16 * Math.floor(k / 10), size: 17 });
export const previewSquare = (j) => ({ x: 24 + 16 * (j % 4), y: 32 + 16 * Math.floor(j / 4), size: 17 });
const PreviewFrame = { x: 16, y: 24, width: 81, height: 65, line: 2 };
const Walls = [
  { x: 110, y: 7, width: 2, height: 404 }, // left
  { x: 273, y: 7, width: 2, height: 404 }, // right
  { x: 110, y: 409, width: 165, height: 2 }, // floor
];
const FrameCornerRadius = 8;

// The keys of the game, by the virtual-key codes the engine knows.
const KeyCodes = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, p: 80, P: 80 };

const hex = (color) => `#${color.toString(16).padStart(6, "0")}`;

// The gravity clock. Each tick is due one period after the one before, however late that one
// ran, so a long game does not drift; a period set during a tick counts from that tick's due
// time, one set otherwise from now, as setting the desktop timer's period restarts its count.
class GravityClock {
  constructor(tick) {
    this.tick = tick;
    this.timer = 0;
    this.period = 0;
    this.running = false;
  }

  start(period) {
    this.period = period;
    this.arm((this.ticking ?? performance.now()) + period);
  }

  arm(due) {
    clearTimeout(this.timer);
    this.running = true;
    this.due = due;
    this.timer = setTimeout(() => this.fire(), Math.max(0, due - performance.now()));
  }

  fire() {
    const now = performance.now();
    // A tick more than a period late (a page held up) counts the next one from now.
    this.ticking = now - this.due > this.period ? now : this.due;
    this.arm(this.ticking + this.period);
    this.tick();
    this.ticking = undefined;
  }

  // Stops and keeps the time left to the next tick, which resume() gives back.
  stop() {
    if (this.running) {
      clearTimeout(this.timer);
      this.running = false;
      this.left = Math.max(0, this.due - performance.now());
    }
  }

  resume() {
    if (!this.running && this.period) {
      this.arm(performance.now() + this.left);
    }
  }
}

export class GameWindow {
  // engine: the game's side of the engine; sound: the player of the game's sounds; onEnd(): the
  // game is lost; onQuit(): the player chose to leave.
  constructor(desktop, engine, sound, { onEnd, onQuit }) {
    this.engine = engine;
    this.sound = sound;
    this.onEnd = onEnd;
    this.onQuit = onQuit;
    const { frame, client } = makeWindow(desktop, {
      name: "Velmor", caption: "Velmor", place: Place, onClose: () => this.askToQuit(),
    });
    this.frame = frame;
    this.client = client;
    this.clock = new GravityClock(() => this.timer1Timer());
    this.buildControls();
    this.onKey = (event) => this.keyDown(event);
    this.onHidden = () => this.pauseWhileHidden();
    document.addEventListener("keydown", this.onKey);
    document.addEventListener("visibilitychange", this.onHidden);
    // The window's timer runs at 300 ms as created, until the game's start sets its period.
    this.clock.start(300);
    this.apply(engine.startGame());
    this.paintAll();
  }

  buildControls() {
    const c = this.client;
    c.tabIndex = -1;
    c.setAttribute("role", "application");
    c.setAttribute("aria-description", tr("Setas para a esquerda e para a direita movem a peça, " +
      "seta para cima gira, seta para baixo faz a peça cair de uma vez; P pausa"));
    this.canvas = place(document.createElement("canvas"), "Shape1", 0, 0, Place.width, Place.height);
    this.canvas.setAttribute("role", "img");
    this.canvas.setAttribute("aria-label", `${tr("Poço")}, ${tr("Próxima peça")}`);
    const label1 = place(document.createElement("div"), "Label1", 288, 48, 249, 97);
    const title = document.createElement("span");
    title.textContent = "Velmor";
    label1.append(title);
    const label2 = place(document.createElement("div"), "Label2", 296, 144, 241, 41);
    label2.textContent = tr(settings.creditLine);
    this.label3 = place(document.createElement("div"), "Label3", 320, 208, 177, 49);
    this.label3.setAttribute("role", "status");
    const shape4 = place(document.createElement("div"), "Shape4", 312, 208, 193, 49);
    shape4.setAttribute("aria-hidden", "true");
    c.append(this.canvas, label1, label2, this.label3, shape4);
    this.setScoreCaption(0);
    // The title keeps its size; where the face is wider than the label, it is narrowed to fit.
    const width = title.getBoundingClientRect().width;
    if (width > 249) {
      title.style.transform = `scaleX(${249 / width})`;
    }
    this.context = this.canvas.getContext("2d");
    this.fitCanvas();
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`)
      .addEventListener("change", () => this.fitCanvas(), { once: true });
  }

  // One backing pixel per device pixel, so the squares are sharp at any pixel ratio.
  fitCanvas() {
    this.ratio = devicePixelRatio;
    this.canvas.width = Math.round(Place.width * this.ratio);
    this.canvas.height = Math.round(Place.height * this.ratio);
    this.paintAll();
  }

  // A layout edge on the device's pixel grid.
  snap(value) {
    return Math.round(value * this.ratio);
  }

  fillBox(x, y, width, height, color) {
    const left = this.snap(x);
    const top = this.snap(y);
    this.context.fillStyle = color;
    this.context.fillRect(left, top, this.snap(x + width) - left, this.snap(y + height) - top);
  }

  // A square shape: a one-pixel border around its fill.
  paintSquare({ x, y, size }, border, fill) {
    this.fillBox(x, y, size, size, hex(border));
    this.fillBox(x + 1, y + 1, size - 2, size - 2, hex(fill));
  }

  // From the back to the front: the preview frame, the left wall, the well's squares in index
  // order, the right wall and the floor, the preview squares.
  paintAll() {
    if (!this.squares || !this.context) {
      return;
    }
    const ctx = this.context;
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    const f = PreviewFrame;
    const half = f.line / 2;
    ctx.save();
    ctx.scale(this.ratio, this.ratio);
    ctx.beginPath();
    ctx.roundRect(f.x + half, f.y + half, f.width - f.line, f.height - f.line, FrameCornerRadius - half);
    ctx.fillStyle = "#e0e0e0";
    ctx.fill();
    ctx.lineWidth = f.line;
    ctx.strokeStyle = "#000";
    ctx.stroke();
    ctx.restore();
    const [left, right, floor] = Walls;
    this.fillBox(left.x, left.y, left.width, left.height, "#000");
    this.squares.cells.forEach(([border, fill], k) => this.paintSquare(cellSquare(k), border, fill));
    for (const wall of [right, floor]) {
      this.fillBox(wall.x, wall.y, wall.width, wall.height, "#000");
    }
    this.squares.preview.forEach(([border, fill], j) => this.paintSquare(previewSquare(j), border, fill));
  }

  // What a tick or a key changed: the squares (alone, in index order, so a higher index lies in
  // front), the score, the clock's period, a sound, the pause, the end.
  apply(changes) {
    if (changes.squares) {
      this.squares = changes.squares;
    }
    if (this.context && !changes.squares) {
      for (const [k, border, fill] of changes.cells) {
        this.squares.cells[k] = [border, fill];
        this.paintSquare(cellSquare(k), border, fill);
      }
      for (const [j, border, fill] of changes.preview) {
        this.squares.preview[j] = [border, fill];
        this.paintSquare(previewSquare(j), border, fill);
      }
    }
    if (changes.score !== undefined) {
      this.setScoreCaption(changes.score);
    }
    for (const name of changes.sounds) {
      this.sound.play(name);
    }
    if (changes.period !== undefined) {
      this.clock.start(changes.period);
    }
    if (changes.pause) {
      this.showPause();
    }
    if (changes.ended) {
      this.endGame();
    }
  }

  setScoreCaption(score) {
    this.label3.textContent = String(score);
    this.label3.setAttribute("aria-label", `${tr("Pontos")}: ${score}`);
  }

  timer1Timer() {
    this.apply(this.engine.tick());
  }

  // Every key pressed while the window is open is the game's, held keys repeating; those the
  // game uses do not scroll the page. Escape asks to close the window, as the system's close key
  // does on the desktop.
  keyDown(event) {
    if (messageBoxOpen() || this.ended) {
      return;
    }
    if (event.key === "Escape") {
      event.preventDefault();
      this.askToQuit();
      return;
    }
    const code = KeyCodes[event.key];
    if (code === undefined || event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    event.preventDefault();
    this.apply(this.engine.keyDown(code));
  }

  // No tick runs while the box is open; the game goes on where it stood when it closes.
  async showPause() {
    this.clock.stop();
    await showMessage("Pause.");
    if (!this.ended) {
      this.clock.resume();
    }
  }

  // A hidden tab holds the game in the pause box until the player comes back and closes it.
  pauseWhileHidden() {
    if (document.hidden && !messageBoxOpen() && !this.ended) {
      this.showPause();
    }
  }

  async askToQuit() {
    if (messageBoxOpen() || this.ended) {
      return;
    }
    this.clock.stop();
    if (await askYesNo(tr("Tem certeza que deseja sair do programa?"))) {
      this.close();
      this.onQuit();
      return;
    }
    this.clock.resume();
  }

  endGame() {
    this.ended = true;
    this.clock.stop();
    this.onEnd();
  }

  close() {
    this.ended = true;
    this.clock.stop();
    document.removeEventListener("keydown", this.onKey);
    document.removeEventListener("visibilitychange", this.onHidden);
    this.frame.remove();
  }
}
