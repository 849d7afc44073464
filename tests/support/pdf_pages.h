// Reading a printed PDF back, through poppler's command-line tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

namespace loom {

/// Whether a program of poppler's is on the PATH; a test that needs a missing one fails, naming the package.
inline bool popplerToolPresent(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0, end; start <= folders.size(); start = end + 1) {
        end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    ADD_FAILURE() << program << " is missing: scripts/test installs it with the package poppler-utils";
    return false;
}

/// What a program writes to its standard output; empty when the program is missing.
inline std::string commandOutput(const std::string& command) {
    std::string output;
    if (!popplerToolPresent(command.substr(0, command.find(' ')))) return output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
    pclose(pipe);
    return output;
}

/// The text of all pages, each page ending in a form feed.
inline std::string pdfText(const std::filesystem::path& pdf) {
    return commandOutput("pdftotext -layout '" + pdf.string() + "' -");
}

inline int pdfPageCount(const std::filesystem::path& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

/// "portrait" or "landscape" pages, as pdfinfo sees the first.
inline bool pdfIsLandscape(const std::filesystem::path& pdf) {
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const size_t at = info.find("Page size:");
    if (at == std::string::npos) return false;
    double width = 0, height = 0;
    std::sscanf(info.c_str() + at + 10, "%lf x %lf", &width, &height);
    return width > height;
}

/// The first page as a PPM picture at 50 dots to the inch, in a file next to the PDF.
inline std::filesystem::path pdfFirstPagePicture(const std::filesystem::path& pdf) {
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    (void)commandOutput("pdftoppm -r 50 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + stem.string() +
                        "'");
    return stem.string() + ".ppm";
}

/// How many pixels of the first page, at 50 dots to the inch, `counts(red, green, blue)` takes.
inline int pdfFirstPagePixelCount(const std::filesystem::path& pdf,
                                  const std::function<bool(int red, int green, int blue)>& counts) {
    std::ifstream in(pdfFirstPagePicture(pdf), std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    int counted = 0;
    for (int i = 0; i < width * height; ++i) {
        const int red = in.get(), green = in.get(), blue = in.get();
        if (counts(red, green, blue)) ++counted;
    }
    return counted;
}

}  // namespace loom
