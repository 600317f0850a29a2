// The menu window "Velmor2": the three score tables, the name box, the speed and "JOGAR!", the
// title, the picture and the contact links, at the places of the desktop program's menu. What the
// tables hold, which speed is chosen and whether a name may start a game is the engine's to say.
import { ScoresFlags } from "./engine.js";
import { CreditLine, MenuText, Title } from "./game_texts.js";
import { MenuLayout } from "./layout.js";
import { showExclamation } from "./message_box.js";
import { keepOnScreen } from "./screen_fit.js";
import { settings } from "./settings.js";
import * as storage from "./storage.js";
import { tr } from "./texts.js";
import { hex, makeWindow, place, setFont, setLook } from "./window_frame.js";

const Controls = MenuLayout.controls;

// A picture drawn by the build at each pixel ratio, so that it stays sharp.
function drawn(name) {
  return {
    src: `art/${name}-1x.png`,
    srcset: ["1", "1.5", "2", "3"].map((ratio) => `art/${name}-${ratio}x.png ${ratio}x`).join(", "),
  };
}

function element(tag, properties = {}) {
  return Object.assign(document.createElement(tag), properties);
}

export class MenuWindow {
  // engine: the engine, whose menu this window shows; onPlay(): the game window is due;
  // onClose(): the player closed the menu, which ends the program; reserved: the page's controls
  // beside the window, whose room it keeps free.
  /** @param {import("./engine.js").VelmorEngine} engine */
  constructor(desktop, engine, { onPlay, onClose, reserved }) {
    this.engine = engine;
    this.onPlay = onPlay;
    this.reserved = reserved;
    this.speedNames = MenuText.speedNames.map(tr);
    const { frame, client } = makeWindow(desktop, {
      name: "Velmor2", caption: Title, place: MenuLayout.place, onClose,
    });
    this.frame = frame;
    this.client = client;
    // Shown once it holds what the stored file holds, as the desktop's menu is loaded before it
    // appears.
    this.frame.hidden = true;
    this.buildControls();
  }

  // In the order of the Tab key: the name box, the speed group, "JOGAR!", then the tables from
  // left to right; the pictures, labels and links take no focus.
  buildControls() {
    const c = this.client;
    c.setAttribute("aria-description", tr(MenuText.windowDescription));
    const image1 = place(element("img", { ...drawn("pieces"), alt: tr(MenuText.pictureName) }),
      "Image1", Controls.Image1.place);
    image1.setAttribute("aria-description", tr(MenuText.pictureDescription));
    const title = place(element("img", { ...drawn("title"), alt: Title }),
      "MSWordArt1", Controls.MSWordArt1.place);
    title.setAttribute("aria-description", tr(MenuText.titleDescription));
    // The credit line and the links size themselves to their texts from their top-left corners.
    const label1 = this.textLabel(element("div", { textContent: tr(CreditLine) }), "Label1");
    this.lblMail = this.link("lblMail", `mailto:${settings.contactMail}`, settings.contactMail,
      tr(MenuText.mailDescription));
    this.label3 = this.link("Label3", settings.contactHomepage, settings.contactHomepage,
      tr(MenuText.homepageDescription));

    const nameLabel = place(element("label", { textContent: tr(MenuText.nameLabel), htmlFor: "Text1" }),
      "Label2(3)", Controls.Label2[3].place);
    const limit = this.engine.nameLengthLimit();
    this.text1 = place(element("input", {
      type: "text", id: "Text1", autocomplete: "off", spellcheck: false,
    }), "Text1", Controls.Text1.place);
    this.text1.setAttribute("aria-description",
      tr(MenuText.nameDescription).replace("%1", limit));
    this.keptName = "";
    // An input method's text is judged when it is composed, as a whole.
    this.text1.addEventListener("input", (event) => {
      if (!event.isComposing) {
        this.refuseUnkeepable();
      }
    });
    this.text1.addEventListener("compositionend", () => this.refuseUnkeepable());

    const frame1 = place(element("fieldset"), "Frame1", Controls.Frame1.place);
    frame1.append(element("legend", { textContent: tr(MenuText.speed) }));
    this.option1 = Controls.Option1.map((option, index) => {
      const label = place(element("label"), `Option1(${index})`, option.place);
      const radio = element("input", { type: "radio", name: "Option1", value: String(index) });
      radio.dataset.name = `Option1(${index})`;
      radio.setAttribute("aria-description",
        tr(MenuText.optionDescription).replace("%1", tr(MenuText.speedAdjectives[index])));
      radio.addEventListener("change", () => this.option1Click(index));
      label.append(radio, this.speedNames[index]);
      frame1.append(label);
      return radio;
    });
    this.option1[1].checked = true;

    this.command1 = this.playButton(
      element("button", { type: "button", textContent: tr(MenuText.play) }));
    this.command1.setAttribute("aria-description",
      tr(MenuText.playDescription));
    this.command1.addEventListener("click", () => this.command1Click());

    c.append(image1, title, label1, this.lblMail, this.label3, nameLabel, this.text1, frame1,
      this.command1);
    this.list1 = [];
    this.list2 = [];
    Controls.List1.forEach((_, index) => this.buildTable(index));
    // Enter anywhere in the window presses "JOGAR!", the window's default button.
    c.addEventListener("keydown", (event) => {
      if (event.key === "Enter" && !(event.target instanceof HTMLAnchorElement)) {
        event.preventDefault();
        this.command1Click();
      }
    });
  }

  // A label in the layout's look, from its top-left corner as wide as its text, its one line as
  // high as its place.
  textLabel(node, name) {
    const control = Controls[name];
    setLook(place(node, name, control.place), control);
    node.style.width = "auto";
    node.style.lineHeight = `${control.place.height}px`;
    return node;
  }

