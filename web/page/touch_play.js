// Play by touch: the gestures on the game window and the on-screen controls beside it. Both only
// name the game's keys, by the codes the engine knows; the game window sends them on as it sends
// the keyboard's.
import { Keys } from "./enums.js";
import { PageTexts } from "./game_texts.js";
import { tr } from "./texts.js";

// A stroke down drops the piece once it has gone this many rows of the well, more down than
// across: far enough that a sideways drag that wavers never drops.
const DropRows = 3;

// On the window: a tap turns the piece; a drag across shifts it a column each time the finger
// has gone a cell's width, as it goes; a stroke down drops it. One finger plays; a second one
// is ignored. cell() gives a square's step on the screen, in CSS pixels; onKey(code) plays a key.
export function followGestures(area, cell, onKey) {
  let stroke = null;
  area.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse" || stroke) {
      return;
    }
    area.setPointerCapture(event.pointerId);
    const { pointerId: id, clientX: x, clientY: y } = event;
    stroke = { id, x, y, anchor: x, played: false, dropped: false };
  });
  area.addEventListener("pointermove", (event) => {
    if (event.pointerId !== stroke?.id) {
      return;
    }
    const { width, height } = cell();
    for (; event.clientX - stroke.anchor >= width; stroke.anchor += width) {
      stroke.played = true;
      onKey(Keys.right);
    }
    for (; stroke.anchor - event.clientX >= width; stroke.anchor -= width) {
      stroke.played = true;
      onKey(Keys.left);
    }
    const down = event.clientY - stroke.y;
    if (!stroke.dropped && down >= DropRows * height && down > Math.abs(event.clientX - stroke.x)) {
      stroke.played = stroke.dropped = true;
      onKey(Keys.down);
    }
  });
  area.addEventListener("pointerup", (event) => {
    if (event.pointerId !== stroke?.id) {
      return;
    }
    const { width, height } = cell();
    const still = Math.abs(event.clientX - stroke.x) < width && Math.abs(event.clientY - stroke.y) < height;
    if (!stroke.played && still) {
      onKey(Keys.up);
    }
    stroke = null;
  });
  // The browser took the finger for itself, or it has been lifted.
  area.addEventListener("lostpointercapture", (event) => {
    if (event.pointerId === stroke?.id) {
      stroke = null;
    }
  });
  // A long press brings up nothing.
  area.addEventListener("contextmenu", (event) => {
    if (event instanceof PointerEvent && event.pointerType !== "mouse") {
      event.preventDefault();
    }
  });
}

// The controls' faces, drawn on a 24-unit square in the text's colour.
const Faces = {
  shiftLeft: '<path d="M16 4 7 12l9 8z"/>',
  turn: '<path d="M18.5 13A6.5 6.5 0 1 1 12 6.5h2" fill="none" stroke="currentColor" stroke-width="2.6"/>' +
    '<path d="M13 1.5 19 6.5 13 11.5z"/>',
  shiftRight: '<path d="M8 4l9 8-9 8z"/>',
  drop: '<path d="M10.5 3h3v8h4.5L12 18 6 11h4.5zM5 19.5h14V22H5z"/>',
  pause: '<path d="M6 4h4v16H6zM14 4h4v16h-4z"/>',
};

const ControlKeys = {
  shiftLeft: Keys.left, turn: Keys.up, shiftRight: Keys.right, drop: Keys.down, pause: Keys.pause,
};

// Held, the shift and drop controls repeat as a held key does, at the keyboard's auto-repeat
// delay and rate as Windows and GNOME set them by default: a half second, then thirty a second.
const Repeating = new Set(["shiftLeft", "shiftRight", "drop"]);
const RepeatDelay = 500;
const RepeatInterval = 33;

// Plays play() again and again while the pointer that pressed the button holds it, and while the
// button is on the page; gives what stops it.
function repeatWhileHeld(button, pointerId, play) {
  const held = new AbortController();
  let timer = 0;
  const stop = () => {
    clearTimeout(timer);
    held.abort();
  };
  const again = () => {
    if (!button.isConnected) {
      stop();
      return;
    }
    play();
    timer = setTimeout(again, RepeatInterval);
  };
  timer = setTimeout(again, RepeatDelay);
  button.setPointerCapture(pointerId);
  for (const name of ["pointerup", "pointercancel", "lostpointercapture"]) {
    button.addEventListener(name, stop, { signal: held.signal });
  }
  return stop;
}

// The controls for shift left, turn, shift right, drop and pause, outside the game window: the
// page's style shows them on a screen whose pointer is a finger, and places them for the thumbs.
// A press plays its key at once; a click from the keyboard or a screen reader does too.
export function makeTouchControls(onKey) {
  // One control repeats at a time, and a press of another stops it, as with held keys.
  let stopRepeat = () => {};
  const controls = document.createElement("div");
  controls.id = "touchControls";
  controls.setAttribute("role", "group");
  controls.setAttribute("aria-label", tr(PageTexts.touchControls));
  for (const [name, code] of Object.entries(ControlKeys)) {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.name = name;
    button.tabIndex = -1;
    button.setAttribute("aria-label", tr(PageTexts[name]));
    button.innerHTML = `<svg viewBox="0 0 24 24" aria-hidden="true" fill="currentColor">${Faces[name]}</svg>`;
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      onKey(code);
      stopRepeat();
      if (Repeating.has(name)) {
        stopRepeat = repeatWhileHeld(button, event.pointerId, () => onKey(code));
      }
    });
    button.addEventListener("click", (event) => {
      if (event.detail === 0) {
        onKey(code);
      }
    });
    controls.append(button);
  }
  document.body.append(controls);
  return controls;
}
