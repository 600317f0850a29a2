// The score file in the browser's storage when the browser fails it. Every step of a game's save
// and of a file's load fails in turn, and the tab is closed at each: after each, the stored file
// is the old one or the new one, whole; a save the page reported is there; a failure was told and
// the menu came back. The ways the storage fails players follow, each a case.
import assert from "node:assert/strict";
import { promises as fs } from "node:fs";
import path from "node:path";
import { before, describe, it } from "node:test";
import {
  browser, Desktop, desktopGame, GameLayout, listTexts, MenuText, MessageBoxText, openPage, PageTexts,
  playGame, reload, scratch, ScoreFile, ScoreFileText, Seed, site, startGame, store, storedBytes,
  useBrowserAndSite,
} from "./page_driver.mjs";

useBrowserAndSite();

// Put into the page before its scripts run. Once armed, the page's IndexedDB calls are counted as
// steps (a transaction begun, a request made, a transaction complete), and at step `at` the fault
// `kind` happens there:
//   throw: the call throws, as the browser's calls do when it refuses them;
//   abort: the call is made, then its transaction aborts;
//   close: the page's connection is closed just before the call;
//   closeTab: the tab closes there: the page is held still in a synchronous request until it is
//     gone, so nothing of it runs after that step.
// With hearsPut, the page hears its transactions complete as soon as a write succeeds: the fault
// the proof must catch.
function injectFaults({ holdUrl, hearsPut }) {
  const plan = { armed: false, at: 0, kind: "", steps: [], database: null, beeps: 0, persistAsked: 0 };
  self.storageFaults = plan;
  // The beep marks the moment a game is lost; asking to keep the records for good is counted.
  const { start } = OscillatorNode.prototype;
  OscillatorNode.prototype.start = function beep(...args) {
    plan.beeps += 1;
    return start.apply(this, args);
  };
  if (self.StorageManager) {
    const { persist } = StorageManager.prototype;
    StorageManager.prototype.persist = function asked() {
      plan.persistAsked += 1;
      return persist.call(this);
    };
  }
  const hold = () => {
    const request = new XMLHttpRequest();
    request.open("GET", holdUrl, false);
    try {
      request.send();
    } catch {
      // The tab is going.
    }
  };
  const step = (what, call, transactionOf) => {
    if (!plan.armed) {
      return call();
    }
    plan.steps.push(what);
    if (plan.steps.length !== plan.at) {
      return call();
    }
    if (plan.kind === "closeTab") {
      hold();
    } else if (plan.kind === "throw") {
      throw new DOMException("a refused call", "UnknownError");
    } else if (plan.kind === "close") {
      plan.database?.close();
    }
    const made = call();
    if (plan.kind === "abort") {
      transactionOf(made).abort();
    }
    return made;
  };
  const { transaction } = IDBDatabase.prototype;
  IDBDatabase.prototype.transaction = function begin(...args) {
    plan.database = this;
    const made = step("transaction", () => transaction.apply(this, args), (t) => t);
    made.addEventListener("complete", () => step("complete", () => null, () => made));
    if (hearsPut && plan.armed && args[1] === "readwrite") {
      let heard = null;
      Object.defineProperty(made, "oncomplete", { get: () => heard, set: (handler) => { heard = handler; } });
      Object.defineProperty(made, "onabort", { get: () => null, set: () => {} });
      made.heardOnPut = () => heard?.();
    }
    return made;
  };
  for (const name of ["get", "put", "getAllKeys"]) {
    const original = IDBObjectStore.prototype[name];
    IDBObjectStore.prototype[name] = function request(...args) {
      const made = step(name, () => original.apply(this, args), () => this.transaction);
      if (name === "put" && this.transaction.heardOnPut) {
        made.addEventListener("success", () => this.transaction.heardOnPut());
      }
      return made;
    };
  }
}

// Put into the page too: what is stored under a name, or the value stored there in its place, as
// another tab would read or write it.
function storeAccess() {
  self.storedValue = async (name, ...value) => {
    const db = await self.openScoreDatabase();
    try {
      return await new Promise((resolve, reject) => {
        const transaction = db.transaction("files", value.length ? "readwrite" : "readonly");
        const files = transaction.objectStore("files");
        const request = value.length ? files.put(value[0], name) : files.get(name);
        transaction.oncomplete = () => resolve(request.result);
        transaction.onabort = () => reject(transaction.error);
      });
    } finally {
      db.close();
    }
  };
}

