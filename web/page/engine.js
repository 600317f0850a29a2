// The engine: the game's rules, clock, end of game, menu tables and score file, compiled from
// the desktop program's own C++ to WebAssembly. This module only carries numbers, texts and
// bytes across; every decision is the engine's. What the run asks of the page goes to the host
// the page gives it, which answers here when its work is over.
import { ScoresFlags, StorageFailures } from "./enums.js";
import createVelmor from "./velmor.mjs";

// The engine's enums, as the build makes them from its header.
export { Events, ScoresFlags } from "./enums.js";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

class Engine {
  /** @param {import("./velmor.mjs").VelmorModule} module */
  constructor(module) {
    this.m = module;
  }

  // Bytes into the engine's memory for one call; null stands for "none stored" (length -1).
  withBytes(bytes, call) {
    if (bytes === null) {
      return call(0, -1);
    }
    const address = this.m._malloc(Math.max(1, bytes.length));
    this.m.HEAPU8.set(bytes, address);
    try {
      return call(address, bytes.length);
    } finally {
      this.m._free(address);
    }
  }

  withText(text, call) {
    return this.withBytes(encoder.encode(text), call);
  }

  output(length = this.m._velmor_output_length()) {
    const address = this.m._velmor_output();
    return this.m.HEAPU8.slice(address, address + length);
  }

  outputText(length) {
    return decoder.decode(this.output(length));
  }

  // The language the page speaks for a browser that prefers these, among those translated.
  chooseLanguage(preferred, translated) {
    return this.outputText(this.withText(preferred.join("\n"), (preferredAddress, preferredLength) =>
      this.withText(translated.join("\n"), (translatedAddress, translatedLength) =>
        this.m._velmor_choose_language(preferredAddress, preferredLength, translatedAddress,
          translatedLength))));
  }

  translate(source, translation) {
    this.withText(source, (sourceAddress, sourceLength) =>
      this.withText(translation, (address, length) =>
        this.m._velmor_translate(sourceAddress, sourceLength, address, length)));
  }

  setSeed(text) {
    return this.withText(text, (address, length) => this.m._velmor_set_seed(address, length)) === 1;
  }

  // ---- the menu ----

  loadMenu(bytes) {
    const flags = this.withBytes(bytes, (address, length) => this.m._velmor_menu_load(address, length));
    const tables = [1, 2, 3].map((level) =>
      Array.from({ length: this.m._velmor_menu_rows(level) }, (_, row) => ({
        score: this.m._velmor_menu_score(level, row),
        name: this.outputText(this.m._velmor_menu_name(level, row)),
      })));
    return {
      flags, tables, speedLevel: this.m._velmor_speed_level(),
      playerName: this.outputText(this.m._velmor_player_name()),
    };
  }

  chooseSpeed(level) {
    this.m._velmor_choose_speed(level);
  }

  nameLengthLimit() {
    return this.m._velmor_name_length_limit();
  }

  // Whether the name box takes an edit from the text before to the text after.
  nameBoxTakes(before, after) {
    return this.withText(before, (beforeAddress, beforeLength) =>
      this.withText(after, (afterAddress, afterLength) =>
        this.m._velmor_name_box_takes(beforeAddress, beforeLength, afterAddress, afterLength))) === 1;
  }

  play(name) {
    return this.withText(name, (address, length) => this.m._velmor_play(address, length)) === 1;
  }

  // ---- the game ----

  startGame(now) {
    return this.m._velmor_start_game(now);
  }

  clock(now) {
    return this.m._velmor_clock(now);
  }

  nextTick() {
    return this.m._velmor_next_tick();
  }

  holdClock(now) {
    this.m._velmor_clock_hold(now);
  }

  resumeClock(now) {
    this.m._velmor_clock_resume(now);
  }

  key(virtualKey) {
    return this.m._velmor_key(virtualKey);
  }

  leaveGame() {
    this.m._velmor_leave_game();
  }

  score() {
    return this.m._velmor_score();
  }

  wellSquare(k) {
    return [this.m._velmor_well_border(k) >>> 0, this.m._velmor_well_fill(k) >>> 0];
  }

  previewSquare(j) {
    return [this.m._velmor_preview_border(j) >>> 0, this.m._velmor_preview_fill(j) >>> 0];
  }

