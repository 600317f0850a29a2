/*
 * Drives bot players against table servers over HTTP and tallies what they were answered. RunLoad
 * gives each bot a thread and a tally of its own and merges the tallies after the joins, so none
 * of them needs a lock. A bot names its player, then for each game opens a session, plays on its
 * seed, queues the log and sends the whole queue; a log left unanswered goes round again with the
 * next game, and at last in a closing stretch of retries. CheckBoards comes afterwards, with the
 * merged figures, to compare the best scores the bots were told with the board's own.
 */
#include "tests/tables/load.h"

#include "core/game.h"
#include "tests/tables/bot.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

namespace velmor::tables {

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// A game played and not yet answered: its session, its log, and how often it was sent.
struct Kept {
    // The player's identifier, a '#' and the game's number, as bot-player-3#0; Accept cuts it at
    // the '#' to find the player.
    std::string key;
    std::string session;
    std::string log;
    int sendings = 0;
};

// One player and its queue, used by one thread alone, since neither m_next nor m_kept is guarded.
// The settings are held by reference and must outlive it.
class Bot {
public:
    Bot(const LoadSettings& settings, int number)
        : m_settings(settings), m_player(settings.prefix + "-player-" + std::to_string(number)),
          m_next(static_cast<std::size_t>(number)) {
        for (const std::string& server : settings.servers) {
            const auto colon = server.rfind(':');
            auto& client = m_clients.emplace_back(std::make_unique<httplib::Client>(
                server.substr(0, colon), std::stoi(server.substr(colon + 1))));
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            // A server that cannot be reached costs a second, not the ten allowed for an answer,
            // so the bot soon turns to the next one.
            client->set_connection_timeout(1);
            client->set_read_timeout(10);
        }
    }

    void Play(int number, LoadFigures& figures) {
        const auto giveUp = Clock::now() + m_settings.patience;
        const Json name{{"name", "Bot " + std::to_string(number)}, {"publish", true}};
        // Tried at least once, on a different server each time when there are several; past the
        // deadline the bot plays on all the same.
        while (!Answered(Next().Put("/v1/players/" + m_player, name.dump(), "application/json"),
                         200) &&
               Clock::now() < giveUp) {
            Pause();
        }
        for (int game = 0; game < m_settings.gamesEach; ++game) {
            PlayOne(number, game, figures);
            SendKept(figures);
        }
        // With a patience of 60 s, no new round begins once 120 s have passed since Play did.
        while (!m_kept.empty() && Clock::now() < giveUp + m_settings.patience) {
            Pause();
            SendKept(figures);
        }
        figures.unsent += static_cast<long>(m_kept.size());
    }

private:
    static bool Answered(const httplib::Result& result, int status) {
        return result && result->status == status;
    }
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

    // Takes the servers in turn from the bot's own number: of three servers, bot 4 asks 1, 2, then
    // 0. This spreads the bots out and sends a retry elsewhere.
    httplib::Client& Next() { return *m_clients.at(m_next++ % m_clients.size()); }

    // A session opened, asked again of the next server while none answers, and a game played
    // on it to its end; at the speed's pace, the log is ready once its ticks have passed.
    void PlayOne(int number, int game, LoadFigures& figures) {
        const Json request{{"speed", m_settings.speed}, {"board", "all"}, {"player", m_player}};
        const auto giveUp = Clock::now() + m_settings.patience;
        std::string opened;
        while (opened.empty()) {
            const auto answer = Next().Post("/v1/sessions", request.dump(), "application/json");
            if (Answered(answer, 201)) {
                opened = answer->body;
            } else if (Clock::now() > giveUp) {
                // Nothing is queued or counted for this game, so finished falls short of players
                // times gamesEach.
                return;
            } else {
                Pause();
            }
        }
        // Taken with the answer in hand, when the server has already opened the session, so that a
        // wait counted from here covers all the ticks.
        const auto start = Clock::now();
        const Json session = Json::parse(opened);
        // Games of a few to a few dozen pieces, different for each bot and game.
        const int pieces = 3 + (number * 7 + game * 5) % 30;
        // The pieces run from 3 to 32: bot 3 in game 2 asks for 3 + (21 + 10) % 30 = 4.
        const GameLog log =
            PlayBotGame(m_settings.speed, std::stoull(session["seed"].get<std::string>()), pieces);
        ++figures.finished;
        if (!m_settings.simulatedTime) {
            std::this_thread::sleep_until(
                start + std::chrono::milliseconds(
                            std::int64_t{log.LossTick} *
                            TickIntervals.at(static_cast<std::size_t>(m_settings.speed))));
        }
        const std::string key = m_player + "#" + std::to_string(game);
        figures.sessions[key] = session["id"].get<std::string>();
        m_kept.push_back({key, figures.sessions[key], EncodeGameLog(log)});
    }

