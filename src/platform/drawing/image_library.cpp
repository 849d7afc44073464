/*
 * Keeps the images, colour tables and graphics contexts of a small handle-based image library. One
 * Library object holds them all; it is made when first needed and dropped by imlShutDown. A
 * context refers to its image by handle but shares ownership of its colour and inverse tables, so
 * disposing of an image affects the contexts that selected it, while disposing of a table does
 * not. Calls given a handle that is not found report failure or an empty result.
 */
#include "platform/drawing/image_library.h"

#include <vector>

#include "platform/drawing/image_library_state.h"

namespace loom {
namespace iml {
namespace {

constexpr int32_t kMaxTableColors = 256;

std::optional<Library>& held() {
    static std::optional<Library> state;
    return state;
}

}  // namespace

// Makes the state on demand, so any call after a shutdown, even imlStarted(), begins with a fresh
// library. References into the old one must not be kept across imlShutDown().
Library& library() {
    if (!held()) held().emplace();
    return *held();
}

}  // namespace iml

using namespace iml;

bool imlStartUp() {
    library().started = true;
    return true;
}

void imlShutDown() { held().reset(); }

bool imlStarted() { return library().started; }

void imlSetKovContext(intptr_t context) { library().context = context; }
intptr_t imlKovContext() { return library().context; }

ImlGc imlGcNew() { return library().gcs.emplace(); }

// Clears the caller's handle too; other copies of it simply find nothing afterwards.
void imlGcDispose(ImlGc& gc) {
    library().gcs.erase(gc);
    gc = {};
}

// Saves a copy of the whole state, so image, clip and tables return together in imlGcPop. Pops
// without a matching push fail and leave the state alone.
bool imlGcPush(ImlGc gc) {
    Gc* context = library().gcs.find(gc);
    if (!context) return false;
    context->kept.push_back(context->state);
    return true;
}

bool imlGcPop(ImlGc gc) {
    Gc* context = library().gcs.find(gc);
    if (!context || context->kept.empty()) return false;
    context->state = context->kept.back();
    context->kept.pop_back();
    return true;
}

// A null image deselects the current one, while a handle that is not null must be found.
bool imlGcSetImage(ImlGc gc, ImlImage image) {
    Gc* context = library().gcs.find(gc);
    if (!context || (image && !library().images.find(image))) return false;
    context->state.image = image;
    return true;
}

ImlImage imlGcGetImage(ImlGc gc) {
    const Gc* context = library().gcs.find(gc);
    return context ? context->state.image : ImlImage();
}

// The clip can only shrink here: without one the rectangle becomes the clip, and later ones cut it
// down. To widen it again, push before clipping and pop afterwards.
bool imlGcClipAreaIntersect(ImlGc gc, const Rect& rect) {
    Gc* context = library().gcs.find(gc);
    if (!context) return false;
    const Rect area = rect.normalized();
    context->state.clip = context->state.clip ? context->state.clip->intersected(area) : area;
    return true;
}

bool imlGcSetCTable(ImlGc gc, ImlCTable table) {
    Gc* context = library().gcs.find(gc);
    auto* colors = library().tables.find(table);
    if (!context || (table && !colors)) return false;
    // Shares the table instead of copying it, so colours written later through imlMemHandleLock
    // also show in this context. A null table clears the selection.
    context->state.colors = colors ? *colors : nullptr;
    return true;
}

bool imlGcSetITable(ImlGc gc, ImlITable table) {
    Gc* context = library().gcs.find(gc);
    auto* inverse = library().inverses.find(table);
    if (!context || (table && !inverse)) return false;
    context->state.inverse = inverse ? *inverse : nullptr;
    return true;
}

std::optional<ImlImageInfo> imlGcGetImageInfo(ImlGc gc) {
    const Gc* context = library().gcs.find(gc);
    // The image is looked up anew each time, so one disposed of while still selected gives no
    // info.
    const Image* image = context ? library().images.find(context->state.image) : nullptr;
    if (!image) return std::nullopt;
    const ColorTable* table = context->state.colors.get();
    // The row size follows from the image's nominal depth, not from how the bitmap stores its
    // pixels. The colour count comes from the context's table, 0 without one.
    return ImlImageInfo{image->pixels.width(),
                        image->pixels.height(),
                        int32_t(dibRowSize(image->pixels.width(), image->depth)),
                        image->kind,
                        image->flags,
                        image->depth,
                        table ? table->count : 0,
                        0,
                        0};
}

// Height comes before width in the parameters. An unsupported depth, an empty size or a bitmap
// that cannot be made gives a null handle; a new image starts out white.
ImlImage imlImageNew(int32_t depth, int32_t flags, int32_t height, int32_t width, int32_t kind) {
    if (!isDibDepth(depth) || width <= 0 || height <= 0) return {};
    Bitmap pixels(Size{width, height});
    if (!pixels) return {};
    pixels.fill(Color::rgb(255, 255, 255));
    return library().images.emplace(Image{std::move(pixels), depth, kind, flags});
}

void imlImageDispose(ImlImage& image) {
    library().images.erase(image);
    image = {};
}

ImlCTable imlCTableNew(int32_t count) {
    if (count <= 0 || count > kMaxTableColors) return {};
    ColorTable table{std::vector<uint8_t>(kImlCTableHeadSize + size_t(count) * kImlCTableEntrySize), count};
    // The head begins with the count, low byte first: 256 is stored as 0 and 1. The separate count
    // field is what the code here reads, so overwriting these bytes does not resize the table.
    table.block[0] = uint8_t(count);
    table.block[1] = uint8_t(count >> 8);
    return library().tables.emplace(std::make_shared<ColorTable>(std::move(table)));
}

void imlCTableDispose(ImlCTable& table) {
    library().tables.erase(table);
    table = {};
}

// The span points into the table's own block and is valid only while the table lives, either under
// its handle or in a context that selected it.
std::span<uint8_t> imlMemHandleLock(ImlCTable table) {
    std::shared_ptr<ColorTable>* colors = library().tables.find(table);
    return colors ? std::span<uint8_t>((*colors)->block) : std::span<uint8_t>();
}

void imlMemHandleUnlock(ImlCTable) {
    // The block stays where it is; locking only hands it out.
}

// Copies the colours as they are now, in index order. Later writes to the colour table do not
// reach the inverse table, so a new one must be made after a change. The second argument is
// ignored.
ImlITable imlITableNew(ImlCTable table, int32_t) {
    const std::shared_ptr<ColorTable>* colors = library().tables.find(table);
    if (!colors) return {};
    auto inverse = std::make_shared<InverseTable>();
    for (int32_t index = 0; index < (*colors)->count; ++index)
        inverse->colors.push_back((*colors)->colorAt(index));
    return library().inverses.emplace(std::move(inverse));
}

void imlITableDispose(ImlITable& table) {
    library().inverses.erase(table);
    table = {};
}

}  // namespace loom