  link(name, href, text, description) {
    const link = this.textLabel(element("a", { href, textContent: text, tabIndex: -1 }), name);
    link.target = "_blank";
    link.rel = "noopener";
    link.setAttribute("aria-description", description);
    return link;
  }

  // "JOGAR!": a flat face inside a raised edge, whose sides swap colours while it is pressed.
  playButton(button) {
    const { place: where, font, face, edge } = Controls.Command1;
    setFont(place(button, "Command1", where), font);
    button.style.background = hex(face);
    button.style.borderWidth = `${edge.width}px`;
    button.style.setProperty("--light", hex(edge.light));
    button.style.setProperty("--dark", hex(edge.dark));
    return button;
  }

  // A level's heading, its score list and its name list; the score list stands left of the name
  // list and the pair scrolls as one, so every score stays beside its name.
  buildTable(index) {
    const level = this.speedNames[index];
    const adjective = tr(MenuText.speedAdjectives[index]);
    const heading = place(element("div", { textContent: level }), `Label2(${index})`,
      Controls.Label2[index].place);
    heading.setAttribute("aria-hidden", "true");
    const scores = this.list(`List1(${index})`, Controls.List1[index]);
    scores.setAttribute("aria-label", tr(MenuText.scoresName).replace("%1", level));
    scores.setAttribute("aria-description",
      tr(MenuText.scoresDescription).replace("%1", adjective));
    const names = this.list(`List2(${index})`, Controls.List2[index]);
    names.setAttribute("aria-label", tr(MenuText.namesName).replace("%1", level));
    names.setAttribute("aria-description",
      tr(MenuText.namesDescription)
        .replace("%1", adjective));
    names.addEventListener("change", () => this.list2Click(index));
    names.addEventListener("click", () => this.list2Click(index));
    scores.addEventListener("scroll", () => { names.scrollTop = scores.scrollTop; });
    names.addEventListener("scroll", () => { scores.scrollTop = names.scrollTop; });
    this.client.append(heading, scores, names);
    this.list1.push(scores);
    this.list2.push(names);
  }

  list(name, { place: where, background, color }) {
    const list = place(element("select", { size: 2 }), name, where);
    list.style.background = hex(background);
    list.style.color = hex(color);
    return list;
  }

  // The tables, the speed and the name as the engine read them from the stored file. A damaged
  // file is kept aside at once, before any game could replace it, and told when the window shows,
  // as a file the storage could not give is.
  async load() {
    const menu = await this.readTables();
    this.option1[menu.speedLevel - 1].checked = true;
    this.putName(menu.playerName);
  }

  // Another tab changed the stored file: the tables show what it holds now; the name box and the
  // speed stay as the player left them.
  async refresh() {
    await this.readTables();
    if (this.notice) {
      await this.show();
    }
  }

  async readTables() {
    /** @type {ReturnType<import("./engine.js").VelmorEngine["loadMenu"]> | null} */
    let menu = null;
    this.notice = "";
    try {
      const copy = await storage.readScoreFile((bytes) => {
        menu = this.engine.loadMenu(bytes);
        return Boolean(menu.flags & ScoresFlags.damaged);
      });
      if (menu.flags & ScoresFlags.tell) {
        this.notice = this.engine.damageMessage(copy);
      }
    } catch (failure) {
      if (menu) {
        // Read, but its copy could not be kept: the damage is told without one.
        this.notice = menu.flags & ScoresFlags.tell ? this.engine.damageMessage("") : "";
      } else {
        menu = this.engine.loadMenu(null);
        this.notice = this.engine.cannotReadMessage(storage.failureKind(failure));
      }
    }
    menu.tables.forEach((rows, index) => {
      this.list1[index].replaceChildren();
      this.list2[index].replaceChildren();
      for (const row of rows) {
        this.list1[index].append(new Option(String(row.score)));
        // A long name is cut at the list's edge; its tooltip tells it whole.
        const name = new Option(row.name);
        name.title = row.name;
        this.list2[index].append(name);
      }
    });
    return menu;
  }

  // Shown, the window gives the name box the focus; a damaged score file is told first.
  async show() {
    if (this.frame.hidden) {
      this.frame.hidden = false;
      keepOnScreen(this.frame, this.client, { reserved: this.reserved });
    }
    this.text1.focus();
    if (this.notice) {
      const notice = this.notice;
      this.notice = "";
      await showExclamation(notice);
      this.text1.focus();
    }
  }

  // The player's choice of a speed sends the focus back to the name box.
  option1Click(index) {
    this.engine.chooseSpeed(index + 1);
    this.text1.focus();
  }

  list2Click(index) {
    const selected = this.list2[index].selectedOptions[0];
    this.putName(selected ? selected.text : "");
  }

  putName(name) {
    this.text1.value = name;
    this.keptName = name;
  }

  // Only what the score file can keep may be typed: the engine says which edit the name box
  // takes, and one that it refuses is undone.
  refuseUnkeepable() {
    if (this.engine.nameBoxTakes(this.keptName, this.text1.value)) {
      this.keptName = this.text1.value;
    } else {
      this.text1.value = this.keptName;
    }
  }

  async command1Click() {
    if (await this.acceptPlayer()) {
      this.onPlay();
    }
  }

  // Whether the name box's name is one to play under; where it is not, the player is told.
  async acceptPlayer() {
    if (this.engine.play(this.text1.value)) {
      return true;
    }
    await showExclamation(tr(MenuText.noName));
    this.text1.focus();
    return false;
  }

  // The name the box holds, as the tables publish it.
  name() {
    return this.text1.value.trim();
  }

  close() {
    this.frame.remove();
  }
}
