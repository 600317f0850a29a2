#include "well_fixture.h"

namespace velmor::test {
namespace {

// The whole well, top row first: the rows given for the top, then empty rows, then the rows
// given for the bottom.
std::vector<std::string> WholeWell(std::vector<std::string> top,
                                   const std::vector<std::string>& bottom = {}) {
    top.resize(WellRows - bottom.size(), "..........");
    top.insert(top.end(), bottom.begin(), bottom.end());
    return top;
}

struct Removal {
    const char* name;
    std::vector<std::string> before; // bottom rows, top first
    std::vector<std::string> after;  // the same rows afterwards, as the squares show them
    int points;
};

class ClearRows : public ::testing::TestWithParam<Removal> {};

TEST_P(ClearRows, RemovesEveryFullRowAndDropsTheRowsAboveWithTheirColours) {
    const Removal& c = GetParam();
    GameState s = WellWith(c.before);
    RecordingHost host;
    ClearFullRows(s, host);

    EXPECT_EQ(Squares(s, static_cast<int>(c.after.size())), c.after);
    std::vector<std::string> locked = c.after;
    for (std::string& row : locked) {
        std::replace_if(
            row.begin(), row.end(), [](char x) { return x != '.'; }, 'X');
    }
    EXPECT_EQ(Locked(s, static_cast<int>(c.after.size())), locked) << "values move with colours";
    EXPECT_EQ(s.Score, 100 + c.points);
    const int rows = (c.points - PointsPerPiece) / PointsPerRow;
    EXPECT_EQ(host.count("sound row.wav"), rows);
    EXPECT_EQ(host.count("focus"), rows);
    EXPECT_EQ(host.captions.back(), s.Score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearRows,
    ::testing::Values(
        Removal{"NoFullRow", {"..3.......", "1.22222222"}, {"..3.......", "1.22222222"}, 10},
        Removal{"RowsShortOfAWall", {"111111111.", ".222222222"}, {"111111111.", ".222222222"}, 10},
        Removal{"RowsOneAndTwo",
                {".5........", "..6.......", "4444444444", "7777777777"},
                {"..........", "..........", ".5........", "..6......."},
                310},
        Removal{
            "RowsTwoAndFive",
            {"......3...", "1111111111", "...5......", "6.........", "2222222222", "..7......."},
            {"..........", "..........", "......3...", "...5......", "6.........", "..7......."},
            310},
        Removal{
            "FourRowsAtOnce",
            {"4.........", "2222222222", "3333333333", "5555555555", "6666666666", ".7........"},
            {"..........", "..........", "..........", "..........", "4.........", ".7........"},
            610},
        // The top row moves down with its colours and is left empty and white.
        Removal{"TopRowMovesDown", WholeWell({"5......5.."}, {"1111111111"}),
                WholeWell({"..........", "5......5.."}), 160},
        // A full top row goes like any other; the rows below it stay.
        Removal{"FullTopRow", WholeWell({"2222222222", "...6......"}),
                WholeWell({"..........", "...6......"}), 160}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClearFullRows, SoundsFocusesAndScoresEachRowInThatOrder) {
    GameState s = WellWith({"4444444444", "7777777777"});
    RecordingHost host;
    ClearFullRows(s, host);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"caption 110", "sound row.wav", "focus", "caption 260",
                                        "sound row.wav", "focus", "caption 410"}));
}

TEST(ClearFullRows, AnUprightBarDroppedIntoAWellRemovesFourRowsForSixHundredAndTen) {
    GameState s = WellWith({"3.33333333", "5.55555555", "6.66666666", "7.77777777"});
    Drop(s, 2, 0, 20, 2); // upright in well column 1
    RecordingHost host;
    ChosenKinds random{4};
    KeyDown(s, host, VK_RIGHT); // into column 2
    KeyDown(s, host, VK_DOWN);
    GravityTick(s, host, random);
    EXPECT_EQ(s.Score, 100 + 610);
    EXPECT_EQ(Locked(s, 4), std::vector<std::string>(4, ".........."));
}

} // namespace
} // namespace velmor::test
