// The texts only the page shows: the closing control's name, the score file's controls and the
// names of the controls a touch screen plays with. They are marked as the rules' texts are, so
// the translation files carry them beside the desktop's (a module file, which the translation
// tool reads as one).
const Marked = (context, text) => text;

export const PageTexts = {
  close: Marked("Page", "Fechar"),
  scoreFile: Marked("Page", "Arquivo de recordes"),
  download: Marked("Page", "Baixar %1"),
  load: Marked("Page", "Carregar %1"),
  touchControls: Marked("Page", "Controles do jogo"),
  shiftLeft: Marked("Page", "Mover para a esquerda"),
  turn: Marked("Page", "Girar"),
  shiftRight: Marked("Page", "Mover para a direita"),
  drop: Marked("Page", "Derrubar"),
  pause: Marked("Page", "Pausar"),
};