  wellChanges() {
    const count = this.m._velmor_take_well_changes();
    return Array.from({ length: count }, (_, place) => this.m._velmor_well_change(place));
  }

  previewChanges() {
    const count = this.m._velmor_take_preview_changes();
    return Array.from({ length: count }, (_, place) => this.m._velmor_preview_change(place));
  }

  // ---- the run's host ----

  // host: { playSound(name), beep(), pause(milliseconds), record(), keepGameLog(),
  // showMessage(text), showMenuWindow(), closeGameWindow() }, called from inside the engine's
  // calls.
  setHost(host) {
    this.m.host = host;
  }

  sounds() {
    return this.outputText(this.m._velmor_sounds()).split("\n").filter(Boolean);
  }

  pauseOver() {
    this.m._velmor_pause_over();
  }

  // The record the run asked for, on the bytes stored now (null: none): whether they are damaged,
  // and what to store in their place (null: nothing).
  record(bytes) {
    const flags = this.withBytes(bytes, (address, length) => this.m._velmor_record(address, length));
    return { damaged: Boolean(flags & ScoresFlags.damaged),
      store: flags & ScoresFlags.changed ? this.output() : null };
  }

  // The record's transaction is complete; damaged bytes were kept under the name copy.
  recorded(copy) {
    this.withText(copy, (address, length) => this.m._velmor_recorded(address, length));
  }

  // The record's transaction failed: kind is a storage failure's ("full", "refused", "notBytes").
  recordFailed(kind) {
    this.m._velmor_record_failed(StorageFailures[kind]);
  }

  messageClosed() {
    this.m._velmor_message_closed();
  }

  // ---- the score file ----
  // The log of the game just lost: the name it is kept under, and its bytes.
  lostGame() {
    const name = this.outputText(this.m._velmor_lost_game());
    return { name, bytes: this.output(this.m._velmor_lost_game_bytes()) };
  }

  // Of the names of the logs kept, those to keep no longer.
  gameLogsToForget(names) {
    return this.outputText(this.withText(names.join("\n"),
      (address, length) => this.m._velmor_game_logs_to_forget(address, length))).split("\n").filter(Boolean);
  }

  // The log's transaction is complete, or failed: kind is a storage failure's.
  gameLogKept() {
    this.m._velmor_game_log_kept();
  }

  gameLogFailed(kind) {
    this.m._velmor_game_log_failed(StorageFailures[kind]);
  }

  // A game's log to show again in the next game window: "" when it is a whole game's, else why
  // not.
  replay(bytes) {
    const refused = this.withBytes(bytes, (address, length) => this.m._velmor_replay(address, length));
    return refused ? this.outputText(refused) : "";
  }

  largestGameLog() {
    return this.m._velmor_largest_game_log();
  }


  fileName() {
    return this.outputText(this.m._velmor_file_name());
  }

  scoreFileReplaced() {
    this.m._velmor_score_file_replaced();
  }

  // The copies among the stored names, in the order they were made.
  copiesInOrder(names) {
    return this.outputText(this.withText(names.join("\n"),
      (address, length) => this.m._velmor_copies_in_order(address, length))).split("\n").filter(Boolean);
  }

  // The name for a damaged file's copy, where the names same hold its bytes and taken others.
  copyName(same, taken) {
    return this.outputText(this.withText(same.join("\n"), (sameAddress, sameLength) =>
      this.withText(taken.join("\n"), (takenAddress, takenLength) =>
        this.m._velmor_copy_name(sameAddress, sameLength, takenAddress, takenLength))));
  }

  damageMessage(copyName) {
    return this.outputText(this.withText(copyName,
      (address, length) => this.m._velmor_damage_message(address, length)));
  }

  largestScoreFile() {
    return this.m._velmor_largest_score_file();
  }

  emptyScoreFile() {
    return this.output(this.m._velmor_empty_score_file());
  }

  // ---- the shared tables ----

  // What the page kept for its table server (null: nothing yet), newPlayer the player where none
  // is kept; gives the bytes to keep, or null.
  tablesOpen(kept, newPlayer) {
    const changed = this.withBytes(kept, (keptAddress, keptLength) =>
      this.withText(newPlayer, (address, length) =>
        this.m._velmor_tables_open(keptAddress, keptLength, address, length)));
    return changed ? this.output() : null;
  }

