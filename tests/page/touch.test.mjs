// The page on phones and tablets: games played by touch gestures and by the on-screen controls to
// the desktop's bytes, both windows whole on every screen, and the page installed like an app.
import assert from "node:assert/strict";
import { promises as fs } from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, it } from "node:test";
import {
  browser, control, desktopGame, drawnWell, Events, GameLayout, GameText, listTexts, MenuLayout, openPage,
  PageTexts, playGame, scratch, Seed, site, siteFolder, startGame, storedBytes, useBrowserAndSite,
} from "./page_driver.mjs";

useBrowserAndSite();

// Phones and tablets as Chromium emulates them: the viewport in CSS pixels, a touch screen, and a
// phone's pixel ratio. A turn of the device swaps the viewport's sides.
const Phone = { width: 360, height: 640 };
const turned = ({ width, height }) => ({ width: height, height: width });

async function openDevice(t, viewport, { touch = true, scale = 2, init = null, locale = "pt-BR" } = {}) {
  if (!browser) {
    t.skip("the browser cannot start");
    return null;
  }
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: touch,
    isMobile: touch, locale });
  // The fingers lifted so far: the browser may answer a touch before the page has had all of its
  // events, which come to the page in their order.
  await context.addInitScript(() => {
    window.lifted = 0;
    addEventListener("pointerup", () => { window.lifted += 1; }, true);
  });
  if (init) {
    await context.addInitScript(init);
  }
  return openPage(t, { context, query: `?seed=${Seed}` });
}

// What a finger does, once the page has had all of it.
async function withFinger(page, touch) {
  const before = await page.evaluate(() => window.lifted);
  await touch();
  await page.waitForFunction((count) => window.lifted > count, before);
}

// The menu's play button pressed by a finger, as the rest of a touch screen's game is played.
async function startGameByTouch(page, name, speed) {
  await page.locator("#Text1").fill(name);
  await page.locator(`#Velmor2 label[data-name="Option1(${speed})"]`).tap();
  await control(page, "Velmor2", "Command1").tap();
  await page.waitForSelector("#Velmor");
}

// A finger's stroke through points given in cells of the well as the screen shows it, from a
// point of the well, lifted at the last one.
async function stroke(page, path) {
  const session = await page.context().newCDPSession(page);
  const client = await page.locator("#Velmor .client").boundingBox();
  const cell = GameLayout.controls.Shape1.stepX * client.width / GameLayout.place.width;
  const start = { x: client.x + client.width / 3, y: client.y + client.height / 3 };
  const at = ([across, down]) => ({ x: start.x + across * cell, y: start.y + down * cell });
  const [first, ...rest] = path.map(at);
  await withFinger(page, async () => {
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first] });
    for (const point of rest) {
      await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point] });
    }
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  });
  await session.detach();
}

// A drag of the given number of cells (left when negative), in half-cell steps, as a finger
// goes: a column for each whole cell.
function drag(cells) {
  const count = Math.abs(cells);
  const steps = Array.from({ length: 2 * count }, (_, step) => [Math.sign(cells) * (step + 1) / 2, 0]);
  return { path: [[0, 0], ...steps, [cells * 1.05, 0.2]], keys: Array(count).fill(cells < 0 ? "L" : "R") };
}

// Strokes and the keys they play, in cells of the well: a tap turns, even one that wavers a
// little; three rows down, more down than across, drop; less does nothing; a drag that goes
// back shifts back; one more across than down only shifts.
const Tap = { path: [[0, 0]], keys: ["U"] };
const Waver = { path: [[0, 0], [0.4, 0.3], [0.2, 0.6]], keys: ["U"] };
const Flick = { path: [[0, 0], [0.1, 1.5], [0.3, 3.4]], keys: ["D"] };
const ShortStroke = { path: [[0, 0], [0, 1.2], [0.1, 2.6]], keys: [] };
const Back = { path: [[0, 0], [1.2, 0], [2.1, 0.1], [0.9, 0], [-0.2, 0]], keys: ["R", "R", "L", "L"] };
const Aslant = { path: [[0, 0], [1.5, 1.2], [3, 2.4], [4.2, 3.3]], keys: ["R", "R", "R", "R"] };
const TouchGame = ["3", drag(-3), "8", Tap, Flick, "2", drag(3), Waver, Tap, Flick, "6", drag(-1), ShortStroke,
  Flick, "4", Aslant, drag(1), Flick, "12", Back, Tap, drag(-1), Flick, "5", Waver, "3"];

