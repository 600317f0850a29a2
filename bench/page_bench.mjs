// The browser edition's page in headless Chromium: how soon the menu is ready to play after the
// navigation starts, with an empty cache and again with a warm one; every byte the page
// transfers, compressed as a static host sends it; a gravity tick's work in the wasm engine; and
// the page's own work in a game played with keys: each tick and each key, with its drawing. The
// menu and the game are measured again as on a modest phone: the CPU four times slower and a slow
// mobile network.
//
// Usage: node bench/page_bench.mjs SITE_FOLDER [RUNS]
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser, serveSite } from "../tests/page/page_driver.mjs";

// The site folder as given, relative to where the bench is run from or not; the build keeps the
// page's modules beside it.
const siteFolder = path.resolve(process.argv[2]);
const pageFile = (name) => path.join(siteFolder, "..", "page", name);
// The engine's enums and the game's key codes as the build made them for the page.
const { Events, Keys } = await import(pathToFileURL(pageFile("enums.js")).href);
const site = await serveSite(siteFolder);
const runs = Number(process.argv[3] ?? 15);
console.log(`The page in ${siteFolder}, ${runs} runs`);
const browser = await launchBrowser();
if (!browser) {
  process.exit(0);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, share) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];

// Milliseconds from the start of the navigation to the menu filled, its name box focused.
async function menuReady(page) {
  await page.waitForSelector("body[data-ready]");
  return page.evaluate(() => performance.getEntriesByName("menu ready")[0].startTime);
}

// A modest phone, as the browser's developer tools stand one in: the CPU slowed fourfold, and a
// slow mobile network of 150 ms round trips, 1.6 Mbit/s down and 750 kbit/s up.
const Phone = {
  cpu: 4,
  network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
};

// The tab's CPU and network as on the phone; a new tab comes as it is.
async function throttle(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate: Phone.cpu });
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", Phone.network);
}

// The menu ready after a first visit and after a return to the page, in tabs of their own, and
// everything the first visit brings: the page, and what playing and going offline fetch after.
async function firstVisits(count, slowed) {
  const cold = [];
  const warm = [];
  const transferred = [];
  for (let run = 0; run < count; run += 1) {
    const context = await browser.newContext();
    const page = await context.newPage();
    if (slowed) {
      await throttle(page);
    }
    const before = site.sent;
    await page.goto(site.url);
    cold.push(await menuReady(page));
    await waitForOffline(page);
    transferred.push(site.sent - before);
    await page.goto(site.url);
    warm.push(await menuReady(page));
    await context.close();
  }
  return { count, cold: median(cold), warm: median(warm), transferred: median(transferred) };
}

// Once a game has begun, the service worker, where the site has one, has stored everything for
// offline play.
async function waitForOffline(page) {
  await page.locator("#Text1").fill("Bench");
  await page.locator("#Text1").press("Enter");
  await page.waitForSelector("#Velmor");
  await page.waitForLoadState("networkidle");
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker?.getRegistration();
    const worker = registration?.installing ?? registration?.waiting;
    if (worker) {
      await new Promise((resolve) => worker.addEventListener("statechange", resolve));
    }
  });
  await page.waitForTimeout(200);
}

const menu = await firstVisits(runs, false);
const slowedMenu = await firstVisits(Math.min(runs, 7), true);

// The page's own work while a game is played at the fast speed with a key every few ticks, in
// real time: each timer task (a tick, with its drawing) and each key's handling, timed in the
// page as it runs; a lost game is followed by the next. The 99th percentile of them.
const PlayKeys = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"];
const PlayPresses = 400;
async function playWork(slowed) {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const times = [];
    window.pageWork = times;
    const timed = (work) => (...values) => {
      const start = performance.now();
      try {
        return work(...values);
      } finally {
        times.push(performance.now() - start);
      }
    };
    const setTimer = window.setTimeout;
    window.setTimeout = (work, delay, ...values) =>
      setTimer(typeof work === "function" ? timed(work) : work, delay, ...values);
    // A key's handling lies between the window's first sight of it and its last.
    let start = 0;
    addEventListener("keydown", () => { start = performance.now(); }, true);
    addEventListener("keydown", () => { times.push(performance.now() - start); });
  });
  const page = await context.newPage();
  if (slowed) {
    await throttle(page);
  }
  await page.goto(site.url);
  await page.waitForSelector("body[data-ready]");
  await page.locator('#Velmor2 input[data-name="Option1(2)"]').check();
  await page.locator("#Text1").fill("Bench");
  await page.evaluate(() => { window.pageWork.length = 0; });
  for (let press = 0; press < PlayPresses; press += 1) {
    if (await page.locator("#Velmor2").isVisible()) {
      await page.locator("#Text1").press("Enter");
    }
    await page.keyboard.press(PlayKeys[press % PlayKeys.length]);
    await page.waitForTimeout(60);
  }
  const times = await page.evaluate(() => window.pageWork);
  await context.close();
  return { work: percentile(times, 0.99), count: times.length };
}
const play = await playWork(false);
const slowedPlay = await playWork(true);

