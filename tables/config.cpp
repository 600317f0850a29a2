/*
 * Turns a command line, and any settings file it names, into one Command that holds the settings
 * and what to do with them. ParseCommandLine sorts the words first, then sends the file's lines
 * through ReadConfigText and SetKey, and last applies the options with the same setters, so both
 * sources obey the same rules. The setters write straight into the shared Config, and a later
 * value replaces an earlier one except where a key adds to a list. Refused input is thrown as
 * std::invalid_argument, which can leave the Config partly filled. Rules that join several
 * settings are checked only after both sources are in.
 */
#include "tables/config.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmor::tables {

const char* const Usage =
    "usage: velmor-tables [--config FILE] [--listen HOST:PORT] [--database DATABASE]\n"
    "                     [--ranks redis://HOST:PORT,...]\n"
    "       velmor-tables [--config FILE] [--database DATABASE] hide name NAME\n"
    "       velmor-tables [--config FILE] [--database DATABASE] hide game ID\n"
    "Serves the shared tables of Velmor over HTTP; every game sent is replayed before it is\n"
    "recorded. `hide` takes a player's name or a game off the boards.\n"
    "  --config FILE          settings, lines `key = value` (listen, database, ranks, origin,\n"
    "                         daily_secret, threads, address_rate, address_burst,\n"
    "                         player_rate, player_burst); the options below win over them\n"
    "  --listen HOST:PORT     where to listen (127.0.0.1:8080); port 0 takes a free one\n"
    "  --database sqlite:PATH the SQLite file of the tables, made if absent\n"
    "  --database postgresql://USER@HOST:PORT/NAME\n"
    "                         a PostgreSQL database that several servers may share\n"
    "  --ranks redis://HOST:PORT,...\n"
    "                         the nodes of a Redis Cluster that keeps the boards' ranks\n"
    "  --unchecked-pace       accept games sent sooner than they could be played (load tests)\n"
    "  --help, --version\n";

namespace {

// The carriage return counts as blank because lines are split at the line feed alone, so a file
// with CR LF line ends reads the same. Text of blanks only gives an empty view, before the length
// is computed from a position that does not exist.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

template <typename Number> Number NumberOf(std::string_view text, std::string_view what) {
    Number value{};
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "80x" stops before the end, while an empty text, a
    // leading space or a value too large for the type leaves an error. A minus sign does parse for
    // signed types, so negatives need their own test.
    if (error != std::errc() || stop != end || value < 0) {
        throw std::invalid_argument(std::string(what) + ": not a number: " + std::string(text));
    }
    return value;
}

void SetListen(std::string_view text, Config& config) {
    // The last colon splits host from port, so a host may hold colons itself: "[::1]:8080" gives
    // the host "[::1]" and port 8080. A colon at position 0 would mean an empty host and is
    // refused.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        throw std::invalid_argument("listen: HOST:PORT expected, not " + std::string(text));
    }
    config.host = text.substr(0, colon);
    config.port = NumberOf<int>(text.substr(colon + 1), "listen");
    // NumberOf has already refused negatives, so only the upper end is left to test; 0 passes.
    if (config.port > 65535) {
        throw std::invalid_argument("listen: no port " + std::string(text.substr(colon + 1)));
    }
}

// Exactly one of the two stores stays set: each branch clears the other's field, so a database
// option replaces the file's choice even when it is of the other kind. The PostgreSQL address is
// kept whole, while the SQLite path loses its scheme.
void SetDatabase(std::string_view text, Config& config) {
    constexpr std::string_view Scheme = "sqlite:";
    if (text.starts_with("postgresql://")) {
        config.postgres = text;
        config.database.clear();
        return;
    }
    if (!text.starts_with(Scheme) || text.size() == Scheme.size()) {
        throw std::invalid_argument("database: sqlite:PATH or postgresql://... expected, not " +
                                    std::string(text));
    }
    config.database = std::string(text.substr(Scheme.size()));
    config.postgres.clear();
}

void SetRanks(std::string_view text, Config& config) {
    constexpr std::string_view Scheme = "redis://";
    if (!text.starts_with(Scheme) || text.size() == Scheme.size()) {
        throw std::invalid_argument("ranks: redis://HOST:PORT,... expected, not " +
                                    std::string(text));
    }
    // The list is replaced, not extended, so nodes given as an option displace those from the
    // file.
    config.ranks.clear();
    text.remove_prefix(Scheme.size());
    while (!text.empty()) {
        const std::string_view node = text.substr(0, text.find(','));
        if (node.find(':') == std::string_view::npos) {
            throw std::invalid_argument("ranks: no port in " + std::string(node));
        }
        config.ranks.emplace_back(node);
        // Steps over the node and its comma; the last node has no comma, and the minimum keeps the
        // step within the text. For "a:1,b:2" the steps are 4 and then 3 characters. An empty node
        // between two commas has no colon and is refused above, but a comma at the very end is
        // accepted.
        text.remove_prefix(std::min(text.size(), node.size() + 1));
    }
}

void SetPositive(std::string_view text, std::string_view key, double& value) {
    value = NumberOf<double>(text, key);
    // NumberOf lets 0 through, which is refused here.
    if (value <= 0) {
        throw std::invalid_argument(std::string(key) + ": must be above 0");
    }
}

