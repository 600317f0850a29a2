// Velmor: reads the command line and starts at the menu window; the program then goes from menu
// to game and back until the player closes a window.
#include "platform/score_file_path.h"
#include "ui/program.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

struct Options {
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> scoreFile;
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
    if (parser.isSet(scoreFile)) {
        options.scoreFile = std::filesystem::path(parser.value(scoreFile).toStdU16String());
    }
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
    // Lets the desktop match the windows with the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMOR_APP_ID));
    const Options options = ParseCommandLine(app);

    velmor::Program program(velmor::ScoreFilePath(options.scoreFile), options.seed);
    program.start();
    return QApplication::exec();
}
