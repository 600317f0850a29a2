#pragma once

// The windows' texts as the toolkit holds them, read from texts/texts.h: the tests compare what the
// windows show and say with these, and window_texts_test.cpp alone keeps them in Portuguese.

#include "texts/texts.h"

#include <QString>

namespace velmor {

inline QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// A text with its %1 filled by another: "Velocidade %1" with "lenta".
inline QString Text(const char* text, const char* filling) {
    return Text(text).arg(Text(filling));
}

} // namespace velmor
