/*
 * Tests how the name for a copy of a damaged file is chosen, with a map standing in for the
 * folder, so no file is touched.
 */
#include "scores/damaged_copy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmor {
namespace {

using Holds = CopyNameHolds;

// What each name beside the file holds, as the desktop's folder or the page's storage says; a
// name not listed holds nothing.
ChosenCopyName ChosenAmong(const std::map<std::string, Holds>& stored) {
    // The chooser learns what a name holds only through this function, which looks the name up in
    // the map.
    return ChooseDamagedCopyName("Velmor.dat", [&](const std::filesystem::path& name) {
        const auto found = stored.find(name.string());
        return found == stored.end() ? Holds::Nothing : found->second;
    });
}

TEST(DamagedCopyName, TheFirstFreeNameOrTheOneHoldingTheSameBytes) {
    // Names are tried in the order .bak, .1.bak, .2.bak, and the first that does not hold other
    // bytes is taken. So in the fifth case the free .2.bak wins over .3.bak, which has the same
    // bytes, and in the last an Unknown name ends the search.
    const struct {
        std::map<std::string, Holds> stored;
        std::string name;
        Holds holds;
    } cases[] = {
        {{}, "Velmor.dat.bak", Holds::Nothing},
        {{{"Velmor.dat.bak", Holds::OtherBytes}}, "Velmor.dat.1.bak", Holds::Nothing},
        {{{"Velmor.dat.bak", Holds::OtherBytes}, {"Velmor.dat.1.bak", Holds::SameBytes}},
         "Velmor.dat.1.bak",
         Holds::SameBytes},
        {{{"Velmor.dat.bak", Holds::SameBytes}, {"Velmor.dat.1.bak", Holds::OtherBytes}},
         "Velmor.dat.bak",
         Holds::SameBytes},
        {{{"Velmor.dat.bak", Holds::OtherBytes},
          {"Velmor.dat.1.bak", Holds::OtherBytes},
          {"Velmor.dat.3.bak", Holds::SameBytes}},
         "Velmor.dat.2.bak",
         Holds::Nothing},
        {{{"Velmor.dat.bak", Holds::OtherBytes}, {"Velmor.dat.1.bak", Holds::Unknown}},
         "Velmor.dat.1.bak",
         Holds::Unknown},
    };
    for (const auto& c : cases) {
        const ChosenCopyName chosen = ChosenAmong(c.stored);
        EXPECT_EQ(chosen.Path.string(), c.name);
        EXPECT_EQ(chosen.Holds, c.holds) << c.name;
    }
}

} // namespace
} // namespace velmor
