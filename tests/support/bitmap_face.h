#pragma once

// A face made of bitmaps, which the machine may lack or refuse: written at start-up, before the first font is
// asked for, into a folder that the font configuration reads, and accepts faces of bitmaps from, besides the
// machine's own fonts.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

namespace loom {

class BitmapFaceInstall {
public:
    BitmapFaceInstall(const std::string& family, std::initializer_list<int> pixelSizes)
        : folder_(std::filesystem::temp_directory_path() / ("bitmap-face-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        for (const int pixels : pixelSizes) {
            std::ofstream bdf(folder_ / (family + std::to_string(pixels) + ".bdf"));
            bdf << "STARTFONT 2.1\nFONT -test-" << family << "-Medium-R-Normal--" << pixels << "-"
                << pixels * 10 << "-75-75-C-80-ISO10646-1\nSIZE " << pixels << " 75 75\nFONTBOUNDINGBOX 8 "
                << pixels << " 0 0\nSTARTPROPERTIES 3\nFAMILY_NAME \"" << family << "\"\nFONT_ASCENT "
                << pixels << "\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
                << "SWIDTH 500 0\nDWIDTH 8 0\nBBX 8 " << pixels << " 0 0\nBITMAP\n";
            for (int row = 0; row < pixels; ++row) bdf << "FF\n";
            bdf << "ENDCHAR\nENDFONT\n";
        }
        std::ofstream(folder_ / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            << "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n<dir>" << folder_.string()
            << "</dir>\n<cachedir>" << (folder_ / "cache").string() << "</cachedir>\n"
            << "<selectfont><acceptfont><pattern><patelt name=\"family\"><string>" << family
            << "</string></patelt></pattern></acceptfont></selectfont>\n</fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", (folder_ / "fonts.conf").c_str(), 1);
    }
    ~BitmapFaceInstall() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BitmapFaceInstall(const BitmapFaceInstall&) = delete;
    BitmapFaceInstall& operator=(const BitmapFaceInstall&) = delete;

private:
    std::filesystem::path folder_;
};

}  // namespace loom
