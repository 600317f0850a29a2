// What the page's tests and benchmark share: the built site served on 127.0.0.1 and the system's
// headless Chromium; and for the test files, the browser and the site for the whole run, a page
// opened on it with its clock under the test's hand, games played in it, the well read from its
// drawing, and its stored files read and written as another tab would; and a table server.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { promises as fs } from "node:fs";
import { createServer } from "node:http";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before } from "node:test";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

const Chromium = "/usr/bin/chromium";
const ChromiumFlags = [
  "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
];

const Types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".css": "text/css", ".wasm": "application/wasm", ".png": "image/png", ".wav": "audio/wav",
  ".woff2": "font/woff2", ".ttf": "font/ttf", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".ico": "image/x-icon",
};

// The site folder on 127.0.0.1 at a free port, each file gzipped once, as a static host keeps it;
// `sent` counts the bytes that went over the wire.
export async function serveSite(folder) {
  const gzipped = new Map();
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name.endsWith("/") ? `${name}index.html` : name);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await fs.readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      "Content-Type": Types[path.extname(file)] ?? "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: `"${body.length}-${(await fs.stat(file)).mtimeMs}"`,
    };
    if (request.headers["if-none-match"] === headers.ETag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      // Kept for each version of the file, as a test may change the site it serves.
      const version = `${file} ${headers.ETag}`;
      if (!gzipped.has(version)) {
        gzipped.set(version, gzipSync(body, { level: 9 }));
      }
      body = gzipped.get(version);
      headers["Content-Encoding"] = "gzip";
    }
    site.sent += body.length;
    response.writeHead(200, { ...headers, "Content-Length": body.length }).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const site = {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent: 0,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
  return site;
}

// Chromium as the player's would run it, but headless with a profile of its own; null (and the
// reason printed) when it cannot start here.
export async function launchBrowser(extraArgs = []) {
  try {
    await fs.access(Chromium);
    return await chromium.launch({ executablePath: Chromium, args: [...ChromiumFlags, ...extraArgs] });
  } catch (error) {
    console.log(`# the browser cannot start (${error.message.split("\n")[0]}): page tests skipped`);
    return null;
  }
}

export const siteFolder = () => path.resolve(process.env.VELMOR_SITE ?? "build/web/site");

export const ScoreFile = "Velmor.dat";
export const Desktop = { width: 760, height: 620 };
export const Seed = "20261217";

export let browser;
export let site;
// What the pages opened by the tests did against the page's Content-Security-Policy, as the
// browser reports it: every test fails that leaves one here.
export const violations = [];
export let scratch;
// The windows' layout and texts as the build made them for the page, and the page's own texts.
export let GameLayout;
export let MenuLayout;
export let Title;
export let MenuText;
export let GameText;
export let MessageBoxText;
export let PageTexts;
export let TablesText;
// What the engine tells of the score file, from every text of the game as the desktop's tree
// made them (texts.json).
export let ScoreFileText;

// The page's modules as the build made them, before it bundles them into the page's one.
const pageModule = (name) => import(path.join(siteFolder(), "..", "page", name));

// Called once by each test file: the browser and the site for all of its tests.
export function useBrowserAndSite() {
  before(async () => {
    browser = await launchBrowser();
    if (browser) {
      await fs.access(path.join(siteFolder(), "index.html")).catch(() => {
        throw new Error(`no site in ${siteFolder()}: make web-site builds it`);
      });
      site = await serveSite(siteFolder());
      ({ GameLayout, MenuLayout } = await pageModule("layout.js"));
      ({ Title, MenuText, GameText, MessageBoxText, PageTexts, TablesText } = await pageModule("game_texts.js"));
      ({ ScoreFileText } = JSON.parse(await fs.readFile(path.resolve(process.env.VELMOR_TEXTS ??
        "build/web/tables/texts.json"), "utf8")));
    }
    scratch = await fs.mkdtemp(path.join(os.tmpdir(), "velmor-page-"));
  });

  afterEach(() => {
    assert.deepEqual(violations.splice(0), [], "the page broke its Content-Security-Policy");
  });

  after(async () => {
    await browser?.close();
    await site?.close();
    await fs.rm(scratch, { recursive: true, force: true });
  });
}

