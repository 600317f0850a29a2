// The game's texts in Portuguese, kept here as the game shows them, letter for letter: every text
// of texts/texts.h, and the same texts in the table the build makes of them (texts.json, which the
// end-to-end and the page's tests read; game_texts.js holds those the page shows), nothing left
// over. Every other test reads the texts from those; this one alone keeps a copy of them, so that
// a reworded text is a decision made here too.
#include "texts/texts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace velmor {
namespace {

namespace menu = text::menu;
namespace game = text::game;
namespace message_box = text::message_box;
namespace page = text::page;
namespace score_file = text::score_file;
namespace command_line = text::command_line;
namespace start = text::start;
namespace game_log = text::game_log;
namespace tables = text::tables;

// Where texts.json keeps a text, the text as texts/texts.h has it, and as the game shows it.
const struct {
    // Where the generated table keeps the text, spelled exactly as Flatten below builds it: object
    // keys joined by dots, array places in parentheses counted from 0, and a text at the top of
    // the table, such as Title, with no dot at all. It follows the table's grouping and not the
    // C++ namespace: CommandLineText.noDisplay comes from start, not from command_line. Both tests
    // also print it to say which text failed, and the second uses it as a map key, so two rows
    // must not share a path.
    const char* path;
    // The constant itself, taken from the header. The first test alone reads this field; the test
    // of the generated table goes by path and portuguese, so a wrong constant in a row shows up as
    // a mismatch in the first test only.
    const char* text;
    // The copy both tests measure against, which is how the header and the generated table are
    // held to the same wording without being compared with each other. Markers such as %1 and line
    // ends stay in it unfilled, since both sides are compared before anything is put in their
    // place. Each row must give all three fields: one left out would be a null pointer, and
    // building a string or a string_view from null is undefined.
    const char* portuguese;
} Texts[] = {
    {"Title", text::Title, "Velmor"},
    {"CreditLine", text::CreditLine, "Feito pela equipe Velmor"},

    {"MenuText.speedNames(0)", menu::SpeedNames[0], "Lento"},
    {"MenuText.speedNames(1)", menu::SpeedNames[1], "Médio"},
    {"MenuText.speedNames(2)", menu::SpeedNames[2], "Rápido"},
    {"MenuText.speedAdjectives(0)", menu::SpeedAdjectives[0], "lenta"},
    {"MenuText.speedAdjectives(1)", menu::SpeedAdjectives[1], "média"},
    {"MenuText.speedAdjectives(2)", menu::SpeedAdjectives[2], "rápida"},
    {"MenuText.nameLabel", menu::NameLabel, "Nome:"},
    {"MenuText.speed", menu::Speed, "Velocidade"},
    {"MenuText.play", menu::Play, "JOGAR!"},
    {"MenuText.noName", menu::NoName, "Você deve especificar um nome."},
    {"MenuText.windowDescription", menu::WindowDescription,
     "Recordes, nome do jogador e velocidade da partida"},
    {"MenuText.pictureName", menu::PictureName, "Três peças"},
    {"MenuText.pictureDescription", menu::PictureDescription,
     "Ilustração: um T magenta, uma barra verde-azulada e um zigue-zague azul-claro, em relevo "
     "sobre fundo cinza"},
    {"MenuText.titleDescription", menu::TitleDescription, "Título do jogo em letras decorativas"},
    {"MenuText.mailDescription", menu::MailDescription, "Escrever um e-mail para a equipe"},
    {"MenuText.homepageDescription", menu::HomepageDescription, "Abrir a página do jogo"},
    {"MenuText.nameDescription", menu::NameDescription, "Nome do jogador, até %1 caracteres"},
    {"MenuText.playDescription", menu::PlayDescription,
     "Começa a partida com o nome e a velocidade escolhidos"},
    {"MenuText.optionDescription", menu::OptionDescription, "Velocidade %1"},
    {"MenuText.scoresName", menu::ScoresName, "Pontos – %1"},
    {"MenuText.scoresDescription", menu::ScoresDescription,
     "Recordes da velocidade %1, do maior para o menor"},
    {"MenuText.namesName", menu::NamesName, "Nomes – %1"},
    {"MenuText.namesDescription", menu::NamesDescription,
     "Jogadores dos recordes da velocidade %1; escolher um nome o coloca na caixa Nome"},

    {"GameText.pause", game::Pause, "Pause."},
    {"GameText.quit", game::Quit, "Tem certeza que deseja sair do programa?"},
    {"GameText.windowDescription", game::WindowDescription,
     "Setas para a esquerda e para a direita movem a peça, seta para cima gira, seta para baixo "
     "faz a peça cair de uma vez; P pausa"},
    {"GameText.wellName", game::WellName, "Poço"},
    {"GameText.wellDescription", game::WellDescription,
     "Poço de 10 colunas por 25 linhas onde as peças caem"},
    {"GameText.previewName", game::PreviewName, "Próxima peça"},
    {"GameText.previewDescription", game::PreviewDescription,
     "A peça que entra depois da que está caindo"},
    {"GameText.scoreName", game::ScoreName, "Pontos: %1"},
    {"GameText.scoreDescription", game::ScoreDescription, "Pontuação da partida"},
    {"GameText.scoreFrameName", game::ScoreFrameName, "Moldura da pontuação"},

    {"TablesText.title", tables::Title, "Velmor – Tabelas compartilhadas"},
    {"TablesText.allTime", tables::AllTime, "De todos os tempos"},
    {"TablesText.today", tables::Today, "Partida do dia"},
    {"TablesText.entry", tables::Entry, "%1. %2 – %3 (%4)"},
    {"TablesText.standing", tables::Standing, "Sua posição: %1ª, com %2 pontos"},
    {"TablesText.noStanding", tables::NoStanding, "Você ainda não tem partida nesta tabela."},
    {"TablesText.publish", tables::Publish, "Publicar meus resultados com o meu nome"},
    {"TablesText.play", tables::Play, "Jogar nesta tabela"},
    {"TablesText.watch", tables::Watch, "Assistir"},
    {"TablesText.erase", tables::Erase, "Apagar meus dados"},
    {"TablesText.eraseQuestion", tables::EraseQuestion,
     "Apagar do servidor o seu nome e todas as suas partidas? Isto não pode ser desfeito."},
    {"TablesText.erased", tables::Erased, "Seus dados foram apagados do servidor."},
    {"TablesText.unavailable", tables::Unavailable, "O servidor de tabelas não respondeu: %1"},
    {"TablesText.waiting", tables::Waiting, "Partidas à espera do servidor: %1"},
    {"TablesText.waitingGame", tables::WaitingGame, "%1 %2"},
    {"TablesText.refused", tables::Refused, "O servidor recusou a partida de %1 pontos: %2"},

    {"MessageBoxText.ok", message_box::Ok, "OK"},
    {"MessageBoxText.yes", message_box::Yes, "Sim"},
    {"MessageBoxText.no", message_box::No, "Não"},

    {"PageTexts.close", page::Close, "Fechar"},
    {"PageTexts.scoreFile", page::ScoreFile, "Arquivo de recordes"},
    {"PageTexts.download", page::Download, "Baixar %1"},
    {"PageTexts.load", page::Load, "Carregar %1"},
    {"PageTexts.tooLarge", page::TooLarge,
     "O arquivo %1 é grande demais para ser um arquivo de recordes."},
    {"PageTexts.replace", page::Replace,
     "Os recordes guardados serão trocados pelos do arquivo %1, e os de agora ficarão numa cópia. "
     "Continuar?"},
    {"PageTexts.storageRefused", page::StorageRefused,
     "Este navegador não deixa a página guardar dados: os recordes valerão só enquanto esta aba "
     "estiver aberta. Baixe o arquivo de recordes para não perdê-los."},
    {"PageTexts.keptForGood", page::KeptForGood, "Os recordes ficam guardados neste navegador."},
    {"PageTexts.mayGo", page::MayGo,
     "O navegador pode apagar os recordes se lhe faltar espaço, e uma janela privativa os apaga ao "
     "ser fechada: baixe o arquivo de recordes para guardá-los."},
    {"PageTexts.tabOnly", page::TabOnly, "Os recordes valem só enquanto esta aba estiver aberta."},
    {"PageTexts.copies", page::Copies, "Cópias guardadas"},
    {"PageTexts.watch", page::Watch, "Ver uma partida"},
    {"PageTexts.notAWholeGame", page::NotAWholeGame,
     "O arquivo %1 não é o registro de uma partida inteira: %2."},
    {"PageTexts.touchControls", page::TouchControls, "Controles do jogo"},
    {"PageTexts.shiftLeft", page::ShiftLeft, "Mover para a esquerda"},
    {"PageTexts.turn", page::Turn, "Girar"},
    {"PageTexts.shiftRight", page::ShiftRight, "Mover para a direita"},
    {"PageTexts.drop", page::Drop, "Derrubar"},
    {"PageTexts.pause", page::Pause, "Pausar"},
    {"PageTexts.loading", page::Loading, "Carregando o jogo…"},
    {"PageTexts.cannotLoad", page::CannotLoad, "Não foi possível carregar o jogo: %1."},
    {"PageTexts.connectionFailed", page::ConnectionFailed, "a conexão falhou"},
    {"PageTexts.serverAnswered", page::ServerAnswered, "o servidor respondeu com o erro %1"},
    {"PageTexts.engineDamaged", page::EngineDamaged,
     "o arquivo do jogo chegou incompleto ou é de outra versão"},
    {"PageTexts.triesAgain", page::TriesAgain,
     "A página tentará de novo sozinha quando a rede voltar."},
    {"PageTexts.tryAgain", page::TryAgain, "Tentar de novo"},
    {"PageTexts.openingNewer", page::OpeningNewer,
     "Os recordes guardados neste navegador são de uma versão mais nova do jogo: a página será "
     "recarregada para abri-la."},

    {"ScoreFileText.permissionDenied", score_file::PermissionDenied, "permissão negada"},
    {"ScoreFileText.readOnlyDisk", score_file::ReadOnlyDisk, "o disco só permite leitura"},
    {"ScoreFileText.noSpace", score_file::NoSpace, "não há espaço no disco"},
    {"ScoreFileText.folderInTheWay", score_file::FolderInTheWay, "há uma pasta com esse nome"},
    {"ScoreFileText.notAFolder", score_file::NotAFolder, "uma parte do caminho não é uma pasta"},
    {"ScoreFileText.linkLoop", score_file::LinkLoop,
     "há um ciclo de ligações simbólicas no caminho"},
    {"ScoreFileText.diskError", score_file::DiskError, "erro de leitura ou gravação no disco"},
    {"ScoreFileText.pathTooLong", score_file::PathTooLong, "o caminho é longo demais"},
    {"ScoreFileText.noFolder", score_file::NoFolder, "uma pasta do caminho não existe"},
    {"ScoreFileText.quotaSpent", score_file::QuotaSpent, "a cota de disco do jogador se esgotou"},
    {"ScoreFileText.fileTooLargeForDisk", score_file::FileTooLargeForDisk,
     "o arquivo ficou grande demais para o disco"},
    {"ScoreFileText.tooManyOpenInProgram", score_file::TooManyOpenInProgram,
     "há arquivos demais abertos no programa"},
    {"ScoreFileText.tooManyOpenInSystem", score_file::TooManyOpenInSystem,
     "há arquivos demais abertos no sistema"},
    {"ScoreFileText.noMemory", score_file::NoMemory, "falta memória"},
    {"ScoreFileText.otherDisk", score_file::OtherDisk,
     "o arquivo e a sua pasta estão em discos diferentes"},
    {"ScoreFileText.inUse", score_file::InUse, "o arquivo está em uso"},
    {"ScoreFileText.busy", score_file::Busy, "o sistema está ocupado; tente de novo"},
    {"ScoreFileText.interrupted", score_file::Interrupted, "a operação foi interrompida"},
    {"ScoreFileText.refused", score_file::Refused, "o disco recusou a operação"},
    {"ScoreFileText.notSupported", score_file::NotSupported, "o disco não permite essa operação"},
    {"ScoreFileText.noDisk", score_file::NoDisk, "o disco não está disponível"},
    {"ScoreFileText.tooManyLinks", score_file::TooManyLinks, "o arquivo tem ligações demais"},
    {"ScoreFileText.fileTooLarge", score_file::FileTooLarge, "o arquivo é grande demais"},
    {"ScoreFileText.timedOut", score_file::TimedOut, "o disco não respondeu a tempo"},
    {"ScoreFileText.networkFileGone", score_file::NetworkFileGone,
     "o arquivo na rede não está mais disponível"},
    {"ScoreFileText.systemError", score_file::SystemError, "erro do sistema número %1"},
    {"ScoreFileText.unreadableOldFile", score_file::UnreadableOldFile,
     "o arquivo existente não pode ser lido (%1)"},
    {"ScoreFileText.damagedCopyFailed", score_file::DamagedCopyFailed,
     "não foi possível guardar uma cópia do arquivo danificado em %1"},
    {"ScoreFileText.readOnlyFile", score_file::ReadOnlyFile, "o arquivo só permite leitura"},
    {"ScoreFileText.storageRefused", score_file::StorageRefused,
     "o navegador recusou o armazenamento"},
    {"ScoreFileText.notBytes", score_file::NotBytes, "o navegador guarda outra coisa em seu lugar"},
    {"ScoreFileText.newerStorage", score_file::NewerStorage,
     "os recordes guardados são de uma versão mais nova do jogo"},
    {"ScoreFileText.cannotRead", score_file::CannotRead,
     "Não foi possível ler os recordes em %1: %2."},
    {"ScoreFileText.damaged", score_file::Damaged, "O arquivo de recordes %1 está danificado."},
    {"ScoreFileText.copyKept", score_file::CopyKept, " Uma cópia foi guardada em %1."},
    {"ScoreFileText.cannotWrite", score_file::CannotWrite,
     "Não foi possível gravar os recordes em %1: %2."},
    {"ScoreFileText.cannotKeepGameLog", score_file::CannotKeepGameLog,
     "Não foi possível guardar o registro da partida em %1: %2."},

    {"GameLogText.tooLarge", game_log::TooLarge, "grande demais para o registro de uma partida"},
    {"GameLogText.notAGameLog", game_log::NotAGameLog, "não é o registro de uma partida"},
    {"GameLogText.unknownFormat", game_log::UnknownFormat,
     "registro num formato que esta versão não conhece"},
    {"GameLogText.unknownRules", game_log::UnknownRules,
     "registro de regras que esta versão não conhece"},
    {"GameLogText.unknownSpeed", game_log::UnknownSpeed,
     "registro de uma velocidade que não existe"},
    {"GameLogText.truncated", game_log::Truncated, "o registro acaba antes do fim"},
    {"GameLogText.malformed", game_log::Malformed, "registro danificado"},
    {"GameLogText.tooLong", game_log::TooLong, "mais tiques do que uma partida pode durar"},
    {"GameLogText.keysAfterLoss", game_log::KeysAfterLoss, "há teclas depois do fim do jogo"},
    {"GameLogText.lostEarlier", game_log::LostEarlier,
     "o jogo acabou antes do tique em que o registro diz que acabou"},
    {"GameLogText.noLoss", game_log::NoLoss,
     "o jogo não acabou no tique em que o registro diz que acabou"},
    {"GameLogText.wrongScore", game_log::WrongScore,
     "o jogo acabou com outra pontuação que a do registro"},

    {"CommandLineText.missingValue", command_line::MissingValue,
     "velmor: falta o valor de %1 (veja velmor --help)."},
    {"CommandLineText.emptyPath", command_line::EmptyPath,
     "velmor: %1 espera o caminho de um arquivo, não um texto vazio."},
    {"CommandLineText.wholeGame", command_line::WholeGame,
     "Velocidade: %1\nSemente: %2\nTiques: %3\nPontos: %4\n"},
    {"CommandLineText.notAWholeGame", command_line::NotAWholeGame,
     "velmor: %1 não é o registro de uma partida inteira: %2."},
    {"CommandLineText.cannotReadLog", command_line::CannotReadLog,
     "velmor: não foi possível ler %1: %2."},
    {"CommandLineText.noSuchFile", command_line::NoSuchFile, "o arquivo não existe"},
    {"CommandLineText.badSeed", command_line::BadSeed,
     "velmor: --seed espera um número inteiro de 0 a 18446744073709551615."},
    {"CommandLineText.unknownOption", command_line::UnknownOption,
     "velmor: opção desconhecida: %1 (veja velmor --help)."},
    {"CommandLineText.unexpectedArgument", command_line::UnexpectedArgument,
     "velmor: argumento inesperado: %1 (veja velmor --help)."},
    {"CommandLineText.help", command_line::Help,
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
     "  %1\n"},
    {"CommandLineText.noDisplay", start::NoDisplay,
     "velmor: não foi possível abrir as janelas: nenhuma tela disponível (verifique DISPLAY ou "
     "WAYLAND_DISPLAY)."},
    {"CommandLineText.windowsFailed", start::WindowsFailed,
     "velmor: não foi possível abrir as janelas: %1"},
    {"CommandLineText.fewColors", start::FewColors,
     "a tela tem %1 bits de cor por ponto, e o jogo precisa de pelo menos %2"},
};

// Checks the header's side, row by row. It can only see the constants listed above: one added to
// the header without a row here passes unnoticed by this test, and is caught by the next one if
// the generated table carries it.
TEST(WindowTexts, ReadInPortugueseAsTheGameShowsThem) {
    for (const auto& text : Texts) {
        // The views make this a comparison of characters up to the closing null; two plain const
        // char pointers in EXPECT_EQ would be compared by address. Accented letters are compared
        // byte for byte, so the same letter written as a base letter and a combining accent counts
        // as different. EXPECT, not ASSERT, lets the loop go on, and one run lists every text that
        // differs.
        EXPECT_EQ(std::string_view(text.text), std::string_view(text.portuguese)) << text.path;
    }
}

// Each text of the page's module by its path: "MenuText.speedNames(0)".
using Leaves = std::map<std::string, std::string>;

// Walks the JSON tree depth first and adds one entry to leaves for each value that is neither
// object nor array. The path grows on the way down: from "" the key MenuText gives "MenuText", its
// key speedNames gives "MenuText.speedNames", and the first element gives
// "MenuText.speedNames(0)", stored with "Lento". leaves is added to and not cleared, so the caller
// passes an empty map. An empty object or array adds nothing, and so goes unseen by the test that
// compares the maps.
void Flatten(const QJsonValue& value, const std::string& path, Leaves& leaves) {
    if (value.isObject()) {
        // Held in a local because toObject() returns by value: begin() and end() must come from
        // the same object, and it has to outlive the loop.
        const QJsonObject object = value.toObject();
        for (auto field = object.begin(); field != object.end(); ++field) {
            // The dot goes only between two names. At the root the path is still empty, and
            // without this choice Title would become ".Title" and match no row of Texts.
            Flatten(field.value(), (path.empty() ? "" : path + ".") + field.key().toStdString(),
                    leaves);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // The place is joined without a dot, as the rows of Texts write it. An object inside
            // an array would go on from there with one, as in "a(0).b", and an array inside an
            // array would give "a(0)(1)".
            Flatten(array[i], path + "(" + std::to_string(i) + ")", leaves);
        }
    } else {
        // A number, a boolean or a null is reported here, but the walk goes on and the rest of the
        // table is still read. toString() gives an empty string for such a value, so its path is
        // stored all the same: the test then finds it present with the wrong text, and does not
        // call it missing as well.
        EXPECT_TRUE(value.isString()) << path << " is no text";
        // toStdString() encodes as UTF-8, the form in which the copies in Texts are compared with
        // it.
        leaves[path] = value.toString().toStdString();
    }
}

// Compares the table with the copies in both directions, since either one alone would let a
// difference through: the first loop finds texts that are missing or worded otherwise, the second
// finds texts that have no row in Texts. A key renamed from turn to spin in PageTexts would
// therefore be reported twice, "PageTexts.turn" as missing and "PageTexts.spin" as having no copy.
// The header's constants play no part here.
TEST(WindowTexts, ThePagesModuleHasEveryTextAndNoOther) {
    // VELMOR_TEXTS_JSON has to expand to a string literal: QStringLiteral builds its string from
    // one at compile time, and the message below prints the same path.
    QFile file(QStringLiteral(VELMOR_TEXTS_JSON));
    // ASSERT ends the test here, because with no file to read each text would be reported as
    // missing and the real cause would be buried.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no texts at " << VELMOR_TEXTS_JSON;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // On a parse error fromJson returns a null document, whose object() is empty. Stopping here
    // shows the parser's own reason in place of a missing text for every row.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    Leaves generated;
    // The walk starts at the root with an empty path. If the root were an array, object() would
    // give an empty object, and the loop below would report all the rows as missing.
    Flatten(document.object(), "", generated);

    // Keyed by path so that the second loop can look a text up, and so that failures come out in
    // the order of the paths, not of the rows. Assigning by key means that, of two rows with the
    // same path, the later would silently replace the earlier.
    Leaves expected;
    for (const auto& text : Texts) {
        expected[text.path] = text.portuguese;
    }
    for (const auto& [path, portuguese] : expected) {
        // find() leaves the map as it is. Indexing with generated[path] would insert an empty text
        // for a path that is absent, and a missing text would then look like one with the wrong
        // wording.
        const auto found = generated.find(path);
        if (found == generated.end()) {
            // A failure that doesn't end the test, like the EXPECT checks around it: a single run
            // names all the texts to be added or corrected.
            ADD_FAILURE() << path << " is missing";
        } else {
            EXPECT_EQ(found->second, portuguese) << path;
        }
    }
    // Only the presence of the path matters here, as the wording of paths found on both sides was
    // compared above. The text is printed with its path, ready to be checked and copied into a new
    // row of Texts.
    for (const auto& [path, text] : generated) {
        EXPECT_TRUE(expected.contains(path)) << path << " = \"" << text << "\" has no copy here";
    }
}

} // namespace
} // namespace velmor
