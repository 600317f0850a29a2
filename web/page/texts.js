// The page's texts are written in Portuguese, the game's own language; where the player's
// browser asks for a language the desktop program is translated into, they are shown in that
// one, chosen by the same rule as the desktop's. The build makes translations.js from the
// desktop's translation files.
import translations from "./translations.js";

let table = null;

// The language of the browser's languages that the page speaks, from now on; the engine tells its
// own messages in it too. Gives the language's tag for the document.
export function chooseLanguage(engine) {
  const language = engine.chooseLanguage(navigator.languages ?? [navigator.language],
    Object.keys(translations));
  table = translations[language] ?? null;
  for (const [source, translation] of Object.entries(table ?? {})) {
    engine.translate(source, translation);
  }
  return language === "pt" ? "pt-BR" : language;
}

// Until the engine has come, the page speaks the first of the browser's languages that it has, by
// their language part, or English: the engine's own rule, for the texts the page tells before the
// engine can choose (its loading, and why it could not load).
export function chooseLanguageBeforeEngine() {
  const spoken = ["pt", ...Object.keys(translations)];
  const language = (navigator.languages ?? [navigator.language])
    .map((tag) => tag.split(/[-_.@]/)[0].toLowerCase()).find((code) => spoken.includes(code)) ?? "en";
  table = translations[language] ?? null;
}

// The text in the player's language, or as written when it has no translation there.
export function tr(text) {
  return table?.[text] || text;
}
