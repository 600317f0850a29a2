#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>

// Runs a fuzz target once on each file named, or on each file of a folder named, without the
// fuzzer: a crash input replays under a debugger, and the seed files run as a test.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int arg = 1; arg < argc; ++arg) {
        if (std::filesystem::is_directory(argv[arg])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[arg])) {
                inputs.push_back(entry.path());
            }
        } else {
            inputs.emplace_back(argv[arg]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const std::filesystem::path& input : inputs) {
        if (!std::filesystem::is_regular_file(input)) {
            std::fprintf(stderr, "no such file: %s\n", input.string().c_str());
            return 1;
        }
        const std::string bytes = velmor::fuzz::ReadBytes(input);
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
