// The page: the engine, the menu window first, a game window for each game, the score file kept
// in the browser. ?seed=N draws the pieces from N, as the desktop program's --seed N does.
import { loadEngine } from "./engine.js";
import { GameWindow } from "./game_window.js";
import { MenuWindow } from "./menu_window.js";
import { showExclamation } from "./message_box.js";
import { SoundPlayer } from "./sound.js";
import * as storage from "./storage.js";
import { pageLanguage, tr } from "./texts.js";

// The end of a game holds the well still for this long before the result is recorded.
const EndPause = 500;

class Page {
  constructor(engine) {
    this.engine = engine;
    this.desktop = document.getElementById("desktop");
    this.sound = new SoundPlayer();
    this.buildScoreFileControls();
  }

  showMenuWindow() {
    const bytes = storage.readScoreFile();
    this.engine.readScoreFile(bytes);
    this.menu = new MenuWindow(this.desktop, this.engine, {
      onPlay: () => this.startGame(),
      onClose: () => this.end(),
    });
    // A damaged file is kept aside before anything can replace it.
    if (this.engine.scoreFileDamaged()) {
      this.menu.damageMessage = this.engine.damageMessage(storage.keepAside(bytes));
    }
    this.menu.show();
    this.fileControls.hidden = false;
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
    this.sound.beep();
    await new Promise((resolve) => setTimeout(resolve, EndPause));
    let damaged = null;
    await storage.withScoreFile((bytes) => {
      const result = this.engine.recordGame(bytes);
      if (result.damaged) {
        damaged = this.engine.damageMessage(storage.keepAside(bytes));
      }
      return result.bytes;
    });
    if (damaged) {
      await showExclamation(damaged);
    }
    this.game.close();
    this.game = null;
    this.showMenuWindow();
  }

  // The program has ended: the desktop keeps only the program's icon, which starts it again.
  end() {
    this.menu?.close();
    this.fileControls.hidden = true;
    const again = document.createElement("button");
    again.id = "ended";
    again.innerHTML = '<img src="art/icon-32.png" alt="">Velmor';
    again.addEventListener("click", () => {
      again.remove();
      this.showMenuWindow();
    });
    this.desktop.append(again);
    again.focus();
  }

  // Below the desktop, while the menu is open: the score file downloaded, or another loaded in
  // its place (the menu then shows what it holds).
  buildScoreFileControls() {
    this.fileControls = document.getElementById("scoreFile");
    this.fileControls.setAttribute("aria-label", tr("Arquivo de recordes"));
    const download = document.createElement("button");
    download.textContent = tr("Baixar Velmor.dat");
    download.addEventListener("click", () => storage.downloadScoreFile());
    const chooser = document.createElement("input");
    chooser.type = "file";
    chooser.hidden = true;
    chooser.addEventListener("change", async () => {
      if (chooser.files.length) {
        await storage.loadScoreFile(chooser.files[0]);
        chooser.value = "";
        this.menu?.close();
        this.showMenuWindow();
      }
    });
    const load = document.createElement("button");
    load.textContent = tr("Carregar Velmor.dat");
    load.addEventListener("click", () => chooser.click());
    this.fileControls.append(download, load, chooser);
  }
}

document.documentElement.lang = pageLanguage;
const seed = new URLSearchParams(location.search).get("seed");
const page = new Page(await loadEngine(seed));
page.showMenuWindow();
document.body.dataset.ready = "menu";
