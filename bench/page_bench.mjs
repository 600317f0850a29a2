// The browser edition's page in headless Chromium: how soon the menu is ready to play after the
// navigation starts, with an empty cache and again with a warm one; every byte the page
// transfers, compressed as a static host sends it; and a gravity tick's work in the wasm engine.
//
// Usage: node bench/page_bench.mjs SITE_FOLDER [RUNS]
import path from "node:path";
import { launchBrowser, serveSite } from "../tests/page/harness.mjs";

// The engine's enums and the game's key codes as the build made them for the page.
const { Events, Keys } = await import(path.join(process.argv[2], "..", "page", "enums.js"));
const site = await serveSite(process.argv[2]);
const runs = Number(process.argv[3] ?? 15);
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

const cold = [];
const warm = [];
const transferred = [];
for (let run = 0; run < runs; run += 1) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const before = site.sent;
  await page.goto(site.url);
  cold.push(await menuReady(page));
  // Everything a first visit brings: the page, and what playing and going offline fetch after.
  await page.locator("#Text1").fill("Bench");
  await page.locator("#Text1").press("Enter");
  await page.waitForSelector("#Velmor");
  await page.waitForLoadState("networkidle");
  // The service worker, where the site has one, has stored everything for offline play.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker?.getRegistration();
    const worker = registration?.installing ?? registration?.waiting;
    if (worker) {
      await new Promise((resolve) => worker.addEventListener("statechange", resolve));
    }
  });
  await page.waitForTimeout(200);
  transferred.push(site.sent - before);
  await page.goto(site.url);
  warm.push(await menuReady(page));
  await context.close();
}

// The engine alone in a page of its own: seeded games at the fast speed, the player dropping
// every tenth piece's worth of ticks, each tick's call timed.
// The engine's own module is bundled into the page's; the build keeps it beside the site.
const page = await browser.newPage();
await page.route("**/velmor.mjs", (route) =>
  route.fulfill({ path: path.join(process.argv[2], "..", "page", "velmor.mjs"), contentType: "text/javascript" }));
await page.goto(site.url);
const ticks = await page.evaluate(async ([gameLost, keys]) => {
  const { default: createVelmor } = await import("./velmor.mjs");
  const engine = await createVelmor();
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

const row = (figure, value, limit) =>
  console.log(`${figure.padEnd(58)} ${value.toFixed(2).padStart(9)} ${String(limit).padStart(9)}`);
console.log(`${"The page in headless Chromium".padEnd(58)} ${"median".padStart(9)} ${"at most".padStart(9)}`);
row(`menu ready to play, empty cache (ms, ${runs} runs)`, median(cold), 400);
row(`menu ready to play, warm cache (ms, ${runs} runs)`, median(warm), 200);
row("everything a first visit transfers, gzipped (KB)", median(transferred) / 1024, 300);
console.log(`${"".padEnd(58)} ${"99th pct".padStart(9)} ${"at most".padStart(9)}`);
row(`a tick's work in wasm (ms, ${ticks.times.length} ticks, ±${ticks.resolution})`,
  percentile(ticks.times, 0.99), 1);