  tablesPlayer() {
    return this.outputText(this.m._velmor_tables_player());
  }

  tablesPublishing() {
    return this.m._velmor_tables_publishing() === 1;
  }

  // Each of these gives the bytes to keep.
  tablesSetPublishing(publish) {
    return this.output(this.m._velmor_tables_set_publishing(publish ? 1 : 0));
  }

  tablesForget(newPlayer) {
    return this.output(this.withText(newPlayer, (address, length) => this.m._velmor_tables_forget(address, length)));
  }

  // The next game on a session of the server at origin, its pieces from the seed: false for a
  // seed that is no number.
  tablesSession(origin, session, seed) {
    return this.withText(origin, (originAddress, originLength) =>
      this.withText(session, (sessionAddress, sessionLength) =>
        this.withText(seed, (seedAddress, seedLength) => this.m._velmor_tables_session(
          originAddress, originLength, sessionAddress, sessionLength, seedAddress, seedLength)))) === 1;
  }

  // The lost game, where it was a session's, among those waiting: the bytes to keep, or null.
  tablesGameEnded() {
    return this.m._velmor_tables_game_ended() ? this.output() : null;
  }

  // The games waiting: each one's server, session, log and score.
  tablesWaiting() {
    return Array.from({ length: this.m._velmor_tables_waiting() }, (_, index) => ({
      server: this.outputText(this.m._velmor_tables_waiting_server(index)),
      session: this.outputText(this.m._velmor_tables_waiting_session(index)),
      log: this.output(this.m._velmor_tables_waiting_log(index)),
      score: this.m._velmor_tables_waiting_score(index),
    }));
  }

  // The server's answer for a session's game (status 0: none came): "taken", "refused" or
  // "waits", and the bytes to keep.
  tablesSettle(session, status) {
    const outcome = this.withText(session, (address, length) => this.m._velmor_tables_settle(address, length, status));
    return { outcome: ["taken", "refused", "waits"][outcome], kept: this.output() };
  }

  tablesWaitingText() {
    return this.outputText(this.m._velmor_tables_waiting_text());
  }

  // The desktop's messages for a score file the storage could not read or write; kind is a
  // storage failure's ("full", "refused", "notBytes", "newer").
  cannotReadMessage(kind) {
    return this.outputText(this.m._velmor_cannot_read_message(StorageFailures[kind]));
  }

  cannotWriteMessage(kind) {
    return this.outputText(this.m._velmor_cannot_write_message(StorageFailures[kind]));
  }
}

/** @typedef {Engine} VelmorEngine */

// Why the engine could not load: "connection" (the network failed, or the answer was cut off),
// the status of the server's answer (404, 503 ...), or "damaged" (its file is not a whole engine
// of this page's build: cut short, or of another version).
export class LoadFailure extends Error {
  /** @param {"connection" | "damaged" | number} reason */
  constructor(reason, cause) {
    super(`the engine could not load: ${reason}`, { cause });
    this.reason = reason;
  }
}

// The engine's file as the page's preload asks for it, onProgress(received, total) hearing each
// part as it comes; total is 0 where the answer does not say how long it is (a compressed one
// says how many bytes travel, not how many arrive).
async function fetchEngine(onProgress) {
  let response;
  try {
    response = await fetch("velmor.wasm", { credentials: "same-origin" });
  } catch (error) {
    throw new LoadFailure("connection", error);
  }
  if (!response.ok) {
    throw new LoadFailure(response.status);
  }
  const total = response.headers.has("Content-Encoding") ? 0 : Number(response.headers.get("Content-Length") ?? 0);
  const parts = [];
  let received = 0;
  try {
    const reader = response.body.getReader();
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
      parts.push(part.value);
      received += part.value.length;
      onProgress(received, total);
    }
  } catch (error) {
    throw new LoadFailure("connection", error);
  }
  const bytes = new Uint8Array(received);
  parts.reduce((at, part) => (bytes.set(part, at), at + part.length), 0);
  return bytes;
}

// The engine, its file fetched and compiled; fails with a LoadFailure.
export async function loadEngine(onProgress = () => {}) {
  const wasmBinary = await fetchEngine(onProgress);
  try {
    return new Engine(await createVelmor({ wasmBinary }));
  } catch (error) {
    throw new LoadFailure("damaged", error);
  }
}
