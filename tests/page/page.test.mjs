// The browser edition's page in headless Chromium: both windows against the layout tables, the
// keyboard and the screen reader's view, a seeded game against the desktop's rules and file, and
// the score file kept in the browser's storage.
import assert from "node:assert/strict";
import { promises as fs } from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, it } from "node:test";
import { siteFolder } from "./harness.mjs";
import {
  boxIn, browser, control, Desktop, desktopGame, GameLayout, GameText, listTexts, loadFile, MenuLayout,
  MenuText, MessageBoxText, openPage, PageTexts, playGame, reload, scratch, ScoreFile, ScoreFileText, Seed, site,
  startGame, store, storedBytes, Title,
} from "./page_driver.mjs";

// Square i of a grid of the layout: its top-left corner and its middle.
function squareAt(grid, i) {
  const x = grid.x + grid.stepX * (i % grid.columns);
  const y = grid.y + grid.stepY * Math.floor(i / grid.columns);
  const middle = Math.floor(grid.size / 2);
  return { x, y, middleX: x + middle, middleY: y + middle };
}

// A layout's colour as the page's pixels hold it, opaque.
const rgba = (color) => [color >> 16, (color >> 8) & 0xff, color & 0xff, 255];
const cssColor = (color) => `rgb(${rgba(color).slice(0, 3).join(", ")})`;

// The fill colour of each of the well's squares as the page drew it, read in its middle.
const drawnWell = (page) => page.evaluate(([width, middles]) => {
  const canvas = document.querySelector("#Velmor canvas");
  const ratio = canvas.width / width;
  const pixels = canvas.getContext("2d");
  return middles.map(([x, y]) => {
    const [r, g, b] = pixels.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data;
    return ((r << 16) | (g << 8) | b).toString(16).padStart(6, "0");
  }).join(" ");
}, [GameLayout.place.width, Array.from({ length: GameLayout.controls.Shape1.count }, (_, k) => {
  const square = squareAt(GameLayout.controls.Shape1, k);
  return [square.middleX, square.middleY];
})]);

// The controls of a window's layout by name, indexed ones as "List1(0)", with their places in the
// client area: a control in a frame stands in it.
function layoutPlaces(layout) {
  const places = {};
  const frames = { Option1: layout.controls.Frame1?.place };
  for (const [name, control] of Object.entries(layout.controls)) {
    const frame = frames[name] ?? { x: 0, y: 0 };
    const add = (shown, { place }) => {
      places[shown] = [frame.x + place.x, frame.y + place.y, place.width, place.height];
    };
    if (Array.isArray(control)) {
      control.forEach((item, index) => add(`${name}(${index})`, item));
    } else if (control.place) {
      add(name, control);
    }
  }
  return places;
}

// The credit line and the links size themselves to their texts from their top-left corners.
const SizedToText = ["Label1", "lblMail", "Label3"];

// The colours and fonts of a window's controls as the browser shows them, by name.
const looks = (page, windowName) => page.$$eval(`#${windowName} [data-name]`, (controls) =>
  Object.fromEntries(controls.map((control) => {
    const { backgroundColor, color, fontSize, fontWeight } = getComputedStyle(control);
    return [control.dataset.name, { background: backgroundColor, color, fontSize, fontWeight }];
  })));

// What a layout's text look shows: its font, and its colours where it has its own.
function lookOf({ font, color = null, background = null }) {
  return {
    fontSize: `${font.pixels}px`, fontWeight: font.bold ? "700" : "400",
    ...(color === null ? {} : { color: cssColor(color) }),
    ...(background === null ? {} : { background: cssColor(background) }),
  };
}

