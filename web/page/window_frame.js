// A window on the page's desktop: a frame with the program icon, the caption and the title bar's
// minimize and close buttons around a client area of the layout's size, whose top-left corner
// stands where the desktop program puts it on the screen.
import { PageTexts } from "./game_texts.js";
import { tr } from "./texts.js";

export const CaptionHeight = 22;
const Border = 1;

export function makeWindow(desktop, { name, caption, place, onClose }) {
  const frame = document.createElement("section");
  frame.className = "window";
  frame.id = name;
  frame.style.left = `${place.x - Border}px`;
  frame.style.top = `${place.y - Border - CaptionHeight}px`;
  frame.setAttribute("aria-labelledby", `${name}-caption`);

  const bar = document.createElement("div");
  bar.className = "caption";
  const icon = document.createElement("img");
  icon.src = "art/icon-16.png";
  icon.srcset = "art/icon-16.png 1x, art/icon-32.png 2x, art/icon.svg 3x";
  icon.alt = "";
  const title = document.createElement("span");
  title.className = "title";
  title.id = `${name}-caption`;
  title.textContent = caption;
  // Minimizing hides nothing on a page: the button is drawn as on the desktop and does nothing.
  const minimize = document.createElement("button");
  minimize.textContent = "_";
  minimize.tabIndex = -1;
  minimize.setAttribute("aria-hidden", "true");
  const close = document.createElement("button");
  close.className = "close";
  close.textContent = "✕";
  close.setAttribute("aria-label", tr(PageTexts.close));
  close.addEventListener("click", onClose);
  bar.append(icon, title, minimize, close);

  const client = document.createElement("div");
  client.className = "client";
  client.style.width = `${place.width}px`;
  client.style.height = `${place.height}px`;
  // The title bar comes after the client area in the Tab order: the window's own controls first.
  frame.append(client, bar);
  desktop.append(frame);
  return { frame, client, close };
}

// Puts a control of the layout at its place in the client area (or its frame) by the name the
// layout gives it.
export function place(element, name, { x, y, width, height }) {
  element.dataset.name = name;
  element.style.left = `${x}px`;
  element.style.top = `${y}px`;
  element.style.width = `${width}px`;
  element.style.height = `${height}px`;
  return element;
}

// A layout's colour, 0xRRGGBB, as the page's style writes it.
export const hex = (color) => `#${color.toString(16).padStart(6, "0")}`;

// The page's own faces, cut from the metric twins that stand in for the layouts' fonts.
const Faces = { "Liberation Serif": '"Velmor Serif", serif', "Liberation Sans": '"Velmor Sans", sans-serif' };

export function setFont(element, { standIn, pixels, bold }) {
  element.style.fontFamily = Faces[standIn];
  element.style.fontSize = `${pixels}px`;
  element.style.fontWeight = bold ? "700" : "400";
  return element;
}

// A text in the layout's look: its font, its colour where it has one of its own, and the
// background that hides what lies behind it where it has one.
export function setLook(element, { font, color, background }) {
  setFont(element, font);
  if (color !== null) {
    element.style.color = hex(color);
  }
  if (background !== null) {
    element.style.background = hex(background);
  }
  return element;
}
