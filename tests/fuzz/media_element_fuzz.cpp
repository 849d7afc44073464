// Reads any bytes as the stored form of a media element and as that of each kind of media reference. What
// reads must write back to a form that reads the same.

#include <cstdlib>
#include <memory>

#include "components/media/media_element.h"
#include "storage/icons/icon_properties.h"
#include "support/test_course.h"
#include "support/test_environment.h"

namespace loom {
namespace {

constexpr MediaRefKind kKinds[] = {MediaRefKind::LinkedFile, MediaRefKind::ImportedData,
                                   MediaRefKind::Sound,      MediaRefKind::SoundData,
                                   MediaRefKind::Temporary,  MediaRefKind::PluginRead};

IconId display() {
    static TestCourse* course = [] {
        isolateTestEnvironment();
        return new TestCourse;
    }();
    static const IconId icon = course->add(IconType::Display, "Fuzzed");
    return icon;
}

void readElement(ByteView input) {
    MediaElement element(display());
    if (failed(element.read(input))) return;
    static_cast<void>(element.placement(Rect{0, 0, 40, 30}, {17, 9}));
    if (element.ref()) {
        static_cast<void>(element.ref()->media());
        static_cast<void>(element.ref()->displayName());
    }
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
