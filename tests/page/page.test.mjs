// The browser edition's page in headless Chromium: both windows against the layout tables, the
// keyboard and the screen reader's view, a seeded game against the desktop's rules and file, and
// the score file kept in the browser's storage.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { promises as fs } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { launchBrowser, serveSite, siteFolder } from "./harness.mjs";

const ScoreFile = "Velmor.dat";
const Desktop = { width: 760, height: 620 };
const MenuPlace = { x: 28, y: 97 };
const GamePlace = { x: 176, y: 141 };
const Seed = "20261217";

let browser;
let site;
let scratch;

before(async () => {
  browser = await launchBrowser();
  if (browser) {
    await fs.access(path.join(siteFolder(), "index.html")).catch(() => {
      throw new Error(`no site in ${siteFolder()}: make web-site builds it`);
    });
    site = await serveSite(siteFolder());
  }
  scratch = await fs.mkdtemp(path.join(os.tmpdir(), "velmor-page-"));
});

after(async () => {
  await browser?.close();
  await site?.close();
  await fs.rm(scratch, { recursive: true, force: true });
});

// A tab of its own browser context (storage of its own) unless one is given, with the page's
// clock under the test's hand: ticks come only when the test moves the clock.
async function openPage(t, { context, query = "", scale = 1, locale = "pt-BR", clock = true } = {}) {
  if (!browser) {
    t.skip("the browser cannot start");
    return null;
  }
  const owner = context ?? (await browser.newContext({ deviceScaleFactor: scale, viewport: Desktop, locale,
    acceptDownloads: true }));
  const page = await owner.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  if (clock) {
    await page.clock.install();
  }
  await page.goto(`${site.url}${query}`);
  await page.waitForSelector("body[data-ready]");
  page.clocked = clock;
  await holdTime(page);
  return page;
}

// From the menu on, the page's time stands still but for the test's own steps.
async function holdTime(page) {
  if (page.clocked) {
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  }
}

async function reload(page) {
  await page.reload();
  await page.waitForSelector("body[data-ready]");
  await holdTime(page);
}

const control = (page, windowName, name) => page.locator(`#${windowName} [data-name="${name}"]`);

// An element's box relative to its window's client area.
async function boxIn(page, windowName, name, place) {
  const box = await control(page, windowName, name).boundingBox();
  return [box.x - place.x, box.y - place.y, box.width, box.height].map((v) => Math.round(v * 100) / 100);
}

async function startGame(page, name, speed = 1) {
  await page.locator("#Text1").fill(name);
  await page.locator(`#Velmor2 input[data-name="Option1(${speed})"]`).check();
  await page.locator("#Text1").press("Enter");
  await page.waitForSelector("#Velmor");
}

// Plays the events (counts of ticks, or keys L R U D) in the game window, the keys in the middle
// of a tick's period, then lets the clock run until the game is lost and the menu is back.
const Keys = { L: "ArrowLeft", R: "ArrowRight", U: "ArrowUp", D: "ArrowDown" };
async function playGame(page, period, events, { toEnd = true } = {}) {
  await page.clock.runFor(period / 2);
  for (const event of events) {
    if (Keys[event]) {
      await page.keyboard.press(Keys[event]);
    } else {
      await page.clock.runFor(period * Number(event));
    }
  }
  if (!toEnd) {
    return;
  }
  for (let round = 0; round < 1000 && !(await page.locator("#Velmor2").count()); round += 1) {
    await page.clock.runFor(period * 20);
  }
  await page.waitForSelector("#Velmor2");
}

