// How the page arrives: its loading told at once, a failure to load told with its reason and
// tried again, stored files of a newer version opened by reloading to it, a new deploy played on
// the next visit, and the page's Content-Security-Policy, which every page of the tests runs under.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { promises as fs } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { pathToFileURL } from "node:url";
import {
  browser, Desktop, hearViolations, MessageBoxText, openPage, PageTexts, scratch, ScoreFile, ScoreFileText,
  serveSite, site, siteFolder, startGame, store, useBrowserAndSite, violations,
} from "./page_driver.mjs";

useBrowserAndSite();

const root = path.resolve(import.meta.dirname, "..", "..");
const pageFile = (name) => pathToFileURL(path.join(siteFolder(), "..", "page", name)).href;
const notice = (page) => page.locator("#arrival [role=status]");
const policyOf = (html) => html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)?.[1];

async function newContext(t, options = {}) {
  if (!browser) {
    t.skip("the browser cannot start");
    return null;
  }
  const context = await browser.newContext({ viewport: Desktop, locale: "pt-BR", ...options });
  context.on("page", hearViolations);
  return context;
}

// A page of the site's origin with nothing on it, for what another tab does to the stored files;
// routed for the whole context, as the site's worker, once it keeps the site, asks for it.
async function blankPage(context, url) {
  await context.route(`${url}blank.html`, (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html>" }));
  const page = await context.newPage();
  await page.goto(`${url}blank.html`);
  return page;
}

// A page's work on the stored files, failed when it has not ended in a few seconds (the test's
// time, as the page's clock may stand still): an open kept waiting by a connection that never
// closes for it would otherwise wait for good.
async function bounded(page, what, work) {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, 10000); }).then(async () => {
    const blocked = await page.evaluate(() => self.openingBlocked ?? false).catch(() => false);
    throw new Error(`${what} did not end in 10 s${blocked ? ": blocked by a connection to the stored files that did not close" : ""}`);
  });
  try {
    return await Promise.race([work, late]);
  } finally {
    clearTimeout(timer);
  }
}

// The database of the stored files opened at a version, as a newer version of the game would
// open it, the score file's bytes stored in it; closed again.
const openAtVersion = (page, version, bytes) => bounded(page, `opening the stored files at version ${version}`,
  page.evaluate(([at, value]) => new Promise((resolve, reject) => {
    const request = indexedDB.open("Velmor", at);
    request.onblocked = () => { self.openingBlocked = true; };
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains("files")) {
        request.result.createObjectStore("files");
      }
    };
    request.onsuccess = () => {
      const db = request.result;
      const put = db.transaction("files", "readwrite").objectStore("files").put(new Uint8Array(value), "Velmor.dat");
      put.onsuccess = () => {
        db.close();
        resolve(null);
      };
      put.onerror = () => reject(put.error);
    };
    request.onerror = () => reject(request.error);
  }), [version, bytes]));

// The stored files as they are, at whatever version: the version and the score file's bytes.
const storedAnyVersion = (page) => bounded(page, "reading the stored files", page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open("Velmor");
  request.onblocked = () => { self.openingBlocked = true; };
  request.onsuccess = () => {
    const db = request.result;
    const get = db.transaction("files", "readonly").objectStore("files").get("Velmor.dat");
    get.onsuccess = () => {
      db.close();
      resolve({ version: db.version, bytes: Array.from(get.result) });
    };
    get.onerror = () => reject(get.error);
  };
  request.onerror = () => reject(request.error);
})));

