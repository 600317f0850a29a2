// A window stands where the desktop program puts it, at its own size, wherever the screen holds it
// there whole. On a smaller screen (a phone, a small browser window) it is scaled as a whole, its
// layout and proportions kept, into the room the page's own controls leave: at the top of that
// room and in the middle across it, its client area on the device's pixel grid. Each change of
// the screen (a turn of the device, a resized window, another pixel density) fits it again; a
// fit only moves and scales what is drawn, so a game goes on through it tick for tick.

// The room the screen leaves the window, in CSS pixels: the page's style sets how much of the
// bottom edge, of either side and of the right side its own controls keep (see #touchControls
// and #scoreFile), none by default.
function room(reserved) {
  const style = reserved && getComputedStyle(reserved);
  const kept = (name) => (style && parseFloat(style.getPropertyValue(name))) || 0;
  const side = kept("--room-side");
  const bottom = kept("--room-bottom");
  const end = kept("--room-end");
  const { clientWidth, clientHeight } = document.documentElement;
  return { x: side, y: 0, width: clientWidth - 2 * side - end, height: clientHeight - bottom };
}

const holds = (area, { x, y, width, height }) =>
  x >= area.x && y >= area.y && x + width <= area.x + area.width && y + height <= area.y + area.height;

// A CSS length moved onto the device's pixel grid: to the nearest line, or as `round` rounds.
const onGrid = (value, round = Math.round) => round(value * devicePixelRatio) / devicePixelRatio;

// Fits the window once: gives its scale, 1 at its own size.
function fit(frame, client, home, reserved) {
  const desktop = frame.parentElement;
  const area = room(reserved);
  const box = { ...home, width: frame.offsetWidth, height: frame.offsetHeight };
  if (holds(area, box)) {
    frame.style.transform = "";
    frame.style.left = `${home.x}px`;
    frame.style.top = `${home.y}px`;
    desktop.style.width = "";
    desktop.style.height = "";
    return 1;
  }
  // A device pixel to spare, for the corner to move onto the pixel grid.
  const spare = 1 / devicePixelRatio;
  const scale = Math.min(1, (area.width - spare) / box.width, (area.height - spare) / box.height);
  // The client area's corner, inside the frame's border and above it the caption.
  const inset = { x: frame.clientLeft + client.offsetLeft, y: frame.clientTop + client.offsetTop };
  const left = onGrid(area.x + (area.width - box.width * scale) / 2 + inset.x * scale) - inset.x * scale;
  const top = onGrid(area.y + inset.y * scale, Math.ceil) - inset.y * scale;
  // Moved by the transform, whose lengths are not rounded as the layout's are.
  frame.style.transformOrigin = "0 0";
  frame.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
  frame.style.left = "0px";
  frame.style.top = "0px";
  // The desktop as wide as the screen and as high as the window: nothing to scroll to but what
  // follows it.
  desktop.style.width = "auto";
  desktop.style.height = `${Math.ceil(top + box.height * scale)}px`;
  return scale;
}

// Keeps the window fitted to the screen while it is on the page. onScale(scale) hears each fit's
// scale, from the first, which comes at once; reserved is the element whose style keeps room for
// the page's controls beside the window, if any.
/**
 * @param {HTMLElement} frame
 * @param {HTMLElement} client
 * @param {{ onScale?: (scale: number) => void, reserved?: HTMLElement }} options
 */
export function keepOnScreen(frame, client, { onScale = () => {}, reserved = null } = {}) {
  const home = { x: frame.offsetLeft, y: frame.offsetTop };
  let density = null;
  const refit = () => {
    density?.removeEventListener("change", refit);
    if (!frame.isConnected) {
      removeEventListener("resize", refit);
      return;
    }
    // A move to a screen of another pixel density need not resize the page.
    density = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    density.addEventListener("change", refit);
    onScale(fit(frame, client, home, reserved));
  };
  addEventListener("resize", refit);
  refit();
}
