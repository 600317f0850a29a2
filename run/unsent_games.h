#pragma once

// The games played on a session of a table server that the server has not yet taken. A game is
// kept here before it is sent, and leaves once the server has answered for it: so a game that
// could not be sent (no network, the server down) waits for the next try, and one whose answer
// was lost is sent again, which the server answers as the first time without recording it twice.
// The desktop keeps them in a file beside the score file, the page in its storage.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

struct UnsentGame {
    std::string Server;  // the table server's address, as http://host:port
    std::string Session; // the session the game was played on
    std::string Log;     // the game's log, its bytes
    // What the player is told of it while it waits.
    int Speed = 0;
    std::int32_t Score = 0;

    friend bool operator==(const UnsentGame&, const UnsentGame&) = default;
};

// What an answer to a game sent means for it; status 0: no answer came.
enum class SendOutcome {
    Taken,   // recorded, now or at an earlier sending: it waits no more
    Refused, // the server will never take it (no such session, not a whole game...): it waits no
             // more
    Waits,   // no answer, the server busy or failing: sent again later
};
SendOutcome OutcomeOfSending(int status);

// Adds a game to those waiting, unless one of its session waits already (a session takes one game).
void AddUnsentGame(std::vector<UnsentGame>& games, UnsentGame game);
// The game of a session once its answer came; nothing for an answer that leaves it waiting.
void SettleUnsentGame(std::vector<UnsentGame>& games, std::string_view session,
                      SendOutcome outcome);

// What a player's front-end keeps for the table servers: the player, whether the player's name
// is to be published, and the games waiting.
struct TablesKeeping {
    // The player's identifier, random, made once; the server knows the player by it alone.
    std::string Player;
    bool Publish = false;
    std::vector<UnsentGame> Unsent;

    friend bool operator==(const TablesKeeping&, const TablesKeeping&) = default;
};

// Whether an identifier is one a server takes for a player: 8 to 64 letters, digits and hyphens.
bool IsPlayerId(std::string_view id);

// The bytes that keep them, and back: none from bytes that are not such.
std::string EncodeTablesKeeping(const TablesKeeping& keeping);
std::optional<TablesKeeping> DecodeTablesKeeping(std::string_view bytes);

// The player's data erased from the server: nothing is kept for it any more, not even the
// identifier, and no game waits (their sessions are gone).
void ForgetPlayer(TablesKeeping& keeping);

// What the player is told of the games waiting (empty when none waits), each as its speed's
// name and its score, its texts put into the player's language by translate(context, text).
using TextLanguage = std::string (*)(const char* context, const char* text);
std::string WaitingGamesText(const std::vector<UnsentGame>& games, TextLanguage translate);

// The desktop's file of them, beside the score file.
std::filesystem::path TablesKeepingFile(const std::filesystem::path& scoreFile);

} // namespace velmor