describe("layout", () => {
  it("places the menu's controls as the layout does, in its colours and fonts", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    const menuPlace = MenuLayout.place;
    for (const [name, box] of Object.entries(layoutPlaces(MenuLayout))) {
      const selector = name.startsWith("Option1") ? `label[data-name="${name}"]` : `[data-name="${name}"]`;
      const found = await page.locator(`#Velmor2 ${selector}`).boundingBox();
      const shown = [found.x - menuPlace.x, found.y - menuPlace.y, found.width, found.height];
      assert.deepEqual(SizedToText.includes(name) ? shown.slice(0, 2) : shown,
        SizedToText.includes(name) ? box.slice(0, 2) : box, name);
    }
    const client = await page.locator("#Velmor2 .client").boundingBox();
    assert.deepEqual(client, menuPlace);
    assert.equal(await page.locator("#Velmor2-caption").textContent(), Title);
    const shown = await looks(page, "Velmor2");
    const controls = MenuLayout.controls;
    for (const name of ["List1", "List2"]) {
      controls[name].forEach((list, level) => {
        const { background, color } = shown[`${name}(${level})`];
        assert.deepEqual([background, color], [cssColor(list.background), cssColor(list.color)], name);
      });
    }
    for (const name of SizedToText) {
      assert.deepEqual(shown[name], { ...shown[name], ...lookOf(controls[name]) }, name);
    }
    const { font, face } = controls.Command1;
    assert.deepEqual(shown.Command1, { ...shown.Command1, ...lookOf({ font }), background: cssColor(face) });
    // The controls without a font of their own are in the menu's.
    assert.deepEqual(shown.Text1, { ...shown.Text1, ...lookOf({ font: MenuLayout.font }) });
    assert.deepEqual(page.errors, []);
  });

  it("places the game window's labels and draws its squares sharp at every pixel ratio", async (t) => {
    for (const scale of [1, 1.5, 2, 3]) {
      const page = await openPage(t, { scale });
      if (!page) return;
      await startGame(page, "Ana");
      const gamePlace = GameLayout.place;
      const client = await page.locator("#Velmor .client").boundingBox();
      assert.deepEqual(client, gamePlace);
      // The labels and the score's frame; the canvas, which carries the squares, the walls and
      // the preview's frame, covers the whole client area.
      const onCanvas = ["Line1", "Line2", "Line3", "Shape2"];
      const expected = Object.fromEntries(Object.entries(layoutPlaces(GameLayout))
        .filter(([name]) => !onCanvas.includes(name)));
      expected.Shape1 = [0, 0, gamePlace.width, gamePlace.height];
      for (const [name, box] of Object.entries(expected)) {
        assert.deepEqual(await boxIn(page, "Velmor", name, gamePlace), box, `${name} at ${scale}x`);
      }
      const shown = await looks(page, "Velmor");
      for (const name of ["Label1", "Label2", "Label3"]) {
        assert.deepEqual(shown[name], { ...shown[name], ...lookOf(GameLayout.controls[name]) }, name);
      }
      // Every device pixel of a square's inside and of the walls has one colour: nothing blurred.
      // Shape1(0): its border (white) and its inside; each column of the two walls and each row
      // of the floor, halfway along; the left edge of the preview's frame; Shape3(0)'s inside.
      const { Shape1, Shape2, Shape3, Line1, Line2, Line3 } = GameLayout.controls;
      const cell = squareAt(Shape1, 0);
      const preview = squareAt(Shape3, 0);
      const halfway = ({ place: { y, height } }) => y + height / 2;
      const probes = {
        cellBorder: [cell.x + 0.5, cell.y + 0.5], cellInside: [cell.middleX, cell.middleY],
        leftWall: [Line1.place.x + 0.5, halfway(Line1)], leftWallEnd: [Line1.place.x + 1.5, halfway(Line1)],
        rightWall: [Line2.place.x + 0.5, halfway(Line2)], rightWallEnd: [Line2.place.x + 1.5, halfway(Line2)],
        floor: [Line3.place.x + Line3.place.width / 2, Line3.place.y + 0.5],
        floorEnd: [Line3.place.x + Line3.place.width / 2, Line3.place.y + 1.5],
        previewFrame: [Shape2.place.x + 0.5, halfway(Shape2)], previewInside: [preview.middleX, preview.middleY],
      };
      const drawn = await page.evaluate(([ratio, points]) => {
        const canvas = document.querySelector("#Velmor canvas");
        const pixels = canvas.getContext("2d");
        const at = ([x, y]) => Array.from(pixels.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data);
        return {
          size: [canvas.width, canvas.height],
          ...Object.fromEntries(Object.entries(points).map(([name, point]) => [name, at(point)])),
        };
      }, [scale, probes]);
      assert.deepEqual(drawn.size, [Math.round(gamePlace.width * scale), Math.round(gamePlace.height * scale)]);
      assert.deepEqual(drawn.cellBorder, [255, 255, 255, 255]);
      assert.deepEqual(drawn.cellInside, [255, 255, 255, 255]);
      for (const [name, color] of [["leftWall", Line1.color], ["leftWallEnd", Line1.color],
        ["rightWall", Line2.color], ["rightWallEnd", Line2.color], ["floor", Line3.color],
        ["floorEnd", Line3.color], ["previewFrame", Shape2.border]]) {
        assert.deepEqual(drawn[name], rgba(color), `${name} at ${scale}x`);
      }
      assert.deepEqual(drawn.previewInside, rgba(Shape2.fill));
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
  });
});

