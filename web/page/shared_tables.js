// The shared tables of the site's table server, below the menu beside the score file's controls:
// each speed's board of all time and of the day's game, the player's standing there, publishing
// under the menu's name, a game on the board shown, a listed game watched, the player's data
// erased, and the games that wait for the server. The engine keeps what the page keeps for the
// server and says which games wait; this module only asks the server and stores the bytes.
import { MenuText, TablesText } from "./game_texts.js";
import { askYesNo } from "./message_box.js";
import * as storage from "./storage.js";
import { tr } from "./texts.js";

// The table server the site was built for, which its policy lets the page reach; none: the page
// has no shared tables.
export function tablesOrigin() {
  return document.querySelector('meta[name="velmor-tables"]')?.getAttribute("content") ?? "";
}

function element(tag, properties = {}) {
  return Object.assign(document.createElement(tag), properties);
}

// A new player's identifier: random, letters, digits and hyphens.
const newPlayer = () => crypto.randomUUID();

export class SharedTables {
  // onPlay(speed, board): a session's game is due; onWatch(bytes, id): a listed game's log to show;
  // name(): the name the menu's box holds.
  /** @param {import("./engine.js").VelmorEngine} engine */
  constructor(engine, origin, { onPlay, onWatch, name }) {
    this.engine = engine;
    this.origin = origin;
    this.onPlay = onPlay;
    this.onWatch = onWatch;
    this.name = name;
    this.section = element("section", { id: "sharedTables" });
    this.section.setAttribute("aria-label", tr(TablesText.title));
    this.build();
  }

  // What the page kept for the server read back, then the games waiting sent.
  async open() {
    const kept = await storage.readTablesKeeping().catch(() => null);
    const changed = this.engine.tablesOpen(kept, newPlayer());
    if (changed) {
      await this.keep(changed);
    }
    this.publish.checked = this.engine.tablesPublishing();
    this.showWaiting();
    this.showBoard();
    await this.sendWaiting();
  }

  // The controls say what the engine keeps, never what a reload's form restoring brings back.
  build() {
    this.speed = element("select", { name: "speed", autocomplete: "off" });
    MenuText.speedNames.forEach((name, index) =>
      this.speed.append(element("option", { value: String(index + 1), textContent: tr(name) })));
    this.board = element("select", { name: "board", autocomplete: "off" });
    for (const [value, name] of [["all", TablesText.allTime], ["today", TablesText.today]]) {
      this.board.append(element("option", { value, textContent: tr(name) }));
    }
    this.speed.addEventListener("change", () => this.showBoard());
    this.board.addEventListener("change", () => this.showBoard());
    this.entries = element("ol", { className: "entries" });
    this.standing = element("p", { className: "standing" });
    this.publish = element("input", { type: "checkbox", name: "publish", autocomplete: "off" });
    const publishLabel = element("label");
    publishLabel.append(this.publish, " ", tr(TablesText.publish));
    this.publish.addEventListener("change", () => this.choosePublishing(this.publish.checked));
    const play = element("button", { name: "play", textContent: tr(TablesText.play) });
    play.addEventListener("click", () => this.onPlay(Number(this.speed.value), this.board.value));
    const erase = element("button", { name: "erase", textContent: tr(TablesText.erase) });
    erase.addEventListener("click", () => this.erase());
    this.waiting = element("p", { className: "waiting" });
    this.waiting.setAttribute("role", "status");
    this.told = element("p", { className: "told" });
    this.told.setAttribute("role", "status");
    const heading = element("h2", { textContent: tr(TablesText.title) });
    const choice = element("div");
    choice.append(this.speed, this.board, play);
    this.section.append(heading, choice, this.entries, this.standing, publishLabel, erase,
      this.waiting, this.told);
  }

  // A call of the server's API: the answer's status (0: none came) and body.
  /**
   * @param {string} path
   * @param {{ method?: string, body?: BodyInit, type?: string }} request
   */
  async call(path, { method = "GET", body = undefined, type = "" } = {}) {
    try {
      const response = await fetch(this.origin + path, {
        method, body, headers: type ? { "Content-Type": type } : {},
      });
      return { status: response.status, body: new Uint8Array(await response.arrayBuffer()) };
    } catch (failure) {
      return { status: 0, body: new Uint8Array(), error: String(failure instanceof Error ? failure.message : failure) };
    }
  }

  json(answer) {
    try {
      return JSON.parse(new TextDecoder().decode(answer.body));
    } catch {
      return {};
    }
  }

