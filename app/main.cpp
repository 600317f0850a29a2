// Velmor: reads the command line and opens the game window at the medium speed; the end of the
// game closes the window and so ends the program.
#include "core/random_source.h"
#include "platform/sound.h"
#include "ui/game_window.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace {

constexpr int MediumSpeed = 125;

struct Options {
    std::optional<std::uint64_t> seed;
    QString scoreFile;
};

// velmor [--score-file PATH] [--seed N] [--help] [--version]; --help and --version print and
// end the program, and so does a seed that is not a number.
Options ParseCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmor, um jogo de blocos que caem."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Mostra a versão do programa."));
    const QCommandLineOption scoreFile(QStringLiteral("score-file"),
                                       QStringLiteral("Guarda os recordes no arquivo PATH."),
                                       QStringLiteral("PATH"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Sorteia as peças a partir da semente N, em vez da hora do dia."),
        QStringLiteral("N"));
    parser.addOptions({help, version, scoreFile, seed});
    parser.process(app);
    if (parser.isSet(help)) {
        parser.showHelp();
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }
    Options options;
    options.scoreFile = parser.value(scoreFile);
    if (parser.isSet(seed)) {
        bool ok = false;
        options.seed = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "velmor: --seed espera um número inteiro.\n");
            std::exit(EXIT_FAILURE);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmor"));
    QApplication::setApplicationVersion(QStringLiteral(VELMOR_VERSION));
    const Options options = ParseCommandLine(app);

    velmor::GameState state;
    state.TickInterval = MediumSpeed;
    velmor::SeededRandom random(options.seed.value_or(velmor::TimeOfDaySeed()));
    velmor::SoundPlayer sound;
    auto* window = new velmor::GameWindow(state, random, sound);
    QObject::connect(window, &velmor::GameWindow::gameLost, window,
                     &velmor::GameWindow::closeWithoutQuestion);
    window->show();
    return QApplication::exec();
}