describe("the page's arrival", () => {
  it("tells at once that the game loads, and why it could not, in the player's language, and tries again", async (t) => {
    const { default: translations } = await import(pageFile("translations.js"));
    const wasm = await fs.readFile(path.join(siteFolder(), "velmor.wasm"));
    // Each request for the engine is answered as the test says, once the test says.
    const answers = [];
    const answering = (context) => context.route("**/velmor.wasm", (route) => answers.push(route));
    const nextAnswer = async () => {
      for (let round = 0; round < 500 && !answers.length; round += 1) {
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      return answers.shift();
    };
    for (const [locale, say] of [["pt-BR", (text) => text], ["en-GB", (text) => translations.en[text]]]) {
      const context = await newContext(t, { locale });
      if (!context) return;
      await answering(context);
      // The loading's progress as the page shows it: each value of its bar.
      await context.addInitScript(() => {
        window.progressShown = [];
        new MutationObserver(() => {
          const bar = document.querySelector("#arrival progress");
          if (bar?.hasAttribute("value")) {
            window.progressShown.push([bar.value, bar.max]);
          }
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ["value", "max"] });
      });
      const page = await context.newPage();
      await page.goto(site.url, { waitUntil: "commit" });
      const cannotLoad = (reason) => `${say(PageTexts.cannotLoad).replace("%1", reason)} ${say(PageTexts.triesAgain)}`;
      const tryAgain = page.getByRole("button", { name: say(PageTexts.tryAgain) });
      // Loading is told while the engine is on its way.
      const first = await nextAnswer();
      await notice(page).filter({ hasText: say(PageTexts.loading) }).waitFor();
      assert.equal(await page.locator("#arrival progress").isVisible(), true);
      // A file the server does not have, then a connection reset, then a file cut short: each told
      // with its reason, and tried again when the player asks or the network is back.
      await first.fulfill({ status: 404, body: "" });
      await notice(page).filter({ hasText: cannotLoad(say(PageTexts.serverAnswered).replace("%1", "404")) }).waitFor();
      await tryAgain.click();
      await (await nextAnswer()).abort("connectionreset");
      await notice(page).filter({ hasText: cannotLoad(say(PageTexts.connectionFailed)) }).waitFor();
      await context.setOffline(true);
      await context.setOffline(false);
      await (await nextAnswer()).fulfill({ body: wasm.subarray(0, wasm.length / 2), contentType: "application/wasm" });
      await notice(page).filter({ hasText: cannotLoad(say(PageTexts.engineDamaged)) }).waitFor();
      await tryAgain.click();
      await (await nextAnswer()).fulfill({ body: wasm, contentType: "application/wasm" });
      await page.waitForSelector("body[data-ready]");
      assert.equal(await page.locator("#arrival").count(), 0);
      // Its length known, the bar showed how far the engine had come, to the whole of it.
      const shown = await page.evaluate(() => window.progressShown);
      assert.deepEqual(shown.at(-1), [wasm.length, wasm.length], JSON.stringify(shown));
      await context.close();
    }
  });

  it("reloads once to a newer version's stored files, then says so, and never keeps files in the tab over them", async (t) => {
    const context = await newContext(t);
    if (!context) return;
    const url = site.url;
    const record = Array.from(Buffer.from(" 0 \r\n 1 \r\n 0 \r\nBia\r\n 20 \r\n", "latin1"));
    const newer = ScoreFileText.cannotRead.replace("%1", ScoreFile).replace("%2", ScoreFileText.newerStorage) +
      ` ${PageTexts.triesAgain}`;
    const arrivals = (page) => {
      const seen = { count: 0 };
      page.on("domcontentloaded", () => { seen.count += 1; });
      return seen;
    };
    // A newer version has made the stored files over before this page came.
    const other = await blankPage(context, url);
    await openAtVersion(other, 2, record);
    const page = await context.newPage();
    const visits = arrivals(page);
    await page.goto(url);
    await notice(page).filter({ hasText: newer }).waitFor();
    assert.equal(visits.count, 2, "one reload to the newer version");
    assert.equal(await page.locator("#Velmor2").count(), 0);
    assert.equal(await page.locator("dialog.messageBox[open]").count(), 0);
    assert.deepEqual(await storedAnyVersion(other), { version: 2, bytes: record });
    await context.close();

    // A newer version opens the stored files while the menu stands: told, and reloaded to.
    const second = await openPage(t, {});
    const secondVisits = arrivals(second);
    await bounded(second, "storing the score file", store(second, record));
    await openAtVersion(await blankPage(second.context(), url), 2, record);
    const told = second.locator("dialog.messageBox[open]");
    await told.waitFor();
    assert.equal(await told.locator("p").textContent(), PageTexts.openingNewer);
    await told.getByRole("button", { name: MessageBoxText.ok }).click();
    await notice(second).filter({ hasText: newer }).waitFor();
    assert.equal(secondVisits.count, 1, "one reload to the newer version");
    await second.context().close();

    // During a game: the game goes on to its end, whose record cannot be kept and is told so,
    // and the newer version opens then.
    const playing = await openPage(t, {});
    await startGame(playing, "Ana", 2);
    await openAtVersion(await blankPage(playing.context(), url), 2, record);
    await playing.clock.runFor(100);
    assert.equal(await playing.locator("dialog.messageBox[open]").count(), 0, "nothing told during the game");
    const messages = [];
    for (let round = 0; round < 200 && messages.length < 2; round += 1) {
      const box = playing.locator("dialog.messageBox[open]");
      if (await box.count()) {
        messages.push(await box.locator("p").textContent());
        await box.getByRole("button", { name: MessageBoxText.ok }).click();
      } else {
        await playing.clock.runFor(1000);
      }
    }
    assert.deepEqual(messages, [
      ScoreFileText.cannotWrite.replace("%1", ScoreFile).replace("%2", ScoreFileText.newerStorage),
      PageTexts.openingNewer,
    ]);
    await notice(playing).filter({ hasText: newer }).waitFor();
    assert.deepEqual(await storedAnyVersion(playing), { version: 2, bytes: record });
    await playing.context().close();
  });

  it("keeps no newer version waiting while its engine loads, and opens the newer one then", async (t) => {
    const context = await newContext(t);
    if (!context) return;
    const url = site.url;
    const newer = ScoreFileText.cannotRead.replace("%1", ScoreFile).replace("%2", ScoreFileText.newerStorage) +
      ` ${PageTexts.triesAgain}`;
    // The engine held back on the first visit: the page has its early connection to the stored
    // files, and its storage has not taken it over yet.
    let held = null;
    await context.route("**/velmor.wasm", (route) => {
      if (held === null) {
        held = route;
      } else {
        route.continue();
      }
    });
    const page = await context.newPage();
    await page.goto(url, { waitUntil: "commit" });
    await page.waitForFunction(() => self.scoreDatabase !== undefined);
    await page.evaluate(() => self.scoreDatabase);
    await openAtVersion(await blankPage(context, url), 2, [1]);
    for (let round = 0; round < 500 && held === null; round += 1) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    await held.continue();
    await notice(page).filter({ hasText: newer }).waitFor();
    await context.close();
  });

  it("plays a new deploy at the next visit where the network has it", async (t) => {
    const context = await newContext(t);
    if (!context) return;
    const folder = path.join(scratch, "deployed");
    await fs.cp(siteFolder(), folder, { recursive: true });
    const deployed = await serveSite(folder);
    try {
      const first = await context.newPage();
      await first.goto(deployed.url);
      await first.waitForSelector("body[data-ready]");
      await first.evaluate(async () => {
        await navigator.serviceWorker.ready;
        for (let round = 0; round < 500 && !navigator.serviceWorker.controller; round += 1) {
          await new Promise((resolve) => setTimeout(resolve, 10));
        }
      });
      assert.ok(await first.evaluate(() => navigator.serviceWorker.controller !== null), "the worker keeps the site");
      // The next build: another page (its mark in its title) and another worker.
      const page = path.join(folder, "index.html");
      await fs.writeFile(page, (await fs.readFile(page, "utf8")).replace("<title>Velmor</title>", '<title>Velmor</title><meta name="build" content="next">'));
      const worker = path.join(folder, "service-worker.js");
      await fs.writeFile(worker, (await fs.readFile(worker, "utf8")).replace(/const VERSION = "[^"]*"/, 'const VERSION = "next"'));
      const next = await context.newPage();
      await next.goto(deployed.url);
      await next.waitForSelector("body[data-ready]");
      assert.equal(await next.locator('meta[name="build"]').count(), 1, "the visit after the deploy plays it");
    } finally {
      await context.close();
      await deployed.close();
    }
  });
});

describe("the page's Content-Security-Policy", () => {
  it("allows the page only what it uses, and a test that breaks it fails", async (t) => {
    const html = await fs.readFile(path.join(siteFolder(), "index.html"), "utf8");
    const policy = policyOf(html);
    assert.ok(policy, "the page carries its policy");
    assert.match(policy, /^default-src 'none'; script-src 'self' 'wasm-unsafe-eval' 'sha256-/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*/);
    assert.match(policy, /connect-src 'self';/);
    // The policy comes before any script or style it governs.
    assert.ok(html.indexOf(policy) < html.search(/<script|<style/));
    const page = await openPage(t);
    if (!page) return;
    // Anything the policy does not allow is refused, and the tests hear of it.
    await page.evaluate((address) => {
      const script = document.createElement("script");
      script.textContent = "window.ran = true";
      document.body.append(script);
      document.body.append(Object.assign(new Image(), { src: `${address}/elsewhere.png` }));
    }, "http://127.0.0.1:9");
    for (let round = 0; round < 100 && violations.length < 2; round += 1) {
      await page.waitForTimeout(10);
    }
    assert.equal(await page.evaluate(() => window.ran ?? false), false);
    const heard = violations.splice(0);
    assert.equal(heard.length, 2, JSON.stringify(heard));
    assert.ok(heard.every((text) => /Content Security Policy/.test(text)), JSON.stringify(heard));
  });

  it("is sent by serve-web as the page carries it, and lets the page reach a table server given to the build", async () => {
    const server = spawn(path.join(root, "scripts", "serve-web"), [siteFolder(), "0"], { stdio: ["ignore", "pipe", "inherit"] });
    try {
      const address = await new Promise((resolve, reject) => {
        server.stdout.once("data", (data) => resolve(String(data).match(/http:\/\/\S+\//)[0]));
        server.once("exit", reject);
      });
      const response = await fetch(address);
      assert.equal(response.headers.get("content-security-policy"), policyOf(await response.text()));
    } finally {
      server.kill();
    }
    const folder = await fs.mkdtemp(path.join(scratch, "policy-"));
    await fs.writeFile(path.join(folder, "index.html"),
      '<!doctype html>\n<meta charset="utf-8">\n<script type="module" src="main.js"></script>\n');
    await fs.writeFile(path.join(folder, "main.js"), "fetch('https://tables.example:8443/v1/boards');\n");
    execFileSync("/usr/bin/python3", [path.join(root, "web", "inline_page.py"), folder, "https://tables.example:8443"]);
    const policy = policyOf(await fs.readFile(path.join(folder, "index.html"), "utf8"));
    assert.match(policy, /connect-src 'self' https:\/\/tables\.example:8443;/);
  });
});

describe("the page's benchmark", () => {
  it("takes the site folder as given, relative to where it runs", async () => {
    const relative = path.relative(root, siteFolder());
    const bench = spawn(process.execPath, [path.join("bench", "page_bench.mjs"), relative, "1"],
      { cwd: root, stdio: ["ignore", "pipe", "pipe"], detached: true });
    let errors = "";
    bench.stderr.on("data", (data) => { errors += data; });
    const started = await new Promise((resolve) => {
      bench.stdout.once("data", (data) => resolve(String(data)));
      bench.once("exit", () => resolve(""));
    });
    try {
      process.kill(-bench.pid);
    } catch {
      // It had ended.
    }
    assert.match(started, /^The page in \//, errors);
  });
});
