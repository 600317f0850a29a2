// What the page shows until the menu stands: that the game is loading, and how far where that is
// known; or why it could not load, with a button to try again, which the page also does by itself
// once the network is back. It stands on the desktop where the windows will, in the browser's own
// face, as the game's faces may still be on their way.
import { PageTexts } from "./game_texts.js";
import { tr } from "./texts.js";

export class Arrival {
  constructor() {
    this.notice = document.createElement("div");
    this.notice.id = "arrival";
    this.text = document.createElement("p");
    this.text.setAttribute("role", "status");
    this.bar = document.createElement("progress");
    this.bar.setAttribute("aria-label", tr(PageTexts.loading));
    this.notice.append(this.text, this.bar);
    document.getElementById("desktop").append(this.notice);
    this.loading();
  }

  loading() {
    this.text.textContent = tr(PageTexts.loading);
    this.bar.hidden = false;
    this.bar.removeAttribute("value");
    this.notice.querySelector("button")?.remove();
  }

  // done of total, where total is known; otherwise the bar only shows that the page is at work.
  progress(done, total) {
    if (total > 0) {
      this.bar.max = total;
      this.bar.value = done;
    }
  }

  // The game could not load, as the text says: resolves when the player asks to try again or the
  // network is back.
  failed(text) {
    this.text.textContent = `${text} ${tr(PageTexts.triesAgain)}`;
    this.bar.hidden = true;
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = tr(PageTexts.tryAgain);
    this.notice.append(again);
    again.focus();
    return new Promise((resolve) => {
      const retry = () => {
        removeEventListener("online", retry);
        this.loading();
        resolve();
      };
      again.addEventListener("click", retry);
      addEventListener("online", retry);
    });
  }

  // Told without a bar, while the page goes elsewhere.
  tell(text) {
    this.text.textContent = text;
    this.bar.hidden = true;
  }

  remove() {
    this.notice.remove();
  }
}
