// The game's message boxes: modal over the whole page, captioned "Velmor", answered with the
// mouse or the keyboard. Enter answers with the default button, Escape with the last one.
import { MessageBoxText, Title } from "./game_texts.js";
import { tr } from "./texts.js";

const Exclamation =
  '<svg class="icon" viewBox="0 0 32 32" aria-hidden="true"><path d="M16 2 31 29H1Z" ' +
  'fill="#f7d21e" stroke="#6b5300" stroke-width="1.5" stroke-linejoin="round"/>' +
  '<path d="M14.5 10h3l-.6 11h-1.8ZM14.5 23.5h3v3h-3Z" fill="#000"/></svg>';

function box(text, exclamation, labels) {
  const dialog = document.createElement("dialog");
  dialog.className = "messageBox";
  const caption = document.createElement("div");
  caption.className = "caption";
  caption.id = "messageBoxCaption";
  caption.textContent = Title;
  dialog.setAttribute("aria-labelledby", caption.id);
  const body = document.createElement("div");
  body.className = "body";
  if (exclamation) {
    body.insertAdjacentHTML("beforeend", Exclamation);
  }
  const message = document.createElement("p");
  message.textContent = text;
  message.style.margin = "0";
  message.id = "messageBoxText";
  dialog.setAttribute("aria-describedby", message.id);
  body.append(message);
  const buttons = document.createElement("div");
  buttons.className = "buttons";
  const answers = labels.map((label, index) => {
    const button = document.createElement("button");
    button.textContent = tr(label);
    button.value = String(index);
    buttons.append(button);
    return button;
  });
  dialog.append(caption, body, buttons);
  return { dialog, answers };
}

// Resolves with the index of the button that answered.
function ask(text, exclamation, labels) {
  const { dialog, answers } = box(text, exclamation, labels);
  document.body.append(dialog);
  return new Promise((resolve) => {
    const answer = (index) => {
      dialog.close();
      dialog.remove();
      resolve(index);
    };
    answers.forEach((button, index) => button.addEventListener("click", () => answer(index)));
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      answer(answers.length - 1);
    });
    // Keys answer the box alone: none reaches the game or the page behind it.
    dialog.addEventListener("keydown", (event) => event.stopPropagation());
    dialog.showModal();
    answers[0].focus();
  });
}

export function showMessage(text) {
  return ask(text, false, [MessageBoxText.ok]);
}

export function showExclamation(text) {
  return ask(text, true, [MessageBoxText.ok]);
}

// True for "Sim" (yes), the default answer.
export async function askYesNo(text) {
  return (await ask(text, true, [MessageBoxText.yes, MessageBoxText.no])) === 0;
}

export function messageBoxOpen() {
  return document.querySelector("dialog.messageBox[open]") !== null;
}