// The on-screen controls by name, and the key each plays.
const ControlKeys = { L: "shiftLeft", R: "shiftRight", U: "turn", D: "drop", P: "pause" };
const touchControl = (page, key) => page.locator(`#touchControls [data-name="${ControlKeys[key]}"]`);
const tapControl = (page, key) => withFinger(page, () => touchControl(page, key).tap());

// Plays the events (counts of ticks, or what a finger does) in the middle of a tick's period.
async function playByTouch(page, period, events, play) {
  await page.clock.runFor(period / 2);
  for (const event of events) {
    if (typeof event === "string" && /^\d+$/.test(event)) {
      await page.clock.runFor(period * Number(event));
    } else {
      await play(event);
    }
  }
}

const box = async (locator) => locator.boundingBox();
const inside = (outer, { x, y, width, height }) =>
  x >= 0 && y >= 0 && x + width <= outer.width && y + height <= outer.height;
const overlap = (a, b) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// The game window on the screen: every one of its parts inside the viewport, the on-screen
// controls outside the window and large enough for a finger, and the canvas one backing pixel to
// each device pixel the screen shows it at. Gives the window's scale.
async function checkGameOnScreen(page, viewport, touch, where) {
  const frame = await box(page.locator("#Velmor"));
  assert.ok(inside(viewport, frame), `the game window at ${where}: ${JSON.stringify(frame)}`);
  const controls = await page.locator("#touchControls button").all();
  assert.equal(controls.length, 5);
  for (const button of controls) {
    const face = await box(button);
    assert.equal(face !== null, touch, `a control shown at ${where}`);
    if (face) {
      assert.ok(inside(viewport, face) && !overlap(face, frame),
        `a control at ${where}: ${JSON.stringify(face)}`);
      assert.ok(face.width >= 44 && face.height >= 44, `a control's size at ${where}`);
    }
  }
  const client = await box(page.locator("#Velmor .client"));
  const scale = client.width / GameLayout.place.width;
  assert.ok(Math.abs(client.height / GameLayout.place.height - scale) < 1e-3, `proportions kept at ${where}`);
  const [ratio, backing] = await page.evaluate(() =>
    [devicePixelRatio, document.querySelector("#Velmor canvas").width]);
  assert.equal(backing, Math.round(GameLayout.place.width * ratio * scale), `the canvas at ${where}`);
  await checkSharp(page, client, scale, where);
  return scale;
}

// Shown sharp, never stretched: a row of the screen across the well holds the colours the
// canvas has on its row there and the window's background, and none blended at an edge.
async function checkSharp(page, client, scale, where) {
  const { Line1, Line2 } = GameLayout.controls;
  const y = Line1.place.y + Line1.place.height * 0.75;
  const right = Line2.place.x + Line2.place.width + 4;
  const screenshot = Array.from(await page.screenshot());
  const [shown, drawn] = await page.evaluate(async ([png, { x, top, width, row }]) => {
    const colours = (data) => Array.from({ length: data.length / 4 }, (_, i) =>
      (data[4 * i + 3] ? (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2] : -1));
    const screen = await createImageBitmap(new Blob([new Uint8Array(png)], { type: "image/png" }));
    const pixels = new OffscreenCanvas(screen.width, screen.height).getContext("2d");
    pixels.drawImage(screen, 0, 0);
    const at = (length) => Math.round(length * devicePixelRatio);
    const canvas = document.querySelector("#Velmor canvas");
    const onScreen = pixels.getImageData(at(x), at(top + row), at(width), 1).data;
    const onCanvas = canvas.getContext("2d").getImageData(0, at(row), canvas.width, 1).data;
    return [colours(onScreen), colours(onCanvas)];
  }, [screenshot, { x: client.x, top: client.y, width: right * scale, row: y * scale }]);
  const expected = new Set(drawn.map((colour) => (colour < 0 ? GameLayout.background : colour)));
  const blended = [...new Set(shown)].filter((colour) => !expected.has(colour));
  assert.deepEqual(blended.map((colour) => colour.toString(16)), [], `sharp at ${where}`);
}

