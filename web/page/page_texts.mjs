// The texts only the page shows: the closing control's name, the score file's controls, what the
// page tells of its storage, of its own loading and of a new version, and the names of the
// controls a touch screen plays with. They are
// marked as the rules' texts are, so the translation files carry them beside the desktop's (a
// module file, which the translation tool reads as one).
const Marked = (context, text) => text;

export const PageTexts = {
  close: Marked("Page", "Fechar"),
  scoreFile: Marked("Page", "Arquivo de recordes"),
  download: Marked("Page", "Baixar %1"),
  load: Marked("Page", "Carregar %1"),
  tooLarge: Marked("Page", "O arquivo %1 é grande demais para ser um arquivo de recordes."),
  replace: Marked("Page",
    "Os recordes guardados serão trocados pelos do arquivo %1, e os de agora ficarão numa cópia. Continuar?"),
  storageRefused: Marked("Page",
    "Este navegador não deixa a página guardar dados: os recordes valerão só enquanto esta aba estiver aberta. Baixe o arquivo de recordes para não perdê-los."),
  keptForGood: Marked("Page", "Os recordes ficam guardados neste navegador."),
  mayGo: Marked("Page",
    "O navegador pode apagar os recordes se lhe faltar espaço, e uma janela privativa os apaga ao ser fechada: baixe o arquivo de recordes para guardá-los."),
  tabOnly: Marked("Page", "Os recordes valem só enquanto esta aba estiver aberta."),
  copies: Marked("Page", "Cópias guardadas"),
  touchControls: Marked("Page", "Controles do jogo"),
  shiftLeft: Marked("Page", "Mover para a esquerda"),
  turn: Marked("Page", "Girar"),
  shiftRight: Marked("Page", "Mover para a direita"),
  drop: Marked("Page", "Derrubar"),
  pause: Marked("Page", "Pausar"),
  loading: Marked("Page", "Carregando o jogo…"),
  cannotLoad: Marked("Page", "Não foi possível carregar o jogo: %1."),
  connectionFailed: Marked("Page", "a conexão falhou"),
  serverAnswered: Marked("Page", "o servidor respondeu com o erro %1"),
  engineDamaged: Marked("Page", "o arquivo do jogo chegou incompleto ou é de outra versão"),
  triesAgain: Marked("Page", "A página tentará de novo sozinha quando a rede voltar."),
  tryAgain: Marked("Page", "Tentar de novo"),
  openingNewer: Marked("Page",
    "Os recordes guardados neste navegador são de uma versão mais nova do jogo: a página será recarregada para abri-la."),
};