// Roles and names as a screen reader gets them, from the browser's accessibility tree.
async function accessibleNodes(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  return nodes.filter((node) => !node.ignored).map((node) => [node.role?.value, node.name?.value ?? ""]);
}

const focusedName = (page) =>
  page.evaluate(() => document.activeElement?.dataset.name ?? document.activeElement?.id ?? "");

describe("keyboard and screen readers", () => {
  it("reaches every menu control with Tab in the desktop's order and names each", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    assert.equal(await focusedName(page), "Text1");
    const order = [];
    for (let step = 0; step < 8; step += 1) {
      await page.keyboard.press("Tab");
      order.push(await focusedName(page));
    }
    assert.deepEqual(order, ["Option1(1)", "Command1", "List1(0)", "List2(0)", "List1(1)", "List2(1)",
      "List1(2)", "List2(2)"]);
    const nodes = await accessibleNodes(page);
    const has = (role, name) => nodes.some(([r, n]) => r === role && n === name);
    const named = (text, speed) => text.replace("%1", speed);
    for (const [role, name] of [
      ["textbox", MenuText.nameLabel], ["button", MenuText.play], ["group", MenuText.speed],
      ["image", MenuText.pictureName], ["image", Title], ["button", PageTexts.close],
      ...MenuText.speedNames.flatMap((speed) => [["radio", speed],
        ["listbox", named(MenuText.scoresName, speed)], ["listbox", named(MenuText.namesName, speed)]]),
    ]) {
      assert.ok(has(role, name), `${role} "${name}" in ${JSON.stringify(nodes)}`);
    }
  });

  it("plays with the keyboard alone, and the game's keys never scroll the page", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    await page.setViewportSize({ width: 500, height: 300 });
    await page.keyboard.type("Ana");
    await page.keyboard.press("Tab");
    // An arrow in the speed group chooses the next speed and sends the focus back to the name.
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.locator('#Velmor2 input[data-name="Option1(2)"]').isChecked(), true);
    assert.equal(await focusedName(page), "Text1");
    await page.keyboard.press("Enter");
    await page.waitForSelector("#Velmor");
    const scrolled = () => page.evaluate(() => [scrollX, scrollY]);
    const before = await scrolled();
    for (const key of ["ArrowDown", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"]) {
      await page.keyboard.press(key);
    }
    assert.deepEqual(await scrolled(), before);
    // Under a Cyrillic layout the key where P stands gives ze: it pauses all the same.
    await page.evaluate(() => document.activeElement.dispatchEvent(
      new KeyboardEvent("keydown", { key: "з", code: "KeyP", bubbles: true, cancelable: true })));
    const pause = page.locator("dialog.messageBox[open]");
    assert.equal(await pause.locator("p").textContent(), GameText.pause);
    await page.keyboard.press("Enter");
    assert.equal(await pause.count(), 0);
    // The score reads as the score; the page's own controls stand aside while a game is played.
    // The accessibility tree follows the page a moment later.
    const score = await control(page, "Velmor", "Label3").textContent();
    const scoreName = GameText.scoreName.replace("%1", score);
    const readsScore = (nodes) => nodes.some(([role, name]) => role === "status" && name === scoreName);
    let nodes = await accessibleNodes(page);
    for (let wait = 0; wait < 20 && !readsScore(nodes); wait += 1) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      nodes = await accessibleNodes(page);
    }
    assert.ok(readsScore(nodes), JSON.stringify(nodes));
    assert.ok(nodes.some(([role, name]) => role === "application" && name === Title));
    const download = PageTexts.download.replace("%1", "");
    assert.ok(!nodes.some(([role, name]) => role === "button" && name.startsWith(download)));
    // Escape asks the quit question; Escape again answers "Não", and the game goes on.
    await page.keyboard.press("Escape");
    const question = page.locator("dialog.messageBox[open]");
    assert.equal(await question.locator("p").textContent(), GameText.quit);
    assert.deepEqual(await question.locator("button").allTextContents(), [MessageBoxText.yes, MessageBoxText.no]);
    await page.keyboard.press("Escape");
    assert.equal(await question.count(), 0);
    assert.equal(await page.locator("#Velmor").count(), 1);
    // Enter answers the default "Sim": the program ends and nothing is recorded.
    await page.keyboard.press("Escape");
    await page.keyboard.press("Enter");
    assert.equal(await page.locator("#Velmor, #Velmor2").count(), 0);
    assert.equal(await storedBytes(page), null);
    // The ended program leaves its icon, which starts it again: the menu, with the last name.
    await page.keyboard.press("Enter");
    await page.waitForSelector("#Velmor2");
    assert.equal(await page.locator("#Text1").inputValue(), "Ana");
    assert.deepEqual(page.errors, []);
  });
});

