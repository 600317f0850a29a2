#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

// The program icon, drawn pixel by pixel for each size (32 and 16) so that the small one stays
// readable rather than being a blurred copy of the large one.
QImage drawIcon(int size);

// The menu window's picture: three pieces as 3-D blocks on grey, in five exact colours.
// Null if a stray colour crept in.
QImage drawPiecesPicture();

// The menu window's title: "Velmor" in checkered block letters with a blue extrusion.
// Null when its font, Liberation Serif, is not installed.
QImage drawTitle();

struct Sound {
    int sampleRate;
    std::vector<std::int16_t> samples;
};

Sound makeRowSound();
Sound makeGameOverSound();

// 16-bit PCM mono WAV.
bool writeWav(const std::string& path, const Sound& sound);

} // namespace velmor
