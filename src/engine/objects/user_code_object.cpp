#include "engine/objects/user_code_object.h"

#include <algorithm>
#include <map>

#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"
#include "core/text/strings.h"
#include "engine/objects/drawing_picture.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/presentation_window.h"
#include "graphics/display/group_object.h"
#include "media/usercode/user_code_call.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

enum Command : int32_t {
    kInit = COURSELOOM_OBJECT_INIT,
    kFree = COURSELOOM_OBJECT_FREE,
    kDraw = COURSELOOM_OBJECT_DRAW,
    kSave = COURSELOOM_OBJECT_SAVE,
    kRestore = COURSELOOM_OBJECT_RESTORE,
    kPress = COURSELOOM_OBJECT_PRESS,
    kDoublePress = COURSELOOM_OBJECT_DOUBLE_PRESS,
    kRelease = COURSELOOM_OBJECT_RELEASE,
    kWindowShown = COURSELOOM_OBJECT_WINDOW_SHOWN,
    kWindowGone = COURSELOOM_OBJECT_WINDOW_GONE,
    kSetProperty = COURSELOOM_OBJECT_SET_PROPERTY,
    kGetProperty = COURSELOOM_OBJECT_GET_PROPERTY,
    kClose = COURSELOOM_OBJECT_CLOSE,
    kMove = COURSELOOM_OBJECT_MOVE,
    kHit = COURSELOOM_OBJECT_HIT,
};

constexpr int32_t kHitAnswer = 0;
constexpr uint32_t kOpaqueBits = 0xFF000000;
constexpr uint32_t kColorBits = 0x00FFFFFF;

int32_t packedPoint(Point point) {
    return int32_t(uint32_t(uint16_t(point.x)) | uint32_t(uint16_t(point.y)) << 16);
}

/// The entry of a library, found by its full path; null when it does not load or lacks the entry.
struct BoundEntry {
    std::optional<SharedLibrary> library;
    CourseloomObjectEntry entry = nullptr;
};

/// A library that loads but lacks the entry.
constexpr Error kNoEntry = Error::InvalidArgument;

Result<BoundEntry> bindEntry(const std::string& path, const std::string& entry) {
    // Held by the object alone, unless the course's functions hold it too: it goes with the object, and
    // with a request that fails.
    const Result<SharedLibrary> library = ucdLoadLibrary(path, nullptr, LibraryHold::ByResult);
    if (!library) return library.error();
    void* address = ucdEntryPoint(*library, entry);
    if (!address) return kNoEntry;
    return BoundEntry{*library, reinterpret_cast<CourseloomObjectEntry>(address)};
}

/// A saved run may name any file; only a library that the course's own functions come from is loaded.
bool courseUsesLibrary(const std::string& path) {
    const std::optional<std::string> located = ucdLocateLibrary(path);
    if (!located) return false;
    for (const FunctionId function : ucdFunctions(kCourseFile)) {
        const std::optional<UserFunction> entry = ucdGetFunction(kCourseFile, function);
        const std::optional<std::string> used = entry ? ucdLocateLibrary(entry->library) : std::nullopt;
        if (used && fsSameFile(fileRefFromPath(*used), fileRefFromPath(*located))) return true;
    }
    return false;
}

class UserCodeObject;
/// Objects are known to libraries and scripts by a number of their own, which a saved run keeps.
struct {
    std::map<int32_t, std::weak_ptr<UserCodeObject>> objects;
    int32_t lastNumber = 0;
} live;

int32_t newObjectNumber() {
    live.lastNumber = live.lastNumber % INT32_MAX + 1;
    return live.lastNumber;
}

class UserCodeObject : public DisplayObject {
public:
    UserCodeObject() : number_(newObjectNumber()) {}
    UserCodeObject(IconId owner, const UserCodeObjectSpec& spec)
        : DisplayObject(spec.bounds), owner_(owner), spec_(spec), number_(newObjectNumber()) {}

    ~UserCodeObject() override { release(); }

    /// The library's answer; 0 without an entry.
    int32_t call(int32_t command, intptr_t value = 0, intptr_t* secondValue = nullptr) {
        if (!bound_.entry) return 0;
        // The library may delete its object from inside the call, which lets the library go: both stay
        // until the call has returned.
        const DisplayObjectPtr alive = weak_from_this().lock();
        const BoundEntry held = bound_;
        intptr_t second = secondValue ? *secondValue : 0;
        CourseloomCallBlock block{.size = sizeof(CourseloomCallBlock),
                                  .object = number_,
                                  .iconNumber = int16_t(owner_.number()),
                                  .window = int32_t(simGetWindow().bits()),
                                  .value = value,
                                  .secondValue = second,
                                  .left = bounds_.left,
                                  .top = bounds_.top,
                                  .right = bounds_.right,
                                  .bottom = bounds_.bottom,
                                  .data = spec_.data.empty() ? nullptr : spec_.data.data(),
                                  .dataSize = uint32_t(spec_.data.size()),
                                  .name = spec_.name.c_str(),
                                  .reserved = 1};
        int32_t answer = 0;
        if (!ucdCallLibrary([&] { answer = held.entry(&block, command); })) {
            // The entry is not called again, so the object draws nothing from now on, as one whose library
            // is gone.
            bound_ = {};
            answer = 0;
            ucdRaiseHeld();
            ucdReportThrown();
            return answer;
        }
        ucdRaiseHeld();
        if (secondValue) *secondValue = block.secondValue;
        return answer;
    }

