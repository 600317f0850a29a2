// Makes every table the page reads from the sources the game is built from, so that no number or
// text of them is written again in JavaScript: layout.js from the windows' layouts
// (look/layout.h), the same as layout.json for the tests, layout.css with what the page's style
// needs of it before any module runs, enums.js from the engine's enums (web/engine/velmor_web.h)
// and the game's key codes (core/game.h), game_texts.js from the texts the page shows
// (texts/texts.h), texts.json with every text for the tests, settings.js from the contact
// addresses (look/settings.h), and translations.js from the translation files given, for each
// language a table from the Portuguese text to its translation.
//
// Usage: velmor_make_page_tables OUTPUT_FOLDER [translations/velmor_<language>.ts ...]
#include "core/game.h"
#include "look/layout.h"
#include "look/settings.h"
#include "texts/texts.h"
#include "web/engine/velmor_web.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace velmor;

// A value of the tables: nothing, a truth, a number, a text, a list, or an object whose fields
// keep their order.
struct Value {
    using List = std::vector<Value>;
    using Fields = std::vector<std::pair<std::string, Value>>;

    // The constructors are left implicit so that the brace lists below can name bare numbers,
    // texts and nested Fields. Each kind of argument has an overload of its own; a new kind needs
    // one too, or it may slip into another through a built-in conversion.
    Value(std::nullptr_t) {}
    Value(bool truth) : data(truth) {}
    // Widened, so that the variant holds a single integer type. The engine's enumerators land here
    // as well: their enums are declared with int beneath, and promotion to int is preferred to the
    // conversions to bool or double.
    Value(int number) : data(static_cast<long long>(number)) {}
    // Written in decimal, as JSON has no hexadecimal: 0x00FF00 comes out as 65280.
    Value(Color color) : data(static_cast<long long>(color)) {}
    Value(double number) : data(number) {}
    // Needed beside the std::string overload: a pointer turns into bool by a built-in conversion,
    // which C++ prefers to building a std::string, so without this line each text would be written
    // as true.
    Value(const char* text) : data(std::string(text)) {}
    Value(std::string text) : data(std::move(text)) {}
    Value(List list) : data(std::move(list)) {}
    Value(Fields fields) : data(std::move(fields)) {}

    // List and Fields hold further Values through vectors, which is what lets the type contain
    // itself. JsonWriter visits this variant, so an alternative added here needs a writeData()
    // overload of exactly its type.
    std::variant<std::nullptr_t, bool, long long, double, std::string, List, Fields> data;
};

using Fields = Value::Fields;
using List = Value::List;

// JSON, which is also how a JavaScript module writes the same value.
class JsonWriter {
public:
    // The writer keeps a reference and appends to the caller's string, which must outlive it; what
    // the string already holds stays in front.
    explicit JsonWriter(std::string& out) : m_out(out) {}

    // Picks the writeData() overload for the type held; lists and objects call back here for their
    // items, one level deeper. depth is the level of the value's own brackets, 0 for the
    // outermost, and matters to lists and objects alone.
    void write(const Value& value, int depth = 0) {
        std::visit([this, depth](const auto& data) { writeData(data, depth); }, value.data);
    }

private:
    void writeData(std::nullptr_t, int) { m_out += "null"; }
    void writeData(bool truth, int) { m_out += truth ? "true" : "false"; }
    void writeData(long long number, int) { m_out += std::to_string(number); }