const FaultsFor = {
  transaction: ["throw", "abort", "close", "closeTab"],
  get: ["throw", "abort", "closeTab"],
  put: ["throw", "abort", "closeTab"],
  getAllKeys: ["throw", "abort", "closeTab"],
  complete: ["closeTab"],
};

// Where a held tab's synchronous request goes, on the site's own origin as the page's policy
// allows: it never answers, and the test hears of it.
const holdUrl = () => `${site.url}hold`;
let onHold = () => {};

const FastPeriod = 40;
const box = (page) => page.locator("dialog.messageBox[open]");

// A page of the site's origin with nothing on it, where the stored files are read and written
// as another tab would, without loading the game.
async function blankPage(context) {
  const page = await context.newPage();
  const address = `${site.url}blank.html`;
  await page.route(address, (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html>" }));
  await page.goto(address);
  return page;
}

// A page of its own storage with the faults ready to arm, and the stored file the old bytes.
// With unseen, the old file is stored after the menu has read the storage, as another tab would.
async function faultyPage(t, old, { hearsPut = false, init = null, unseen = false } = {}) {
  if (!browser) {
    return openPage(t);
  }
  const context = await browser.newContext({ viewport: Desktop, locale: "pt-BR", acceptDownloads: true });
  await context.route(holdUrl(), () => onHold());
  await context.addInitScript(injectFaults, { holdUrl: holdUrl(), hearsPut });
  await context.addInitScript(storeAccess);
  if (init) {
    await context.addInitScript(init);
  }
  // The tab that writes the old file stays, to read the stored file once the game's tab is done.
  const writer = old && !unseen ? await blankPage(context) : null;
  if (writer) {
    await store(writer, old);
  }
  const page = await openPage(t, { context, query: `?seed=${Seed}` });
  page.reader = writer;
  page.session = await context.newCDPSession(page);
  if (old && unseen) {
    await store(page, old);
  }
  // A damaged file stored before is told at once.
  if (old && !unseen && (await box(page).count())) {
    await page.keyboard.press("Enter");
  }
  return page;
}

const arm = (page, at, kind) =>
  page.evaluate(([step, fault]) => Object.assign(self.storageFaults, { armed: true, at: step, kind: fault, steps: [] }),
    [at, kind]);
const disarm = (page) => page.evaluate(() => {
  self.storageFaults.armed = false;
  return self.storageFaults.steps;
});

// The menu shown now is not the one that is to come back.
const markMenu = (page) =>
  page.evaluate(() => document.getElementById("Velmor2")?.setAttribute("data-before", ""));

// Runs the page's clock until the menu is back, answering what it tells on the way; or until the
// tab is held, which then closes. Gives what was told, and whether the tab was closed.
async function untilMenu(page, held, answer = MessageBoxText.ok) {
  const told = [];
  // A held tab answers nothing: every call into it is raced against the hold.
  const unlessHeld = (work) => {
    work.catch(() => {});
    return Promise.race([work, held.promise]);
  };
  // The menu is back when it shows with no box over it; a box it opens comes in the same task.
  const look = () => page.evaluate(() => ({
    open: document.querySelector("dialog.messageBox[open]") !== null,
    menu: document.querySelector("#Velmor2:not([hidden]):not([data-before])") !== null,
  }));
  for (let round = 0; round < 2000; round += 1) {
    const seen = await unlessHeld(look());
    if (held.value) {
      await closeHeldTab(page);
      return { told, closed: true };
    }
    if (seen.open) {
      told.push(await box(page).locator("p").textContent());
      const buttons = await box(page).locator("button").allTextContents();
      await unlessHeld(box(page).getByRole("button", { name: buttons.includes(answer) ? answer : buttons[0] }).click());
    } else if (seen.menu) {
      return { told, closed: false };
    }
    await unlessHeld(page.clock.runFor(FastPeriod * 25));
  }
  throw new Error("the menu did not come back");
}

// The held tab's process ends, as a closed tab's does: its main thread, held still, cannot close
// the tab itself, but the process is ended from its other thread.
// (The session that ends it is made while the tab still answers.)
async function closeHeldTab(page) {
  const crashed = new Promise((resolve) => page.once("crash", resolve));
  page.session.send("Page.crash").catch(() => {});
  await crashed;
  await page.close();
}

function holding() {
  const held = { value: false };
  held.promise = new Promise((resolve) => {
    onHold = () => {
      held.value = true;
      resolve(null);
    };
  });
  return held;
}

// A tab without faults to read the stored file: the one that wrote the old file, unless the
// closed tab's process took it along, or a new one.
async function readerOf(page, context) {
  try {
    await page.reader?.evaluate(() => true);
    return page.reader ?? (await blankPage(context));
  } catch {
    return blankPage(context);
  }
}

// What the stored file is once the tab's work is over, read by a tab without faults.
async function storedAfter(page, context) {
  const bytes = await storedBytes(await readerOf(page, context));
  if (!page.isClosed()) {
    await page.close();
  }
  await context.close();
  return bytes;
}

// The promises of a change of the stored file, as problems found: the file is the old or the new
// one, whole; a change the page reported (it told nothing, and its tab lived on) is stored; a
// failure told stored nothing, and was told in the desktop's words.
function broken({ told, closed, stored, old, wanted, failureWords }) {
  const problems = [];
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  if (!same(stored, old) && !same(stored, wanted)) {
    problems.push("the stored file is neither the old one nor the new one");
  }
  const failures = told.filter((text) => text.startsWith(failureWords));
  if (!closed && failures.length === 0 && !same(stored, wanted)) {
    problems.push("reported as stored, but the old file is there");
  }
  if (failures.length > 0 && !same(stored, old)) {
    problems.push("a failure was told, yet the file changed");
  }
  return problems;
}

// A failed save as the page tells it, in the desktop's words, with its reason; and what every such
// message starts with.
const writeFailure = (reason) => ScoreFileText.cannotWrite.replace("%1", ScoreFile).replace("%2", reason);
const writeFailureStart = () => ScoreFileText.cannotWrite.replace("%1", ScoreFile).split("%2")[0];

// The files of the cases: Bia's record at the fast speed, and the same once Ana's game has been
// recorded in it; a damaged file, and the same once Ana's game has been recorded over it; a file
// to load.
const Files = {};
async function makeFiles() {
  const file = path.join(scratch, "storage-old.dat");
  Files.old = (await desktopGame(file, 3, "Bia", [])).bytes;
  Files.recorded = (await desktopGame(file, 3, "Ana", [])).bytes;
  const damaged = path.join(scratch, "storage-damaged.dat");
  Files.damaged = Array.from(Buffer.from(" 0 \r\n 0 \r\n 1 \r\nBia\r\n 20 \r\nRui", "latin1"));
  await fs.writeFile(damaged, Buffer.from(Files.damaged));
  Files.recordedOverDamage = (await desktopGame(damaged, 3, "Ana", [])).bytes;
  Files.alone = (await desktopGame(path.join(scratch, "storage-alone.dat"), 3, "Ana", [])).bytes;
  Files.loaded = path.join(scratch, "storage-loaded.dat");
  Files.loadedBytes = Array.from(Buffer.from(" 0 \r\n 1 \r\n 0 \r\nZé\r\n 70 \r\n", "latin1"));
  await fs.writeFile(Files.loaded, Buffer.from(Files.loadedBytes));
}

// One change of the stored file old: prepare(page) runs before the faults are armed and act(page)
// after; then the page runs until its menu is back, answering its questions with answer. Gives
// the steps counted, what was told, the stored file and the promises broken against wanted.
const changing = (which, { prepare, act, answer, afterwards, ...options }) => async (t, at, kind) => {
  const { old, wanted } = which();
  const page = await faultyPage(t, old, options);
  if (!page) return null;
  const context = page.context();
  await prepare(page);
  const held = holding();
  await arm(page, at, kind);
  await act?.(page);
  const { told, closed } = await untilMenu(page, held, answer);
  const steps = closed ? [] : await disarm(page);
  await afterwards?.(page);
  const stored = await storedAfter(page, context);
  return { steps, told, stored, problems: broken({ told, closed, stored, old, wanted, failureWords: writeFailureStart() }) };
};

// Ana's game at the fast speed, recorded over the stored file: wanted is the desktop's file.
const saving = (which, options = {}) => changing(which, { prepare: (page) => startGame(page, "Ana", 2), ...options });

// The file to load put in place of the stored one, the player answering yes to the question (the
// texts are there once the run has begun).
const loading = (t, at, kind) => changing(() => ({ old: Files.old, wanted: Files.loadedBytes }), {
  prepare: markMenu,
  act: (page) => page.locator("#scoreFile input[type=file]").setInputFiles(Files.loaded),
  answer: MessageBoxText.yes,
})(t, at, kind);

// Every fault at every step of what change does, as the run with no fault counts its steps (up to
// the transaction that writes, complete).
async function everyFault(t, change) {
  const clean = await change(t, 0, "");
  if (!clean) return;
  assert.deepEqual(clean.problems, []);
  const steps = clean.steps.slice(0, clean.steps.indexOf("complete", clean.steps.indexOf("put")) + 1);
  let points = 0;
  for (const [index, what] of steps.entries()) {
    for (const kind of FaultsFor[what]) {
      const run = await change(t, index + 1, kind);
      assert.deepEqual(run.problems, [], `${kind} at step ${index + 1} (${what}); told ${JSON.stringify(run.told)}`);
      points += 1;
    }
  }
  t.diagnostic(`${points} fault points over ${steps.length} steps: ${steps.join(", ")}`);
}

const recording = () => ({ old: Files.old, wanted: Files.recorded });
const recordingOverDamage = () => ({ old: Files.damaged, wanted: Files.recordedOverDamage });
const origin = () => new URL(site.url).origin;

// A game in a page whose storage the browser refuses: the database cannot be opened.
function refuseStorage() {
  const refused = () => {
    throw new DOMException("The page may keep no data", "SecurityError");
  };
  Object.defineProperty(IDBFactory.prototype, "open", { value: refused });
}

// As on a page served over plain HTTP under a network name: no secure context, no locks.
function insecureContext() {
  Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
  Object.defineProperty(self, "isSecureContext", { get: () => false });
}

const statusText = (page) => page.locator("#scoreFile [role=status]").textContent();

async function downloadNamed(page, name) {
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("button", { name: PageTexts.download.replace("%1", name), exact: true }).click(),
  ]);
  const file = path.join(scratch, `downloaded-${name}-${Date.now()}`);
  await download.saveAs(file);
  return Array.from(await fs.readFile(file));
}

