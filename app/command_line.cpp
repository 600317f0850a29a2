#include "app/command_line.h"

#include "core/random_source.h"
#include "run/kept_games.h"
#include "scores/score_messages.h"
#include "texts/texts.h"
#include "ui/language.h"

#include <QString>

#include <string_view>

namespace velmor {

namespace {

// A line of the command line's in the player's language.
std::string Line(const Translations& words, const char* source) {
    return words.text(text::command_line::Context, source).toStdString();
}

// The same with its one argument put in.
std::string Line(const Translations& words, const char* source, std::string_view argument) {
    return words.text(text::command_line::Context, source)
        .arg(QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size())))
        .toStdString();
}

// A path as the command line gives it: UTF-8 on Windows (see main), the system's own bytes
// elsewhere.
std::filesystem::path PathOfArgument(const std::string& argument) {
#ifdef _WIN32
    return {std::u8string(argument.begin(), argument.end())};
#else
    return {argument};
#endif
}

// The value of an option given as "--name value" or "--name=value"; moves index past what it
// took. Empty when the option is not this one.
std::optional<std::string> OptionValue(std::string_view name, int argc, const char* const* argv,
                                       int& index, const Translations& words, std::string& error) {
    const std::string_view argument = argv[index];
    if (argument.substr(0, name.size()) != name) {
        return std::nullopt;
    }
    const std::string_view rest = argument.substr(name.size());
    if (rest.empty()) {
        if (index + 1 >= argc) {
            error = Line(words, text::command_line::MissingValue, name);
            return std::string();
        }
        return std::string(argv[++index]);
    }
    if (rest.front() != '=') {
        return std::nullopt;
    }
    return std::string(rest.substr(1));
}

// The path an option names, as OptionValue finds it; an empty one is a mistake.
std::optional<std::filesystem::path> PathOption(std::string_view name, int argc,
                                                const char* const* argv, int& index,
                                                const Translations& words, std::string& error) {
    const std::optional<std::string> value = OptionValue(name, argc, argv, index, words, error);
    if (value && value->empty() && error.empty()) {
        error = Line(words, text::command_line::EmptyPath, name);
    }
    if (!value) {
        return std::nullopt;
    }
    return PathOfArgument(*value);
}

// Takes one argument (and the value after it) into the command line.
void ReadArgument(CommandLine& line, int argc, const char* const* argv, int& index,
                  const Translations& words) {
    const std::string_view argument = argv[index];
    if (argument == "-h" || argument == "--help") {
        line.help = true;
    } else if (argument == "--version") {
        line.version = true;
    } else if (const auto file = PathOption("--score-file", argc, argv, index, words, line.error)) {
        line.scoreFile = file;
    } else if (const auto log = PathOption("--verify", argc, argv, index, words, line.error)) {
        line.verify = log;
    } else if (const auto log = PathOption("--replay", argc, argv, index, words, line.error)) {
        line.replay = log;
    } else if (const auto seed = OptionValue("--seed", argc, argv, index, words, line.error)) {
        line.seed = SeedFromText(*seed);
        if (!line.seed && line.error.empty()) {
            line.error = Line(words, text::command_line::BadSeed);
        }
    } else if (auto tables = OptionValue("--tables", argc, argv, index, words, line.error)) {
        line.tables = std::move(*tables);
    } else if (argument.substr(0, 1) == "-") {
        line.error = Line(words, text::command_line::UnknownOption, argument);
    } else {
        line.error = Line(words, text::command_line::UnexpectedArgument, argument);
    }
}

// Why a log's file could not be read. The score file's reasons speak of a missing file's folder,
// since its own file is made when missing; a log that is not there is the file itself.
QString ReadFailureReason(std::error_code error, const Translations& words) {
    if (error == std::errc::no_such_file_or_directory) {
        return words.text(text::command_line::Context, text::command_line::NoSuchFile);
    }
    return QString::fromStdString(ReasonText(error));
}

} // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv, const Translations& words) {
    CommandLine line;
    // Starts past the program's name. With "--help --bogus" both help and error are set; with
    // "--bogus --help" help stays false.
    for (int index = 1; index < argc && line.error.empty(); ++index) {
        ReadArgument(line, argc, argv, index, words);
    }
    return line;
}

std::string HelpText(const std::filesystem::path& defaultScoreFile, const Translations& words) {
    return Line(words, text::command_line::Help, DisplayedPath(defaultScoreFile));
}

VerifiedGameLog VerifyGameLogFile(const std::filesystem::path& file, const Translations& words) {
    VerifiedGameLog verified;
    CommandResult& result = verified.Result;
    result.exitCode = 1;
    const std::string path = DisplayedPath(file);
    std::string bytes;
    if (const std::error_code error = ReadGameLogFile(file, bytes)) {
        result.err = words.text(text::command_line::Context, text::command_line::CannotReadLog)
                         .arg(QString::fromStdString(path), ReadFailureReason(error, words))
                         .toStdString();
        return verified;
    }
    const GameLogReplay replay = ReplayGameLog(bytes);
    if (replay.Fault) {
        result.err = words.text(text::command_line::Context, text::command_line::NotAWholeGame)
                         .arg(QString::fromStdString(path),
                              words.text(text::game_log::Context, GameLogFaultText(*replay.Fault)))
                         .toStdString();
        return verified;
    }
    result.exitCode = 0;
    result.out = words.text(text::command_line::Context, text::command_line::WholeGame)
                     .arg(replay.Log.Speed)
                     .arg(QString::number(replay.Log.Seed))
                     .arg(replay.Ticks)
                     .arg(replay.Final.Score)
                     .toStdString();
    verified.Log = replay.Log;
    return verified;
}

} // namespace velmor