// A tab of its own browser context (storage of its own) unless one is given, with the page's
// clock under the test's hand: ticks come only when the test moves the clock. The page of the
// site served at `at`, the tests' site unless told.
export async function openPage(t, { context, query = "", scale = 1, locale = "pt-BR", clock = true, at = site?.url } = {}) {
  if (!browser) {
    t.skip("the browser cannot start");
    return null;
  }
  const owner = context ?? (await browser.newContext({ deviceScaleFactor: scale, viewport: Desktop, locale,
    acceptDownloads: true }));
  const page = await owner.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  hearViolations(page);
  if (clock) {
    await page.clock.install();
  }
  await page.goto(`${at}${query}`);
  await page.waitForSelector("body[data-ready]");
  page.clocked = clock;
  await holdTime(page);
  return page;
}

// The page's breaches of its policy, as the browser tells them on its console.
export function hearViolations(page) {
  page.on("console", (message) => {
    if (/Content Security Policy/.test(message.text())) {
      violations.push(message.text());
    }
  });
}

// From the menu on, the page's time stands still but for the test's own steps.
export async function holdTime(page) {
  if (page.clocked) {
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
  }
}

export async function reload(page) {
  await page.reload();
  await page.waitForSelector("body[data-ready]");
  await holdTime(page);
}

export const control = (page, windowName, name) => page.locator(`#${windowName} [data-name="${name}"]`);

// An element's box relative to its window's client area.
export async function boxIn(page, windowName, name, place) {
  const box = await control(page, windowName, name).boundingBox();
  return [box.x - place.x, box.y - place.y, box.width, box.height].map((v) => Math.round(v * 100) / 100);
}

export async function startGame(page, name, speed = 1) {
  await page.locator("#Text1").fill(name);
  await page.locator(`#Velmor2 input[data-name="Option1(${speed})"]`).check();
  await page.locator("#Text1").press("Enter");
  await page.waitForSelector("#Velmor");
}

// Plays the events (counts of ticks, or keys L R U D) in the game window, the keys in the middle
// of a tick's period, then lets the clock run until the game is lost and the menu is back.
export const Keys = { L: "ArrowLeft", R: "ArrowRight", U: "ArrowUp", D: "ArrowDown" };
export async function playGame(page, period, events, { toEnd = true } = {}) {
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

// The page's stored files, read and written in its IndexedDB database as another tab would. A
// write is done when its transaction completes: a tab closed once its request has succeeded may
// still lose it.
export function storedFiles(page, name, bytes) {
  return page.evaluate(([file, value]) => new Promise((resolve, reject) => {
    const open = indexedDB.open("Velmor", 1);
    open.onupgradeneeded = () => open.result.createObjectStore("files");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction("files", "readwrite");
      const files = transaction.objectStore("files");
      const request = value ? files.put(new Uint8Array(value), file) : files.get(file);
      transaction.oncomplete = () => {
        open.result.close();
        resolve(value || !request.result ? null : Array.from(request.result));
      };
      transaction.onabort = () => reject(transaction.error ?? request.error);
    };
  }), [name, bytes ? Array.from(bytes) : null]);
}

export const storedBytes = (page, name = ScoreFile) => storedFiles(page, name);

// The games' logs the page keeps beside the score file, by name, each's bytes in hex.
export const storedGameLogs = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("Velmor", 1);
  open.onsuccess = () => {
    const files = open.result.transaction("files").objectStore("files");
    const logs = {};
    const cursor = files.openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) {
        open.result.close();
        resolve(logs);
        return;
      }
      if (String(at.key).startsWith("games/")) {
        logs[String(at.key).slice(6)] = Array.from(at.value, (byte) => byte.toString(16).padStart(2, "0")).join("");
      }
      at.continue();
    };
    cursor.onerror = () => reject(cursor.error);
  };
}));
export const store = (page, bytes, name = ScoreFile) => storedFiles(page, name, bytes);

