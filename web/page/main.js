// The page: the engine, the menu window first, a game window for each game, the score file kept
// in the browser. ?seed=N draws the pieces from N, as the desktop program's --seed N does.
import { Arrival } from "./arrival.js";
import { loadEngine } from "./engine.js";
import { PageTexts } from "./game_texts.js";
import { GameWindow } from "./game_window.js";
import { MenuLayout } from "./layout.js";
import { MenuWindow } from "./menu_window.js";
import { askYesNo, messageBoxOpen, showExclamation } from "./message_box.js";
import { SharedTables, tablesOrigin } from "./shared_tables.js";
import { SoundPlayer } from "./sound.js";
import * as storage from "./storage.js";
import { chooseLanguage, chooseLanguageBeforeEngine, tr } from "./texts.js";

class Page {
  /** @param {import("./engine.js").VelmorEngine} engine */
  constructor(engine, { storageRefused }) {
    this.engine = engine;
    this.desktop = document.getElementById("desktop");
    this.sound = new SoundPlayer(engine.sounds());
    storage.nameScoreFile(engine.fileName(), (same, taken) => engine.copyName(same, taken));
    storage.limitScoreFiles(engine.largestScoreFile());
    engine.setHost(this.runHost());
    // A browser that refuses the page any storage is told of once, at the first menu.
    this.notice = storageRefused ? tr(PageTexts.storageRefused) : "";
    this.buildScoreFileControls();
    this.buildSharedTables();
    storage.onChangeElsewhere(() => this.menu?.refresh().then(() => this.showStoredFiles()));
    // A newer version of the game in another tab has taken the stored files: this page opens it
    // at once from the menu, or once the game being played has ended.
    storage.onNewerVersion(() => {
      this.newer = true;
      if (this.menu && !messageBoxOpen()) {
        this.openNewerVersion();
      }
    });
  }

  async openNewerVersion() {
    await showExclamation(tr(PageTexts.openingNewer));
    reloadForNewerVersion();
  }

  // The menu, or where a newer version has taken the stored files meanwhile, that version.
  async showMenuWindow() {
    if (this.newer) {
      await this.openNewerVersion();
      return;
    }
    this.menu = new MenuWindow(this.desktop, this.engine, {
      onPlay: () => this.startGame(),
      onClose: () => this.end(),
      reserved: this.fileControls,
    });
    await this.menu.load();
    this.fileControls.hidden = false;
    this.showSharedTables(true);
    this.showStoredFiles();
    const shown = this.menu.show();
    if (this.notice) {
      const notice = this.notice;
      this.notice = "";
      shown.then(() => showExclamation(notice)).then(() => this.menu?.show());
    }
  }

  startGame() {
    this.sound.open();
    this.menu.close();
    this.menu = null;
    this.fileControls.hidden = true;
    this.showSharedTables(false);
    this.game = new GameWindow(this.desktop, this.engine, { onQuit: () => this.end() });
  }

  // What the run asks of the page, as the engine calls it: the page goes on through the pause,
  // the storage's transaction and a message box, and tells the engine when each is over.
  runHost() {
    const engine = this.engine;
    return {
      playSound: (name) => this.sound.play(name),
      beep: () => {
        this.sound.beep();
        this.sound.buzz();
      },
      pause: (milliseconds) => setTimeout(() => engine.pauseOver(), milliseconds),
      record: () => this.recordGame(),
      keepGameLog: () => this.keepGameLog(),
      showMessage: (text) => showExclamation(text).then(() => engine.messageClosed()),
      showMenuWindow: () => this.showMenuWindow(),
      closeGameWindow: () => {
        this.game.close();
        this.game = null;
      },
    };
  }

  // The lost game recorded in the stored file read afresh, in one transaction; the engine hears
  // whether it was stored, and where damaged bytes were kept.
  async recordGame() {
    let changed = false;
    let copy;
    try {
      copy = await storage.recordInScoreFile((bytes) => {
        const step = this.engine.record(bytes);
        changed = step.store !== null;
        return step;
      });
    } catch (failure) {
      this.engine.recordFailed(this.failureKind(failure));
      return;
    }
    // At the page's first record the browser is asked, once, to keep the records for good.
    if (changed && !this.keepAsked) {
      this.keepAsked = true;
      this.askToKeep = true;
    }
    this.engine.recorded(copy);
  }

  // The lost game's log kept beside the score file, in one transaction after the record, so that
  // the tables tell which logs hold their places; the engine hears whether it was kept.
  async keepGameLog() {
    // A session's game goes to the table server, whether or not the log is kept here too.
    this.tables?.gameEnded();
    try {
      await storage.keepGameLog(this.engine.lostGame(), (names) => this.engine.gameLogsToForget(names));
    } catch (failure) {
      this.engine.gameLogFailed(this.failureKind(failure));
      return;
    }
    this.engine.gameLogKept();
  }

