// The page's texts are written in Portuguese, the game's own language; where the player's
// browser asks for a language the desktop program is translated into, they are shown in that
// one. The build makes translations.js from the desktop's translation files.
import translations from "./translations.js";

function chosenTable() {
  for (const tag of navigator.languages ?? [navigator.language]) {
    const language = tag.toLowerCase().split("-")[0];
    if (language === "pt") {
      return { language: "pt-BR", table: null };
    }
    if (translations[language]) {
      return { language, table: translations[language] };
    }
  }
  return { language: "pt-BR", table: null };
}

const chosen = chosenTable();

export const pageLanguage = chosen.language;

// The text in the player's language, or as written when it has no translation there.
export function tr(text) {
  return chosen.table?.[text] || text;
}
