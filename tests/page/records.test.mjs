// The score file kept in the browser's storage: a seeded game recorded with the desktop's score and
// bytes, the records across a reload and among tabs, a damaged file kept aside, and a desktop's
// file loaded and one downloaded for it.
import assert from "node:assert/strict";
import { promises as fs } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import {
  desktopGame, drawnWell, Events, listTexts, loadFile, openPage, PageTexts, playGame, reload, ScoreFile,
  scratch, Seed, startGame, store, storedBytes, storedGameLogs, useBrowserAndSite,
} from "./page_driver.mjs";

useBrowserAndSite();

describe("the score file", () => {
  it("records a seeded game with the desktop's score, the desktop's bytes and the desktop's log", async (t) => {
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
      const logs = Object.entries(await storedGameLogs(page)).sort();
      assert.equal(logs.length, name === "Ana" ? 1 : 2);
      assert.match(logs.at(-1)[0], new RegExp(`-${speed + 1}-${desktop.score}-${name}-[0-9a-f]{16}\\.velmorgame$`));
      assert.equal(logs.at(-1)[1], desktop.log, `the log of ${name}'s game`);
      const scores = await listTexts(page, `List1(${speed})`);
      const names = await listTexts(page, `List2(${speed})`);
      assert.equal(scores[names.indexOf(name)], desktop.score, `${name}'s score`);
    }
    // The menu comes back with the last game's name and speed.
    assert.equal(await page.locator("#Text1").inputValue(), "Rui Sá");
    assert.equal(await page.locator('#Velmor2 input[data-name="Option1(1)"]').isChecked(), true);
    assert.deepEqual(page.errors, []);
  });

  it("shows a game's log again, as the desktop played it, and records nothing", async (t) => {
    const page = await openPage(t, { query: `?seed=${Seed}` });
    if (!page) return;
    const desktop = await desktopGame(path.join(scratch, "watched.dat"), 3, "Ana", ["2", "L", "D", "3", "U", "R"]);
    const whole = path.join(scratch, "watched.velmorgame");
    await fs.writeFile(whole, Buffer.from(desktop.log, "hex"));
    const forged = path.join(scratch, "forged.velmorgame");
    await fs.writeFile(forged, Buffer.from(desktop.log + "00", "hex"));
    const watch = async (file) => {
      const [chooser] = await Promise.all([page.waitForEvent("filechooser"),
        page.getByRole("button", { name: PageTexts.watch, exact: true }).click()]);
      await chooser.setFiles(file);
    };

    await watch(forged);
    const box = page.locator("dialog.messageBox[open]");
    await box.waitFor();
    assert.equal(await box.locator("p").textContent(),
      PageTexts.notAWholeGame.replace("%1", "forged.velmorgame").replace("%2", "registro danificado"));
    await page.keyboard.press("Enter");

    await watch(whole);
    await page.waitForSelector("#Velmor");
    let score = "";
    for (let round = 0; round < 1000 && (await page.locator("#Velmor").count()); round += 1) {
      // The player's keys are not the game's.
      await page.keyboard.press("ArrowLeft");
      score = (await page.locator('#Velmor [data-name="Label3"]').textContent()) ?? score;
      await page.clock.runFor(40);
    }
    await page.waitForSelector("#Velmor2");
    assert.equal(score, desktop.score);
    assert.equal(await storedBytes(page), null, "no record");
    assert.deepEqual(await storedGameLogs(page), {}, "no log kept");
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