    // Sends each kept log once, oldest first. A 201 or a 4xx is final and takes the log out; after
    // anything else, silence included, it stays for the next call, unless the settings have it
    // forgotten.
    void SendKept(LoadFigures& figures) {
        for (auto kept = m_kept.begin(); kept != m_kept.end();) {
            const auto start = Clock::now();
            const std::string path = "/v1/sessions/" + kept->session + "/game";
            const auto answer = Send(path, kept->log, figures);
            // Failed sendings are timed too, so a server that hangs shows in the percentiles.
            figures.answerMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++figures.sent;
            // Compared before it is raised: the first sending sees 0 and adds nothing, the second
            // sees 1 and counts as resent.
            figures.resent += kept->sendings++ > 0 ? 1 : 0;
            if (answer && answer->status == 201) {
                Accept(*kept, Json::parse(answer->body), figures);
            } else if (answer && answer->status >= 400 && answer->status < 500) {
                ++figures.refused;
                std::fprintf(stderr, "refused %d: %s\n", answer->status, answer->body.c_str());
            } else if (!m_settings.forgetsUnsent) {
                ++kept;
                continue;
            } else {
                ++figures.unsent;
            }
            kept = m_kept.erase(kept);
        }
    }

    // The answer to a log sent to one server, or to two at once, whose answers must agree.
    httplib::Result Send(const std::string& path, const std::string& log, LoadFigures& figures) {
        if (!m_settings.twoAtOnce) {
            return Next().Post(path, log, "application/octet-stream");
        }
        // Chosen before the thread starts, because Next changes m_next without a lock. Two calls
        // in a row give different servers as soon as there are two.
        httplib::Client& other = Next();
        std::string otherAnswer;
        std::thread twin([&] {
            const auto answer = other.Post(path, log, "application/octet-stream");
            otherAnswer = answer && answer->status == 201 ? answer->body : "";
        });
        auto answer = Next().Post(path, log, "application/octet-stream");
        twin.join();
        // The twin's body may be read only after the join. If either sending failed there is
        // nothing to compare, and the caller acts on this thread's answer alone.
        if (answer && answer->status == 201 && !otherAnswer.empty()) {
            figures.answeredTwice +=
                Json::parse(otherAnswer)["game"] == Json::parse(answer->body)["game"] ? 0 : 1;
        }
        return answer;
    }

    void Accept(const Kept& kept, const Json& answer, LoadFigures& figures) const {
        ++figures.accepted;
        if (m_settings.answered != nullptr) {
            ++*m_settings.answered;
        }
        const auto game = answer["game"].get<std::string>();
        // The first id given for a game stays in the map; a later answer with another id leaves it
        // there and counts as recorded twice.
        const auto [place, added] = figures.games.try_emplace(kept.key, game);
        figures.answeredTwice += !added && place->second != game ? 1 : 0;
        auto& best = figures.bests[kept.key.substr(0, kept.key.find('#'))];
        best = std::max(best, answer["best"].get<std::int32_t>());
    }

    const LoadSettings& m_settings;
    std::string m_player;
    std::size_t m_next;
    std::vector<std::unique_ptr<httplib::Client>> m_clients;
    std::vector<Kept> m_kept;
};

} // namespace

// The part goes from 0 to 1. The index is cut down, not rounded: of 5 answers, 0.5 gives index 2
// and 0.95 gives 3.8, thus index 3.
double LoadFigures::Percentile(double part) const {
    if (answerMs.empty()) {
        return 0;
    }
    std::vector<double> sorted = answerMs;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(part * static_cast<double>(sorted.size() - 1))];
}

LoadFigures RunLoad(const LoadSettings& settings) {
    // Sized before a thread starts and not resized after, since each bot holds a reference to its
    // element.
    std::vector<LoadFigures> each(static_cast<std::size_t>(settings.players));
    std::vector<std::thread> bots;
    bots.reserve(each.size());
    for (int number = 0; number < settings.players; ++number) {
        bots.emplace_back([&settings, number, &figures = each[static_cast<std::size_t>(number)]] {
            Bot(settings, number).Play(number, figures);
        });
    }
    for (std::thread& bot : bots) {
        bot.join();
    }
    LoadFigures all;
    for (const LoadFigures& one : each) {
        all.finished += one.finished;
        all.sent += one.sent;
        all.accepted += one.accepted;
        all.refused += one.refused;
        all.resent += one.resent;
        all.unsent += one.unsent;
        all.answeredTwice += one.answeredTwice;
        all.answerMs.insert(all.answerMs.end(), one.answerMs.begin(), one.answerMs.end());
        // Keys begin with the player's identifier, different for each bot, so no insertion meets a
        // key already there.
        all.sessions.insert(one.sessions.begin(), one.sessions.end());
        all.games.insert(one.games.begin(), one.games.end());
        all.bests.insert(one.bests.begin(), one.bests.end());
    }
    return all;
}

BoardCheck CheckBoards(const LoadSettings& settings, const LoadFigures& figures) {
    const std::string& server = settings.servers.front();
    const auto colon = server.rfind(':');
    httplib::Client client(server.substr(0, colon), std::stoi(server.substr(colon + 1)));
    BoardCheck check;
    // Only players with an accepted game are in bests, so each of them must have a standing.
    for (const auto& [player, best] : figures.bests) {
        ++check.playersChecked;
        const auto board =
            client.Get("/v1/boards/" + std::to_string(settings.speed) + "/all?player=" + player);
        const Json view =
            board && board->status == 200 ? Json::parse(board->body, nullptr, false) : Json();
        // A failed request, a body that is not JSON and a missing standing all count as wrong;
        // contains must come first, as a const Json cannot be indexed by a key it lacks.
        const bool right = view.is_object() && view.contains("player") &&
                           view["player"]["score"].get<std::int32_t>() == best;
        check.bestsWrong += right ? 0 : 1;
    }
    return check;
}

} // namespace velmor::tables
