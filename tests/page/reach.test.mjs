// Touch on a par with keys and every control in a finger's reach: held on-screen controls repeat
// as held keys do, the score file's controls large enough and in view either way the device is
// held, the copies listed in the order they were made, and a private window told what it keeps.
import assert from "node:assert/strict";
import path from "node:path";
import { describe, it } from "node:test";
import {
  browser, desktopGame, drawnWell, openPage, PageTexts, reload, scratch, ScoreFile, Seed, startGame, store,
  useBrowserAndSite,
} from "./page_driver.mjs";

useBrowserAndSite();

// A phone's screen held either way, with a finger for a pointer.
const Upright = { width: 390, height: 844 };
const Sideways = { width: 844, height: 390 };
const SmallUpright = { width: 360, height: 640 };
const SmallSideways = { width: 640, height: 360 };

async function openPhone(t, viewport) {
  if (!browser) {
    t.skip("the browser cannot start");
    return null;
  }
  const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    locale: "pt-BR" });
  return openPage(t, { context, query: `?seed=${Seed}` });
}

// A finger held on an on-screen control while the page's clock runs, then lifted.
async function hold(page, name, milliseconds) {
  const session = await page.context().newCDPSession(page);
  const button = await page.locator(`#touchControls [data-name="${name}"]`).boundingBox();
  const point = { x: button.x + button.width / 2, y: button.y + button.height / 2 };
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await page.clock.runFor(milliseconds);
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await session.detach();
}

describe("touch on a par with keys", () => {
  it("repeats a held shift or drop control as a held key repeats, and a held turn not", async (t) => {
    const page = await openPhone(t, Upright);
    if (!page) return;
    // At the slow speed, a tick each 275 ms from the start; each hold from the middle of a period.
    // A held key plays at once, again after half a second, then thirty times a second.
    await startGame(page, "Rui", 0);
    await page.clock.runFor(275 / 2);
    await hold(page, "shiftLeft", 500 + 2 * 33 + 10);
    await hold(page, "drop", 500 + 33 + 10);
    await hold(page, "turn", 600);
    const events = ["L", "2", "L", "L", "L", "D", "2", "D", "D", "U", "2"];
    const desktop = await desktopGame(path.join(scratch, "held.dat"), 1, "Rui", events);
    assert.equal(await drawnWell(page), desktop.well);
    assert.deepEqual(page.errors, []);
  });
});

describe("controls in a finger's reach", () => {
  it("shows the score file's controls at least 44 pixels across and in view, held either way", async (t) => {
    for (const viewport of [Upright, Sideways, SmallUpright, SmallSideways]) {
      const where = `${viewport.width}x${viewport.height}`;
      const page = await openPhone(t, viewport);
      if (!page) return;
      // A copy kept beside the file, listed with the file's buttons.
      await store(page, Array.from(Buffer.from("damaged", "latin1")), `${ScoreFile}.bak`);
      await reload(page);
      // The file's download and load, the game logs' watch, and the copy's download.
      const buttons = page.locator("#scoreFile button");
      assert.equal(await buttons.count(), 4, where);
      for (const button of await buttons.all()) {
        const { x, y, width, height } = await button.boundingBox();
        const name = await button.textContent();
        assert.ok(width >= 44 && height >= 44, `${name} at ${where}: ${width}x${height}`);
        assert.ok(x >= 0 && y >= 0 && x + width <= viewport.width && y + height <= viewport.height,
          `${name} in view at ${where}: ${JSON.stringify({ x, y, width, height })}`);
      }
      // Beside the menu, never over it.
      const menu = await page.locator("#Velmor2").boundingBox();
      const controls = await page.locator("#scoreFile").boundingBox();
      assert.ok(menu.x + menu.width <= controls.x + 1 || menu.y + menu.height <= controls.y + 1,
        `${where}: the menu ${JSON.stringify(menu)}, the controls ${JSON.stringify(controls)}`);
      await page.context().close();
    }
  });
});

describe("the copies and what the browser keeps", () => {
  it("lists the copies in the order they were made, spaced as the file's buttons", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    const copies = ["Velmor.dat.bak", ...Array.from({ length: 10 }, (_, number) => `Velmor.dat.${number + 1}.bak`)];
    // Stored in another order than they were made.
    for (const name of [...copies].reverse()) {
      await store(page, Array.from(Buffer.from(name, "latin1")), name);
    }
    await reload(page);
    const group = page.locator(`#scoreFile [role=group]`);
    assert.deepEqual(await group.locator("button").allTextContents(),
      copies.map((name) => PageTexts.download.replace("%1", name)));
    // Side by side as the file's own buttons are, or a row below at the same distance.
    const gap = (a, b) => (Math.abs(a.y - b.y) < 1 ? b.x - (a.x + a.width) : b.y - (a.y + a.height));
    const boxes = async (locator) => Promise.all((await locator.all()).map((button) => button.boundingBox()));
    const [download, load] = await boxes(page.locator("#scoreFile > button"));
    const spacing = gap(download, load);
    const listed = await boxes(group.locator("button"));
    for (const [index, button] of listed.slice(1).entries()) {
      assert.ok(Math.abs(gap(listed[index], button) - spacing) < 0.5,
        `copy ${index + 1}: ${gap(listed[index], button)} against ${spacing}`);
    }
  });

  it("tells a browser that may not keep the records that a private window erases them, and to download", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    // Here, as in a private window, the records go when the browser's context closes.
    const status = await page.locator("#scoreFile [role=status]").textContent();
    assert.equal(status, PageTexts.mayGo);
    assert.match(status, /janela privativa os apaga ao ser fechada/);
    assert.match(status, /baixe o arquivo de recordes/);
  });
});
