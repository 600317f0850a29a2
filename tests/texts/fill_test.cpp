#include "texts/fill.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor::text {
namespace {

TEST(Filled, PutsEachValueAtThePlaceOfItsNumber) {
    EXPECT_EQ(Filled("Baixar %1", {"Velmor.dat"}), "Baixar Velmor.dat");
    EXPECT_EQ(Filled("em %1: %2.", {"/a", "permissão negada"}), "em /a: permissão negada.");
    EXPECT_EQ(Filled("%2 antes de %1", {"um", "dois"}), "dois antes de um");
    EXPECT_EQ(Filled("%1 e %1", {"x"}), "x e x");
}

// The text is read once: a value is never read for places, and what is no place stays.
TEST(Filled, LeavesWhatIsNoPlaceOfAValueAsItIs) {
    EXPECT_EQ(Filled("%1: %2", {"pasta %2", "motivo"}), "pasta %2: motivo");
    EXPECT_EQ(Filled("%1 %2", {"só"}), "só %2");
    EXPECT_EQ(Filled("100% e %0 e %", {"x"}), "100% e %0 e %");
    EXPECT_EQ(Filled("%1", {}), "%1");
    EXPECT_EQ(Filled("", {"x"}), "");
}

} // namespace
} // namespace velmor::text
