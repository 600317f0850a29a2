// The browser edition's page in headless Chromium: both windows against the layout tables, the
// keyboard and the screen reader's view, the looks and the language, and the windows' behaviour.
import assert from "node:assert/strict";
import { promises as fs } from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, it } from "node:test";
import {
  boxIn, control, drawnWell, GameLayout, GameText, MenuLayout, MenuText, MessageBoxText, openPage, PageTexts,
  playGame, reload, ScoreFile, ScoreFileText, Seed, siteFolder, squareAt, startGame, store, storedBytes, Title,
  useBrowserAndSite,
} from "./page_driver.mjs";

useBrowserAndSite();

// A layout's colour as the page's pixels hold it, opaque.
const rgba = (color) => [color >> 16, (color >> 8) & 0xff, color & 0xff, 255];
const cssColor = (color) => `rgb(${rgba(color).slice(0, 3).join(", ")})`;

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
