#include "run/name_rule.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// Each edit as the name box sees it: the text before, the text the edit would leave.
struct Edit {
    const char* what;
    const char* before; // UTF-8
    const char* after;  // UTF-8
    bool taken;
};

TEST(NameBox, TakesWhatTheFileKeepsAndNeverLocksANameFromTheFile) {
    const Edit edits[] = {
        {"typing", "", "Ana", true},
        {"Windows-1252 letters", "", "João Ñ€Œ", true},
        {"the twelfth character", "ABCDEFGHIJK", "ABCDEFGHIJKL", true},
        {"a thirteenth character", "ABCDEFGHIJKL", "ABCDEFGHIJKLM", false},
        {"a paste past twelve", "", "ABCDEFGHIJKLM", false},
        {"outside the code page", "", "Łukasz", false},
        {"a tab", "", "a\tb", false},
        {"DEL", "a", "a\x7F", false},
        {"an undefined byte of the code page", "", "\xC2\x81", false},
        {"outside the basic plane", "", "\xF0\x9F\x98\x80", false},
        {"bytes that are not UTF-8", "", "a\xFF", false},
        {"a no-break space", "",
         "a\xC2\xA0"
         "b",
         true},
        // A name from the file may hold what cannot be typed, and be longer than twelve: it can
        // still be edited, shortened and cleared, but not lengthened.
        {"a letter typed into a name with a tab", "a\tb", "a\tbc", true},
        {"a name with a tab shortened", "a\tbc", "a\tb", true},
        {"a name with a tab cleared", "a\tb", "", true},
        {"the tab itself deleted", "a\tb", "ab", true},
        {"a letter changed beside the tab", "a\tb", "x\tb", true},
        {"another tab typed beside it", "a\tb", "a\t\tb", false},
        {"a long name shortened", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO", true},
        {"a long name's letter replaced", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOX", true},
        {"a long name lengthened", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", false},
        {"an outside letter kept while another is typed", "Łu", "Łuk", true},
        // An input method's text is judged whole: one character it cannot keep refuses all.
        {"composed text with a letter it cannot keep", "Ana", "Ana 李a", false},
        {"composed text it keeps whole", "Ana", "Ana çã", true},
    };
    for (const Edit& edit : edits) {
        EXPECT_EQ(NameBoxTakes(edit.before, edit.after), edit.taken) << edit.what;
    }
}

} // namespace
} // namespace velmor
