#pragma once

// Every text the player reads or hears, written once in Portuguese, the game's own language: the
// windows and their message boxes, what a screen reader speaks, the score file's messages and
// reasons, the page's own controls, the command line's help and mistakes. The desktop reads them
// from here and the page from a module the build makes of them, so the two never part. Each is
// marked for the translators under its context (its window's class, or the Context beside it),
// where it is translated once for every front-end; a value goes into a text at %1 (and %2), the
// toolkit's own places. No toolkit here, so that the rules and the page's build can read them.

#include <array>

namespace velmor::text {

// Marks a text for the translators under a context; the text is the value.
constexpr const char* Marked(const char* /*context*/, const char* text) {
    return text;
}

// The game's name: the windows' and the message boxes' title, the same in every language.
inline constexpr const char* Title = "Velmor";
// The credit line both windows show, under its context.
inline constexpr const char* CreditLineContext = "velmor::Settings";
inline constexpr const char* CreditLine = Marked("velmor::Settings", "Feito pela equipe Velmor");

namespace menu {
// The three speeds, slow to fast: the options' captions and the tables' headings.
inline constexpr std::array<const char*, 3> SpeedNames{
    Marked("velmor::MenuWindow", "Lento"),
    Marked("velmor::MenuWindow", "Médio"),
    Marked("velmor::MenuWindow", "Rápido"),
};
// The same speeds as the words that describe a speed ("Velocidade lenta").
inline constexpr std::array<const char*, 3> SpeedAdjectives{
    Marked("velmor::MenuWindow", "lenta"),
    Marked("velmor::MenuWindow", "média"),
    Marked("velmor::MenuWindow", "rápida"),
};
inline constexpr const char* NameLabel = Marked("velmor::MenuWindow", "Nome:");
inline constexpr const char* Speed = Marked("velmor::MenuWindow", "Velocidade");
inline constexpr const char* Play = Marked("velmor::MenuWindow", "JOGAR!");
inline constexpr const char* NoName =
    Marked("velmor::MenuWindow", "Você deve especificar um nome.");

// What a screen reader says of the window and its controls.
inline constexpr const char* WindowDescription =
    Marked("velmor::MenuWindow", "Recordes, nome do jogador e velocidade da partida");
inline constexpr const char* PictureName = Marked("velmor::MenuWindow", "Três peças");
inline constexpr const char* PictureDescription =
    Marked("velmor::MenuWindow", "Ilustração: um T magenta, uma barra verde-azulada e um "
                                 "zigue-zague azul-claro, em relevo sobre fundo cinza");
inline constexpr const char* TitleDescription =
    Marked("velmor::MenuWindow", "Título do jogo em letras decorativas");
inline constexpr const char* MailDescription =
    Marked("velmor::MenuWindow", "Escrever um e-mail para a equipe");
inline constexpr const char* HomepageDescription =
    Marked("velmor::MenuWindow", "Abrir a página do jogo");
inline constexpr const char* NameDescription =
    Marked("velmor::MenuWindow", "Nome do jogador, até %1 caracteres");
inline constexpr const char* PlayDescription =
    Marked("velmor::MenuWindow", "Começa a partida com o nome e a velocidade escolhidos");
//: %1 is a speed's word: lenta, média or rápida
inline constexpr const char* OptionDescription = Marked("velmor::MenuWindow", "Velocidade %1");
//: %1 is a speed's name: Lento, Médio or Rápido
inline constexpr const char* ScoresName = Marked("velmor::MenuWindow", "Pontos – %1");
//: %1 is a speed's word: lenta, média or rápida
inline constexpr const char* ScoresDescription =
    Marked("velmor::MenuWindow", "Recordes da velocidade %1, do maior para o menor");
//: %1 is a speed's name: Lento, Médio or Rápido
inline constexpr const char* NamesName = Marked("velmor::MenuWindow", "Nomes – %1");
//: %1 is a speed's word: lenta, média or rápida
inline constexpr const char* NamesDescription =
    Marked("velmor::MenuWindow",
           "Jogadores dos recordes da velocidade %1; escolher um nome o coloca na caixa Nome");
} // namespace menu

namespace game {
inline constexpr const char* Pause = Marked("velmor::GameWindow", "Pause.");
inline constexpr const char* Quit =
    Marked("velmor::GameWindow", "Tem certeza que deseja sair do programa?");

// What a screen reader says of the window, which keeps every key, and of what it paints.
inline constexpr const char* WindowDescription =
    Marked("velmor::GameWindow", "Setas para a esquerda e para a direita movem a peça, seta para "
                                 "cima gira, seta para baixo faz a peça cair de uma vez; P pausa");
inline constexpr const char* WellName = Marked("velmor::GameWindow", "Poço");
inline constexpr const char* WellDescription =
    Marked("velmor::GameWindow", "Poço de 10 colunas por 25 linhas onde as peças caem");
inline constexpr const char* PreviewName = Marked("velmor::GameWindow", "Próxima peça");
inline constexpr const char* PreviewDescription =
    Marked("velmor::GameWindow", "A peça que entra depois da que está caindo");
inline constexpr const char* ScoreName = Marked("velmor::GameWindow", "Pontos: %1");
inline constexpr const char* ScoreDescription =
    Marked("velmor::GameWindow", "Pontuação da partida");
inline constexpr const char* ScoreFrameName = Marked("velmor::GameWindow", "Moldura da pontuação");
} // namespace game

namespace game_log {
inline constexpr const char* Context = "velmor::GameLog";
// Why a file is not the log of a whole game, as clauses: "velmor: FILE não é o registro de uma
// partida inteira: <clause>."
inline constexpr const char* TooLarge =
    Marked("velmor::GameLog", "grande demais para o registro de uma partida");
inline constexpr const char* NotAGameLog =
    Marked("velmor::GameLog", "não é o registro de uma partida");
inline constexpr const char* UnknownFormat =
    Marked("velmor::GameLog", "registro num formato que esta versão não conhece");
inline constexpr const char* UnknownRules =
    Marked("velmor::GameLog", "registro de regras que esta versão não conhece");
inline constexpr const char* UnknownSpeed =
    Marked("velmor::GameLog", "registro de uma velocidade que não existe");
inline constexpr const char* Truncated = Marked("velmor::GameLog", "o registro acaba antes do fim");
inline constexpr const char* Malformed = Marked("velmor::GameLog", "registro danificado");
inline constexpr const char* TooLong =
    Marked("velmor::GameLog", "mais tiques do que uma partida pode durar");
inline constexpr const char* KeysAfterLoss =
    Marked("velmor::GameLog", "há teclas depois do fim do jogo");
inline constexpr const char* LostEarlier =
    Marked("velmor::GameLog", "o jogo acabou antes do tique em que o registro diz que acabou");
inline constexpr const char* NoLoss =
    Marked("velmor::GameLog", "o jogo não acabou no tique em que o registro diz que acabou");
inline constexpr const char* WrongScore =
    Marked("velmor::GameLog", "o jogo acabou com outra pontuação que a do registro");
} // namespace game_log

namespace tables {
// The shared tables' window, and what the page shows of them under its menu.
inline constexpr const char* Title =
    Marked("velmor::TablesWindow", "Velmor – Tabelas compartilhadas");
inline constexpr const char* AllTime = Marked("velmor::TablesWindow", "De todos os tempos");
inline constexpr const char* Today = Marked("velmor::TablesWindow", "Partida do dia");
//: %1 rank, %2 name, %3 score, %4 date
inline constexpr const char* Entry = Marked("velmor::TablesWindow", "%1. %2 – %3 (%4)");
//: %1 the player's rank, %2 the player's best score
inline constexpr const char* Standing =
    Marked("velmor::TablesWindow", "Sua posição: %1ª, com %2 pontos");
inline constexpr const char* NoStanding =
    Marked("velmor::TablesWindow", "Você ainda não tem partida nesta tabela.");
inline constexpr const char* Publish =
    Marked("velmor::TablesWindow", "Publicar meus resultados com o meu nome");
inline constexpr const char* Play = Marked("velmor::TablesWindow", "Jogar nesta tabela");
inline constexpr const char* Watch = Marked("velmor::TablesWindow", "Assistir");
inline constexpr const char* Erase = Marked("velmor::TablesWindow", "Apagar meus dados");
inline constexpr const char* EraseQuestion =
    Marked("velmor::TablesWindow",
           "Apagar do servidor o seu nome e todas as suas partidas? Isto não pode ser desfeito.");
inline constexpr const char* Erased =
    Marked("velmor::TablesWindow", "Seus dados foram apagados do servidor.");
//: %1 why the server could not be reached or refused
inline constexpr const char* Unavailable =
    Marked("velmor::TablesWindow", "O servidor de tabelas não respondeu: %1");
//: %1 the games waiting, as "Lento 130, Rápido 40"
inline constexpr const char* Waiting =
    Marked("velmor::TablesWindow", "Partidas à espera do servidor: %1");
//: %1 a speed's name, %2 a score
inline constexpr const char* WaitingGame = Marked("velmor::TablesWindow", "%1 %2");
//: %1 the score, %2 why the server refused the game
inline constexpr const char* Refused =
    Marked("velmor::TablesWindow", "O servidor recusou a partida de %1 pontos: %2");
} // namespace tables

namespace message_box {
inline constexpr const char* Context = "velmor::MessageBox";
inline constexpr const char* Ok = Marked("velmor::MessageBox", "OK");
inline constexpr const char* Yes = Marked("velmor::MessageBox", "Sim");
inline constexpr const char* No = Marked("velmor::MessageBox", "Não");
} // namespace message_box

// What the score file tells the player: each a whole sentence or clause, so that it can be put
// into another language as a whole.
namespace score_file {
inline constexpr const char* Context = "velmor::ScoreMessages";
// Why a call of the system failed, as a clause: "permissão negada".
inline constexpr const char* PermissionDenied = Marked("velmor::ScoreMessages", "permissão negada");
inline constexpr const char* ReadOnlyDisk =
    Marked("velmor::ScoreMessages", "o disco só permite leitura");
inline constexpr const char* NoSpace = Marked("velmor::ScoreMessages", "não há espaço no disco");
inline constexpr const char* FolderInTheWay =
    Marked("velmor::ScoreMessages", "há uma pasta com esse nome");
inline constexpr const char* NotAFolder =
    Marked("velmor::ScoreMessages", "uma parte do caminho não é uma pasta");
inline constexpr const char* LinkLoop =
    Marked("velmor::ScoreMessages", "há um ciclo de ligações simbólicas no caminho");
inline constexpr const char* DiskError =
    Marked("velmor::ScoreMessages", "erro de leitura ou gravação no disco");
inline constexpr const char* PathTooLong =
    Marked("velmor::ScoreMessages", "o caminho é longo demais");
inline constexpr const char* NoFolder =
    Marked("velmor::ScoreMessages", "uma pasta do caminho não existe");
inline constexpr const char* QuotaSpent =
    Marked("velmor::ScoreMessages", "a cota de disco do jogador se esgotou");
inline constexpr const char* FileTooLargeForDisk =
    Marked("velmor::ScoreMessages", "o arquivo ficou grande demais para o disco");
inline constexpr const char* TooManyOpenInProgram =
    Marked("velmor::ScoreMessages", "há arquivos demais abertos no programa");
inline constexpr const char* TooManyOpenInSystem =
    Marked("velmor::ScoreMessages", "há arquivos demais abertos no sistema");
inline constexpr const char* NoMemory = Marked("velmor::ScoreMessages", "falta memória");
inline constexpr const char* OtherDisk =
    Marked("velmor::ScoreMessages", "o arquivo e a sua pasta estão em discos diferentes");
inline constexpr const char* InUse = Marked("velmor::ScoreMessages", "o arquivo está em uso");
inline constexpr const char* Busy =
    Marked("velmor::ScoreMessages", "o sistema está ocupado; tente de novo");
inline constexpr const char* Interrupted =
    Marked("velmor::ScoreMessages", "a operação foi interrompida");
inline constexpr const char* Refused =
    Marked("velmor::ScoreMessages", "o disco recusou a operação");
inline constexpr const char* NotSupported =
    Marked("velmor::ScoreMessages", "o disco não permite essa operação");
inline constexpr const char* NoDisk =
    Marked("velmor::ScoreMessages", "o disco não está disponível");
inline constexpr const char* TooManyLinks =
    Marked("velmor::ScoreMessages", "o arquivo tem ligações demais");
inline constexpr const char* FileTooLarge =
    Marked("velmor::ScoreMessages", "o arquivo é grande demais");
inline constexpr const char* TimedOut =
    Marked("velmor::ScoreMessages", "o disco não respondeu a tempo");
inline constexpr const char* NetworkFileGone =
    Marked("velmor::ScoreMessages", "o arquivo na rede não está mais disponível");
//: %1 is the system's number of the error
inline constexpr const char* SystemError =
    Marked("velmor::ScoreMessages", "erro do sistema número %1");

// Why a write leaves the file there as it is, as a clause.
//: %1 is why it cannot be read, a clause such as "permissão negada"
inline constexpr const char* UnreadableOldFile =
    Marked("velmor::ScoreMessages", "o arquivo existente não pode ser lido (%1)");
//: %1 is the path of the copy
inline constexpr const char* DamagedCopyFailed = Marked(
    "velmor::ScoreMessages", "não foi possível guardar uma cópia do arquivo danificado em %1");
inline constexpr const char* ReadOnlyFile =
    Marked("velmor::ScoreMessages", "o arquivo só permite leitura");
// Why a game is not recorded: another program kept the file's folder locked through the wait.
inline constexpr const char* FolderHeldElsewhere =
    Marked("velmor::ScoreMessages", "a pasta do arquivo está bloqueada por outro programa");
// Why the browser's storage kept nothing: it refused the page, or its data went meanwhile.
inline constexpr const char* StorageRefused =
    Marked("velmor::ScoreMessages", "o navegador recusou o armazenamento");
// Why the browser's stored score file cannot be read: something other than bytes is kept there.
inline constexpr const char* NotBytes =
    Marked("velmor::ScoreMessages", "o navegador guarda outra coisa em seu lugar");
// Why the browser's stored score file is left as it is: a newer version of the game keeps it.
inline constexpr const char* NewerStorage =
    Marked("velmor::ScoreMessages", "os recordes guardados são de uma versão mais nova do jogo");

// The texts of the exclamation boxes.
//: %1 is the score file's path, %2 why it cannot be read, a clause such as "permissão negada"
inline constexpr const char* CannotRead =
    Marked("velmor::ScoreMessages", "Não foi possível ler os recordes em %1: %2.");
//: %1 is the score file's path
inline constexpr const char* Damaged =
    Marked("velmor::ScoreMessages", "O arquivo de recordes %1 está danificado.");
//: Follows the sentence above, so it starts with a space; %1 is the copy's path
inline constexpr const char* CopyKept =
    Marked("velmor::ScoreMessages", " Uma cópia foi guardada em %1.");
//: %1 is the score file's path, %2 why it cannot be written, a clause such as "permissão negada"
inline constexpr const char* CannotWrite =
    Marked("velmor::ScoreMessages", "Não foi possível gravar os recordes em %1: %2.");
//: %1 is the folder of the games' logs, %2 why the log cannot be kept there, a clause such as
//: "permissão negada"
inline constexpr const char* CannotKeepGameLog =
    Marked("velmor::ScoreMessages", "Não foi possível guardar o registro da partida em %1: %2.");
//: %1 is the file of the games waiting for the tables' server, %2 why the game cannot be kept
//: there, a clause such as "não há espaço no disco"
inline constexpr const char* CannotKeepWaitingGame =
    Marked("velmor::ScoreMessages", "Não foi possível guardar em %1 a partida que espera o "
                                    "servidor das tabelas: %2. Ela ainda será enviada enquanto o "
                                    "Velmor estiver aberto.");
} // namespace score_file

// What the program prints when it is started from a command line.
namespace command_line {
inline constexpr const char* Context = "velmor::CommandLine";
//: %1 is the option: --seed, --score-file, --verify, --replay or --tables
inline constexpr const char* MissingValue =
    Marked("velmor::CommandLine", "velmor: falta o valor de %1 (veja velmor --help).");
//: %1 is the option: --score-file, --verify or --replay
inline constexpr const char* EmptyPath =
    Marked("velmor::CommandLine", "velmor: %1 espera o caminho de um arquivo, não um texto vazio.");
inline constexpr const char* BadSeed = Marked(
    "velmor::CommandLine", "velmor: --seed espera um número inteiro de 0 a 18446744073709551615.");
//: %1 is the option as given
inline constexpr const char* UnknownOption =
    Marked("velmor::CommandLine", "velmor: opção desconhecida: %1 (veja velmor --help).");
//: %1 is the argument as given
inline constexpr const char* UnexpectedArgument =
    Marked("velmor::CommandLine", "velmor: argumento inesperado: %1 (veja velmor --help).");
// A game's log checked: its figures, or why it is not a whole game.
//: %1 is the speed (1 to 3), %2 the seed, %3 the gravity ticks, %4 the score
inline constexpr const char* WholeGame =
    Marked("velmor::CommandLine", "Velocidade: %1\nSemente: %2\nTiques: %3\nPontos: %4\n");
//: %1 is the log's path, %2 why it is no whole game, a clause such as "registro danificado"
inline constexpr const char* NotAWholeGame =
    Marked("velmor::CommandLine", "velmor: %1 não é o registro de uma partida inteira: %2.");
//: %1 is the log's path, %2 why it cannot be read, a clause such as "o arquivo não existe"
inline constexpr const char* CannotReadLog =
    Marked("velmor::CommandLine", "velmor: não foi possível ler %1: %2.");
// A log that is not there: the score file's reason speaks of a missing folder, since a missing
// score file is made.
inline constexpr const char* NoSuchFile = Marked("velmor::CommandLine", "o arquivo não existe");
//: %1 is the score file used when none is given
inline constexpr const char* Help =
    Marked("velmor::CommandLine",
           "Uso: velmor [--score-file ARQUIVO] [--seed N] [--verify ARQUIVO] [--replay ARQUIVO]\n"
           "            [--tables URL] [--help] [--version]\n"
           "\n"
           "Velmor, um jogo de blocos que caem.\n"
           "\n"
           "Opções:\n"
           "  --score-file ARQUIVO  Guarda os recordes no arquivo ARQUIVO.\n"
           "  --seed N              Sorteia as peças a partir da semente N, em vez da hora do\n"
           "                        dia.\n"
           "  --verify ARQUIVO      Confere o registro de uma partida (um arquivo .velmorgame):\n"
           "                        mostra a velocidade, a semente, os tiques e os pontos, ou\n"
           "                        por que não é uma partida inteira. Não abre janela.\n"
           "  --replay ARQUIVO      Mostra de novo a partida do registro ARQUIVO na janela do\n"
           "                        jogo, na sua velocidade e com os seus sons; não grava\n"
           "                        recorde.\n"
           "  --tables URL          Joga também pelas tabelas compartilhadas do servidor URL\n"
           "                        (http://máquina:porta), que a janela do menu mostra com\n"
           "                        Ctrl+T ou pelo menu do botão direito.\n"
           "  -h, --help            Mostra esta ajuda.\n"
           "  --version             Mostra a versão do programa.\n"
           "\n"
           "Os registros das últimas 20 partidas e das que estão nos recordes ficam na pasta\n"
           "games, ao lado do arquivo dos recordes.\n"
           "\n"
           "Ambiente:\n"
           "  VELMOR_SCORE_FILE     O arquivo dos recordes quando --score-file não é dado.\n"
           "  VELMOR_TABLES         O servidor das tabelas quando --tables não é dado.\n"
           "\n"
           "Sem nenhum dos dois, os recordes ficam em:\n"
           "  %1\n");
} // namespace command_line

// What the program prints when its windows cannot open.
namespace start {
inline constexpr const char* Context = "velmor::Start";
inline constexpr const char* NoDisplay =
    Marked("velmor::Start", "velmor: não foi possível abrir as janelas: nenhuma tela disponível "
                            "(verifique DISPLAY ou WAYLAND_DISPLAY).");
//: %1 is the toolkit's own account, in English
inline constexpr const char* WindowsFailed =
    Marked("velmor::Start", "velmor: não foi possível abrir as janelas: %1");
//: Goes into the line above at its %1; %1 is the screen's colour bits a point, %2 the fewest
//: the game takes
inline constexpr const char* FewColors = Marked(
    "velmor::Start", "a tela tem %1 bits de cor por ponto, e o jogo precisa de pelo menos %2");
} // namespace start

// The texts only the page shows: the closing control's name, the score file's controls, what the
// page tells of its storage, of its own loading and of a new version, the control that shows a
// game's log again, and the names of the controls a touch screen plays with.
namespace page {
inline constexpr const char* Close = Marked("Page", "Fechar");
inline constexpr const char* ScoreFile = Marked("Page", "Arquivo de recordes");
//: %1 is the file's name
inline constexpr const char* Download = Marked("Page", "Baixar %1");
//: %1 is the file's name
inline constexpr const char* Load = Marked("Page", "Carregar %1");
//: %1 is the file's name
inline constexpr const char* TooLarge =
    Marked("Page", "O arquivo %1 é grande demais para ser um arquivo de recordes.");
//: %1 is the file's name
inline constexpr const char* Replace =
    Marked("Page", "Os recordes guardados serão trocados pelos do arquivo %1, e os de agora "
                   "ficarão numa cópia. Continuar?");
inline constexpr const char* StorageRefused =
    Marked("Page", "Este navegador não deixa a página guardar dados: os recordes valerão só "
                   "enquanto esta aba estiver aberta. Baixe o arquivo de recordes para não "
                   "perdê-los.");
inline constexpr const char* KeptForGood =
    Marked("Page", "Os recordes ficam guardados neste navegador.");
inline constexpr const char* MayGo = Marked(
    "Page", "O navegador pode apagar os recordes se lhe faltar espaço, e uma janela "
            "privativa os apaga ao ser fechada: baixe o arquivo de recordes para guardá-los.");
inline constexpr const char* TabOnly =
    Marked("Page", "Os recordes valem só enquanto esta aba estiver aberta.");
inline constexpr const char* Copies = Marked("Page", "Cópias guardadas");
// The control that shows a game's log again, and a file it refuses.
inline constexpr const char* Watch = Marked("Page", "Ver uma partida");
//: %1 is the file's name, %2 why it is no whole game, a clause such as "registro danificado"
inline constexpr const char* NotAWholeGame =
    Marked("Page", "O arquivo %1 não é o registro de uma partida inteira: %2.");
inline constexpr const char* TouchControls = Marked("Page", "Controles do jogo");
inline constexpr const char* ShiftLeft = Marked("Page", "Mover para a esquerda");
inline constexpr const char* Turn = Marked("Page", "Girar");
inline constexpr const char* ShiftRight = Marked("Page", "Mover para a direita");
inline constexpr const char* Drop = Marked("Page", "Derrubar");
inline constexpr const char* Pause = Marked("Page", "Pausar");
// What the page tells of its own loading, and of a newer version's storage.
inline constexpr const char* Loading = Marked("Page", "Carregando o jogo…");
//: %1 is why, a clause such as "a conexão falhou"
inline constexpr const char* CannotLoad = Marked("Page", "Não foi possível carregar o jogo: %1.");
inline constexpr const char* ConnectionFailed = Marked("Page", "a conexão falhou");
//: %1 is the server's number of the error, such as 404
inline constexpr const char* ServerAnswered = Marked("Page", "o servidor respondeu com o erro %1");
inline constexpr const char* EngineDamaged =
    Marked("Page", "o arquivo do jogo chegou incompleto ou é de outra versão");
inline constexpr const char* TriesAgain =
    Marked("Page", "A página tentará de novo sozinha quando a rede voltar.");
inline constexpr const char* TryAgain = Marked("Page", "Tentar de novo");
inline constexpr const char* OpeningNewer =
    Marked("Page", "Os recordes guardados neste navegador são de uma versão mais nova do jogo: a "
                   "página será recarregada para abri-la.");
} // namespace page

} // namespace velmor::text
