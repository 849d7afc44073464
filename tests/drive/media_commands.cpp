// Media files that scenarios import, made when they are asked for.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drive/topics.h"
#include "platform/drawing/image_codec.h"

namespace loom::drive {
namespace {

ImageFormat formatOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::Jpeg;
    if (extension == ".bmp") return ImageFormat::Bmp;
    return ImageFormat::Png;
}

/// "PATH WIDTH HEIGHT RRGGBB": an image of one colour, in the format its extension names.
void writePicture(Call& call) {
    std::istringstream in(call.argument);
    std::string path;
    int width = 0;
    int height = 0;
    std::string color;
    if (!(in >> path >> width >> height >> color)) throw Failure{"usage", "picture PATH WIDTH HEIGHT RRGGBB"};
    const Bitmap image(Size{width, height});
    if (image.size().empty()) throw Failure{"usage", "no such size"};
    image.fill(Color::hex(uint32_t(std::stoul(color, nullptr, 16))));
    const Bytes bytes = encodeImage(image, formatOf(path));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    call.value = std::filesystem::absolute(path).string();
}

}  // namespace

void addMediaCommands(CommandTable& table) {
    table["picture"] = {"PATH WIDTH HEIGHT RRGGBB: writes an image of one colour; VALUE is its full path",
                        writePicture};
}

}  // namespace loom::drive