// Keys in the middle of the game: shifts, turns and drops between runs of ticks.
const Events = ["3", "L", "L", "L", "8", "U", "D", "2", "R", "R", "R", "U", "U", "D", "6", "L", "D", "4",
  "R", "R", "R", "R", "R", "D", "12", "U", "L", "D"];

describe("the score file", () => {
  it("records a seeded game with the desktop's score and the desktop's bytes", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    // Two games, so the second records into the file the first wrote.
    const file = path.join(scratch, "seeded.dat");
    for (const [name, speed, events] of [["Ana", 0, Events], ["Rui Sá", 1, ["5", "R", "U", "D"]]]) {
      await startGame(page, name, speed);
      const period = [275, 125, 40][speed];
      await playGame(page, period, events, { toEnd: false });
      const desktop = await desktopGame(file, speed + 1, name, events);
      assert.equal(await drawnWell(page), desktop.well, `the well after ${name}'s keys`);
      await playGame(page, period, []);
      assert.deepEqual(await storedBytes(page), desktop.bytes, `the file after ${name}'s game`);
      const scores = await listTexts(page, `List1(${speed})`);
      const names = await listTexts(page, `List2(${speed})`);
      assert.equal(scores[names.indexOf(name)], desktop.score, `${name}'s score`);
    }
    // The menu comes back with the last game's name and speed.
    assert.equal(await page.locator("#Text1").inputValue(), "Rui Sá");
    assert.equal(await page.locator('#Velmor2 input[data-name="Option1(1)"]').isChecked(), true);
    assert.deepEqual(page.errors, []);
  });

  it("keeps the records across a reload", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    await startGame(page, "Bia", 2);
    await playGame(page, 40, []);
    const before = await storedBytes(page);
    await reload(page);
    assert.deepEqual(await listTexts(page, "List2(2)"), ["Bia"]);
    assert.deepEqual(await storedBytes(page), before);
    // A name cut at the list's edge tells itself whole to the pointer.
    assert.equal(await page.locator('#Velmor2 [data-name="List2(2)"] option').getAttribute("title"), "Bia");
  });

  it("keeps both records when two tabs end their games while a third holds the file", async (t) => {
    const first = await openPage(t, { query: `?seed=${Seed}` });
    if (!first) return;
    const second = await openPage(t, { context: first.context(), query: `?seed=${Seed}` });
    const third = await openPage(t, { context: first.context(), clock: false });
    await startGame(first, "Ana", 2);
    await startGame(second, "Rui", 2);
    // The third tab holds the store in a save of its own, kept going until the test lets go:
    // it then stores the desktop's file of Bia's game.
    await third.evaluate(() => new Promise((held) => {
      const open = indexedDB.open("Velmor", 1);
      open.onsuccess = () => {
        const files = open.result.transaction("files", "readwrite").objectStore("files");
        window.letGo = (bytes) => { window.held = new Uint8Array(bytes); };
        const hold = () => {
          if (window.held) {
            files.put(window.held, "Velmor.dat");
          } else {
            files.get("Velmor.dat").onsuccess = hold;
          }
        };
        hold();
        held();
      };
    }));
    const ending = Promise.all([playGame(first, 40, []), playGame(second, 40, [])]);
    // Neither tab's save goes on while the store is held, so neither menu is back; the holder's
    // own record then comes first.
    await third.waitForTimeout(300);
    assert.equal(await first.locator("#Velmor2").count() + await second.locator("#Velmor2").count(), 0);
    const desktopFile = path.join(scratch, "held.dat");
    const held = await desktopGame(desktopFile, 3, "Bia", []);
    await third.evaluate((bytes) => window.letGo(bytes), held.bytes);
    await ending;
    for (const page of [first, second, third]) {
      await reload(page);
      assert.deepEqual((await listTexts(page, "List2(2)")).sort(), ["Ana", "Bia", "Rui"]);
    }
  });

  it("keeps a damaged stored file aside, tells the player once, and records on what it could read", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    // The second entry's score is not a number: Ana's entry before it is whole.
    const damaged = Array.from(Buffer.from("2\r\n0\r\n0\r\nAna\r\n50\r\nBia\r\nmuito\r\n", "latin1"));
    await store(page, damaged);
    await reload(page);
    const box = page.locator("dialog.messageBox[open]");
    await box.waitFor();
    const message = await box.locator("p").textContent();
    assert.match(message, /Velmor\.dat\.bak/);
    assert.deepEqual(await storedBytes(page, "Velmor.dat.bak"), damaged);
    await page.keyboard.press("Enter");
    assert.deepEqual(await listTexts(page, "List2(0)"), ["Ana"]);
    // The game records over the damaged file; the copy stays, and nothing is told again.
    await startGame(page, "Rui", 0);
    await playGame(page, 275, []);
    assert.equal(await box.count(), 0);
    assert.deepEqual(await storedBytes(page, "Velmor.dat.bak"), damaged);
    assert.deepEqual((await listTexts(page, "List2(0)")).sort(), ["Ana", "Rui"]);
    // A damaged file the player loads in its place is news, and told as well; the file it
    // replaced is kept under the next name.
    const replaced = await storedBytes(page);
    const loaded = path.join(scratch, "damaged-loaded.dat");
    await fs.writeFile(loaded, Buffer.from("1\r\nZé\r\n", "latin1"));
    await loadFile(page, loaded);
    await box.waitFor();
    assert.match(await box.locator("p").textContent(), /Velmor\.dat\.2\.bak/);
    assert.deepEqual(await storedBytes(page, "Velmor.dat.1.bak"), replaced);
  });

  it("loads a desktop's file and downloads one the desktop reads", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    const desktopFile = path.join(scratch, "desktop.dat");
    await desktopGame(desktopFile, 2, "Zé", ["4", "L", "D"]);
    await loadFile(page, desktopFile);
    await page.waitForFunction(() => document.querySelector('[data-name="List2(1)"] option')?.text === "Zé");
    assert.deepEqual(await storedBytes(page), Array.from(await fs.readFile(desktopFile)));
    await startGame(page, "Ana", 1);
    await playGame(page, 125, []);
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: PageTexts.download.replace("%1", ScoreFile) }).click(),
    ]);
    assert.equal(download.suggestedFilename(), "Velmor.dat");
    const downloaded = path.join(scratch, "downloaded.dat");
    await download.saveAs(downloaded);
    assert.deepEqual(Array.from(await fs.readFile(downloaded)), await storedBytes(page));
    // The desktop's reader keeps both records of the downloaded file when it records a third.
    await desktopGame(downloaded, 2, "Rui", []);
    await loadFile(page, downloaded);
    await page.waitForFunction(() => document.querySelectorAll('[data-name="List2(1)"] option').length === 3);
    assert.deepEqual((await listTexts(page, "List2(1)")).sort(), ["Ana", "Rui", "Zé"]);
  });
});