void SetKey(std::string_view key, std::string_view value, Config& config) {
    if (key == "listen") {
        SetListen(value, config);
    } else if (key == "database") {
        SetDatabase(value, config);
    } else if (key == "ranks") {
        SetRanks(value, config);
    } else if (key == "origin") {
        // Repeated origin lines add up, as proxy lines do, where most other keys keep only their
        // last value.
        config.origins.emplace_back(value);
    } else if (key == "proxy") {
        config.proxies.emplace_back(value);
    } else if (key == "daily_secret") {
        config.dailySecret = value;
    } else if (key == "threads") {
        config.threads = NumberOf<int>(value, key);
        if (config.threads < 1 || config.threads > 4096) {
            throw std::invalid_argument("threads: 1 to 4096");
        }
    } else if (key == "address_rate") {
        SetPositive(value, key, config.perAddress.perSecond);
    } else if (key == "address_burst") {
        SetPositive(value, key, config.perAddress.burst);
    } else if (key == "player_rate") {
        SetPositive(value, key, config.perPlayer.perSecond);
    } else if (key == "player_burst") {
        SetPositive(value, key, config.perPlayer.burst);
    } else {
        throw std::invalid_argument("unknown setting " + std::string(key));
    }
}

void ReadConfigFile(const std::string& path, Config& config) {
    std::ifstream file(path);
    if (!file) {
        throw std::invalid_argument("cannot read " + path);
    }
    std::ostringstream text;
    // An empty file inserts nothing, which sets only the fail state of the string stream; it then
    // reads as a file without settings.
    text << file.rdbuf();
    ReadConfigText(text.str(), config);
}

} // namespace

// Changes only the settings the text names and leaves the rest of config as it was. Lines before a
// faulty one have already taken effect when the exception leaves.
void ReadConfigText(std::string_view text, Config& config) {
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed: then all the remaining text is taken, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A # cuts the line wherever it stands, even inside a value, so no value can hold one.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw std::invalid_argument("line " + std::to_string(number) +
                                        ": key = value expected");
        }
        try {
            SetKey(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), config);
        } catch (const std::invalid_argument& error) {
            // Thrown again with the line number, which the setters do not know; blank and comment
            // lines are counted too, so it matches what an editor shows.
            throw std::invalid_argument("line " + std::to_string(number) + ": " + error.what());
        }
    }
}

namespace {

// The command line's words taken apart: options with their values, the flag, the rest.
struct Words {
    // Kept in the order given, repeats included, so the last of two equal options wins when they
    // are applied.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> rest;
};

Words SortWords(const std::vector<std::string>& arguments, Command& command) {
    Words words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--unchecked-pace") {
            command.config.paceChecked = false;
        } else if (argument == "--config" || argument == "--listen" || argument == "--database" ||
                   argument == "--ranks") {
            if (i + 1 == arguments.size()) {
                throw std::invalid_argument(argument + " needs a value");
            }
            // The next word is taken as the value whatever it looks like, even if it begins with
            // two dashes, and the index moves past it.
            words.options.emplace_back(argument, arguments[++i]);
        } else if (argument.starts_with("--")) {
            throw std::invalid_argument("unknown option " + argument);
        } else {
            words.rest.push_back(argument);
        }
    }
    return words;
}

} // namespace

Command ParseCommandLine(const std::vector<std::string>& arguments) {
    Command command;
    // Looked for before anything else, so help and version work even beside faulty options or
    // without a database. The first of them found decides.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            command.kind = argument == "--version" ? Command::Kind::Version : Command::Kind::Help;
            return command;
        }
    }
    const Words words = SortWords(arguments, command);
    // The file first, whatever the order given, so that the options win over it.
    for (const auto& [option, value] : words.options) {
        if (option == "--config") {
            ReadConfigFile(value, command.config);
        }
    }
    for (const auto& [option, value] : words.options) {
        if (option == "--listen") {
            SetListen(value, command.config);
        } else if (option == "--database") {
            SetDatabase(value, command.config);
        } else if (option == "--ranks") {
            SetRanks(value, command.config);
        }
    }
    // Tested only now because the ranks may come from the file and the database from an option, or
    // the reverse.
    if (!command.config.ranks.empty() && command.config.postgres.empty()) {
        throw std::invalid_argument(
            "ranks: a Redis Cluster keeps the ranks of PostgreSQL's tables");
    }
    const std::vector<std::string>& rest = words.rest;
    // The subject must be a single argument, so a name with spaces has to be quoted in the shell.
    // With no words left over, the kind keeps the default of Command.
    if (rest.size() == 3 && rest[0] == "hide" && (rest[1] == "name" || rest[1] == "game")) {
        command.kind = rest[1] == "name" ? Command::Kind::HideName : Command::Kind::HideGame;
        command.subject = rest[2];
    } else if (!rest.empty()) {
        throw std::invalid_argument("unknown command " + rest[0]);
    }
    // The hide commands need a database as well, so this holds for every command but help and
    // version, which have returned by now.
    if (command.config.database.empty() && command.config.postgres.empty()) {
        throw std::invalid_argument("no database: --database sqlite:PATH or postgresql://..., or "
                                    "database in --config");
    }
    return command;
}

} // namespace velmor::tables
