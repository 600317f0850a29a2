// The windows' texts in Portuguese, kept here as the game shows them, letter for letter: every text
// of run/texts.h, and the same texts in the module the build makes of them for the page
// (texts.json, which the end-to-end tests read, the same as window_texts.js), nothing left over.
// Every other test reads the texts from those; this one alone keeps a copy of them, so that a
// reworded text is a decision made here too.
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

// Where the page's module keeps a text, the text as run/texts.h has it, and as the game shows it.
const struct {
    const char* path;
    const char* text;
    const char* portuguese;
} Texts[] = {
    {"Title", text::Title, "Velmor"},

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

    {"MessageBoxText.ok", message_box::Ok, "OK"},
    {"MessageBoxText.yes", message_box::Yes, "Sim"},
    {"MessageBoxText.no", message_box::No, "Não"},
};

TEST(WindowTexts, ReadInPortugueseAsTheGameShowsThem) {
    for (const auto& text : Texts) {
        EXPECT_EQ(std::string_view(text.text), std::string_view(text.portuguese)) << text.path;
    }
}

// Each text of the page's module by its path: "MenuText.speedNames(0)".
using Leaves = std::map<std::string, std::string>;

void Flatten(const QJsonValue& value, const std::string& path, Leaves& leaves) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto field = object.begin(); field != object.end(); ++field) {
            Flatten(field.value(), (path.empty() ? "" : path + ".") + field.key().toStdString(),
                    leaves);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            Flatten(array[i], path + "(" + std::to_string(i) + ")", leaves);
        }
    } else {
        EXPECT_TRUE(value.isString()) << path << " is no text";
        leaves[path] = value.toString().toStdString();
    }
}

TEST(WindowTexts, ThePagesModuleHasEveryTextAndNoOther) {
    QFile file(QStringLiteral(VELMOR_TEXTS_JSON));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no texts at " << VELMOR_TEXTS_JSON;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    Leaves generated;
    Flatten(document.object(), "", generated);

    Leaves expected;
    for (const auto& text : Texts) {
        expected[text.path] = text.portuguese;
    }
    for (const auto& [path, portuguese] : expected) {
        const auto found = generated.find(path);
        if (found == generated.end()) {
            ADD_FAILURE() << path << " is missing";
        } else {
            EXPECT_EQ(found->second, portuguese) << path;
        }
    }
    for (const auto& [path, text] : generated) {
        EXPECT_TRUE(expected.contains(path)) << path << " = \"" << text << "\" has no copy here";
    }
}

} // namespace
} // namespace velmor
