#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmor::tables {

// Bot players against one or more table servers, as their players' programs use them: each
// bot names itself, opens a session on one server, plays a whole game by the rules on its seed
// and sends the log, on any server; a log that could not be sent (no answer, 5xx) is kept and
// sent again, to the next server, until it is answered. A bot plays at its speed's pace, or in
// simulated time (the servers then started with their pace unchecked) as fast as it can.
struct LoadSettings {
    std::vector<std::string> servers; // HOST:PORT
    int players = 64;
    int gamesEach = 10;
    int speed = 2;
    bool simulatedTime = true;
    // How long the bots keep trying to send the games they keep, at the end.
    std::chrono::seconds patience{60};
    // Each game sent to two servers at the same moment, as a program that sent it again
    // elsewhere before the first server answered.
    bool twoAtOnce = false;
    // A client that forgets a game it could not send: the fault the checks must find.
    bool forgetsUnsent = false;
    // Counts the games answered 201, for a caller that breaks the servers once some are.
    std::atomic<long>* answered = nullptr;
    // Each player's identifier begins with this, so that runs on one database stay apart.
    std::string prefix = "bot";
};

struct LoadFigures {
    long finished = 0; // games played to their end
    long sent = 0;     // requests that carried a game, resent ones included
    long accepted = 0; // games answered 201
    long refused = 0;  // games answered 4xx
    long resent = 0;   // sendings after the first of a game
    long unsent = 0;   // games still kept, or forgotten, at the end
    std::vector<double> answerMs;
    // Each finished game's session, and the game id it was answered with, by its bot's game
    // number; a game answered twice with different ids counts as recorded twice.
    std::map<std::string, std::string> sessions;
    std::map<std::string, std::string> games;
    long answeredTwice = 0;
    // Each player's best score as the answers told it.
    std::map<std::string, std::int32_t> bests;

    double Percentile(double part) const;
};

// Runs the bots to their end; the caller may break the servers meanwhile from a thread of its own.
LoadFigures RunLoad(const LoadSettings& settings);

// What the boards hold against what the bots were told: each player's standing on the board
// of all time at the bots' speed, asked of the first server.
struct BoardCheck {
    long playersChecked = 0;
    long bestsWrong = 0; // a player whose standing is not the best its answers gave
};
BoardCheck CheckBoards(const LoadSettings& settings, const LoadFigures& figures);

} // namespace velmor::tables
