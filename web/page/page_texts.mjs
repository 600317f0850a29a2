// The texts only the page shows: the closing control's name and the score file's controls. They
// are marked as the rules' texts are, so the translation files carry them beside the desktop's
// (a module file, which the translation tool reads as one).
const Marked = (context, text) => text;

export const PageTexts = {
  close: Marked("Page", "Fechar"),
  scoreFile: Marked("Page", "Arquivo de recordes"),
  download: Marked("Page", "Baixar %1"),
  load: Marked("Page", "Carregar %1"),
};
