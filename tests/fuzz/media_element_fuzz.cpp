// Reads any bytes as the stored form of a media element and as that of each kind of media reference. What
// reads must write back to a form that reads the same. Media of a plug-in's sprite type are drawn and
// hit-tested through the test sprite of the build tree's plug-in folder.

#include <cstdlib>
#include <memory>

#include "components/media/media_element.h"
#include "components/media/plugin_sprites.h"
#include "fuzz_application.h"
#include "platform/drawing/dc.h"
#include "platform/system/clock.h"
#include "shell/app/application.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

constexpr MediaRefKind kKinds[] = {MediaRefKind::LinkedFile, MediaRefKind::ImportedData,
                                   MediaRefKind::Sound,      MediaRefKind::SoundData,
                                   MediaRefKind::Temporary,  MediaRefKind::PluginRead};

struct Session {
    InjectedClock clock;
    AlertRecorder alerts;
    Application application;
    IconId icon = [] {
        cmdExecute(Command::NewFile);
        const IconId made = iconCreate(kCourseFile, IconType::Display, "Fuzzed");
        iconLinkFirst(made, topIcon(kCourseFile));
        return made;
    }();
};

IconId display() { return fuzzStartOnce<Session>().icon; }

/// A plug-in draws its media into a bitmap and says where they are hit.
void showThroughPlugin(const MediaElement& element, ByteView stored) {
    if (!mediaElemIsPluginMedia(element)) return;
    const PluginSpriteUse use{.data = stored, .element = element, .rect = {4, 4, 44, 44}};
    const OwnedDc dc(Bitmap({48, 48}));
    static_cast<void>(pluginSpriteDraw(dc, use));
    static_cast<void>(pluginSpriteHit(use, {24, 24}));
    static_cast<void>(pluginSpriteSize(use));
}

void readElement(ByteView input) {
    MediaElement element(display());
    if (failed(element.read(input))) return;
    static_cast<void>(element.placement(Rect{0, 0, 40, 30}, {17, 9}));
    if (element.ref()) {
        static_cast<void>(element.ref()->media());
        static_cast<void>(element.ref()->displayName());
    }
    showThroughPlugin(element, input);
    const Result<Bytes> written = element.write();
    if (!written) return;
    if (written->size() != element.writeSize()) std::abort();
    MediaElement again(display());
    if (failed(again.read(*written)) || again.state() != element.state() || again.name != element.name ||
        again.trailing != element.trailing) {
        std::abort();
    }
}

void readReference(MediaRefKind kind, ByteView input) {
    std::unique_ptr<MediaRef> ref = mediaRefNew(kind);
    static_cast<void>(ref->open(display(), PropertyTag{}));
    if (failed(ref->read(input))) return;
    ByteWriter out;
    if (failed(ref->write(out, false))) return;
    if (out.size() != ref->storedSize(false)) std::abort();
    std::unique_ptr<MediaRef> again = mediaRefNew(kind);
    static_cast<void>(again->open(display(), PropertyTag{}));
    if (kind != MediaRefKind::SoundData && failed(again->read(out.view()))) std::abort();
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const ByteView input(data, size);
    readElement(input);
    for (const MediaRefKind kind : kKinds) readReference(kind, input);
    // Linked forms compile their text into the icon; each input starts afresh.
    static_cast<void>(iconPropListStore(display(), {}));
    return 0;
}
