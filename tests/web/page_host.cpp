// The page's host for the engine built for this machine: it keeps each call, and the tests answer
// the ones the page answers later.
#include "tests/web/page_host.h"

#include "web/engine/velmor_web.h"

#include <string_view>

namespace velmor::pagehost {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

namespace {

void Keep(std::string call) {
    Calls().push_back(std::move(call));
}

std::string Text(const char* text, int length) {
    return {text, static_cast<std::size_t>(length)};
}

} // namespace

} // namespace velmor::pagehost

using velmor::pagehost::Keep;
using velmor::pagehost::Text;

extern "C" {

void velmor_host_sound(const char* fileName, int length) {
    Keep("sound " + Text(fileName, length));
}

void velmor_host_beep() {
    Keep("beep");
}

void velmor_host_pause(int milliseconds) {
    Keep("pause " + std::to_string(milliseconds));
}

void velmor_host_record() {
    Keep("record");
}

void velmor_host_keep_game_log() {
    Keep("keep log");
}

void velmor_host_message(const char* text, int length) {
    Keep("message " + Text(text, length));
}

void velmor_host_show_menu() {
    Keep("menu");
}

void velmor_host_close_game() {
    Keep("close");
}

} // extern "C"
