#pragma once

// Every text the two windows and their message boxes show, or a screen reader speaks, written
// once in Portuguese, the game's own language. The desktop's windows read them from here and the
// page from a module the build makes of them, so the two never part; each is marked for the
// translators under its window's context, where it is translated once for both. No toolkit here,
// so that the page's build can read them.

#include <array>

namespace velmor::text {

// Marks a text for the translators under a context; the text is the value.
constexpr const char* Marked(const char* /*context*/, const char* text) {
    return text;
}

// The game's name: the windows' and the message boxes' title, the same in every language.
inline constexpr const char* Title = "Velmor";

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
// Why a file is not the log of a whole game, as clauses: "velmor: FILE não é uma partida
// inteira: <clause>."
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

namespace message_box {
inline constexpr const char* Ok = Marked("velmor::MessageBox", "OK");
inline constexpr const char* Yes = Marked("velmor::MessageBox", "Sim");
inline constexpr const char* No = Marked("velmor::MessageBox", "Não");
} // namespace message_box

} // namespace velmor::text
