// The game window "Velmor": the well, the preview, the title, the credit line and the score at
// the places of the desktop program's game window. The engine runs the game; this window forwards
// its keys and its clock's ticks and shows what changed.
import { Events } from "./engine.js";
import { Keys } from "./enums.js";
import { CreditLine, GameText, Title } from "./game_texts.js";
import { GameLayout } from "./layout.js";
import { askYesNo, messageBoxOpen, showMessage } from "./message_box.js";
import { keepOnScreen } from "./screen_fit.js";
import { tr } from "./texts.js";
import { followGestures, makeTouchControls } from "./touch_play.js";
import { hex, makeWindow, place, setLook } from "./window_frame.js";

const Place = GameLayout.place;
const Controls = GameLayout.controls;

// Square i of a grid of the layout, in layout pixels: neighbouring squares overlap by one pixel so
// their borders make one grid line.
const squareAt = (grid, i) => ({
  x: grid.x + grid.stepX * (i % grid.columns), y: grid.y + grid.stepY * Math.floor(i / grid.columns),
  size: grid.size,
});
const cellSquare = (k) => squareAt(Controls.Shape1, k);
const previewSquare = (j) => squareAt(Controls.Shape3, j);

// The keys of the game, by the virtual-key codes the engine knows.
const KeyCodes = {
  ArrowLeft: Keys.left, ArrowUp: Keys.up, ArrowRight: Keys.right, ArrowDown: Keys.down, p: Keys.pause,
  P: Keys.pause,
};

// A layout of another alphabet gives its own letter where P stands (Cyrillic ze, Greek pi, Hebrew
// pe); as on Windows, the key's place then tells the Latin letter.
function keyCodeOf({ key, code }) {
  const otherAlphabet = /^\p{L}$/u.test(key) && key.codePointAt(0) > 0x7f;
  const place = otherAlphabet ? /^Key([A-Z])$/.exec(code) : null;
  return KeyCodes[place ? place[1] : key];
}

// The title keeps its size; where the face is wider than the label, it is narrowed to fit. Both
// are measured on the screen, where the window may stand scaled.
function fitTitle(title) {
  title.style.transform = "";
  const room = title.parentElement.getBoundingClientRect().width;
  const width = title.getBoundingClientRect().width;
  if (width > room) {
    title.style.transform = `scaleX(${room / width})`;
  }
}

// A label of the layout in its look.
function label(name) {
  const control = Controls[name];
  return setLook(place(document.createElement("div"), name, control.place), control);
}

export class GameWindow {
  // engine: the engine, whose game this window shows, and whose run ends it; onQuit(): the player
  // chose to leave.
  /** @param {import("./engine.js").VelmorEngine} engine */
  constructor(desktop, engine, { onQuit }) {
    this.engine = engine;
    this.onQuit = onQuit;
    const { frame, client } = makeWindow(desktop, {
      name: "Velmor", caption: Title, place: Place, onClose: () => this.askToQuit(),
    });
    this.frame = frame;
    this.client = client;
    this.client.style.background = hex(GameLayout.background);
    this.buildControls();
    this.onKey = (event) => this.keyDown(event);
    this.onHidden = () => this.pauseWhileHidden();
    document.addEventListener("keydown", this.onKey);
    document.addEventListener("visibilitychange", this.onHidden);
    this.buildTouchPlay();
    const events = engine.startGame(performance.now());
    keepOnScreen(frame, client, { onScale: (scale) => this.fitCanvas(scale), reserved: this.touchControls });
    this.apply(events);
    // Keys are the game's at once, without a click into the window.
    this.client.focus({ preventScroll: true });
  }

  buildControls() {
    const c = this.client;
    c.tabIndex = -1;
    c.setAttribute("role", "application");
    c.setAttribute("aria-label", Title);
    c.setAttribute("aria-description", tr(GameText.windowDescription));
    this.canvas = place(document.createElement("canvas"), "Shape1",
      { x: 0, y: 0, width: Place.width, height: Place.height });
    this.canvas.setAttribute("role", "img");
    this.canvas.setAttribute("aria-label", `${tr(GameText.wellName)}, ${tr(GameText.previewName)}`);
    this.canvas.setAttribute("aria-description",
      `${tr(GameText.wellDescription)}; ` +
      tr(GameText.previewDescription));
    const label1 = label("Label1");
    const title = document.createElement("span");
    title.textContent = Title;
    label1.append(title);
    const label2 = label("Label2");
    label2.textContent = tr(CreditLine);
    this.label3 = label("Label3");
    this.label3.setAttribute("role", "status");
    this.label3.setAttribute("aria-description", tr(GameText.scoreDescription));
    const { place: where, line, border } = Controls.Shape4;
    const shape4 = place(document.createElement("div"), "Shape4", where);
    shape4.style.border = `${line}px solid ${hex(border)}`;
    shape4.style.borderRadius = `${GameLayout.frameCornerRadius}px`;
    shape4.setAttribute("aria-hidden", "true");
    c.append(this.canvas, label1, label2, this.label3, shape4);
    this.setScoreCaption(0);
    fitTitle(title);
    document.fonts.ready.then(() => fitTitle(title));
    this.context = this.canvas.getContext("2d");
  }