describe("looks and language", () => {
  // Kept for a person to look at: both windows at 1x and 2x, a game under way in the second.
  it("takes screenshots of both windows at 1x and 2x", async (t) => {
    const folder = process.env.VELMOR_SCREENSHOTS ?? path.join(os.tmpdir(), "velmor-page-screenshots");
    await fs.mkdir(folder, { recursive: true });
    for (const scale of [1, 2]) {
      const page = await openPage(t, { scale, query: `?seed=${Seed}` });
      if (!page) return;
      // A PNG's width and height stand at bytes 16 to 23: the whole window, its frame around the
      // layout's client area, in device pixels.
      const size = (png) => [png.readUInt32BE(16), png.readUInt32BE(20)];
      const shoot = async (windowName, layout, file) => {
        await page.evaluate(() => document.fonts.ready);
        const png = await page.locator(`#${windowName}`).screenshot({ path: path.join(folder, file) });
        const frame = await page.locator(`#${windowName}`).boundingBox();
        const client = await page.locator(`#${windowName} .client`).boundingBox();
        assert.deepEqual([client.width, client.height], [layout.place.width, layout.place.height]);
        assert.ok(frame.width > client.width && frame.height > client.height, windowName);
        assert.deepEqual(size(png), [frame.width * scale, frame.height * scale], windowName);
      };
      await shoot("Velmor2", MenuLayout, `menu-${scale}x.png`);
      await startGame(page, "Ana", 1);
      await playGame(page, 125, ["30", "L", "L", "D", "20", "R", "U", "D", "15"], { toEnd: false });
      await shoot("Velmor", GameLayout, `game-${scale}x.png`);
      await page.context().close();
    }
    console.log(`# screenshots in ${folder}`);
  });

  it("follows the player's language by the desktop's rule, English where Velmor lacks theirs", async (t) => {
    const { default: translations } = await import(
      // The page's tables before the build bundles them into its module.
      path.join(siteFolder(), "..", "page", "translations.js"));
    // The desktop's texts and the page's own, in each language or as written.
    const english = (text) => translations.en?.[text] ?? text;
    for (const [locale, shown, lang] of [["pt-BR", (text) => text, "pt-BR"], ["en-GB", english, "en"],
      ["ja", english, "en"], ["fr-FR", english, "en"]]) {
      const page = await openPage(t, { locale });
      if (!page) return;
      assert.equal(await page.evaluate(() => document.documentElement.lang), lang, locale);
      assert.equal(await control(page, "Velmor2", "Command1").textContent(), shown(MenuText.play), locale);
      assert.equal(await page.locator("#scoreFile button").first().textContent(),
        shown(PageTexts.download).replace("%1", ScoreFile), locale);
      assert.equal(await page.locator("#Velmor2 .caption .close").getAttribute("aria-label"), shown(PageTexts.close),
        locale);
      // The engine's own messages speak the page's language too.
      await store(page, Array.from(Buffer.from(" 1 \r\n", "latin1")));
      await reload(page);
      const box = page.locator("dialog.messageBox[open]");
      await box.waitFor();
      assert.ok((await box.locator("p").textContent()).startsWith(
        shown(ScoreFileText.damaged).replace("%1", "Velmor.dat")), locale);
      await page.context().close();
    }
  });
});

