// The page: the engine, the menu window first, a game window for each game, the score file kept
// in the browser. ?seed=N draws the pieces from N, as the desktop program's --seed N does.
import { loadEngine, ScoresFlags } from "./engine.js";
import { GameWindow } from "./game_window.js";
import { MenuLayout } from "./layout.js";
import { MenuWindow } from "./menu_window.js";
import { showExclamation } from "./message_box.js";
import { PageTexts } from "./page_texts.mjs";
import { SoundPlayer } from "./sound.js";
import * as storage from "./storage.js";
import { chooseLanguage, tr } from "./texts.js";

class Page {
  /** @param {import("./engine.js").VelmorEngine} engine */
  constructor(engine) {
    this.engine = engine;
    this.desktop = document.getElementById("desktop");
    this.sound = new SoundPlayer();
    storage.nameScoreFile(engine.fileName());
    this.buildScoreFileControls();
  }

  async showMenuWindow() {
    this.menu = new MenuWindow(this.desktop, this.engine, {
      onPlay: () => this.startGame(),
      onClose: () => this.end(),
    });
    await this.menu.load();
    this.fileControls.hidden = false;
    this.menu.show();
  }

  startGame() {
    this.sound.open();
    this.menu.close();
    this.menu = null;
    this.fileControls.hidden = true;
    this.game = new GameWindow(this.desktop, this.engine, this.sound, {
      onEnd: () => this.endGame(),
      onQuit: () => this.end(),
    });
  }

  // The end sound and the beep, the well held still a moment (the page itself goes on), the
  // result recorded in the stored file read afresh under the lock, and the menu again.
  async endGame() {
    this.sound.play("gameover.wav");
    this.sound.beep();
    await new Promise((resolve) => setTimeout(resolve, this.engine.endPause()));
    let damage = "";
    await storage.withScoreFile(async (bytes) => {
      const result = this.engine.record(bytes);
      if (result.flags & ScoresFlags.damaged) {
        const copy = await storage.keepAside(bytes, (number) => this.engine.copyName(number));
        if (result.flags & ScoresFlags.tell) {
          damage = this.engine.damageMessage(copy);
        }
      }
      return result.bytes;
    });
    if (damage) {
      await showExclamation(damage);
    }
    this.game.close();
    this.game = null;
    await this.showMenuWindow();
  }

  // The program has ended: the desktop keeps only the program's icon, which starts it again.
  end() {
    this.menu?.close();
    this.menu = null;
    this.fileControls.hidden = true;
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
  // or another loaded in its place (the menu then shows what it holds).
  buildScoreFileControls() {
    this.fileControls = document.getElementById("scoreFile");
    this.fileControls.style.paddingInline = `${MenuLayout.place.x}px`;
    this.fileControls.setAttribute("aria-label", tr(PageTexts.scoreFile));
    const download = document.createElement("button");
    download.textContent = tr(PageTexts.download).replace("%1", this.engine.fileName());
    download.addEventListener("click", () => storage.downloadScoreFile());
    const chooser = document.createElement("input");
    chooser.type = "file";
    chooser.hidden = true;
    chooser.addEventListener("change", async () => {
      if (chooser.files.length) {
        await storage.loadScoreFile(chooser.files[0]);
        this.engine.scoreFileReplaced();
        chooser.value = "";
        this.menu?.close();
        this.showMenuWindow();
      }
    });
    const load = document.createElement("button");
    load.textContent = tr(PageTexts.load).replace("%1", this.engine.fileName());
    load.addEventListener("click", () => chooser.click());
    this.fileControls.append(download, load, chooser);
  }
}

// Every face the page's style declares, taken at once from what the HTML preloads, not when the
// menu's first layout asks for it: the menu is drawn in them from its first frame.
const faces = Promise.all([...document.fonts].map((face) => face.load()));
const engine = await loadEngine();
document.documentElement.lang = chooseLanguage(engine);
const seed = new URLSearchParams(location.search).get("seed");
if (seed !== null) {
  engine.setSeed(seed);
}
await new Page(engine).showMenuWindow();
// Ready when the player sees it whole: the faces are shown blank until they arrive.
await faces;
document.body.dataset.ready = "menu";
performance.mark("menu ready");
// The files for offline play are fetched once the menu is up, not in the way of its own.
import("./register-offline.js");