// ctest runs each of the two suites by its name, the sweeps beside the other cases: every test of
// the file stands in one of them.
describe("every fault at every step of a change of the stored file", () => {
  before(makeFiles);

  it("keeps a game's save whole or not at all at every step, the tab closed at each", async (t) => {
    await everyFault(t, saving(recording));
  });

  it("keeps a save over a damaged file and its copy whole or not at all at every step", async (t) => {
    await everyFault(t, saving(recordingOverDamage, { unseen: true }));
  });

  it("keeps a loaded file whole or not at all at every step, the tab closed at each", async (t) => {
    await everyFault(t, loading);
  });
});

describe("the score file when the storage fails", () => {
  before(makeFiles);

  // The storage full at a player's first record: the write succeeds, and the transaction then
  // aborts on the quota. (The browser holds to the room it found at a store's first write.)
  const fullAtTheEnd = (t, options = {}) => saving(() => ({ old: null, wanted: Files.alone }), {
    ...options,
    act: (page) => page.session.send("Storage.overrideQuotaForOrigin", { origin: origin(), quotaSize: 1 }),
    afterwards: (page) => page.session.send("Storage.overrideQuotaForOrigin", { origin: origin() }),
  })(t, 0, "");

  it("tells a full storage in the desktop's words, keeps the old file, and brings the menu back", async (t) => {
    const run = await fullAtTheEnd(t);
    if (!run) return;
    assert.deepEqual(run.problems, []);
    assert.deepEqual(run.told, [writeFailure(ScoreFileText.noSpace)]);
  });

  it("catches a page that reports its save before the transaction completes", async (t) => {
    const run = await fullAtTheEnd(t, { hearsPut: true });
    if (!run) return;
    assert.deepEqual(run.problems, ["reported as stored, but the old file is there"]);
  });

  it("records a game when the site's data is cleared during it, or tells why not", async (t) => {
    const run = await saving(() => ({ old: Files.old, wanted: null }), {
      act: (page) => page.session.send("Storage.clearDataForOrigin", { origin: origin(), storageTypes: "all" }),
    })(t, 0, "");
    if (!run) return;
    // The cleared store takes the game afresh: Ana's record alone.
    assert.ok(run.told.length ? run.stored === null : JSON.stringify(run.stored) === JSON.stringify(Files.alone),
      JSON.stringify(run));
  });

  it("records over plain HTTP, where the page has no locks", async (t) => {
    const run = await saving(recording, { init: insecureContext })(t, 0, "");
    if (!run) return;
    assert.deepEqual(run.problems, []);
    assert.deepEqual(run.told, []);
  });

  it("keeps the record of a tab closed during the end pause", async (t) => {
    const page = await faultyPage(t, Files.old);
    if (!page) return;
    const context = page.context();
    await startGame(page, "Ana", 2);
    await arm(page, 0, "");
    // The clock runs until the game is lost, and stands still in the pause from then on.
    for (let round = 0; round < 5000 && !(await page.evaluate(() => self.storageFaults.beeps)); round += 1) {
      await page.clock.runFor(FastPeriod);
    }
    await page.waitForFunction(() => self.storageFaults.steps.includes("complete"));
    assert.equal(await page.locator("#Velmor2:not([hidden])").count(), 0, "the menu came before the tab closed");
    await page.close();
    assert.deepEqual(await storedAfter(page, context), Files.recorded);
  });

  it("tells once that the browser refuses storage, and keeps the records for the tab's life", async (t) => {
    const page = await faultyPage(t, null, { init: refuseStorage });
    if (!page) return;
    await box(page).waitFor();
    assert.equal(await box(page).locator("p").textContent(), PageTexts.storageRefused);
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.activeElement?.id), "Text1");
    assert.equal(await page.locator('#Velmor2 input[data-name="Option1(1)"]').isChecked(), true);
    assert.equal(await statusText(page), PageTexts.tabOnly);
    // The first piece falls at the default speed, and the game ends and is recorded.
    await page.locator("#Text1").fill("Ana");
    await page.locator("#Text1").press("Enter");
    await page.waitForSelector("#Velmor");
    const { told } = await untilMenu(page, holding());
    assert.deepEqual(told, []);
    assert.deepEqual(await listTexts(page, "List2(1)"), ["Ana"]);
    const desktop = await desktopGame(path.join(scratch, "storage-refused.dat"), 2, "Ana", []);
    assert.deepEqual(await downloadNamed(page, ScoreFile), desktop.bytes);
    assert.deepEqual(page.errors, []);
  });

  it("refuses a file larger than any score file, and reads a large stored value as damage", async (t) => {
    const page = await faultyPage(t, Files.old);
    if (!page) return;
    const large = path.join(scratch, "large.dat");
    const entry = Buffer.from(" 1 \r\n 0 \r\n 0 \r\nRui\r\n 5 \r\n", "latin1");
    await fs.writeFile(large, Buffer.concat([entry, Buffer.alloc(10_000_000, "x")]));
    await page.locator("#scoreFile input[type=file]").setInputFiles(large);
    await box(page).waitFor();
    assert.equal(await box(page).locator("p").textContent(), PageTexts.tooLarge.replace("%1", "large.dat"));
    await page.keyboard.press("Enter");
    assert.deepEqual(await storedBytes(page), Files.old);
    // Stored by an older page, the same bytes are damage: the entry before it is kept, and the
    // whole value aside.
    await page.evaluate((head) => {
      const value = new Uint8Array(10_000_000 + head.length).fill(0x78);
      value.set(head);
      return self.storedValue("Velmor.dat", value);
    }, Array.from(entry));
    await reload(page);
    await box(page).waitFor();
    assert.match(await box(page).locator("p").textContent(), /Velmor\.dat\.bak/);
    await page.keyboard.press("Enter");
    assert.deepEqual(await listTexts(page, "List2(0)"), ["Rui"]);
    assert.equal(await page.evaluate(async () => (await self.storedValue("Velmor.dat.bak")).length),
      10_000_000 + entry.length);
    assert.deepEqual(page.errors, []);
  });

  it("reads a stored buffer or text as its bytes, and refuses any other value without losing it", async (t) => {
    const page = await faultyPage(t, null);
    if (!page) return;
    const put = (value) => page.evaluate((kind) => {
      const text = " 1 \r\n 0 \r\n 0 \r\nRui\r\n 5 \r\n";
      const values = { buffer: new TextEncoder().encode(text).buffer, text, object: { scores: text } };
      return self.storedValue("Velmor.dat", values[kind]);
    }, value);
    for (const kind of ["buffer", "text"]) {
      await put(kind);
      await reload(page);
      assert.deepEqual(await listTexts(page, "List2(0)"), ["Rui"], kind);
      assert.equal(await box(page).count(), 0, kind);
    }
    await put("object");
    await reload(page);
    await box(page).waitFor();
    assert.equal(await box(page).locator("p").textContent(),
      ScoreFileText.cannotRead.replace("%1", ScoreFile).replace("%2", ScoreFileText.notBytes));
    await page.keyboard.press("Enter");
    await startGame(page, "Ana", 0);
    const { told } = await untilMenu(page, holding());
    assert.ok(told[0].startsWith(writeFailure(ScoreFileText.unreadableOldFile).split("%1")[0]), told[0]);
    // Loaded in its place, a file keeps the value aside, as it was.
    await markMenu(page);
    await page.locator("#scoreFile input[type=file]").setInputFiles(Files.loaded);
    await untilMenu(page, holding(), MessageBoxText.yes);
    assert.deepEqual(await listTexts(page, "List2(1)"), ["Zé"]);
    assert.deepEqual(await page.evaluate(() => self.storedValue("Velmor.dat.bak")),
      { scores: " 1 \r\n 0 \r\n 0 \r\nRui\r\n 5 \r\n" });
  });

  it("downloads three empty tables before any record, and every copy it keeps", async (t) => {
    const page = await faultyPage(t, null);
    if (!page) return;
    const empty = await downloadNamed(page, ScoreFile);
    const file = path.join(scratch, "empty.dat");
    await fs.writeFile(file, Buffer.from(empty));
    // The desktop reads it whole: it records a game in it and keeps no damaged copy.
    await desktopGame(file, 1, "Ana", []);
    await assert.rejects(fs.access(`${file}.bak`));
    // A damaged file kept aside is listed beside the file buttons, and downloads as it was.
    await store(page, Files.damaged);
    await reload(page);
    await box(page).waitFor();
    await page.keyboard.press("Enter");
    assert.deepEqual(await downloadNamed(page, "Velmor.dat.bak"), Files.damaged);
  });

  it("shows another tab's record in this tab's menu without a reload", async (t) => {
    const first = await faultyPage(t, null);
    if (!first) return;
    const second = await openPage(t, { context: first.context() });
    await startGame(first, "Ana", 2);
    await untilMenu(first, holding());
    await second.waitForFunction(() => document.querySelector('[data-name="List2(2)"] option')?.text === "Ana");
  });

  it("asks the browser to keep the records for good at the first record, and shows whether it does", async (t) => {
    const page = await faultyPage(t, null);
    if (!page) return;
    const shown = [PageTexts.keptForGood, PageTexts.mayGo];
    assert.ok(shown.includes(await statusText(page)));
    assert.equal(await page.evaluate(() => self.storageFaults.persistAsked), 0);
    await startGame(page, "Ana", 2);
    await untilMenu(page, holding());
    await page.waitForFunction(() => self.storageFaults.persistAsked === 1);
    const kept = await page.evaluate(() => navigator.storage.persisted());
    await page.waitForFunction((text) => document.querySelector("#scoreFile [role=status]")?.textContent === text,
      kept ? PageTexts.keptForGood : PageTexts.mayGo);
  });

  it("draws the well sharp at every change of the pixel ratio during a game", async (t) => {
    const page = await faultyPage(t, null);
    if (!page) return;
    await startGame(page, "Ana", 0);
    // A zoom changes the pixel ratio and the page's size in CSS pixels with it (here the window
    // stays at its own size).
    for (const [step, ratio] of [2, 3, 1.5].entries()) {
      await page.session.send("Emulation.setDeviceMetricsOverride",
        { width: Desktop.width + 40 * (step + 1), height: Desktop.height, deviceScaleFactor: ratio, mobile: false });
      await page.waitForFunction((width) => document.querySelector("#Velmor canvas")?.width === width,
        Math.round(GameLayout.place.width * ratio));
    }
  });
});
