#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

struct Sound {
    int sampleRate;
    std::vector<std::int16_t> samples;
};

Sound makeRowSound();
Sound makeGameOverSound();

// 16-bit PCM mono WAV.
bool writeWav(const std::string& path, const Sound& sound);

} // namespace velmor
