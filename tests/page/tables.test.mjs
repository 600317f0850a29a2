// The page against a table server the test starts on loopback: the shared tables below the menu,
// a whole game played on a session and listed on its board, the listed game watched, a game
// finished while the server is down sent once it is back, and a page without a server that shows
// nothing of them.
import assert from "node:assert/strict";
import path from "node:path";
import { promises as fs } from "node:fs";
import { describe, it } from "node:test";
import {
  giveSiteTables, openPage, playGame, reload, scratch, serveSiteCopy, site, startTablesServer, storedBytes,
  TablesText, useBrowserAndSite,
} from "./page_driver.mjs";

useBrowserAndSite();

// The medium speed's period: the game plays on a board of that speed.
const Medium = { level: "2", period: 125 };

const tables = (page) => page.locator("#sharedTables");
const entries = (page) => tables(page).locator("ol.entries > li");
const policyOf = (page) => page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute("content");
const connectSources = async (page) => /connect-src ([^;]*)/.exec(await policyOf(page))[1];

// A game on the board shown, by the menu's name, at the medium speed, played to its end.
async function playOnBoard(page, board) {
  await tables(page).locator('select[name="speed"]').selectOption(Medium.level);
  await tables(page).locator('select[name="board"]').selectOption(board);
  await tables(page).locator('button[name="play"]').click();
  await page.waitForSelector("#Velmor");
  await playGame(page, Medium.period, []);
}

// The text the entries show once the board has been asked again.
async function listedOnce(page, text) {
  await tables(page).locator('select[name="board"]').dispatchEvent("change");
  await page.waitForFunction((wanted) => [...document.querySelectorAll("#sharedTables ol.entries > li")]
    .some((item) => item.textContent.startsWith(wanted)), text);
  return entries(page).count();
}

describe("the shared tables", () => {
  it("show nothing of them where the site has no server, and allow no other origin", async (t) => {
    const page = await openPage(t);
    if (!page) {
      return;
    }
    assert.equal(await tables(page).count(), 0);
    assert.equal(await connectSources(page), "'self'");
    await page.context().close();
  });

  it("list a game played on the page, let it be watched, and send one kept while the server was down",
    async (t) => {
      if (!site) {
        t.skip("the browser cannot start");
        return;
      }
      const folder = await fs.mkdtemp(path.join(scratch, "tables-"));
      const served = await serveSiteCopy(path.join(folder, "site"));
      const database = path.join(folder, "server");
      await fs.mkdir(database);
      const pageOrigin = new URL(served.url).origin;
      let server = await startTablesServer(database, pageOrigin);
      await giveSiteTables(path.join(folder, "site"), server.origin);
      try {
        const page = await openPage(t, { at: served.url });
        assert.equal(await connectSources(page), `'self' ${server.origin}`);
        await page.waitForFunction((text) => document.querySelector("#sharedTables .standing")?.textContent === text,
          TablesText.noStanding);

        // Published under the menu's name, then a whole game played for the board of all time.
        await page.locator("#Text1").fill("Ana");
        await tables(page).locator('input[name="publish"]').check();
        await page.waitForFunction(() => document.querySelector('#sharedTables input[name="publish"]').checked);
        await playOnBoard(page, "all");
        assert.equal(await listedOnce(page, "1. Ana – "), 1);
        const score = /^1\. Ana – (\d+) \(/.exec(await entries(page).first().textContent())[1];
        assert.equal(await tables(page).locator(".standing").textContent(),
          TablesText.standing.replace("%1", "1").replace("%2", score));
        const scoreFile = await storedBytes(page);

        // Watched: the game shown again in the game window, and nothing recorded.
        await entries(page).first().locator('button[name="watch"]').click();
        await page.waitForSelector("#Velmor");
        await playGame(page, Medium.period, []);
        assert.deepEqual(await storedBytes(page), scoreFile);

        // The server down at the game's end: the game waits, kept in the page's storage, and
        // the player is told; the page opened again with the server back sends it, once.
        await tables(page).locator('select[name="board"]').selectOption("today");
        await tables(page).locator('button[name="play"]').click();
        await page.waitForSelector("#Velmor");
        assert.equal(await server.stop(), 0);
        await playGame(page, Medium.period, []);
        await page.waitForFunction(() => document.querySelector("#sharedTables .waiting").textContent !== "");
        assert.match(await tables(page).locator(".waiting").textContent(),
          new RegExp(`^${TablesText.waiting.replace("%1", "Médio \\d+")}$`));
        assert.notEqual(await storedBytes(page, "Velmor.tables"), null);

        server = await startTablesServer(database, pageOrigin, server.port);
        await reload(page);
        await page.waitForFunction(() => document.querySelector("#sharedTables .waiting")?.textContent === "");
        // What is kept for the server is the player alone again: its heading and player lines.
        const kept = new TextDecoder().decode(Uint8Array.from(await storedBytes(page, "Velmor.tables")));
        assert.equal(kept.split("\n").filter(Boolean).length, 2);
        assert.equal(await tables(page).locator('input[name="publish"]').isChecked(), true);
        await tables(page).locator('select[name="speed"]').selectOption(Medium.level);
        await tables(page).locator('select[name="board"]').selectOption("today");
        assert.equal(await listedOnce(page, "1. Ana – "), 1);
        assert.deepEqual(page.errors, []);
        await page.context().close();
      } finally {
        assert.equal(await server.stop(), 0);
        await served.close();
      }
    });
});