  // The kind of a failed change of the stored files; a newer version's files are opened in that
  // version once the player has been told.
  failureKind(failure) {
    const kind = storage.failureKind(failure);
    this.newer ||= kind === "newer";
    return kind;
  }

  // Why a change of the stored files failed, in the desktop's words.
  cannotWriteMessage(failure) {
    return this.engine.cannotWriteMessage(this.failureKind(failure));
  }

  // The program has ended: the desktop keeps only the program's icon, which starts it again.
  end() {
    this.menu?.close();
    this.menu = null;
    this.fileControls.hidden = true;
    this.showSharedTables(false);
    const again = document.createElement("button");
    again.id = "ended";
    again.style.left = `${MenuLayout.place.x}px`;
    again.style.top = `${MenuLayout.place.y}px`;
    again.innerHTML = '<img src="art/icon.svg" alt="">Velmor';
    again.addEventListener("click", () => {
      again.remove();
      this.showMenuWindow();
    });
    this.desktop.append(again);
    again.focus();
  }

  // Below the desktop, in line with the menu, while the menu is open: the score file downloaded,
  // or another loaded in its place (the menu then shows what it holds), the copies kept of
  // earlier files, and whether the browser keeps the records for good.
  buildScoreFileControls() {
    this.fileControls = document.getElementById("scoreFile");
    this.fileControls.style.setProperty("--menu-x", `${MenuLayout.place.x}px`);
    this.fileControls.setAttribute("aria-label", tr(PageTexts.scoreFile));
    const fileName = this.engine.fileName();
    const download = this.downloadButton(fileName, () => this.engine.emptyScoreFile());
    const chooser = document.createElement("input");
    chooser.type = "file";
    chooser.hidden = true;
    chooser.addEventListener("change", async () => {
      const [file] = chooser.files;
      chooser.value = "";
      if (file) {
        await this.loadChosenFile(file);
      }
    });
    const load = document.createElement("button");
    load.textContent = tr(PageTexts.load).replace("%1", fileName);
    load.addEventListener("click", () => chooser.click());
    this.copies = document.createElement("span");
    this.copies.setAttribute("role", "group");
    this.copies.setAttribute("aria-label", tr(PageTexts.copies));
    this.keeping = document.createElement("span");
    this.keeping.setAttribute("role", "status");
    this.fileControls.append(download, load, chooser, this.watchControl(), this.copies, this.keeping);
  }

  // A game's log the player chooses, a file the desktop kept, shown again in the game window. The
  // chooser is made for each choice and never joins the page, whose one file control is the score
  // file's.
  watchControl() {
    const watch = document.createElement("button");
    watch.textContent = tr(PageTexts.watch);
    watch.addEventListener("click", () => {
      const chooser = document.createElement("input");
      chooser.type = "file";
      chooser.accept = ".velmorgame";
      chooser.addEventListener("change", () => chooser.files[0] && this.watch(chooser.files[0]));
      chooser.click();
    });
    return watch;
  }

  // One that is not a whole game is told, and the menu stays.
  async watch(file) {
    // Past the largest log, the bytes read are enough to be refused as too large.
    const bytes = new Uint8Array(await file.slice(0, this.engine.largestGameLog() + 1).arrayBuffer());
    await this.watchGame(bytes, file.name);
  }

  // A game's log shown again in the game window; the name tells the player which, where it is
  // not a whole game's.
  async watchGame(bytes, name = "") {
    const refused = this.engine.replay(bytes);
    if (refused) {
      const places = [name, refused];
      await showExclamation(tr(PageTexts.notAWholeGame).replace(/%([12])/g, (_, n) => places[n - 1]));
      this.menu?.show();
      return;
    }
    this.startGame();
  }


  // The site's table server's shared tables, below the score file's controls while the menu is
  // open; none where the site has no server.
  buildSharedTables() {
    const origin = tablesOrigin();
    if (!origin) {
      return;
    }
    this.tables = new SharedTables(this.engine, origin, {
      onPlay: (speed, board) => this.playOnTables(speed, board),
      onWatch: (log, game) => this.watchGame(log, game),
      name: () => this.menu?.name() ?? "",
    });
    this.tables.section.style.setProperty("--menu-x", `${MenuLayout.place.x}px`);
    this.tables.section.hidden = true;
    this.fileControls.after(this.tables.section);
    this.tables.open();
  }

  showSharedTables(shown) {
    if (this.tables) {
      this.tables.section.hidden = !shown;
    }
  }

  // A game on a session of the board, for the menu's name as its play button takes it, at the
  // board's speed.
  async playOnTables(speed, board) {
    if (!this.menu || !(await this.menu.acceptPlayer())) {
      return;
    }
    this.engine.chooseSpeed(speed);
    if (await this.tables.openSession(speed, board)) {
      this.startGame();
    }
  }

