#pragma once

// The browser edition's engine: the rules of the game, its clock, the end of a game, the menu's
// tables and the score file's bytes, behind plain functions that the page calls. Only numbers and
// byte buffers cross: the page writes bytes into memory it got from malloc() and passes the
// address and the length (a char* here is any bytes, not only text); what the engine gives back as
// bytes or text (UTF-8) waits in one output buffer, read through velmor_output() and
// velmor_output_length() until the next call that fills it. Times are milliseconds on the page's
// own clock (performance.now()).
//
// There is one engine per page, living as long as the page: the state the desktop's windows share
// for the whole run (the game, the tables, the speed, the player's name, the seed) lives here.
//
// The page calls in with the player's keys, its clock and its storage's bytes; the engine calls
// out to the page's host (the velmor_host_ functions at the end) for what the run does outside
// the rules: its sounds, the end of a game and the windows it leaves. Where the host's work takes
// time (the pause, the storage, a message box), the page answers when it is over, and the run
// goes on from there.

#include <cstdint>

extern "C" {

// ---- Bytes crossing ----

// The bytes or text the last filling call left; valid until the next such call.
const char* velmor_output();
int velmor_output_length();

// ---- Language ----

// The language the page speaks, as the desktop chooses its own: preferred holds the browser's
// languages in order (navigator.languages), translated the languages the page has translations
// for, each list one tag a line. The code ("pt", "en") into the output; gives its length.
int velmor_choose_language(const char* preferred, int preferredLength, const char* translated,
                           int translatedLength);

// One of the chosen language's translations, by its Portuguese text: the engine's own messages
// (a damaged file's) are told in that language from then on.
void velmor_translate(const char* source, int sourceLength, const char* translation,
                      int translationLength);

// ---- Seed ----

// The page's ?seed=N: the decimal N, 0 to 18446744073709551615, as the desktop's --seed N takes
// it. Accepted (1), every load of the menu seeds the pieces with N instead of the time of day, so
// the same keys play the same game as the desktop's; refused (0), nothing changes.
int velmor_set_seed(const char* text, int length);

// ---- Menu ----

// What velmor_menu_load() and velmor_record() tell, as bits.
enum VelmorScoresFlags : int {
    // The stored bytes are damaged: the whole entries before the damage were kept. The page keeps
    // the stored bytes aside under the name velmor_copy_name() gives before anything replaces
    // them.
    VELMOR_SCORES_DAMAGED = 1,
    // velmor_menu_load() only: the player is to be told about the damage
    // (velmor_damage_message()); once per page's life and file put in place, as the desktop tells
    // once per run.
    VELMOR_SCORES_TELL = 2,
    // velmor_record() only: the table took the score; the output holds the new file's bytes,
    // which the page stores in place of the old ones.
    VELMOR_SCORES_CHANGED = 4,
};

// The menu window's load: empties the tables, reads the stored score file (length < 0: none is
// stored, the first start), fills the six lists sorted by score, restores the speed (medium at
// the first load) and seeds the pieces (the seed given, else the time of day). Gives
// VelmorScoresFlags.
int velmor_menu_load(const char* bytes, int length);

// The rows of the lists of speed level 1..3, as the last load filled them: the count, each
// row's score, and each row's name (UTF-8 into the output; gives its length).
int velmor_menu_rows(int level);
std::int32_t velmor_menu_score(int level, int row);
int velmor_menu_name(int level, int row);

// The chosen speed, 1 slow, 2 medium, 3 fast; a click on a speed option sets it.
int velmor_speed_level();
void velmor_choose_speed(int level);

// The last player's name, for the name box (UTF-8 into the output; gives its length).
int velmor_player_name();

// Most characters typed into the name box (12); a longer name put in from the lists is kept whole.
int velmor_name_length_limit();
// 1 when the name box takes an edit from the text before to the text after (UTF-8): the one rule
// the desktop's name box follows too. 0: the edit is undone.
int velmor_name_box_takes(const char* before, int beforeLength, const char* after, int afterLength);

// The play button with the name box's text: 0 refuses an empty name (the page tells the play
// button's message for it); 1 takes the name (without outer spaces) and the speed's gravity period
// for the next game.
int velmor_play(const char* name, int length);

// ---- Game ----

// What a call into the game asks of the page, as bits.
enum VelmorEvents : int {
    VELMOR_WELL_CHANGED = 1,    // squares of the well changed: velmor_take_well_changes()
    VELMOR_PREVIEW_CHANGED = 2, // squares of the preview changed: velmor_take_preview_changes()
    VELMOR_SCORE_CHANGED = 4,   // the score caption shows velmor_score()
    VELMOR_FOCUS_GAME = 16,     // give the game window the keyboard
    // The pause box: the page holds the clock with velmor_clock_hold(); when the player closes
    // the box it calls velmor_clock_resume().
    VELMOR_PAUSE = 32,
    // The game is lost; the clock has stopped for good, and the run ends the game through the
    // host.
    VELMOR_GAME_LOST = 64,
};

// The game window's load: a new game at the speed the play button took; the clock starts at now.
// Gives VelmorEvents.
int velmor_start_game(double now);

// The gravity clock. The page calls this when velmor_next_tick() has come, and at any other time
// it likes: a tick runs when one is due at now, and the next falls one period after the moment
// this one was due, not after now, so late calls do not add up over a game. A call later than a
// whole period skips the ticks missed and keeps the beat. Gives VelmorEvents.
int velmor_clock(double now);
// When the next tick is due (page's clock), or a negative value while the clock stands still.
double velmor_next_tick();
// The gravity period the game last set, in milliseconds (275, 125 or 40).
int velmor_timer_period();

// The clock stands still while a box is open over the game (the pause box, the quit question),
// from now; when the box closes, at now, what was left of the period runs before the next tick.
void velmor_clock_hold(double now);
void velmor_clock_resume(double now);

// A key pressed in the game window, repeats included, as a virtual-key code: the game's keys are
// core/game.h's VirtualKey; others do nothing. Ignored while the clock stands still or after the
// game is lost. Gives VelmorEvents.
int velmor_key(int virtualKey);

// The player left the game through the quit question: it is not recorded, and the clock stops.
void velmor_leave_game();

// The score of the game, as the score caption shows it.
std::int32_t velmor_score();

// The squares: the well's 250 (0 bottom-left, 9 bottom-right, 249 top-right) and the preview's 12
// (0 top-left, three rows of four). Colours are 0xRRGGBB.
std::uint32_t velmor_well_fill(int square);
std::uint32_t velmor_well_border(int square);
std::uint32_t velmor_preview_fill(int square);
std::uint32_t velmor_preview_border(int square);

// The squares changed since the last take, in increasing order: the count, then each index by
// its place 0..count-1. Taking forgets them, so the page repaints each change once.
int velmor_take_well_changes();
int velmor_well_change(int place);
int velmor_take_preview_changes();
int velmor_preview_change(int place);

// ---- End of a game ----

// The host's pause is over.
void velmor_pause_over();

// The record the run asked for with velmor_host_record(), on the bytes stored now (length < 0:
// none is stored), read in the storage's transaction that then stores what this gives. Gives
// VelmorScoresFlags; with VELMOR_SCORES_CHANGED the output holds the bytes to store.
int velmor_record(const char* bytes, int length);
// The record's transaction is complete: damaged bytes were kept aside under copyName (UTF-8).
void velmor_recorded(const char* copyName, int length);
// The record's transaction failed, a VelmorStorageFailure, and stored nothing.
void velmor_record_failed(int failure);

// The player closed the message box that velmor_host_message() showed.
void velmor_message_closed();

// The sound files the host plays, one a line, for a page that readies them before the first
// game. UTF-8 into the output; gives its length.
int velmor_sounds();

// ---- The game's log ----

// The log of the game just lost, which velmor_host_keep_game_log() asks the page to keep beside
// the score file under a name of its own: the name (UTF-8, made of the moment the game ended, its
// speed, score and player) into the output; gives its length. velmor_lost_game_bytes() gives its
// bytes, the same as the desktop's for the same seed and keys (docs/game-log.md).
int velmor_lost_game();
int velmor_lost_game_bytes();

// Of the names of the logs kept (one a line), those to keep no longer, one a line, by the tables
// the record left: neither of the last 20 games nor of a result the tables hold.
int velmor_game_logs_to_forget(const char* names, int length);

// The log's transaction is complete; or it failed, a VelmorStorageFailure, and stored nothing.
void velmor_game_log_kept();
void velmor_game_log_failed(int failure);

// A game's log to show again: when its bytes are a whole game's (0), the next velmor_start_game()
// plays that game at its speed, its keys pressed after the ticks they followed and, of the
// player's, only the pause key taken; its end records and keeps nothing. Otherwise why not, in
// the page's language, into the output; gives its length.
int velmor_replay(const char* bytes, int length);
// The most bytes a game's log can hold; a larger file is no log, and the page reads none of it.
int velmor_largest_game_log();

// ---- The score file ----

// The player put another score file in place of the stored one: damage found in it is told,
// though the run told of damage before.
void velmor_score_file_replaced();

// The name under which the page keeps its score file ("Velmor.dat"). UTF-8 into the output;
// gives its length.
int velmor_file_name();
// The name under which the page keeps a damaged file's copy, as the desktop chooses it: same
// lists the stored names that already hold the copy's bytes, taken every other stored name, each
// list one name a line. A name in same serves again; any other is free. UTF-8 into the output;
// gives its length.
int velmor_copy_name(const char* same, int sameLength, const char* taken, int takenLength);
// The copies among the stored names, in the order they were made; both lists one name a line.
// UTF-8 into the output; gives its length.
int velmor_copies_in_order(const char* names, int length);

// The message telling the player that the stored file was damaged and kept aside under copyName.
// UTF-8 into the output; gives its length.
int velmor_damage_message(const char* copyName, int length);

// The most bytes a score file can hold; a larger file the page refuses to load, and of a larger
// stored value it hands the engine only this many bytes and one more, which read as damage.
int velmor_largest_score_file();

// The bytes of a score file with three empty tables, which "Baixar" gives before any record.
// Into the output; gives its length.
int velmor_empty_score_file();

// Why the browser's storage failed the page, for the messages below.
enum VelmorStorageFailure : int {
    // The storage is full: the browser's quota for the page is used up.
    VELMOR_STORAGE_FULL = 1,
    // The browser refused or lost the storage: blocked, cleared, closed, or the save aborted.
    VELMOR_STORAGE_REFUSED = 2,
    // Something other than bytes is stored under the score file's name.
    VELMOR_STORAGE_NOT_BYTES = 3,
    // The stored files are kept in the form of a newer version of the game, which this one cannot
    // open.
    VELMOR_STORAGE_NEWER = 4,
};

// The desktop's messages for a score file that could not be read, or written, for that failure.
// UTF-8 into the output; give its length.
int velmor_cannot_read_message(int failure);
int velmor_cannot_write_message(int failure);

// ---- The shared tables ----

// What the page keeps for its table server, as the bytes the desktop keeps beside its score
// file: the player's identifier, whether the name is published, and the games played on the
// server's sessions that it has not yet taken. Where a call gives bytes to keep, the page stores
// them in place of those it kept.

// The bytes the page kept (length < 0: none yet; bytes that are no such are begun anew); where
// no player is kept, newPlayer (random, made by the page) becomes the player. Gives 1 when there
// are bytes to keep: they are in the output.
int velmor_tables_open(const char* kept, int keptLength, const char* newPlayer,
                       int newPlayerLength);
// The player's identifier into the output; gives its length.
int velmor_tables_player();
// Whether the player's name is published: 1 or 0.
int velmor_tables_publishing();
// Whether to publish, as the server took it; the bytes to keep into the output (gives length).
int velmor_tables_set_publishing(int publish);
// The player's data erased on the server: nothing is kept for the player any more, newPlayer is
// the player from now on; the bytes to keep into the output (gives length).
int velmor_tables_forget(const char* newPlayer, int length);
// The next game plays on a session of the server at origin: its pieces are drawn from the
// session's seed (decimal), and once it is lost its log waits among the games to send (the game
// left before its end is forgotten). Gives 0, changing nothing, for a seed that is no number.
int velmor_tables_session(const char* origin, int originLength, const char* session,
                          int sessionLength, const char* seed, int seedLength);
// Once the lost game's log is in hand (velmor_host_keep_game_log()): 1 when the game was played
// on a session: it now waits among the games to send, and the bytes to keep are in the output;
// 0 otherwise.
int velmor_tables_game_ended();
// The games waiting: their count; one's server, session and log into the output (gives length).
int velmor_tables_waiting();
int velmor_tables_waiting_server(int index);
int velmor_tables_waiting_session(int index);
int velmor_tables_waiting_log(int index);
// One's score, as the player is told of it.
std::int32_t velmor_tables_waiting_score(int index);
// The server's answer to the game of a session (its HTTP status; 0: none came): 0 taken, 1
// refused for good, 2 to send again later. The bytes to keep into the output (velmor_output()).
int velmor_tables_settle(const char* session, int length, int status);
// What the player is told of the games waiting, in the page's language (empty when none waits),
// into the output; gives its length.
int velmor_tables_waiting_text();

// ---- The page's host ----

// What the run asks of the page, called from inside the calls above; texts are UTF-8 in the
// engine's memory, valid for the call only.
// A sound file to start (a new sound stops the one playing), and the beep.
void velmor_host_sound(const char* fileName, int length);
void velmor_host_beep();
// The game stands still for milliseconds, the page going on: velmor_pause_over() once passed.
void velmor_host_pause(int milliseconds);
// The lost game to record: a readwrite transaction on the storage that reads the score file, asks
// velmor_record() with its bytes, keeps damaged bytes aside and stores what it gives; then
// velmor_recorded() or velmor_record_failed().
void velmor_host_record();
// The lost game's log to keep, once the record's transaction is over: a readwrite transaction that
// stores velmor_lost_game_bytes() under velmor_lost_game() and removes what
// velmor_game_logs_to_forget() gives of the logs kept; then velmor_game_log_kept() or
// velmor_game_log_failed().
void velmor_host_keep_game_log();
// An exclamation box over the game window: velmor_message_closed() once the player closes it.
void velmor_host_message(const char* text, int length);
// A new menu window, which loads the stored file; then the game window closed without the quit
// question.
void velmor_host_show_menu();
void velmor_host_close_game();

} // extern "C"