describe("touch screens and small screens", () => {
  it("plays by touch gestures to the desktop's score and bytes, and vibrates at the end", async (t) => {
    const page = await openDevice(t, Phone, {
      init: () => {
        window.vibrations = [];
        navigator.vibrate = (length) => window.vibrations.push(length) > 0;
      },
    });
    if (!page) return;
    const events = TouchGame.flatMap((event) => (typeof event === "string" ? [event] : event.keys));
    // Touch scrolls, zooms, pulls to reload and selects on the page but during a game.
    const touchOnPage = () => page.evaluate(() => {
      const { touchAction, overscrollBehaviorY, userSelect } = getComputedStyle(document.documentElement);
      return [touchAction, overscrollBehaviorY, userSelect];
    });
    assert.deepEqual(await touchOnPage(), ["auto", "auto", "auto"]);
    await startGameByTouch(page, "Ana", 1);
    assert.deepEqual(await touchOnPage(), ["none", "none", "none"]);
    await playByTouch(page, 125, TouchGame, (gesture) => stroke(page, gesture.path));
    const desktop = await desktopGame(path.join(scratch, "touch.dat"), 2, "Ana", events);
    assert.equal(await drawnWell(page), desktop.well);
    assert.deepEqual(await page.evaluate(() => window.vibrations), []);
    await playGame(page, 125, []);
    assert.deepEqual(await storedBytes(page), desktop.bytes);
    assert.deepEqual(await touchOnPage(), ["auto", "auto", "auto"]);
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.equal(vibrations.length, 1);
    assert.ok(vibrations[0] > 0 && vibrations[0] <= 200, `a short vibration: ${vibrations}`);
    assert.deepEqual(page.errors, []);
  });

  it("plays by the on-screen controls through a turn of the device, to the desktop's bytes", async (t) => {
    const viewport = { width: 390, height: 844 };
    const page = await openDevice(t, viewport, { scale: 3 });
    if (!page) return;
    await startGameByTouch(page, "Rui", 0);
    const half = Events.indexOf("12");
    const tap = (key) => tapControl(page, key);
    await playByTouch(page, 275, Events.slice(0, half), tap);
    await checkGameOnScreen(page, viewport, true, "upright");
    const well = await drawnWell(page);
    const upright = await page.evaluate(() => document.querySelector("#Velmor canvas").width);
    await page.setViewportSize(turned(viewport));
    // Fitted again once the canvas is drawn at the window's new scale.
    await page.waitForFunction(([before]) =>
      document.querySelector("#Velmor canvas").width !== before, [upright]);
    await checkGameOnScreen(page, turned(viewport), true, "turned");
    // The turn repainted the well as it stood, and the game goes on from there.
    assert.equal(await drawnWell(page), well);
    await playByTouch(page, 275, Events.slice(half), tap);
    const desktop = await desktopGame(path.join(scratch, "controls.dat"), 1, "Rui", Events);
    assert.equal(await drawnWell(page), desktop.well);
    await playGame(page, 275, []);
    assert.deepEqual(await storedBytes(page), desktop.bytes);
    assert.deepEqual(await listTexts(page, "List2(0)"), ["Rui"]);
    assert.deepEqual(page.errors, []);
  });

  it("shows both windows whole inside the screen, scaled only where they do not fit", async (t) => {
    for (const [viewport, touch, ownSize] of [
      [Phone, true, false], [turned(Phone), true, false],
      [{ width: 390, height: 844 }, true, false], [{ width: 844, height: 390 }, true, false],
      [{ width: 768, height: 1024 }, true, true], [{ width: 1024, height: 768 }, true, true],
      [{ width: 400, height: 300 }, false, false], [{ width: 400, height: 300 }, true, false],
    ]) {
      const where = `${viewport.width}x${viewport.height}${touch ? " by touch" : ""}`;
      const page = await openDevice(t, viewport, { touch });
      if (!page) return;
      const menu = await box(page.locator("#Velmor2"));
      assert.ok(inside(viewport, menu), `the menu at ${where}: ${JSON.stringify(menu)}`);
      const menuClient = await box(page.locator("#Velmor2 .client"));
      assert.equal(menuClient.width === MenuLayout.place.width, ownSize, `the menu's size at ${where}`);
      await (touch ? startGameByTouch(page, "Ana", 1) : startGame(page, "Ana", 1));
      const scale = await checkGameOnScreen(page, viewport, touch, where);
      if (ownSize) {
        assert.deepEqual(await box(page.locator("#Velmor .client")), GameLayout.place, where);
      } else {
        assert.ok(scale < 1, `scaled at ${where}`);
      }
      // Nothing lies beyond the screen to scroll to, nor to make a phone's browser zoom out for.
      const extent = await page.evaluate(() =>
        ({ width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight }));
      assert.ok(extent.width <= viewport.width && extent.height <= viewport.height,
        `${where}: ${JSON.stringify(extent)}`);
      // The pause box stands inside the screen, its button large enough for a finger.
      await (touch ? touchControl(page, "P").tap() : page.keyboard.press("p"));
      const pause = page.locator("dialog.messageBox[open]");
      assert.equal(await pause.locator("p").textContent(), GameText.pause);
      assert.ok(inside(viewport, await box(pause)), `the pause box at ${where}`);
      const ok = await box(pause.locator("button"));
      assert.ok(!touch || ok.height >= 44, `the pause box's button at ${where}`);
      await (touch ? pause.locator("button").tap() : page.keyboard.press("Enter"));
      assert.equal(await pause.count(), 0);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
  });
});

describe("installed like an app", () => {
  it("names the on-screen controls in the player's language", async (t) => {
    const { default: translations } = await import(path.join(siteFolder(), "..", "page", "translations.js"));
    for (const [locale, shown] of [["pt-BR", (text) => text], ["en-GB", (text) => translations.en[text]]]) {
      const page = await openDevice(t, Phone, { locale });
      if (!page) return;
      await startGameByTouch(page, "Ana", 1);
      const names = await page.locator("#touchControls button").evaluateAll((buttons) =>
        buttons.map((button) => button.getAttribute("aria-label")));
      assert.deepEqual(names, ["shiftLeft", "turn", "shiftRight", "drop", "pause"]
        .map((name) => shown(PageTexts[name])), locale);
      assert.ok(names.every(Boolean), locale);
      assert.equal(await page.locator("#touchControls").getAttribute("aria-label"),
        shown(PageTexts.touchControls));
      await page.context().close();
    }
  });

  // Kept for a person to look at: a phone held upright and sideways, its menu and a game under way.
  it("takes screenshots at a phone's size held upright and sideways", async (t) => {
    const folder = process.env.VELMOR_SCREENSHOTS ?? path.join(os.tmpdir(), "velmor-page-screenshots");
    await fs.mkdir(folder, { recursive: true });
    const scale = 2;
    for (const [viewport, name] of [[Phone, "upright"], [turned(Phone), "sideways"]]) {
      const page = await openDevice(t, viewport, { scale });
      if (!page) return;
      const shoot = async (file) => {
        await page.evaluate(() => document.fonts.ready);
        const png = await page.screenshot({ path: path.join(folder, file) });
        assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)],
          [viewport.width * scale, viewport.height * scale]);
      };
      await shoot(`phone-${name}-menu.png`);
      await startGameByTouch(page, "Ana", 1);
      await playByTouch(page, 125, ["30", drag(-2), Flick, "20", drag(1), Tap, Flick, "15"],
        (gesture) => stroke(page, gesture.path));
      await shoot(`phone-${name}-game.png`);
      await page.context().close();
    }
    console.log(`# screenshots in ${folder}`);
  });

  it("opens standalone in either orientation, with maskable icons and a theme colour", async (t) => {
    const page = await openDevice(t, Phone);
    if (!page) return;
    const manifest = await (await fetch(`${site.url}manifest.webmanifest`)).json();
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "any");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    const maskable = manifest.icons.filter((icon) => icon.purpose === "maskable");
    assert.ok(maskable.length >= 2, JSON.stringify(manifest.icons));
    for (const icon of maskable) {
      const png = Buffer.from(await (await fetch(`${site.url}${icon.src}`)).arrayBuffer());
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
    // The browser reads the manifest without a fault and finds nothing in the way of installing
    // the page, but that a test's browser context is a private one, where nothing installs.
    const session = await page.context().newCDPSession(page);
    const { errors } = await session.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors.filter(({ errorId }) => errorId !== "in-incognito"), []);
    await session.detach();
  });
});