  // Touch plays as the keys do: gestures on the window, and the on-screen controls beside it.
  // While the game lasts, touch neither scrolls nor zooms the page, nor selects.
  buildTouchPlay() {
    const play = (code) => this.command(code);
    const { stepX, stepY } = Controls.Shape1;
    const cell = () => {
      const scale = this.client.getBoundingClientRect().width / Place.width;
      return { width: stepX * scale, height: Math.abs(stepY) * scale };
    };
    followGestures(this.client, cell, play);
    this.touchControls = makeTouchControls(play);
    document.documentElement.classList.add("playing");
  }

  // One backing pixel per device pixel of the canvas as the screen shows it, so the squares are
  // sharp at any pixel ratio and any scale of the window; the picture is the game's, so it is
  // drawn again whole. In a scaled window the canvas is shown at exactly its whole backing
  // pixels, a fraction of a device pixel off the layout's size, so that none is stretched: its
  // transform undoes the window's scale and the pixel ratio, lengths the layout would round.
  fitCanvas(scale) {
    const ratio = devicePixelRatio * scale;
    if (ratio === this.ratio) {
      return;
    }
    this.ratio = ratio;
    this.canvas.width = Math.round(Place.width * ratio);
    this.canvas.height = Math.round(Place.height * ratio);
    const whole = scale === 1;
    this.canvas.style.width = `${whole ? Place.width : this.canvas.width}px`;
    this.canvas.style.height = `${whole ? Place.height : this.canvas.height}px`;
    this.canvas.style.transformOrigin = "0 0";
    this.canvas.style.transform = whole ? "" : `scale(${1 / ratio})`;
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
    const { place: f, line, border, fill } = Controls.Shape2;
    const half = line / 2;
    ctx.save();
    ctx.scale(this.ratio, this.ratio);
    ctx.beginPath();
    ctx.roundRect(f.x + half, f.y + half, f.width - line, f.height - line,
      GameLayout.frameCornerRadius - half);
    ctx.fillStyle = hex(fill);
    ctx.fill();
    ctx.lineWidth = line;
    ctx.strokeStyle = hex(border);
    ctx.stroke();
    ctx.restore();
    this.paintLine(Controls.Line1);
    for (let k = 0; k < Controls.Shape1.count; k += 1) {
      this.paintSquare(cellSquare(k), ...this.engine.wellSquare(k));
    }
    this.paintLine(Controls.Line2);
    this.paintLine(Controls.Line3);
    for (let j = 0; j < Controls.Shape3.count; j += 1) {
      this.paintSquare(previewSquare(j), ...this.engine.previewSquare(j));
    }
  }

  paintLine({ place: { x, y, width, height }, color }) {
    this.fillBox(x, y, width, height, hex(color));
  }

  // What a tick or a key changed: the squares (alone, in index order, so a higher index lies in
  // front), the score, the keyboard, the pause, the end. Then the clock's next tick.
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
    if (events & Events.focusGame) {
      this.client.focus({ preventScroll: true });
    }
    if (events & Events.gameLost) {
      this.endGame();
      return;
    }
    if (events & Events.pause) {
      this.holdInBox(() => showMessage(tr(GameText.pause)));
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

  // The clock stands still while a box is open over the game, and goes on from where it stood
  // when the box closes.
  async holdInBox(box) {
    this.engine.holdClock(performance.now());
    clearTimeout(this.timer);
    const answer = await box();
    if (!this.ended) {
      this.engine.resumeClock(performance.now());
      this.scheduleTick();
    }
    return answer;
  }

  setScoreCaption(score) {
    this.label3.textContent = String(score);
    this.label3.setAttribute("aria-label", tr(GameText.scoreName).replace("%1", score));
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
    const code = keyCodeOf(event);
    if (code === undefined || event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    event.preventDefault();
    this.command(code);
  }

  // A key of the game, from the keyboard or from touch; none while a box is open over the game.
  command(code) {
    if (!messageBoxOpen() && !this.ended) {
      this.apply(this.engine.key(code));
    }
  }

  // A hidden tab pauses the game as P does: the pause box waits for the player to come back.
  pauseWhileHidden() {
    if (document.hidden && !messageBoxOpen() && !this.ended) {
      this.apply(this.engine.key(Keys.pause));
    }
  }

  async askToQuit() {
    if (messageBoxOpen() || this.ended) {
      return;
    }
    const question = tr(GameText.quit);
    if (await this.holdInBox(() => askYesNo(question))) {
      this.engine.leaveGame();
      this.close();
      this.onQuit();
    }
  }

  // The run ends the game from here on; the window takes no key meanwhile.
  endGame() {
    this.ended = true;
    clearTimeout(this.timer);
  }

  close() {
    this.ended = true;
    clearTimeout(this.timer);
    document.removeEventListener("keydown", this.onKey);
    document.removeEventListener("visibilitychange", this.onHidden);
    document.documentElement.classList.remove("playing");
    this.touchControls.remove();
    this.frame.remove();
  }
}