// The page's stored files, read and written in its IndexedDB database as another tab would.
function storedFiles(page, name, bytes) {
  return page.evaluate(([file, value]) => new Promise((resolve, reject) => {
    const open = indexedDB.open("Velmor", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("files");
    open.onsuccess = () => {
      const files = open.result.transaction("files", "readwrite").objectStore("files");
      const request = value ? files.put(new Uint8Array(value), file) : files.get(file);
      request.onsuccess = () => {
        open.result.close();
        resolve(value || !request.result ? null : Array.from(request.result));
      };
      request.onerror = () => reject(request.error);
    };
  }), [name, bytes ? Array.from(bytes) : null]);
}

const storedBytes = (page, name = ScoreFile) => storedFiles(page, name);
const store = (page, bytes, name = ScoreFile) => storedFiles(page, name, bytes);

const listTexts = (page, list) =>
  page.locator(`#Velmor2 [data-name="${list}"] option`).allTextContents();

// The desktop's game with the same seed and events, in a score file of its own: the well's
// colours after the events, the final score and the file.
async function desktopGame(file, level, name, events) {
  const [well, score] = execFileSync(process.env.VELMOR_DESKTOP_GAME,
    [file, Seed, String(level), name, ...events], { encoding: "utf8" }).trim().split("\n");
  return { well, score, bytes: Array.from(await fs.readFile(file)) };
}

// The fill colour of each of the well's squares as the page drew it, read in its middle.
const drawnWell = (page) => page.evaluate(() => {
  const canvas = document.querySelector("#Velmor canvas");
  const ratio = canvas.width / 545;
  const pixels = canvas.getContext("2d");
  return Array.from({ length: 250 }, (_, k) => {
    const [r, g, b] = pixels.getImageData(Math.floor((120 + 16 * (k % 10)) * ratio),
      Math.floor((400 - 16 * Math.floor(k / 10)) * ratio), 1, 1).data;
    return ((r << 16) | (g << 8) | b).toString(16).padStart(6, "0");
  }).join(" ");
});

describe("layout", () => {
  it("places the menu's controls as the layout table does", async (t) => {
    const page = await openPage(t);
    if (!page) return;
    const expected = {
      Image1: [16, 8, 253, 160], MSWordArt1: [288, 8, 257, 137], "Label2(3)": [424, 160, 57, 17],
      Text1: [424, 176, 137, 19], Frame1: [424, 208, 137, 105], Command1: [424, 320, 137, 49],
      "Option1(0)": [432, 232, 97, 17], "Option1(1)": [432, 256, 89, 17], "Option1(2)": [432, 280, 113, 17],
    };
    for (let level = 0; level < 3; level += 1) {
      expected[`Label2(${level})`] = [16 + 136 * level, 184, 105, 17];
      expected[`List1(${level})`] = [8 + 136 * level, 200, 49, 173];
      expected[`List2(${level})`] = [56 + 136 * level, 200, 81, 173];
    }
    for (const [name, box] of Object.entries(expected)) {
      const selector = name.startsWith("Option1") ? `label[data-name="${name}"]` : `[data-name="${name}"]`;
      const found = await page.locator(`#Velmor2 ${selector}`).boundingBox();
      assert.deepEqual([found.x - MenuPlace.x, found.y - MenuPlace.y, found.width, found.height], box, name);
    }
    // The credit line and the links size themselves to their texts from their top-left corners.
    for (const [name, x, y] of [["Label1", 280, 88], ["lblMail", 320, 120], ["Label3", 296, 136]]) {
      const [left, top] = await boxIn(page, "Velmor2", name, MenuPlace);
      assert.deepEqual([left, top], [x, y], name);
    }
    const client = await page.locator("#Velmor2 .client").boundingBox();
    assert.deepEqual(client, { ...MenuPlace, width: 570, height: 383 });
    assert.equal(await page.locator("#Velmor2-caption").textContent(), "Velmor");
    const colours = await page.$$eval("#Velmor2 select", (lists) =>
      lists.map((list) => [list.dataset.name, getComputedStyle(list).backgroundColor]));
    assert.deepEqual(colours, [
      ["List1(0)", "rgb(192, 255, 255)"], ["List2(0)", "rgb(192, 255, 255)"],
      ["List1(1)", "rgb(192, 192, 255)"], ["List2(1)", "rgb(192, 192, 255)"],
      ["List1(2)", "rgb(128, 128, 255)"], ["List2(2)", "rgb(128, 128, 255)"],
    ]);
    assert.deepEqual(page.errors, []);
  });

  it("places the game window's labels and draws its squares sharp at every pixel ratio", async (t) => {
    for (const scale of [1, 1.5, 2, 3]) {
      const page = await openPage(t, { scale });
      if (!page) return;
      await startGame(page, "Ana");
      const client = await page.locator("#Velmor .client").boundingBox();
      assert.deepEqual(client, { ...GamePlace, width: 545, height: 417 });
      const expected = {
        Label1: [288, 48, 249, 97], Label2: [296, 144, 241, 41], Label3: [320, 208, 177, 49],
        Shape4: [312, 208, 193, 49], Shape1: [0, 0, 545, 417],
      };
      for (const [name, box] of Object.entries(expected)) {
        assert.deepEqual(await boxIn(page, "Velmor", name, GamePlace), box, `${name} at ${scale}x`);
      }
      // Every device pixel of a square's inside and of the walls has one colour: nothing blurred.
      const drawn = await page.evaluate((ratio) => {
        const canvas = document.querySelector("#Velmor canvas");
        const pixels = canvas.getContext("2d");
        const at = (x, y) => Array.from(pixels.getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data);
        return {
          size: [canvas.width, canvas.height],
          // Shape1(0): its border (white) and its inside; the two walls and the floor; Shape3(0).
          cellBorder: at(112.5, 392.5), cellInside: at(120, 400), leftWall: at(110.5, 200),
          rightWall: at(274.5, 200), floor: at(200, 410.5), previewInside: at(32, 40),
          previewFrame: at(16.5, 50),
        };
      }, scale);
      assert.deepEqual(drawn.size, [Math.round(545 * scale), Math.round(417 * scale)]);
      assert.deepEqual(drawn.cellBorder, [255, 255, 255, 255]);
      assert.deepEqual(drawn.cellInside, [255, 255, 255, 255]);
      for (const wall of [drawn.leftWall, drawn.rightWall, drawn.floor, drawn.previewFrame]) {
        assert.deepEqual(wall, [0, 0, 0, 255], `walls at ${scale}x`);
      }
      assert.deepEqual(drawn.previewInside, [224, 224, 224, 255]);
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
    for (const [role, name] of [
      ["textbox", "Nome:"], ["radio", "Lento"], ["radio", "Médio"], ["radio", "Rápido"],
      ["button", "JOGAR!"], ["group", "Velocidade"], ["image", "Três peças"], ["image", "Velmor"],
      ["listbox", "Pontos – Lento"], ["listbox", "Nomes – Lento"], ["listbox", "Pontos – Médio"],
      ["listbox", "Nomes – Médio"], ["listbox", "Pontos – Rápido"], ["listbox", "Nomes – Rápido"],
      ["button", "Fechar"],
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
    // The score reads as the score; the page's own controls stand aside while a game is played.
    // The accessibility tree follows the page a moment later.
    const score = await control(page, "Velmor", "Label3").textContent();
    const readsScore = (nodes) => nodes.some(([role, name]) => role === "status" && name === `Pontos: ${score}`);
    let nodes = await accessibleNodes(page);
    for (let wait = 0; wait < 20 && !readsScore(nodes); wait += 1) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      nodes = await accessibleNodes(page);
    }
    assert.ok(readsScore(nodes), JSON.stringify(nodes));
    assert.ok(nodes.some(([role, name]) => role === "application" && name === "Velmor"));
    assert.ok(!nodes.some(([role, name]) => role === "button" && name.startsWith("Baixar")));
    // Escape asks the quit question; Escape again answers "Não", and the game goes on.
    await page.keyboard.press("Escape");
    const question = page.locator("dialog.messageBox[open]");
    assert.equal(await question.locator("p").textContent(), "Tem certeza que deseja sair do programa?");
    assert.deepEqual(await question.locator("button").allTextContents(), ["Sim", "Não"]);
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
  });

  it("keeps both records when two tabs end their games while a third holds the file", async (t) => {
    const first = await openPage(t, { query: `?seed=${Seed}` });
    if (!first) return;
    const second = await openPage(t, { context: first.context(), query: `?seed=${Seed}` });
    const third = await openPage(t, { context: first.context(), clock: false });
    await startGame(first, "Ana", 2);
    await startGame(second, "Rui", 2);
    // The third tab takes the file's lock, as a tab in the middle of its own save would.
    await third.evaluate(() => {
      window.release = new Promise((resolve) => { window.letGo = resolve; });
      return new Promise((held) => navigator.locks.request("Velmor.dat", () => { held(); return window.release; }));
    });
    const ending = Promise.all([playGame(first, 40, []), playGame(second, 40, [])]);
    // Neither tab may write while the file is held; the holder's own record then comes first.
    await first.waitForFunction(() => true);
    await third.waitForTimeout(300);
    assert.equal(await storedBytes(first), null);
    const desktopFile = path.join(scratch, "held.dat");
    const held = await desktopGame(desktopFile, 3, "Bia", []);
    await store(third, held.bytes);
    await third.evaluate(() => window.letGo());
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
    // A damaged file the player loads in its place is news, and told as well.
    const loaded = path.join(scratch, "damaged-loaded.dat");
    await fs.writeFile(loaded, Buffer.from("1\r\nZé\r\n", "latin1"));
    await page.locator("#scoreFile input[type=file]").setInputFiles(loaded);
    await box.waitFor();
    assert.match(await box.locator("p").textContent(), /Velmor\.dat\.1\.bak/);
  });

  it("loads a desktop's file and downloads one the desktop reads", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    const desktopFile = path.join(scratch, "desktop.dat");
    await desktopGame(desktopFile, 2, "Zé", ["4", "L", "D"]);
    await page.locator("#scoreFile input[type=file]").setInputFiles(desktopFile);
    await page.waitForFunction(() => document.querySelector('[data-name="List2(1)"] option')?.text === "Zé");
    assert.deepEqual(await storedBytes(page), Array.from(await fs.readFile(desktopFile)));
    await startGame(page, "Ana", 1);
    await playGame(page, 125, []);
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: "Baixar Velmor.dat" }).click(),
    ]);
    assert.equal(download.suggestedFilename(), "Velmor.dat");
    const downloaded = path.join(scratch, "downloaded.dat");
    await download.saveAs(downloaded);
    assert.deepEqual(Array.from(await fs.readFile(downloaded)), await storedBytes(page));
    // The desktop's reader keeps both records of the downloaded file when it records a third.
    await desktopGame(downloaded, 2, "Rui", []);
    await page.locator("#scoreFile input[type=file]").setInputFiles(downloaded);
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
      await page.evaluate(() => document.fonts.ready);
      const menu = await page.locator("#Velmor2").screenshot({ path: path.join(folder, `menu-${scale}x.png`) });
      await startGame(page, "Ana", 1);
      await playGame(page, 125, ["30", "L", "L", "D", "20", "R", "U", "D", "15"], { toEnd: false });
      await page.evaluate(() => document.fonts.ready);
      const game = await page.locator("#Velmor").screenshot({ path: path.join(folder, `game-${scale}x.png`) });
      // A PNG's width and height stand at bytes 16 to 23: the window's size in device pixels.
      const size = (png) => [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.deepEqual(size(menu), [572 * scale, 407 * scale]);
      assert.deepEqual(size(game), [547 * scale, 441 * scale]);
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
      assert.equal(await control(page, "Velmor2", "Command1").textContent(), shown("JOGAR!"), locale);
      assert.equal(await page.locator("#scoreFile button").first().textContent(),
        shown("Baixar %1").replace("%1", "Velmor.dat"), locale);
      assert.equal(await page.locator("#Velmor2 .caption .close").getAttribute("aria-label"), shown("Fechar"),
        locale);
      // The engine's own messages speak the page's language too.
      await store(page, Array.from(Buffer.from(" 1 \r\n", "latin1")));
      await reload(page);
      const box = page.locator("dialog.messageBox[open]");
      await box.waitFor();
      assert.ok((await box.locator("p").textContent()).startsWith(
        shown("O arquivo de recordes {path} está danificado.").replace("{path}", "Velmor.dat")), locale);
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
    assert.equal(await box.locator("p").textContent(), "Você deve especificar um nome.");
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
      assert.equal(await box.locator("p").textContent(), "Pause.");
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