    void draw(PaintPass& pass) override {
        if (!bound_.entry || !pass.clipTo(bounds_)) return;
        const DisplayObjectPtr alive = weak_from_this().lock();
        // The library draws on a copy of what lies there, which goes back through the clip.
        Bitmap surface = dcBitmap(pass.dc).copyOf(bounds_);
        if (!surface) return;
        for (Pixel& pixel : surface.pixels()) pixel &= kColorBits;
        CourseloomSurface given{surface.pixels().data(), surface.width(), surface.height(), surface.width()};
        call(kDraw, reinterpret_cast<intptr_t>(&given));
        if (isDeleted()) return;
        for (Pixel& pixel : surface.pixels()) pixel = (pixel & kColorBits) | kOpaqueBits;
        blit(pass.dc, bounds_, surface, {0, 0});
    }

    DisplayObject* hitTest(Point point) override {
        if (!bounds_.contains(point) || !bound_.entry) return nullptr;
        intptr_t packed = packedPoint(point);
        return call(kHit, 0, &packed) == kHitAnswer ? this : nullptr;
    }

    bool mouseDown(const ObjectMouse& mouse) override {
        intptr_t packed = packedPoint(mouse.point);
        return call(mouse.doubleClick ? kDoublePress : kPress, 0, &packed) != 0;
    }
    void mouseMoved(const ObjectMouse& mouse) override {
        intptr_t packed = packedPoint(mouse.point);
        call(kMove, 0, &packed);
    }
    void mouseUp(const ObjectMouse& mouse) override {
        intptr_t packed = packedPoint(mouse.point);
        call(kRelease, 0, &packed);
    }

    void notify(ObjectNotice notice) override {
        if (notice == ObjectNotice::PieceShown) call(kWindowShown);
        if (notice == ObjectNotice::PieceLeft) call(kWindowGone);
    }

    StoredKind storedKind() const override { return StoredKind::External; }

    /// The library's path is kept as text, with what the library wants kept.
    Error saveState(ByteWriter& out) override {
        if (const Error error = DisplayObject::saveState(out); failed(error)) return error;
        out.u32(owner_.bits()).text(spec_.library).text(spec_.entry).text(spec_.name).i32(spec_.displayMode);
        out.u32(uint32_t(spec_.data.size())).bytes(spec_.data);
        const MemHandle kept(uint32_t(call(kSave)));
        const ByteSpan block = memData(kept);
        out.u32(uint32_t(block.size())).bytes(ByteView(block.data(), block.size()));
        if (kept) memFree(kept);
        out.i32(number_);
        return Error::None;
    }

    Error restoreState(ByteReader& in, IconId owner) override {
        if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
        owner_ = IconId(in.u32());
        spec_.library = std::string(in.text());
        spec_.entry = std::string(in.text());
        spec_.name = std::string(in.text());
        spec_.displayMode = in.i32();
        spec_.bounds = bounds_;
        spec_.data = copyOf(in.bytes(in.u32()));
        const ByteView kept = in.bytes(in.u32());
        // Runs saved by earlier builds have no number behind what the library kept.
        if (!in.atEnd()) keepNumber(in.i32());
        if (!in.ok()) return Error::DamagedFile;
        // One that cannot be bound stays, and draws nothing.
        if (!courseUsesLibrary(spec_.library)) return Error::None;
        if (Result<BoundEntry> bound = bindEntry(spec_.library, spec_.entry)) bound_ = std::move(*bound);
        if (!bound_.entry) return Error::None;
        if (kept.empty()) {
            registerLive();
            return Error::None;
        }
        const MemHandle block = memAlloc(uint32_t(kept.size()));
        if (!block) return Error::None;
        std::ranges::copy(kept, memData(block).begin());
        registerLive();
        call(kRestore, intptr_t(block.bits()));
        return Error::None;
    }

    const std::string& name() const { return spec_.name; }
    bool releasing() const { return releasing_; }
    int32_t number() const { return number_; }
    const std::string& entry() const { return spec_.entry; }

    /// The icon's drawn picture that holds it; itself when the picture has gone.
    DisplayObject& picture() {
        DisplayObject* holder = exFindObject(owner_, ObjectNumber::Drawing);
        return holder ? *holder : *this;
    }