// Loads a file through the page's file control; where records are stored, the page asks before
// replacing them, and the player answers yes.
export async function loadFile(page, file) {
  const stored = (await storedBytes(page)) !== null;
  await page.locator("#scoreFile input[type=file]").setInputFiles(file);
  if (stored) {
    const question = page.locator("dialog.messageBox[open]");
    await question.waitFor();
    assert.match(await question.locator("p").textContent(), new RegExp(path.basename(file)));
    await question.getByRole("button", { name: MessageBoxText.yes }).click();
  }
}

export const listTexts = (page, list) =>
  page.locator(`#Velmor2 [data-name="${list}"] option`).allTextContents();

// The desktop's game with the same seed and events, in a score file of its own: the well's
// colours after the events, the final score and the file.
export async function desktopGame(file, level, name, events) {
  const [well, score, log] = execFileSync(process.env.VELMOR_DESKTOP_GAME,
    [file, Seed, String(level), name, ...events], { encoding: "utf8" }).trim().split("\n");
  return { well, score, log, bytes: Array.from(await fs.readFile(file)) };
}

// Square i of a grid of the layout: its top-left corner and its middle.
export function squareAt(grid, i) {
  const x = grid.x + grid.stepX * (i % grid.columns);
  const y = grid.y + grid.stepY * Math.floor(i / grid.columns);
  const middle = Math.floor(grid.size / 2);
  return { x, y, middleX: x + middle, middleY: y + middle };
}

// The fill colour of each of the well's squares as the page drew it, read in its middle.
export const drawnWell = (page) => page.evaluate(([width, middles]) => {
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

// Keys in the middle of the game: shifts, turns and drops between runs of ticks.
export const Events = ["3", "L", "L", "L", "8", "U", "D", "2", "R", "R", "R", "U", "U", "D", "6", "L", "D", "4",
  "R", "R", "R", "R", "R", "D", "12", "U", "L", "D"];

// The table server for the tests of the page's shared tables: the real velmor-tables on
// loopback, its database in a folder of the test's, the page's origin allowed; and the site as a
// build for that server makes it, its policy letting the page reach the server and nothing else.
const TablesProgram = process.env.VELMOR_TABLES_PROGRAM;

// Started on port (0: a free one) once it says where it listens; the games' pace is not checked,
// since the page's clock is the test's and runs faster than a person plays.
export async function startTablesServer(folder, origin, port = 0) {
  await fs.writeFile(path.join(folder, "tables.conf"), `origin = ${origin}\ndaily_secret = the test's\n`);
  const server = spawn(TablesProgram, ["--config", path.join(folder, "tables.conf"), "--listen", `127.0.0.1:${port}`,
    "--database", `sqlite:${path.join(folder, "tables.db")}`, "--unchecked-pace"], { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise((resolve) => server.once("exit", (code) => resolve(code)));
  const listening = await new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const found = /listening on [\d.]+:(\d+)/.exec(said);
      if (found) {
        resolve(Number(found[1]));
      }
    });
    exited.then((code) => reject(new Error(`velmor-tables ended with ${code} before it listened`)));
  });
  return {
    port: listening,
    origin: `http://127.0.0.1:${listening}`,
    // Stopped as an operator stops it; its exit status (0 when it stopped cleanly).
    stop: () => {
      server.kill("SIGTERM");
      return exited;
    },
  };
}

// The built site copied into folder and served; giveSiteTables() then makes its page as a build
// given a table server's origin makes it.
export async function serveSiteCopy(folder) {
  await fs.cp(siteFolder(), folder, { recursive: true });
  return serveSite(folder);
}

// The page as web/inline_page.py makes it for a server: its policy's connect-src given the
// server's origin, and the page's note of it.
export async function giveSiteTables(folder, tablesOrigin) {
  const page = path.join(folder, "index.html");
  const html = await fs.readFile(page, "utf-8");
  const made = html.replace("connect-src 'self'", `connect-src 'self' ${tablesOrigin}`)
    .replace(/(<meta http-equiv="Content-Security-Policy" content="[^"]*">)/,
      `$1\n<meta name="velmor-tables" content="${tablesOrigin}">`);
  if (made === html) {
    throw new Error("the site's page has no policy to give the server");
  }
  await fs.writeFile(page, made);
}