describe("the windows' behaviour", () => {
  it("refuses an empty name and what the file cannot keep, and copies a listed name", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    await page.keyboard.press("Enter");
    const box = page.locator("dialog.messageBox[open]");
    assert.equal(await box.locator("p").textContent(), MenuText.noName);
    await page.keyboard.press("Enter");
    assert.equal(await focusedName(page), "Text1");
    // Windows-1252 holds "é" and "€" but not "Ω"; twelve characters at most are typed.
    await page.keyboard.type("Zé€Ω");
    assert.equal(await page.locator("#Text1").inputValue(), "Zé€");
    await page.keyboard.type("abcdefghijkl");
    assert.equal(await page.locator("#Text1").inputValue(), "Zé€abcdefghi");
    await page.locator("#Text1").fill("Ana");
    await page.keyboard.press("Enter");
    await playGame(page, 125, []);
    await page.locator("#Text1").fill("");
    await page.locator('#Velmor2 [data-name="List2(1)"]').selectOption({ label: "Ana" });
    assert.equal(await page.locator("#Text1").inputValue(), "Ana");
  });

  it("lets a listed name that cannot be typed be edited, and takes composed text whole", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    // The byte 0x81, which the code page leaves undefined, reads as a control character.
    await store(page, Array.from(Buffer.from(" 1 \r\n 0 \r\n 0 \r\nRui\u0081Sá\r\n 9 \r\n", "latin1")));
    await reload(page);
    const name = page.locator("#Text1");
    await page.locator('#Velmor2 [data-name="List2(0)"]').selectOption({ label: "Rui\u0081Sá" });
    assert.equal(await name.inputValue(), "Rui\u0081Sá");
    await name.press("End");
    await name.press("Backspace");
    assert.equal(await name.inputValue(), "Rui\u0081S");
    await page.keyboard.type("o");
    assert.equal(await name.inputValue(), "Rui\u0081So");
    await name.press("Control+a");
    await name.press("Delete");
    assert.equal(await name.inputValue(), "");
    // An input method's letters while composing, then its text as a whole: taken or not at all.
    const session = await page.context().newCDPSession(page);
    for (const [composing, text, expected] of [["li", "李", ""], ["ca", "çã", "çã"]]) {
      await session.send("Input.imeSetComposition", {
        text: composing, selectionStart: composing.length, selectionEnd: composing.length,
      });
      await session.send("Input.insertText", { text });
      assert.equal(await name.inputValue(), expected, text);
    }
    await session.detach();
    assert.deepEqual(page.errors, []);
  });

  it("holds the game still in the pause box, from P or from a hidden tab", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    const asked = [];
    page.on("request", (request) => asked.push(request.url().split("/").pop()));
    await startGame(page, "Ana", 1);
    await page.clock.runFor(125 * 6 + 60);
    // The game asked for its sounds when it started.
    await page.waitForLoadState("networkidle");
    assert.ok(asked.includes("row.wav") && asked.includes("gameover.wav"), asked.join(" "));
    for (const pause of [
      () => page.keyboard.press("p"),
      () => page.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: true, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }),
    ]) {
      await pause();
      const box = page.locator("dialog.messageBox[open]");
      assert.equal(await box.locator("p").textContent(), GameText.pause);
      const well = await drawnWell(page);
      await page.clock.runFor(125 * 20);
      assert.equal(await drawnWell(page), well);
      await page.evaluate(() => delete document.hidden);
      await page.keyboard.press("Enter");
      await page.clock.runFor(125 * 3);
      assert.notEqual(await drawnWell(page), well);
    }
    assert.deepEqual(page.errors, []);
  });
});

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