  // A stored file as a download; fallback() gives its bytes while none is stored.
  downloadButton(name, fallback = () => new Uint8Array()) {
    const button = document.createElement("button");
    button.textContent = tr(PageTexts.download).replace("%1", name);
    button.addEventListener("click", () => storage.downloadFile(name, fallback)
      .catch((failure) => showExclamation(this.engine.cannotReadMessage(storage.failureKind(failure)))));
    return button;
  }

  // The copies kept beside the score file, each downloadable, and whether the browser keeps the
  // records for good; after the first record it is asked to.
  async showStoredFiles() {
    const names = await storage.storedNames().catch(() => []);
    this.copies.replaceChildren(...this.engine.copiesInOrder(names).map((name) => this.downloadButton(name)));
    const keeping = await storage.persistence({ ask: this.askToKeep === true });
    this.askToKeep = false;
    this.keeping.textContent = tr({ kept: PageTexts.keptForGood, mayGo: PageTexts.mayGo,
      tab: PageTexts.tabOnly }[keeping]);
  }

  // A file the player chose, in place of the stored one: refused when it is larger than any score
  // file, and asked about when it would replace stored records, which are kept as a copy. The
  // menu then shows what the new file holds, its damage told.
  async loadChosenFile(file) {
    const fileName = this.engine.fileName();
    if (file.size > this.engine.largestScoreFile()) {
      await showExclamation(tr(PageTexts.tooLarge).replace("%1", file.name));
      this.menu?.show();
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    // Where the storage cannot say whether records are stored, the player is asked all the same.
    const replacing = await storage.storedNames().then((names) => names.includes(fileName), () => true);
    if (replacing && !(await askYesNo(tr(PageTexts.replace).replace("%1", file.name)))) {
      this.menu?.show();
      return;
    }
    try {
      await storage.replaceScoreFile(bytes);
      this.engine.scoreFileReplaced();
    } catch (failure) {
      await showExclamation(this.cannotWriteMessage(failure));
    }
    this.menu?.close();
    await this.showMenuWindow();
  }
}

// The page arrives: its loading shown at once, in the browser's language until the engine can
// choose; the engine, tried again after a failure as the player or the network asks; the
// storage, unless it belongs to a newer version of the game; then the menu.
chooseLanguageBeforeEngine();
const arrival = new Arrival();
// Every face the page's style declares, taken at once from what the HTML preloads, not when the
// menu's first layout asks for it: the menu is drawn in them from its first frame.
const faces = Promise.all([...document.fonts].map((face) => face.load()));
const engine = await arrivingEngine();
document.documentElement.lang = chooseLanguage(engine);
const seed = new URLSearchParams(location.search).get("seed");
if (seed !== null) {
  engine.setSeed(seed);
}
const storageRefused = await storage.storageRefused().catch(() => meetNewerVersion());
forgetReloadForNewerVersion();
await new Page(engine, { storageRefused }).showMenuWindow();
arrival.remove();
// Ready when the player sees it whole: the faces are shown blank until they arrive.
await faces;
document.body.dataset.ready = "menu";
performance.mark("menu ready");
// The files for offline play are fetched once the menu is up, not in the way of its own.
import("./register-offline.js");

// The engine, loaded again after each failure once the player or the network asks.
async function arrivingEngine() {
  for (;;) {
    try {
      return await loadEngine((received, total) => arrival.progress(received, total));
    } catch (failure) {
      const { reason } = /** @type {import("./engine.js").LoadFailure} */ (failure);
      await arrival.failed(tr(PageTexts.cannotLoad).replace("%1", loadFailureReason(reason)));
    }
  }
}

// Why the engine could not load, in the player's words.
function loadFailureReason(reason) {
  if (reason === "connection") {
    return tr(PageTexts.connectionFailed);
  }
  if (reason === "damaged") {
    return tr(PageTexts.engineDamaged);
  }
  return tr(PageTexts.serverAnswered).replace("%1", reason);
}

// The stored files are a newer version's: the page reloads once to get that version. Where the
// reload brought this one again (the site went back to an older version, or is out of reach), it
// says so and tries again when asked or when the network is back; it never puts files of the tab
// in the place of records that exist.
/** @returns {Promise<never>} */
async function meetNewerVersion() {
  if (!reloadedForNewerVersion()) {
    arrival.tell(tr(PageTexts.openingNewer));
    reloadForNewerVersion();
  } else {
    await arrival.failed(engine.cannotReadMessage("newer"));
    location.reload();
  }
  return new Promise(() => {});
}

// Whether this tab has reloaded to open a newer version, kept in its place in the tab's history,
// which a reload keeps.
function reloadedForNewerVersion() {
  return history.state?.reloadedForNewer === true;
}

function reloadForNewerVersion() {
  history.replaceState({ ...history.state, reloadedForNewer: true }, "");
  location.reload();
}

function forgetReloadForNewerVersion() {
  if (reloadedForNewerVersion()) {
    history.replaceState({ ...history.state, reloadedForNewer: false }, "");
  }
}