// The engine alone in a page of its own: seeded games at the fast speed, the player dropping
// every tenth piece's worth of ticks, each tick's call timed.
// The engine's own module is bundled into the page's; the build keeps it beside the site.
const page = await browser.newPage();
await page.route("**/velmor.mjs", (route) =>
  route.fulfill({ path: pageFile("velmor.mjs"), contentType: "text/javascript" }));
await page.goto(site.url);
const ticks = await page.evaluate(async ([gameLost, keys]) => {
  const { default: createVelmor } = await import("./velmor.mjs");
  const engine = await createVelmor();
  // The run's calls out to the page, at the end of each game, are left unanswered: the next game
  // starts at once.
  const quiet = () => {};
  engine.host = { playSound: quiet, beep: quiet, pause: quiet, record: quiet, showMessage: quiet,
    showMenuWindow: quiet, closeGameWindow: quiet };
  const text = (value) => {
    const bytes = new TextEncoder().encode(value);
    const at = engine._malloc(bytes.length);
    engine.HEAPU8.set(bytes, at);
    return [at, bytes.length];
  };
  engine._velmor_set_seed(...text("7"));
  const times = [];
  let now = 0;
  while (times.length < 20000) {
    engine._velmor_menu_load(0, -1);
    engine._velmor_choose_speed(3);
    engine._velmor_play(...text("Bench"));
    engine._velmor_start_game(now);
    for (let tick = 0; ; tick += 1) {
      now = engine._velmor_next_tick();
      const start = performance.now();
      const events = engine._velmor_clock(now);
      times.push(performance.now() - start);
      engine._velmor_take_well_changes();
      engine._velmor_take_preview_changes();
      if (events & gameLost) {
        break;
      }
      if (tick % 7 === 3) {
        engine._velmor_key(keys[tick % 3]);
      }
    }
  }
  return { times, resolution: crossOriginIsolated ? 0.005 : 0.1 };
}, [Events.gameLost, [Keys.left, Keys.right, Keys.up]]);
await browser.close();
await site.close();

// Each figure as it comes and, where it has one, as on the modest phone, each beside its bound.
const shown = (value) => (value === undefined ? "" : typeof value === "number" ? value.toFixed(2) : value);
const cell = (value, width = 9) => shown(value).padStart(width);
const row = (figure, value, limit, slowed, slowedLimit) =>
  console.log(`${figure.padEnd(58)} ${cell(value)} ${cell(limit)} ${cell(slowed, 12)} ${cell(slowedLimit)}`);
const visits = `${menu.count} / ${slowedMenu.count} runs`;
row("The page in headless Chromium", "median", "at most", "4x, slow 4G", "at most");
row(`menu ready to play, empty cache (ms, ${visits})`, menu.cold, "400", slowedMenu.cold, "1500");
row(`menu ready to play, warm cache (ms, ${visits})`, menu.warm, "200", slowedMenu.warm, "400");
row("everything a first visit transfers, gzipped (KB)", menu.transferred / 1024, "300");
row("", "99th pct", "at most", "99th pct", "at most");
row(`a tick's work in wasm (ms, ${ticks.times.length} ticks, ±${ticks.resolution})`,
  percentile(ticks.times, 0.99), "1");
row(`a tick or a key in play, drawn (ms, ${play.count} / ${slowedPlay.count}, ±0.1)`, play.work, "4",
  slowedPlay.work, "4");
console.log("4x, slow 4G: as on a modest phone, the CPU slowed fourfold and a slow mobile network of 150 ms"
  + " round trips, 1.6 Mbit/s down and 750 kbit/s up.");