    /// The number it had in a saved run; objects placed later get higher ones.
    void keepNumber(int32_t number) {
        if (number <= 0) return;
        number_ = number;
        live.lastNumber = std::max(live.lastNumber, number);
    }

    /// From now on the library draws it and is told when it goes.
    void bind(BoundEntry bound) {
        bound_ = std::move(bound);
        registerLive();
    }

    void registerLive() {
        live.objects[number_] = std::static_pointer_cast<UserCodeObject>(shared_from_this());
    }

protected:
    void onErase() override {
        release();
        DisplayObject::onErase();
    }

private:
    /// The library is told once, before it may go.
    void release() {
        if (!bound_.entry || releasing_) return;
        releasing_ = true;
        call(kFree);
        bound_ = {};
        releasing_ = false;
        // A run given back may have put an object of the same number in its place.
        const auto known = live.objects.find(number_);
        if (known != live.objects.end() && (known->second.expired() || known->second.lock().get() == this))
            live.objects.erase(known);
    }

    IconId owner_;
    UserCodeObjectSpec spec_;
    BoundEntry bound_;
    int32_t number_ = 0;
    bool releasing_ = false;
};

UserCodeObject* findLive(int32_t id) {
    const auto found = live.objects.find(id);
    if (found == live.objects.end()) return nullptr;
    const std::shared_ptr<UserCodeObject> object = found->second.lock();
    // One that is being freed is gone already.
    return object && !object->isDeleted() && !object->releasing() ? object.get() : nullptr;
}

ScreenLayers layersOf(int32_t displayMode) {
    if (displayMode == COURSELOOM_MIDDLE_LAYER) return ScreenLayer::Middle;
    if (displayMode == COURSELOOM_FRONT_LAYER) return ScreenLayer::Top;
    return ScreenLayer::Background;
}

}  // namespace

int32_t exUserObjectCreate(IconId icon, int layer, const UserCodeObjectSpec& spec) {
    Result<BoundEntry> bound = bindEntry(spec.library, spec.entry);
    if (!bound) return bound.error() == kNoEntry ? -1 : 0;
    const auto object = std::make_shared<UserCodeObject>(icon, spec);
    if (!exFuncPictureAdd(icon, layersOf(spec.displayMode), layer, object)) return 0;
    object->bind(std::move(*bound));
    object->call(kInit);
    return object->number();
}

void exUserObjectDelete(int32_t id) {
    if (UserCodeObject* object = findLive(id)) {
        object->picture().invalidateRect(object->bounds());
        object->erase();
    }
}

int32_t exUserObjectCommand(int32_t id, int32_t command, int32_t value, int32_t secondValue) {
    // The program's own repaint command reaches no library, even when a library gives it.
    constexpr uint16_t kRepaintCommand = 0x7000;
    UserCodeObject* object = findLive(id);
    if (!object) return secondValue;
    if (uint16_t(command) == kRepaintCommand) return 0;
    intptr_t second = secondValue;
    return object->call(int32_t(uint16_t(command)), int16_t(value), &second);
}

std::optional<std::string> exUserObjectAsk(std::string_view name, UserObjectAsk ask,
                                           std::string_view property, std::string_view value) {
    UserCodeObject* object = nullptr;
    for (const auto& [id, kept] : live.objects) {
        if (UserCodeObject* candidate = findLive(id); candidate && strEqualNoCase(candidate->name(), name)) {
            object = candidate;
            break;
        }
    }
    if (!object) return std::nullopt;

    const std::string propertyText(property), valueText(value);
    CourseloomPropertyRequest request{propertyText.c_str(), valueText.c_str()};
    intptr_t second = reinterpret_cast<intptr_t>(&request);
    switch (ask) {
    case UserObjectAsk::SetProperty: object->call(kSetProperty, 0, &second); return std::string();
    case UserObjectAsk::GetProperty: {
        // Checked and cut like every text that user code gives back.
        const UserCodeResult answer = ucdTakeResultText(uint32_t(object->call(kGetProperty, 0, &second)));
        ucdReportTextFault(answer.fault, object->entry());
        return std::string(answer.value.text());
    }
    case UserObjectAsk::Close: {
        const DisplayObjectPtr alive = object->shared_from_this();
        if (object->call(kClose) == 0) exUserObjectDelete(object->number());
        return std::string();
    }
    }
    return std::nullopt;
}

void exUserObjectRepaint(int32_t id, int32_t list, const Rect& area) {
    constexpr int32_t kDrawnList = 2;
    UserCodeObject* object = findLive(id);
    if (!object) return;
    // The icon's picture paints what lies inside it.
    if (list == kDrawnList) {
        object->picture().repaintRect(area);
    } else {
        object->picture().invalidateRect(area);
    }
}

void exUserObjectStartUp() {
    exUserRequestsStart();
    for (const StoredKind kind : {StoredKind::External, StoredKind::FormerExternal})
        dispSetStoredKind(kind, [] { return std::make_shared<UserCodeObject>(); });
}

}  // namespace loom