    // Seventeen significant digits bring any finite double back to the same value when read: 8.25
    // stays 8.25, while 0.1 becomes 0.10000000000000001. The longest result has 24 characters, so
    // it fits the buffer. The number must be finite, since JSON has no form for an infinity or a
    // NaN.
    void writeData(double number, int) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", number);
        m_out += text;
    }

    // Quotes, backslashes and control characters (the help's new lines) escaped; every other
    // character as it is, in UTF-8.
    void writeData(const std::string& text, int) {
        m_out += '"';
        for (const char c : text) {
            // JSON ends a text at a bare quote and reads a backslash as the start of an escape, so
            // both get a backslash in front.
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += c;
            } else if (c == '\n') {
                m_out += "\\n";
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                m_out += escaped;
            } else {
                m_out += c;
            }
        }
        m_out += '"';
    }

    // A list or an object of plain values stays on one line; one that holds others takes a line
    // for each item.
    static bool plain(const Value& value) {
        return !std::holds_alternative<List>(value.data) &&
               !std::holds_alternative<Fields>(value.data);
    }

    // Items are written one level deeper than the brackets. A list of 1 and 2 gives [1, 2] on one
    // line; as soon as one item is itself a list or an object, every item takes its own line.
    void writeData(const List& list, int depth) {
        // True for an empty list too, which therefore comes out as [] with no line break.
        const bool flat = std::ranges::all_of(list, plain);
        m_out += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            separate(i, flat, depth + 1);
            write(list[i], depth + 1);
        }
        close(']', flat || list.empty(), depth);
    }

    // Same layout as a list, with each name in front of its value. The fields go out in the order
    // they were put in, and a name given twice would be written twice: whoever builds the object
    // keeps its names different.
    void writeData(const Fields& fields, int depth) {
        const bool flat =
            std::ranges::all_of(fields, [](const auto& field) { return plain(field.second); });
        m_out += '{';
        for (std::size_t i = 0; i < fields.size(); ++i) {
            separate(i, flat, depth + 1);
            // The name goes through the text overload, so it is quoted and escaped like any text.
            // JSON requires the quotes and JavaScript accepts them.
            writeData(fields[i].first, depth + 1);
            m_out += ": ";
            write(fields[i].second, depth + 1);
        }
        close('}', flat || fields.empty(), depth);
    }

    // Called before each item, so the comma falls between two items and none follows the last,
    // which JSON would refuse. On separate lines the comma has no space after it, as the new line
    // follows at once.
    void separate(std::size_t index, bool flat, int depth) {
        if (index > 0) {
            m_out += flat ? ", " : ",";
        }
        if (!flat) {
            newLine(depth);
        }
    }

    // depth here is the container's own, one less than its items', so the bracket lines up with
    // the line that opened it.
    void close(char bracket, bool flat, int depth) {
        if (!flat) {
            newLine(depth);
        }
        m_out += bracket;
    }

    // Two spaces for each level: an item at depth 2 starts after four.
    void newLine(int depth) {
        m_out += '\n';
        m_out.append(2 * static_cast<std::size_t>(depth), ' ');
    }

    std::string& m_out;
};

// The Of() overloads turn the layout's types into Values. This one holds four plain numbers, so a
// place always stays on one line.
Value Of(const layout::Rect& place) {
    return Fields{{"x", place.x}, {"y", place.y}, {"width", place.width}, {"height", place.height}};
}

// A colour that is not set is written as null and its field is kept, so every object made from the
// same type has the same fields.
Value Of(std::optional<Color> color) {
    return color ? Value(*color) : Value(nullptr);
}

// Both sizes are given: the points as the layout states them, and the pixels worked out by
// layout::PixelSize(), the same function StyleSheet() uses, so that layout.js and layout.css agree
// on the menu's font.
Value Of(const layout::Font& font) {
    return Fields{{"face", font.face},
                  {"standIn", font.standIn},
                  {"points", font.points},
                  {"pixels", layout::PixelSize(font)},
                  {"bold", font.bold}};
}

// The grid goes out as its seven numbers and not as a list of squares; the reader works out each
// square's place from them.
Value Of(const layout::SquareGrid& grid) {
    return Fields{{"x", grid.x},
                  {"y", grid.y},
                  {"stepX", grid.stepX},
                  {"stepY", grid.stepY},
                  {"columns", grid.columns},
                  {"count", grid.count},
                  {"size", grid.size}};
}

