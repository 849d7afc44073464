// Stands in for libFuzzer in ordinary builds: gives the target every file of a folder, or one file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::filesystem::path& path) {
    std::cout << path.string() << std::endl;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> input(std::istreambuf_iterator<char>(file), {});
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::exists(argv[1])) {
        std::cerr << "usage: " << argv[0] << " SEED-FOLDER-OR-FILE\n";
        return 1;
    }
    if (!std::filesystem::is_directory(argv[1])) {
        replay(argv[1]);
        return 0;
    }
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) replay(entry.path());
    return 0;
}
