#include "app/command_line.h"

#include "core/random_source.h"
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

// Takes one argument (and the value after it) into the command line.
void ReadArgument(CommandLine& line, int argc, const char* const* argv, int& index,
                  const Translations& words) {
    const std::string_view argument = argv[index];
    if (argument == "-h" || argument == "--help") {
        line.help = true;
    } else if (argument == "--version") {
        line.version = true;
    } else if (const auto file =
                   OptionValue("--score-file", argc, argv, index, words, line.error)) {
        if (file->empty() && line.error.empty()) {
            line.error = Line(words, text::command_line::EmptyScoreFile);
        }
        line.scoreFile = PathOfArgument(*file);
    } else if (const auto seed = OptionValue("--seed", argc, argv, index, words, line.error)) {
        line.seed = SeedFromText(*seed);
        if (!line.seed && line.error.empty()) {
            line.error = Line(words, text::command_line::BadSeed);
        }
    } else if (argument.substr(0, 1) == "-") {
        line.error = Line(words, text::command_line::UnknownOption, argument);
    } else {
        line.error = Line(words, text::command_line::UnexpectedArgument, argument);
    }
}

} // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv, const Translations& words) {
    CommandLine line;
    for (int index = 1; index < argc && line.error.empty(); ++index) {
        ReadArgument(line, argc, argv, index, words);
    }
    return line;
}

std::string HelpText(const std::filesystem::path& defaultScoreFile, const Translations& words) {
    return Line(words, text::command_line::Help, DisplayedPath(defaultScoreFile));
}

} // namespace velmor