// A control: its place, then what else it has.
Value Control(const layout::Rect& place, Fields more = {}) {
    // The place comes first and the rest follows in the order given. more must not hold a "place"
    // of its own, since nothing here merges equal names.
    Fields fields{{"place", Of(place)}};
    // more is this function's own copy, so its texts and nested values can be moved out of it
    // instead of copied again.
    fields.insert(fields.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
    return fields;
}

// A label always carries all three fields of its look after its place; a colour that is not set
// shows as null.
Value Label(const layout::Rect& place, const layout::TextLook& look) {
    return Control(
        place,
        {{"font", Of(look.font)}, {"color", Of(look.color)}, {"background", Of(look.background)}});
}

// Goes through Control(), so the fields come out as place, line, border, then whatever more adds:
// Shape2 of the game window gets its fill as the fourth.
Value Frame(const layout::Frame& frame, Fields more = {}) {
    Fields fields{{"line", frame.line}, {"border", frame.border}};
    fields.insert(fields.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
    return Control(frame.place, std::move(fields));
}

// For controls that come as an array. The list keeps the array's order, so an index in the page's
// list is the same index in the layout's array. The length is taken from the array's type.
template <std::size_t N> Value Controls(const std::array<layout::Rect, N>& places) {
    List list;
    for (const layout::Rect& place : places) {
        list.push_back(Control(place));
    }
    return list;
}

Value GameLayout() {
    namespace game = layout::game;
    // The names under "controls" are what the page finds each control by, so a name changed here
    // must change in the page as well. Shape1 and Shape3 are written bare by Of(), with no "place"
    // around their numbers; the others have their place in a field of that name.
    return Fields{
        {"place", Of(game::Place)},
        {"background", game::Background},
        {"timer1Period", game::Timer1Period},
        {"frameCornerRadius", game::FrameCornerRadius},
        {"controls",
         Fields{
             {"Shape2", Frame(game::Shape2, {{"fill", game::Shape2Fill}})},
             {"Line1", Control(game::Line1, {{"color", game::WallColor}})},
             {"Shape1", Of(game::Shape1)},
             {"Line2", Control(game::Line2, {{"color", game::WallColor}})},
             {"Line3", Control(game::Line3, {{"color", game::WallColor}})},
             {"Shape3", Of(game::Shape3)},
             {"Label1", Label(game::Label1, game::Label1Look)},
             {"Label2", Label(game::Label2, game::Label2Look)},
             {"Label3", Label(game::Label3, game::Label3Look)},
             {"Shape4", Frame(game::Shape4)},
         }},
    };
}

Value MenuLayout() {
    namespace menu = layout::menu;
    List list1;
    List list2;
    // One pass for each speed level fills both lists, so equal indexes in List1 and List2 belong
    // to the same level and share its colours. The number of backgrounds sets the count: the
    // menu's List1 and List2 arrays need at least as many places.
    for (std::size_t level = 0; level < menu::ListBackgrounds.size(); ++level) {
        // Control() takes its extra fields by value, so each of the two calls below gets a copy
        // and this one stays whole for the second.
        const Fields colours{{"background", menu::ListBackgrounds[level]},
                             {"color", menu::ListText}};
        list1.push_back(Control(menu::List1[level], colours));
        list2.push_back(Control(menu::List2[level], colours));
    }
    // list1 and list2 are moved into the result further down; they are spent after that and must
    // not be read again.
    return Fields{
        {"place", Of(menu::Place)},
        {"font", Of(menu::DefaultFont)},
        {"controls",
         Fields{
             {"Image1", Control(menu::Image1)},
             {"MSWordArt1", Control(menu::MSWordArt1)},
             {"Label1", Label(menu::Label1, menu::Label1Look)},
             {"lblMail", Label(menu::LblMail, menu::LinkLook)},
             {"Label3", Label(menu::Label3, menu::LinkLook)},
             {"Label2", Controls(menu::Label2)},
             {"Text1", Control(menu::Text1)},
             {"Frame1", Control(menu::Frame1)},
             {"Option1", Controls(menu::Option1)},
             {"Command1",
              Control(menu::Command1, {{"font", Of(menu::Command1Font)},
                                       {"face", menu::Command1Face},
                                       {"edge", Fields{{"width", menu::Command1Edge.width},
                                                       {"light", menu::Command1Edge.light},
                                                       {"dark", menu::Command1Edge.dark}}}})},
             {"List1", std::move(list1)},
             {"List2", std::move(list2)},
         }},
    };
}

Value Enums() {
    // The values come from the enumerators themselves, so a number changed in the header reaches
    // the page when the tables are made again; an enumerator added there needs a line here. Events
    // and ScoresFlags are bits that a call may combine, for example 1 + 4 = 5 for a changed well
    // and a changed score, while StorageFailures are single codes, compared whole.
    return Fields{
        {"Events", Fields{{"wellChanged", VELMOR_WELL_CHANGED},
                          {"previewChanged", VELMOR_PREVIEW_CHANGED},
                          {"scoreChanged", VELMOR_SCORE_CHANGED},
                          {"focusGame", VELMOR_FOCUS_GAME},
                          {"pause", VELMOR_PAUSE},
                          {"gameLost", VELMOR_GAME_LOST}}},
        {"ScoresFlags", Fields{{"damaged", VELMOR_SCORES_DAMAGED},
                               {"tell", VELMOR_SCORES_TELL},
                               {"changed", VELMOR_SCORES_CHANGED}}},
        {"StorageFailures", Fields{{"full", VELMOR_STORAGE_FULL},
                                   {"refused", VELMOR_STORAGE_REFUSED},
                                   {"notBytes", VELMOR_STORAGE_NOT_BYTES},
                                   {"newer", VELMOR_STORAGE_NEWER}}},
        // The virtual-key codes of the game's keys, as the engine takes them.
        {"Keys", Fields{{"left", VK_LEFT},
                        {"up", VK_UP},
                        {"right", VK_RIGHT},
                        {"down", VK_DOWN},
                        {"pause", VK_P}}},
    };
}

// For texts that go by speed level. The parameter's type fixes the count at three, so a table of
// another length stops the build instead of losing a text.
List Texts(const std::array<const char*, 3>& texts) {
    return {texts[0], texts[1], texts[2]};
}

// The texts the page shows, in Portuguese: the page puts each into the player's language as it
// shows it.
Fields PageShownTexts() {
    using namespace text;
    // Returned as Fields and not as a Value, so that EveryText() can add its groups to it.
    // Module() makes each outer name an exported constant: Title and CreditLine become plain
    // texts, the others objects whose inner names the page reads.
    return Fields{
        {"Title", Title},
        {"CreditLine", CreditLine},
        {"MenuText", Fields{{"speedNames", Texts(menu::SpeedNames)},
                            {"speedAdjectives", Texts(menu::SpeedAdjectives)},
                            {"nameLabel", menu::NameLabel},
                            {"speed", menu::Speed},
                            {"play", menu::Play},
                            {"noName", menu::NoName},
                            {"windowDescription", menu::WindowDescription},
                            {"pictureName", menu::PictureName},
                            {"pictureDescription", menu::PictureDescription},
                            {"titleDescription", menu::TitleDescription},
                            {"mailDescription", menu::MailDescription},
                            {"homepageDescription", menu::HomepageDescription},
                            {"nameDescription", menu::NameDescription},
                            {"playDescription", menu::PlayDescription},
                            {"optionDescription", menu::OptionDescription},
                            {"scoresName", menu::ScoresName},
                            {"scoresDescription", menu::ScoresDescription},
                            {"namesName", menu::NamesName},
                            {"namesDescription", menu::NamesDescription}}},
        {"GameText", Fields{{"pause", game::Pause},
                            {"quit", game::Quit},
                            {"windowDescription", game::WindowDescription},
                            {"wellName", game::WellName},
                            {"wellDescription", game::WellDescription},
                            {"previewName", game::PreviewName},
                            {"previewDescription", game::PreviewDescription},
                            {"scoreName", game::ScoreName},
                            {"scoreDescription", game::ScoreDescription},
                            {"scoreFrameName", game::ScoreFrameName}}},
        {"TablesText", Fields{{"title", tables::Title},
                              {"allTime", tables::AllTime},
                              {"today", tables::Today},
                              {"entry", tables::Entry},
                              {"standing", tables::Standing},
                              {"noStanding", tables::NoStanding},
                              {"publish", tables::Publish},
                              {"play", tables::Play},
                              {"watch", tables::Watch},
                              {"erase", tables::Erase},
                              {"eraseQuestion", tables::EraseQuestion},
                              {"erased", tables::Erased},
                              {"unavailable", tables::Unavailable},
                              {"waiting", tables::Waiting},
                              {"waitingGame", tables::WaitingGame},
                              {"refused", tables::Refused}}},
        {"MessageBoxText",
         Fields{{"ok", message_box::Ok}, {"yes", message_box::Yes}, {"no", message_box::No}}},
        {"PageTexts", Fields{{"close", page::Close},
                             {"scoreFile", page::ScoreFile},
                             {"download", page::Download},
                             {"load", page::Load},
                             {"tooLarge", page::TooLarge},
                             {"replace", page::Replace},
                             {"storageRefused", page::StorageRefused},
                             {"keptForGood", page::KeptForGood},
                             {"mayGo", page::MayGo},
                             {"tabOnly", page::TabOnly},
                             {"copies", page::Copies},
                             {"watch", page::Watch},
                             {"notAWholeGame", page::NotAWholeGame},
                             {"touchControls", page::TouchControls},
                             {"shiftLeft", page::ShiftLeft},
                             {"turn", page::Turn},
                             {"shiftRight", page::ShiftRight},
                             {"drop", page::Drop},
                             {"pause", page::Pause},
                             {"loading", page::Loading},
                             {"cannotLoad", page::CannotLoad},
                             {"connectionFailed", page::ConnectionFailed},
                             {"serverAnswered", page::ServerAnswered},
                             {"engineDamaged", page::EngineDamaged},
                             {"triesAgain", page::TriesAgain},
                             {"tryAgain", page::TryAgain},
                             {"openingNewer", page::OpeningNewer}}},
    };
}

// Every text, in Portuguese, for the tests: those the page shows, and those the engine and the
// desktop program tell (the score file's messages and reasons, a game log's faults, the command
// line's).
Value EveryText() {
    using namespace text;
    namespace file = score_file;
    // Starting from the page's own texts keeps the two files in step: what is added to
    // PageShownTexts() reaches texts.json without a second entry here.
    Fields texts = PageShownTexts();
    // This group and the two after it go to texts.json and not to game_texts.js, so a text the
    // page itself has to show belongs in PageShownTexts() instead.
    texts.emplace_back("ScoreFileText", Fields{{"permissionDenied", file::PermissionDenied},
                                               {"readOnlyDisk", file::ReadOnlyDisk},
                                               {"noSpace", file::NoSpace},
                                               {"folderInTheWay", file::FolderInTheWay},
                                               {"notAFolder", file::NotAFolder},
                                               {"linkLoop", file::LinkLoop},
                                               {"diskError", file::DiskError},
                                               {"pathTooLong", file::PathTooLong},
                                               {"noFolder", file::NoFolder},
                                               {"quotaSpent", file::QuotaSpent},
                                               {"fileTooLargeForDisk", file::FileTooLargeForDisk},
                                               {"tooManyOpenInProgram", file::TooManyOpenInProgram},
                                               {"tooManyOpenInSystem", file::TooManyOpenInSystem},
                                               {"noMemory", file::NoMemory},
                                               {"otherDisk", file::OtherDisk},
                                               {"inUse", file::InUse},
                                               {"busy", file::Busy},
                                               {"interrupted", file::Interrupted},
                                               {"refused", file::Refused},
                                               {"notSupported", file::NotSupported},
                                               {"noDisk", file::NoDisk},
                                               {"tooManyLinks", file::TooManyLinks},
                                               {"fileTooLarge", file::FileTooLarge},
                                               {"timedOut", file::TimedOut},
                                               {"networkFileGone", file::NetworkFileGone},
                                               {"systemError", file::SystemError},
                                               {"unreadableOldFile", file::UnreadableOldFile},
                                               {"damagedCopyFailed", file::DamagedCopyFailed},
                                               {"readOnlyFile", file::ReadOnlyFile},
                                               {"storageRefused", file::StorageRefused},
                                               {"notBytes", file::NotBytes},
                                               {"newerStorage", file::NewerStorage},
                                               {"cannotRead", file::CannotRead},
                                               {"damaged", file::Damaged},
                                               {"copyKept", file::CopyKept},
                                               {"cannotWrite", file::CannotWrite},
                                               {"cannotKeepGameLog", file::CannotKeepGameLog}});
    texts.emplace_back("GameLogText", Fields{{"tooLarge", game_log::TooLarge},
                                             {"notAGameLog", game_log::NotAGameLog},
                                             {"unknownFormat", game_log::UnknownFormat},
                                             {"unknownRules", game_log::UnknownRules},
                                             {"unknownSpeed", game_log::UnknownSpeed},
                                             {"truncated", game_log::Truncated},
                                             {"malformed", game_log::Malformed},
                                             {"tooLong", game_log::TooLong},
                                             {"keysAfterLoss", game_log::KeysAfterLoss},
                                             {"lostEarlier", game_log::LostEarlier},
                                             {"noLoss", game_log::NoLoss},
                                             {"wrongScore", game_log::WrongScore}});
    // Two groups of the sources are joined under one name here: the last three texts come from
    // start, the rest from command_line.
    texts.emplace_back("CommandLineText",
                       Fields{{"missingValue", command_line::MissingValue},
                              {"emptyPath", command_line::EmptyPath},
                              {"wholeGame", command_line::WholeGame},
                              {"notAWholeGame", command_line::NotAWholeGame},
                              {"cannotReadLog", command_line::CannotReadLog},
                              {"noSuchFile", command_line::NoSuchFile},
                              {"badSeed", command_line::BadSeed},
                              {"unknownOption", command_line::UnknownOption},
                              {"unexpectedArgument", command_line::UnexpectedArgument},
                              {"help", command_line::Help},
                              {"noDisplay", start::NoDisplay},
                              {"windowsFailed", start::WindowsFailed},
                              {"fewColors", start::FewColors}});
    return texts;
}

Value Settings() {
    // The single outer field is there for Module(), which turns it into one constant, settings,
    // holding both addresses.
    return Fields{
        {"settings", Fields{{"contactMail", ContactMail}, {"contactHomepage", ContactHomepage}}}};
}

// The text of an element of a translation file with the entities of XML in their place; none
// when it holds anything else (a character reference, an element), which the toolkit's tools do
// not write for the game's texts.
std::optional<std::string> Unescaped(std::string_view text) {
    // The five entities XML defines by itself. Any other one makes the text unreadable for
    // Unescaped().
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string plain;
    // text is a view that shrinks from the front as it is read, so each turn looks at its first
    // character. An empty text skips the loop and gives an empty string, which is not the same as
    // none.
    while (!text.empty()) {
        if (text.front() == '<') {
            return std::nullopt;
        }
        if (text.front() != '&') {
            plain += text.front();
            text.remove_prefix(1);
            continue;
        }
        // Matches the whole entity with its semicolon. What an entity stands for is not read
        // again: &amp;lt; gives an ampersand, then the letters lt; as they are, so the result is
        // the text &lt; and not a less-than sign.
        const auto* entity = std::ranges::find_if(
            Entities, [text](const auto& named) { return text.starts_with(named.first); });
        // An ampersand that starts none of the five, such as that of &#233;, refuses the whole
        // text rather than letting it through half converted.
        if (entity == std::end(Entities)) {
            return std::nullopt;
        }
        plain += entity->second;
        text.remove_prefix(entity->first.size());
    }
    return plain;
}

// What lies between <name...> and </name> from `from` on in the text, and where that closing tag
// ends; the attributes of the opening tag in `attributes`. None when there is no such element.
struct Element {
    // Both views point into the text given to NextElement() and are valid while that text lives.
    // The attributes are raw, starting right after the name with the space that follows it.
    std::string_view attributes;
    std::string_view content;
    // Counted from the start of the text that was searched, so it can be passed back as from to
    // find the next element in that same text. For an element found inside another's content, it
    // counts within that content.
    std::size_t end = 0;
};

// A plain search, not a full XML reader: the element ends at the first closing tag of its name, so
// an element must not contain another of the same name. With "source" in <source>Oi</source>, the
// tag ends at 7, the closing tag starts at 10, the content is the two characters between them, and
// end is 19.
std::optional<Element> NextElement(std::string_view text, std::string_view name, std::size_t from) {
    const std::string open = std::string("<").append(name);
    for (std::size_t at = text.find(open, from); at != std::string_view::npos;
         at = text.find(open, at + 1)) {
        // The position just after the name, where either the attributes or the end of the tag
        // begins.
        const std::size_t afterName = at + open.size();
        // The search also hits longer names that begin alike, as <messages> would for "message".
        // Unless the name ends here with one of these three characters, the search goes on from
        // the next position.
        if (afterName >= text.size() ||
            (text[afterName] != '>' && text[afterName] != ' ' && text[afterName] != '/')) {
            continue;
        }
        const std::size_t tagEnd = text.find('>', afterName);
        if (tagEnd == std::string_view::npos) {
            return std::nullopt;
        }
        // An element closed in its own tag has no closing tag to look for, so its content is
        // empty. For <translation/> the name ends at 12 and the tag at 13, which leaves no
        // attributes and gives 14 as the end. When nothing follows the name, the character tested
        // is the name's last letter, so the length below cannot go under zero.
        if (text[tagEnd - 1] == '/') {
            return Element{text.substr(afterName, tagEnd - 1 - afterName), {}, tagEnd + 1};
        }
        // The closing bracket is part of what is searched, so the end of an element with a longer
        // name is not taken for this one's.
        const std::string close = std::string("</").append(name).append(">");
        const std::size_t closeAt = text.find(close, tagEnd + 1);
        if (closeAt == std::string_view::npos) {
            return std::nullopt;
        }
        return Element{text.substr(afterName, tagEnd - afterName),
                       text.substr(tagEnd + 1, closeAt - tagEnd - 1), closeAt + close.size()};
    }
    return std::nullopt;
}

// The language of velmor_<language>[_<region>].ts, in lower case: "pt" of velmor_pt_BR.ts.
std::string LanguageOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    const auto first = std::ranges::find(stem, '_');
    // Without an underscore the whole name is the language, so en.ts gives "en" as velmor_en.ts
    // does.
    const auto start = first == stem.end() ? stem.begin() : std::next(first);
    std::string language(start, std::find(start, stem.end(), '_'));
    // The parameter is unsigned char because std::tolower() is undefined for negative values,
    // which a plain char can hold.
    std::ranges::transform(language, language.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

// From each translation file, every translation by its Portuguese text, as the toolkit's compiled
// translations hold them (those unfinished too, those of texts no longer in the code not), the
// first where a text is translated under several contexts; none when a file cannot be read.
std::optional<Value> Translations(const std::vector<std::filesystem::path>& files) {
    // A vector and not a map, so the languages come out in the order the files first name them,
    // and the same command line makes the same module.
    std::vector<std::pair<std::string, Fields>> languages;
    for (const std::filesystem::path& file : files) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream.is_open()) {
            std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
            return std::nullopt;
        }
        // The whole file is held in memory for this turn of the loop; every Element found below is
        // a view into it, and what is kept is copied out by Unescaped().
        const std::string text{std::istreambuf_iterator<char>(stream),
                               std::istreambuf_iterator<char>()};
        const std::string language = LanguageOf(file);
        // Files of one language share a table: velmor_pt_BR.ts and velmor_pt_PT.ts both add to
        // "pt", and where both translate a text, the file given first wins.
        auto found =
            std::ranges::find(languages, language, &decltype(languages)::value_type::first);
        if (found == languages.end()) {
            languages.emplace_back(language, Fields{});
            // Adding to the vector may move its elements, and find() had given the end in any
            // case, so the iterator is taken anew.
            found = std::prev(languages.end());
        }
        // Stays valid through the messages below, since languages grows no more until the next
        // file.
        Fields& table = found->second;
        // Each search starts where the last message ended, so the messages are met once each, in
        // the file's order.
        for (auto message = NextElement(text, "message", 0); message;
             message = NextElement(text, "message", message->end)) {
            // Searched within the message's content, so a message that lacks one of the two cannot
            // borrow it from the next.
            const auto source = NextElement(message->content, "source", 0);
            const auto translation = NextElement(message->content, "translation", 0);
            const auto original = source ? Unescaped(source->content) : std::nullopt;
            const auto translated = translation ? Unescaped(translation->content) : std::nullopt;
            // A missing element and one whose text Unescaped() refuses both end here. One such
            // message fails the whole run, before any table is written. The check comes ahead of
            // those for texts that are gone or blank, so these must be plain too; a translation
            // made of inner elements, such as plural forms, is refused.
            if (!original || !translated) {
                std::fprintf(stderr, "%s: a message that is not a plain text and its translation\n",
                             file.string().c_str());
                return std::nullopt;
            }
            // Looks for the words anywhere in the raw attributes, as in type="vanished". The word
            // unfinished contains neither of them, so unfinished translations pass.
            const bool gone = translation->attributes.find("vanished") != std::string_view::npos ||
                              translation->attributes.find("obsolete") != std::string_view::npos;
            // Empty, or nothing but white space. Such a text gets no entry rather than an empty
            // one, so the table never offers a blank in place of the Portuguese.
            const bool blank = translated->find_first_not_of(" \t\r\n") == std::string::npos;
            // A message skipped as gone or blank does not claim its text: a later one for the same
            // Portuguese text can still fill the entry. Once filled, the entry stays as it is.
            if (!gone && !blank &&
                std::ranges::find(table, *original, &Fields::value_type::first) == table.end()) {
                table.emplace_back(*original, *translated);
            }
        }
    }
    // With no translation files given this stays empty, and the module exports an empty object;
    // that is not a failure.
    Fields tables;
    for (auto& [language, table] : languages) {
        tables.emplace_back(language, std::move(table));
    }
    return Value(std::move(tables));
}

// Starts at depth 0 and ends without a new line; the callers add what their kind of file needs
// after it.
std::string Json(const Value& value) {
    std::string text;
    JsonWriter(text).write(value);
    return text;
}

// A module with one constant for each field of the object.
std::string Module(const char* source, const Value& object) {
    std::string text = std::string("// Made by velmor_make_page_tables from ") + source + ".\n";
    // object must hold Fields, or std::get() throws. The outer names are written without quotes as
    // JavaScript constants, so each must be a valid identifier; names further in are quoted by the
    // writer and may be any text.
    for (const auto& [name, value] : std::get<Fields>(object.data)) {
        text += "export const " + name + " = " + Json(value) + ";\n";
    }
    return text;
}

// The menu's font as the style's properties: the page's own texts take it too, and it is there from
// the page's first frame, before the modules set the windows' own fonts.
std::string StyleSheet() {
    // Set on :root, the two properties are inherited by the whole page. The font is the one
    // MenuLayout() gives as the menu's, so the first frame and the modules start from the same
    // source. 700 and 400 are the CSS weights for bold and normal.
    const layout::Font& font = layout::menu::DefaultFont;
    return "/* Made by velmor_make_page_tables from look/layout.h. */\n:root { --menu-font-size: " +
           std::to_string(layout::PixelSize(font)) +
           "px; --menu-font-weight: " + (font.bold ? "700" : "400") + "; }\n";
}

// A module whose default export is the value.
std::string DefaultModule(const char* source, const Value& value) {
    // The languages become quoted names inside one object. They come from the names of the files
    // given, so unlike the constants of Module() they need not be valid JavaScript identifiers.
    return std::string("// Made by velmor_make_page_tables from ") + source + ".\nexport default " +
           Json(value) + ";\n";
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Replaces what the file held. Binary mode keeps each new line a single byte, also on Windows,
    // so the tables come out the same on every platform.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closed before the test, because what is still buffered is written here and a full disk may
    // show no earlier. The stream keeps its failure, so the one test below covers opening, writing
    // and closing.
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call; 1, further down, means a file that could not be read,
    // understood or written. The check also makes argv[1] and the range of translation files below
    // valid.
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: velmor_make_page_tables OUTPUT_FOLDER [TRANSLATION_FILE...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // With an error code the call does not throw, and a folder that already exists is no error. If
    // the folder cannot be made, the run fails at layout.js, whose message names the path.
    std::filesystem::create_directories(folder, error);
    // Read before anything is written, so a faulty translation file leaves the tables of an
    // earlier run untouched. With the folder as the sole argument the range is empty.
    const std::optional<Value> translations =
        Translations(std::vector<std::filesystem::path>(std::next(argv, 2), std::next(argv, argc)));
    if (!translations) {
        return 1;
    }
    // Built once and written twice, so layout.js and layout.json hold the same values. In the
    // module the two fields become the constants GameLayout and MenuLayout.
    const Value layout = Fields{{"GameLayout", GameLayout()}, {"MenuLayout", MenuLayout()}};
    // The files are written in this order and the first failure stops the chain: those before it
    // are already new, those after it stay as they were. The exit code of 1 then tells the build
    // that the set is not complete.
    const bool written =
        WriteFile(folder / "layout.js", Module("look/layout.h", layout)) &&
        WriteFile(folder / "layout.json", Json(layout) + "\n") &&
        WriteFile(folder / "layout.css", StyleSheet()) &&
        WriteFile(folder / "enums.js",
                  Module("web/engine/velmor_web.h and core/game.h", Enums())) &&
        WriteFile(folder / "game_texts.js", Module("texts/texts.h", PageShownTexts())) &&
        WriteFile(folder / "texts.json", Json(EveryText()) + "\n") &&
        WriteFile(folder / "settings.js", Module("look/settings.h", Settings())) &&
        WriteFile(folder / "translations.js", DefaultModule("translations/", *translations));
    return written ? 0 : 1;
}
