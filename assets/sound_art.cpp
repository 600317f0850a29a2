#include "assets/sound_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace velmor {

namespace {

constexpr int SampleRate = 22050;
constexpr double Peak = 0.7;   // of full scale, leaving headroom for the mixer
constexpr double Fade = 0.004; // seconds of fade in and out: no click at either end

struct Note {
    double start;                 // seconds
    double length;                // seconds
    double pitch;                 // Hz
    double decay;                 // seconds for the loudness to fall to 1/e
    std::vector<double> partials; // loudness of the 1st, 2nd, 3rd ... harmonic
};

double envelope(double t, const Note& note) {
    if (t < 0 || t > note.length) {
        return 0;
    }
    const double rise = std::min(1.0, t / Fade);
    const double fall = std::min(1.0, (note.length - t) / Fade);
    return rise * fall * std::exp(-t / note.decay);
}

Sound render(const std::vector<Note>& notes) {
    double end = 0;
    for (const Note& note : notes) {
        end = std::max(end, note.start + note.length);
    }
    std::vector<double> mix(std::size_t(end * SampleRate) + 1, 0.0);
    for (const Note& note : notes) {
        for (std::size_t i = 0; i < mix.size(); ++i) {
            const double t = double(i) / SampleRate - note.start;
            const double loudness = envelope(t, note);
            if (loudness == 0) {
                continue;
            }
            for (std::size_t k = 0; k < note.partials.size(); ++k) {
                mix[i] += loudness * note.partials[k] *
                          std::sin(2 * std::numbers::pi * note.pitch * double(k + 1) * t);
            }
        }
    }
    double loudest = 0;
    for (double v : mix) {
        loudest = std::max(loudest, std::abs(v));
    }
    Sound sound{SampleRate, {}};
    for (double v : mix) {
        sound.samples.push_back(std::int16_t(std::lround(v / loudest * Peak * 32767)));
    }
    return sound;
}

void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(char((value >> (8 * i)) & 0xff));
    }
}

} // namespace

// Two bell strokes a fifth apart, short and bright, so that removing several rows in a row
// still sounds distinct.
Sound makeRowSound() {
    const std::vector<double> bell{1.0, 0.35, 0.15, 0.08};
    return render({
        {0.00, 0.12, 1046.5, 0.05, bell}, // C6
        {0.07, 0.16, 1568.0, 0.06, bell}, // G6
    });
}

// A falling phrase G4 E4 C4 G3, the last note held and fading.
Sound makeGameOverSound() {
    const std::vector<double> reed{1.0, 0.0, 0.30, 0.0, 0.12, 0.0, 0.05};
    return render({
        {0.00, 0.19, 392.00, 0.40, reed},
        {0.20, 0.19, 329.63, 0.40, reed},
        {0.40, 0.19, 261.63, 0.40, reed},
        {0.60, 0.45, 196.00, 0.25, reed},
    });
}

bool writeWav(const std::string& path, const Sound& sound) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = std::uint32_t(sound.samples.size() * 2);
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4); // format chunk size
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, std::uint32_t(sound.sampleRate), 4);
    putLe(out, std::uint32_t(sound.sampleRate) * 2, 4); // bytes per second
    putLe(out, 2, 2);                                   // bytes per frame
    putLe(out, 16, 2);                                  // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (std::int16_t s : sound.samples) {
        putLe(out, std::uint16_t(s), 2);
    }
    return bool(out.flush());
}

} // namespace velmor
