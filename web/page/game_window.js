// The game window "Velmor": the well, the preview, the title, the credit line and the score at
// the places of the desktop program's game window. The engine runs the game; this window forwards
// its keys and its clock's ticks and shows what changed.
import { Events, Texts } from "./engine.js";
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

// The title keeps its size; where the face is wider than the label, it is narrowed to fit.
function fitTitle(title) {
  title.style.transform = "";
  const width = title.getBoundingClientRect().width;
  if (width > 249) {
    title.style.transform = `scaleX(${249 / width})`;
  }
}

export class GameWindow {
  // engine: the engine, whose game this window shows; sound: the player of the game's sounds;
  // onEnd(): the game is lost; onQuit(): the player chose to leave.
  /**
   * @param {import("./engine.js").VelmorEngine} engine
   * @param {import("./sound.js").SoundPlayer} sound
   */
  constructor(desktop, engine, sound, { onEnd, onQuit }) {
    this.engine = engine;
    this.sound = sound;
    this.onEnd = onEnd;
    this.onQuit = onQuit;
    const { frame, client } = makeWindow(desktop, {
      name: "Velmor", caption: engine.text(Texts.title), place: Place, onClose: () => this.askToQuit(),
    });
    this.frame = frame;
    this.client = client;
    this.buildControls();
    this.onKey = (event) => this.keyDown(event);
    this.onHidden = () => this.pauseWhileHidden();
    document.addEventListener("keydown", this.onKey);
    document.addEventListener("visibilitychange", this.onHidden);
    const events = engine.startGame(performance.now());
    this.fitCanvas();
    this.apply(events);
    // Keys are the game's at once, without a click into the window.
    this.client.focus({ preventScroll: true });
  }

  buildControls() {
    const c = this.client;
    c.tabIndex = -1;
    c.setAttribute("role", "application");
    c.setAttribute("aria-label", this.engine.text(Texts.title));
    c.setAttribute("aria-description", tr("Setas para a esquerda e para a direita movem a peça, " +
      "seta para cima gira, seta para baixo faz a peça cair de uma vez; P pausa"));
    this.canvas = place(document.createElement("canvas"), "Shape1", 0, 0, Place.width, Place.height);
    this.canvas.setAttribute("role", "img");
    this.canvas.setAttribute("aria-label", `${tr("Poço")}, ${tr("Próxima peça")}`);
    this.canvas.setAttribute("aria-description",
      `${tr("Poço de 10 colunas por 25 linhas onde as peças caem")}; ` +
      tr("A peça que entra depois da que está caindo"));
    const label1 = place(document.createElement("div"), "Label1", 288, 48, 249, 97);
    const title = document.createElement("span");
    title.textContent = this.engine.text(Texts.title);
    label1.append(title);
    const label2 = place(document.createElement("div"), "Label2", 296, 144, 241, 41);
    label2.textContent = tr(settings.creditLine);
    this.label3 = place(document.createElement("div"), "Label3", 320, 208, 177, 49);
    this.label3.setAttribute("role", "status");
    this.label3.setAttribute("aria-description", tr("Pontuação da partida"));
    const shape4 = place(document.createElement("div"), "Shape4", 312, 208, 193, 49);
    shape4.setAttribute("aria-hidden", "true");
    c.append(this.canvas, label1, label2, this.label3, shape4);
    this.setScoreCaption(0);
    fitTitle(title);
    document.fonts.ready.then(() => fitTitle(title));
    this.context = this.canvas.getContext("2d");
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
    for (let k = 0; k < 250; k += 1) {
      this.paintSquare(cellSquare(k), ...this.engine.wellSquare(k));
    }
    for (const wall of [right, floor]) {
      this.fillBox(wall.x, wall.y, wall.width, wall.height, "#000");
    }
    for (let j = 0; j < 12; j += 1) {
      this.paintSquare(previewSquare(j), ...this.engine.previewSquare(j));
    }
  }

  // What a tick or a key changed: the squares (alone, in index order, so a higher index lies in
  // front), the score, a sound, the keyboard, the pause, the end. Then the clock's next tick.
  apply(events) {
    if (events & Events.wellChanged) {
      for (const k of this.engine.wellChanges()) {
        this.paintSquare(cellSquare(k), ...this.engine.wellSquare(k));
      }
    }
    if (events & Events.previewChanged) {
      for (const j of this.engine.previewChanges()) {
        this.paintSquare(previewSquare(j), ...this.engine.previewSquare(j));
      }
    }
    if (events & Events.scoreChanged) {
      this.setScoreCaption(this.engine.score());
    }
    if (events & Events.rowSound) {
      this.sound.play("row.wav");
    }
    if (events & Events.focusGame) {
      this.client.focus({ preventScroll: true });
    }
    if (events & Events.gameLost) {
      this.endGame();
      return;
    }
    if (events & Events.pause) {
      this.holdInBox(() => showMessage(tr(this.engine.text(Texts.pause))));
    }
    this.scheduleTick();
  }

  // The page's timer wakes the engine when its next tick is due; the engine decides what runs.
  scheduleTick() {
    clearTimeout(this.timer);
    const due = this.engine.nextTick();
    if (due >= 0 && !this.ended) {
      this.timer = setTimeout(() => this.timer1Timer(), Math.max(0, Math.ceil(due - performance.now())));
    }
  }

  // The clock stands still while a box is open over the game, and starts a whole period again
  // when it closes.
  async holdInBox(box) {
    this.engine.stopClock();
    clearTimeout(this.timer);
    const answer = await box();
    if (!this.ended) {
      this.engine.restartClock(performance.now());
      this.scheduleTick();
    }
    return answer;
  }

  setScoreCaption(score) {
    this.label3.textContent = String(score);
    this.label3.setAttribute("aria-label", tr("Pontos: %1").replace("%1", score));
  }

  timer1Timer() {
    this.apply(this.engine.clock(performance.now()));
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
    this.apply(this.engine.key(code));
  }

  // A hidden tab pauses the game as P does: the pause box waits for the player to come back.
  pauseWhileHidden() {
    if (document.hidden && !messageBoxOpen() && !this.ended) {
      this.apply(this.engine.key(KeyCodes.P));
    }
  }

  async askToQuit() {
    if (messageBoxOpen() || this.ended) {
      return;
    }
    const question = tr(this.engine.text(Texts.quit));
    if (await this.holdInBox(() => askYesNo(question))) {
      this.engine.leaveGame();
      this.close();
      this.onQuit();
    }
  }

  endGame() {
    this.ended = true;
    clearTimeout(this.timer);
    this.onEnd();
  }

  close() {
    this.ended = true;
    clearTimeout(this.timer);
    document.removeEventListener("keydown", this.onKey);
    document.removeEventListener("visibilitychange", this.onHidden);
    this.frame.remove();
  }
}