  // Why the server did not answer as asked, as the player is told.
  tellUnavailable(answer) {
    const why = answer.status === 0 ? answer.error : this.json(answer).error ?? String(answer.status);
    this.told.textContent = tr(TablesText.unavailable).replace("%1", why);
  }

  player() {
    return this.engine.tablesPlayer();
  }

  async showBoard() {
    const speed = this.speed.value;
    const board = this.board.value;
    const answer = await this.call(`/v1/boards/${speed}/${board}?player=${encodeURIComponent(this.player())}`);
    if (speed !== this.speed.value || board !== this.board.value) {
      return;
    }
    this.entries.replaceChildren();
    if (answer.status !== 200) {
      this.standing.textContent = "";
      this.tellUnavailable(answer);
      return;
    }
    const listed = this.json(answer);
    for (const entry of listed.entries ?? []) {
      const item = element("li");
      const text = [entry.rank, entry.name, entry.score, entry.date].reduce(
        (shown, value, at) => shown.replace(`%${at + 1}`, String(value)), tr(TablesText.entry));
      const watch = element("button", { name: "watch", textContent: tr(TablesText.watch) });
      watch.addEventListener("click", () => this.watch(entry.game));
      item.append(text, " ", watch);
      this.entries.append(item);
    }
    this.standing.textContent = listed.player
      ? tr(TablesText.standing).replace("%1", listed.player.rank).replace("%2", listed.player.score)
      : tr(TablesText.noStanding);
  }

  async watch(game) {
    const answer = await this.call(`/v1/games/${encodeURIComponent(game)}`);
    if (answer.status !== 200) {
      this.tellUnavailable(answer);
      return;
    }
    this.onWatch(answer.body, game);
  }

  // The name given to the server with the choice; unchecked again where the server did not take
  // it.
  async choosePublishing(publish, name = this.name()) {
    const answer = await this.call(`/v1/players/${encodeURIComponent(this.player())}`, {
      method: "PUT", type: "application/json", body: JSON.stringify({ name, publish }),
    });
    if (answer.status === 200) {
      await this.keep(this.engine.tablesSetPublishing(publish));
    } else {
      this.tellUnavailable(answer);
    }
    this.publish.checked = this.engine.tablesPublishing();
    this.showBoard();
  }

  async erase() {
    if (!(await askYesNo(tr(TablesText.eraseQuestion)))) {
      return;
    }
    const answer = await this.call(`/v1/players/${encodeURIComponent(this.player())}`, { method: "DELETE" });
    if (answer.status !== 204) {
      this.tellUnavailable(answer);
      return;
    }
    await this.keep(this.engine.tablesForget(newPlayer()));
    this.told.textContent = tr(TablesText.erased);
    this.publish.checked = false;
    this.showWaiting();
    this.showBoard();
  }

  // A session for the next game: its seed given to the engine, and its name published first
  // where the player chose so. False when the server gave none (the player is told why).
  async openSession(speed, board) {
    if (this.engine.tablesPublishing()) {
      await this.choosePublishing(true);
    }
    const answer = await this.call("/v1/sessions", {
      method: "POST", type: "application/json",
      body: JSON.stringify({ speed, board, player: this.player() }),
    });
    const session = this.json(answer);
    if (answer.status !== 201 || !this.engine.tablesSession(this.origin, session.id, String(session.seed))) {
      this.tellUnavailable(answer);
      return false;
    }
    return true;
  }

  // The lost game, where it was a session's: kept first, then sent.
  async gameEnded() {
    const kept = this.engine.tablesGameEnded();
    if (kept) {
      await this.keep(kept);
      this.showWaiting();
      await this.sendWaiting();
    }
  }

  // Every game waiting sent, each once at a time; those the server answered for leave.
  async sendWaiting() {
    for (const { server, session, log, score } of this.engine.tablesWaiting()) {
      if (server !== this.origin) {
        continue;
      }
      const answer = await this.call(`/v1/sessions/${encodeURIComponent(session)}/game`, {
        method: "POST", type: "application/octet-stream", body: log,
      });
      const { outcome, kept } = this.engine.tablesSettle(session, answer.status);
      if (outcome !== "waits") {
        await this.keep(kept);
      }
      if (outcome === "refused") {
        this.told.textContent = tr(TablesText.refused).replace("%1", String(score))
          .replace("%2", this.json(answer).error ?? String(answer.status));
      }
    }
    this.showWaiting();
    this.showBoard();
  }

  showWaiting() {
    this.waiting.textContent = this.engine.tablesWaitingText();
  }

  // A failure of the storage leaves the games waiting in the tab until the next change.
  keep(bytes) {
    return storage.keepTablesKeeping(bytes).catch(() => {});
  }
}
