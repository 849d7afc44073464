#pragma once

// Inside this folder only: what the image layer holds. Its start, contexts, images and tables are in
// image_library.cpp, the copy by an ink in image_library_copy.cpp.

#include <memory>
#include <optional>
#include <vector>

#include "platform/drawing/image_library.h"

namespace loom::iml {

struct Image {
    Bitmap pixels;
    int32_t depth = 32;
    int32_t kind = kImlImageKind;
    int32_t flags = 0;
};

struct ColorTable {
    std::vector<uint8_t> block;
    int32_t count = 0;

    Color colorAt(int32_t index) const {
        if (index < 0 || index >= count) return Color::rgb(0, 0, 0);
        const uint8_t* entry = block.data() + kImlCTableHeadSize + size_t(index) * kImlCTableEntrySize;
        const auto component = [&](int at) {
            return uint8_t((entry[at] | entry[at + 1] << 8) / kImlComponentScale);
        };
        return Color::rgb(component(0), component(2), component(4));
    }
};

struct InverseTable {
    std::vector<Color> colors;
};

/// A context keeps the tables that it was given also once their handles are disposed of.
struct GcState {
    ImlImage image;
    std::shared_ptr<const ColorTable> colors;
    std::shared_ptr<const InverseTable> inverse;
    std::optional<Rect> clip;
};

struct Gc {
    GcState state;
    std::vector<GcState> kept;
};

struct Library {
    bool started = false;
    intptr_t context = 0;
    HandleTable<ImlGc, Gc> gcs;
    HandleTable<ImlImage, Image> images;
    HandleTable<ImlCTable, std::shared_ptr<ColorTable>> tables;
    HandleTable<ImlITable, std::shared_ptr<InverseTable>> inverses;
};

/// The layer's state, made when it is first asked for.
Library& library();

}  // namespace loom::iml
