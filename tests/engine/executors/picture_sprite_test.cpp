// Media of a plug-in's sprite type inside a display's picture: imported from a file the type reads, kept
// in the picture, drawn and hit-tested through the plug-in.

#include "../../plugins/sprite/sprite_state.h"
#include "components/assets/asset_registry.h"
#include "components/host/asset_properties.h"
#include "components/host/sprite_callbacks.h"
#include "components/media/media_sprites.h"
#include "components/media/plugin_sprites.h"
#include "components/media/sprite_properties.h"
#include "components/services/download_table.h"
#include "components/services/viewer_component.h"
#include "core/files/fs_file.h"
#include "displayedit/objects/edited_image.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_records.h"
#include "graphics/picture/pig_writer.h"
#include "media/import/import_kinds.h"
#include "media/import/picture_import.h"
#include "platform/base/scope.h"
#include "platform/drawing/dc.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "platform/windows/clipboard.h"
#include "storage/icons/icon_properties.h"
#include "support/alert_recorder.h"
#include "support/guarded_pages.h"
#include "support/loopback_server.h"
#include "support/presentation_test.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// The test sprite "ProbeDot" reads files ending in ".pdot": their bytes are its media, and it shows them as
// a blue dot of radius 20 in its 40 x 40 default rectangle.
class PictureSprites : public PresentationTest {
protected:
    PictureSprites() {
        play("menu Window/Presentation");
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        if (module) dot_ = std::move(*module);
    }

    ~PictureSprites() override { pluginSpritesSetLimit(kDefaultLimit); }

    SpriteState& dot() { return *static_cast<SpriteState*>(dot_->find("spriteState")); }

    FileRef mediaFile(std::string_view media) {
        const FileRef file = folder_.ref("label.pdot");
        EXPECT_EQ(fsWriteFile(file, asBytes(media)), Error::None);
        return file;
    }

    /// A Display icon whose picture holds the one sprite object, centred at `centre`.
    IconId addPluginDisplay(Point centre, std::string_view media = "hello", bool link = false) {
        const IconId icon = TestCourse::add(IconType::Display, "Dots");
        iconSetInfo(icon, sel::kPositioning, Positioning::NoChange);
        const Result<Bytes> picture = impPluginPictureOf(mediaFile(media), icon, centre, link);
        EXPECT_TRUE(picture) << raw(picture.error());
        if (picture) {
            EXPECT_EQ(rmPutRecord(iconNewContentRecord(icon), RecordType::Unknown, *picture), Error::None);
        }
        return icon;
    }

    /// A Display icon linked to a file whose media the sprite shows as its colour, shown red.
    IconId showLinkedRed() {
        dot().showsMedia = 1;
        const IconId icon = addPluginDisplay({100, 100}, "#FF0000", true);
        exDisplayIcon(icon);
        exUpdateScreen();
        EXPECT_EQ(colorAt({100, 100}), kRed);
        return icon;
    }

    static PigEmbedded onlySprite(ByteView picture, Bytes& data) {
        PigEmbedded found{};
        EXPECT_EQ(pigForEachEmbedded(picture,
                                     [&](const PigEmbedded& embedded) {
                                         found = embedded;
                                         data = copyOf(embedded.data);
                                         return PigError::None;
                                     }),
                  PigError::None);
        found.data = data;
        return found;
    }

    /// The element of the icon's one sprite object, whose stored form `data` keeps.
    static Result<MediaElement> onlyElement(IconId icon, Bytes& data) {
        onlySprite(rmCopyRecord(iconContentRecord(icon)).valueOr({}), data);
        return mediaElemOfSprite(data, icon, std::nullopt);
    }

    static constexpr size_t kDefaultLimit = 16;
    std::optional<SharedLibrary> dot_;
    TempFolder folder_;
};

TEST_F(PictureSprites, AnImportedFileKeepsItsBytesInThePictureAndShowsAsIsAtThePluginsSize) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150}, std::string("la\0bel", 6));
    const Result<Bytes> picture = rmCopyRecord(iconContentRecord(icon));
    ASSERT_TRUE(picture);
    Bytes data;
    const PigEmbedded sprite = onlySprite(*picture, data);
    EXPECT_EQ(sprite.kind, PigOpcode::Sprite);
    EXPECT_EQ(sprite.rect, (Rect{180, 130, 220, 170}));

    const Result<MediaElement> element = mediaElemOfSprite(sprite.data, icon, std::nullopt);
    ASSERT_TRUE(element);
    ASSERT_TRUE(element->ref());
    EXPECT_EQ(element->state(), MediaRefKind::PluginRead);
    EXPECT_EQ(element->fit, MediaFit::AsIs);
    EXPECT_EQ(element->ref()->formatName().valueOr(""), "ProbeDot");
    EXPECT_EQ(asText(element->ref()->media().valueOr({})), std::string("la\0bel", 6));
    // Written again, the stored form is the same to the byte.
    EXPECT_EQ(element->write().valueOr({}), data);
}

TEST_F(PictureSprites, TheViewerServiceOpensThePluginsFilesAndGivesTheirAsset) {
    ASSERT_TRUE(dot_);
    KovViewer* viewer = *viewerService();
    const FileRef file = mediaFile("hello");
    KovPtr<KovDataObject> data;
    ASSERT_EQ(viewer->vtbl->OpenFile(viewer, fileRefGetPath(file).c_str(),
                                     reinterpret_cast<KovDataObject**>(data.out())),
              KOV_OK);
    KovPtr<KovAsset> asset;
    char type[6] = "";
    const int32_t reads = dot().mediaReads;
    ASSERT_EQ(viewer->vtbl->AssetFor(viewer, data.get(), reinterpret_cast<KovAsset**>(asset.out()), type,
                                     sizeof type),
              KOV_OK);
    EXPECT_STREQ(type, "Probe");  // cut to the buffer
    EXPECT_EQ(dot().mediaReads, reads + 1);
    EXPECT_EQ(asText(kovReadAssetMedia(asset.get()).valueOr(Bytes())), "hello");
    // A buffer for the type's name that cannot take it is refused, and no asset is given, where the program
    // fell.
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    for (char* buffer : {pages.page(0), pages.page(1)}) {
        KovPtr<KovAsset> refused;
        EXPECT_EQ(viewer->vtbl->AssetFor(viewer, data.get(), reinterpret_cast<KovAsset**>(refused.out()),
                                         buffer, 16),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_FALSE(refused);
    }

    const std::optional<ViewerListing> reader = viewerPluginReaderFor("label.PDOT");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->category, "Image");
    EXPECT_EQ(reader->format, "ProbeDot");
    EXPECT_EQ(reader->displayName, "Probe Dot");
    EXPECT_EQ(reader->patterns, "*.pdot");
}

TEST_F(PictureSprites, TheSpriteDrawsThroughThePluginAndIsHitOnlyOnItsDot) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    exUpdateScreen();
    const Color ground = colorAt({182, 132});
    dot() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_GE(dot().painted, 1);
    EXPECT_EQ(colorAt({200, 150}), kBlue);
    EXPECT_EQ(colorAt({182, 132}), ground);  // inside the rectangle, outside the dot
    EXPECT_EQ(dot().lastDraw.left, 180);
    EXPECT_EQ(dot().lastDraw.bottom, 170);
    // The part of its media to show is in the asset's own coordinates: its default rectangle is 40 x 40
    // with its top left at 20, 10.
    EXPECT_EQ(dot().lastSource.left, 20);
    EXPECT_EQ(dot().lastSource.top, 10);
    EXPECT_EQ(dot().lastSource.right, 60);
    EXPECT_EQ(dot().lastSource.bottom, 50);
    EXPECT_EQ(dot().lastInk, KOV_INK_COPY);
    EXPECT_EQ(dot().lastTarget, 0);
    EXPECT_EQ(dot().lastFlags, 0);

    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->hitTest({200, 150}), object);
    EXPECT_EQ(object->hitTest({182, 132}), nullptr);
    EXPECT_GE(dot().hitTests, 1);
    // Drawn again, the same instance serves: the media are not read again.
    const int32_t reads = dot().mediaReads;
    object->invalidate();
    exUpdateScreen();
    EXPECT_EQ(dot().mediaReads, reads);
    EXPECT_EQ(pluginSpritesLive(), 1u);
    // It is no runtime object of its own: the plug-in's requests reach no other object.
    const auto askHost = reinterpret_cast<SpriteAskHost>(dot_->find("spriteAskHost"));
    ASSERT_TRUE(askHost);
    EXPECT_EQ(askHost(0), KOV_E_WRONG_STATE);
    EXPECT_EQ(askHost(1), KOV_E_WRONG_STATE);
}

// Erasing the display lets go of its sprites' instances, telling the plug-in when it wants to hear it.
TEST_F(PictureSprites, AnErasedDisplayLetsGoOfItsSprites) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    dot() = {};
    dot().wants = KOV_SPRITE_WANTS_LIFE;
    exDisplayIcon(icon);
    exUpdateScreen();
    ASSERT_EQ(pluginSpritesLive(), 1u);
    const int32_t instances = dot().instances;
    exObjectErase(icon);
    exUpdateScreen();
    EXPECT_EQ(pluginSpritesLive(), 0u);
    EXPECT_EQ(dot().instances, instances - 1);
    ASSERT_GE(dot().events, 1);
    EXPECT_EQ(dot().eventKinds[dot().events - 1], KOV_SPRITE_DELETED);
}

// A plug-in told that its sprite goes may have the piece let go of sprites from that call, or draw
// pictures that make new ones: the table lets go of each sprite once it is out of it, whichever way it goes.
TEST_F(PictureSprites, ASpriteThatHasThePieceChangeTheTableAsItGoesLeavesTheRestWhole) {
    ASSERT_TRUE(dot_);
    const IconId first = addPluginDisplay({100, 100}, "one");
    const IconId second = addPluginDisplay({300, 200}, "two");
    SpriteHostHooks& hooks = spriteHostHooks();
    const SpriteHostHooks kept = hooks;
    for (const bool byLimit : {false, true}) {
        SCOPED_TRACE(byLimit ? "the one used longest ago goes" : "every one goes");
        dot() = {};
        dot().wants = KOV_SPRITE_WANTS_LIFE;
        pluginSpritesSetLimit(kDefaultLimit);
        exDisplayIcon(first);
        exDisplayIcon(second);
        exUpdateScreen();
        ASSERT_EQ(pluginSpritesLive(), 2u);
        const int32_t instances = dot().instances;
        bool inside = false;
        hooks.running = [&] {
            // Told of the first sprite that goes, it has the piece let go of every sprite.
            if (!std::exchange(inside, true)) {
                pluginSpritesRelease(first);
                pluginSpritesRelease(second);
                pluginSpritesForget();
            }
            return false;
        };
        byLimit ? pluginSpritesSetLimit(1) : pluginSpritesForget();
        hooks = kept;
        EXPECT_TRUE(inside);
        EXPECT_EQ(pluginSpritesLive(), 0u);
        EXPECT_EQ(dot().instances, instances - 2);
        exObjectErase(first);
        exObjectErase(second);
        exUpdateScreen();
    }
}

/// What the test sprite does once one of its sprites has been told that it goes.
std::function<void()> whenToldGoing;

// A plug-in that has the piece make its sprites again whenever one goes is told of those that go meanwhile,
// once, and those that these make go untold, so that letting go ends. Before, the table went on letting go of
// sprites and the plug-in making them for as long as it would.
TEST_F(PictureSprites, ASpriteMadeWheneverOneGoesCannotKeepTheTableLettingGo) {
    ASSERT_TRUE(dot_);
    Bytes firstData;
    Bytes secondData;
    const Result<MediaElement> firstElement = onlyElement(addPluginDisplay({100, 100}, "one"), firstData);
    const Result<MediaElement> secondElement = onlyElement(addPluginDisplay({300, 200}, "two"), secondData);
    ASSERT_TRUE(firstElement && secondElement);
    const PluginSpriteUse uses[] = {{firstData, *firstElement, {80, 80, 120, 120}, {}},
                                    {secondData, *secondElement, {280, 180, 320, 220}, {}}};
    // Each telling makes what is missing of both; so many tellings mean that the table would not stop.
    constexpr int kEndless = 100;
    int tellings = 0;
    whenToldGoing = [&] {
        if (++tellings >= kEndless) return;
        for (const PluginSpriteUse& use : uses) static_cast<void>(pluginSpriteSize(use));
    };
    for (const bool byLimit : {false, true}) {
        SCOPED_TRACE(byLimit ? "the one used longest ago goes" : "every one goes");
        pluginSpritesSetLimit(kDefaultLimit);
        dot() = {};
        dot().wants = KOV_SPRITE_WANTS_LIFE;
        for (const PluginSpriteUse& use : uses) ASSERT_TRUE(pluginSpriteSize(use));
        ASSERT_EQ(pluginSpritesLive(), 2u);
        const int32_t others = dot().instances - 2;
        tellings = 0;
        dot().toldGoing = [] { whenToldGoing(); };
        byLimit ? pluginSpritesSetLimit(1) : pluginSpritesForget();
        dot().toldGoing = nullptr;
        EXPECT_GT(tellings, 2);
        EXPECT_LT(tellings, kEndless);
        EXPECT_EQ(pluginSpritesLive(), byLimit ? 1u : 0u);
        EXPECT_EQ(dot().instances - others, int32_t(pluginSpritesLive()));
        pluginSpritesForget();
    }
    whenToldGoing = {};
}

// A plug-in may have the piece let go of the picture's sprites from a call made while its sprite is made or
// drawn: the host goes on with the instance and asset that it holds for the call, which go once it is done,
// and a sprite let go of as it was made is made again to draw. Before, the host used the sprite that it had
// just let go of, and fell.
TEST_F(PictureSprites, ASpriteLetGoOfWhileItIsMadeOrDrawnIsHeldUntilTheCallIsDone) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    SpriteHostHooks& hooks = spriteHostHooks();
    const SpriteHostHooks kept = hooks;
    // Told of its creation, the sprite hears the first question; without that wish, its drawing does.
    for (const uint32_t wants : {uint32_t(KOV_SPRITE_WANTS_LIFE), uint32_t(KOV_SPRITE_WANTS_MOUSE)}) {
        SCOPED_TRACE(wants == KOV_SPRITE_WANTS_LIFE ? "made" : "drawn");
        pluginSpritesForget();
        dot() = {};
        dot().wants = wants;
        bool inside = false;
        int32_t live = -1;
        hooks.running = [&] {
            if (!std::exchange(inside, true)) {
                pluginSpritesRelease(icon);
                live = int32_t(pluginSpritesLive());
            }
            return false;
        };
        exDisplayIcon(icon);
        exUpdateScreen();
        hooks = kept;
        ASSERT_TRUE(inside);
        EXPECT_EQ(live, 0);
        EXPECT_GE(dot().draws, 1);
        EXPECT_EQ(colorAt({200, 150}), kBlue);
        exObjectErase(icon);
        exUpdateScreen();
        EXPECT_EQ(pluginSpritesLive(), 0u);
        EXPECT_EQ(dot().instances, 0);
        EXPECT_EQ(dot().assets, 0);
    }
}

// Closing the display editor lets go of the instances that it drew with, those of deleted objects too.
TEST_F(PictureSprites, ClosingTheEditorLetsGoOfItsSprites) {
    ASSERT_TRUE(dot_);
    addPluginDisplay({200, 150});
    dot() = {};
    dot().wants = KOV_SPRITE_WANTS_LIFE;
    play("edit Dots");
    exUpdateScreen();
    EXPECT_EQ(pluginSpritesLive(), 1u);
    play("menu Edit/Select All\nkey Delete\nendedit");
    EXPECT_EQ(pluginSpritesLive(), 0u);
    ASSERT_GE(dot().events, 1);
    EXPECT_EQ(dot().eventKinds[dot().events - 1], KOV_SPRITE_DELETED);
}

// While the display is edited, a sprite that could not be made shows where it lies; one that the plug-in
// fails to draw leaves its place as it was.
TEST_F(PictureSprites, InTheEditorOnlyASpriteThatCannotBeMadeShowsItsPlaceholder) {
    ASSERT_TRUE(dot_);
    addPluginDisplay({200, 150});
    const Point onFrame{180, 135};  // the left edge of its rectangle, beside the dot
    exUpdateScreen();
    const Color ground = colorAt(onFrame);
    dot() = {};
    dot().failsDraw = 1;
    play("edit Dots");
    exUpdateScreen();
    EXPECT_GE(dot().draws, 1);
    EXPECT_EQ(colorAt(onFrame), ground);
    play("endedit");

    pluginSpritesSetLimit(0);
    play("edit Dots");
    exUpdateScreen();
    EXPECT_NE(colorAt(onFrame), ground);
    play("endedit");
}

// Where the plug-in is asked, it alone says where its sprite is hit. One that could not be made is hit
// anywhere on its placeholder, so that the author can still pick it up and delete it.
TEST_F(PictureSprites, InTheEditorASpriteThatCannotBeMadeIsPickedUpOnItsPlaceholder) {
    ASSERT_TRUE(dot_);
    addPluginDisplay({200, 150});
    // The presentation's client area begins with its menu bar, 24 pixels high.
    const std::string cornerClick = "window Presentation Window\nclick 100 100\nclick 184 158";
    play("edit Dots\n" + cornerClick);
    EXPECT_EQ(valueOf("objects"), "picture 180 130 220 170");
    play("endedit");

    pluginSpritesSetLimit(0);
    play("edit Dots\n" + cornerClick);
    EXPECT_EQ(valueOf("objects"), "*picture 180 130 220 170");
    play("key Delete");
    EXPECT_EQ(valueOf("objects"), "");
    play("endedit");
}

// The plug-in is told that the piece runs while it runs, and not while it is paused or its display edited.
TEST_F(PictureSprites, TheSpriteIsToldWhetherThePieceRuns) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    play("restart\nwait 300");
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    const auto redrawnRunning = [&] {
        dot().lastDrawMode = {-1, -1};
        object->invalidate();
        exUpdateScreen();
        EXPECT_EQ(dot().lastDrawMode.one, 1);
        return dot().lastDrawMode.running;
    };
    EXPECT_EQ(redrawnRunning(), 1);
    play("menu Control/Pause");
    EXPECT_EQ(redrawnRunning(), 0);
    play("menu Control/Play\nwait 50");
    EXPECT_EQ(redrawnRunning(), 1);
}

// A plug-in that fails one call of its asset leaves the image in its display to be picked up on its dot (or
// anywhere on its placeholder) while the display is edited, shown or not in a run, and nothing behind.
TEST_F(PictureSprites, AnAssetThatFailsACallLeavesTheImageToTheAuthorAndNothingBehind) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    pluginSpritesForget();
    const int32_t assets = dot().assets;
    const int32_t instances = dot().instances;
    for (int32_t slot = 3; slot <= 25; ++slot) {
        SCOPED_TRACE(slot);
        dot().failResult = KovResult(0x80041234);
        dot().failSlot = slot;
        play("edit Dots\nwindow Presentation Window\nclick 100 100\nclick 200 174");
        EXPECT_EQ(valueOf("objects"), "*picture 180 130 220 170");
        play("endedit\nrestart\nwait 100");
        EXPECT_TRUE(exFindObject(icon));
        play("menu Control/Pause");
        pluginSpritesForget();
        dot().failSlot = 0;
        EXPECT_EQ(dot().assets, assets);
        EXPECT_EQ(dot().instances, instances);
    }
}

// Media that a plug-in's sprite type reads but whose size it cannot tell, imported into an image through its
// properties, are refused as File > Import refuses them: the image keeps its picture and its rectangle, and
// the piece keeps no media of the refused file.
TEST_F(PictureSprites, AnImageImportedAnewFromMediaWithoutASizeKeepsItsPictureAndRectangle) {
    ASSERT_TRUE(dot_);
    const std::string png = folder_.hostPath("a.png");
    mediaFile("hello");
    const std::string dotFile = folder_.hostPath("label.pdot");
    const IconId icon(
        uint32_t(std::stoul(valueOf("picture " + png + " 40 30 FF0000\ninsert display Scene"))));
    play("edit Scene\nchoose " + png + "\nmenu File/Import...");
    const std::string before = valueOf("objects");
    const auto mediaTags = [&] {
        return std::ranges::count_if(iconPropTags(icon), [](PropertyTag tag) { return isMediaFileTag(tag); });
    };
    const long tagsBefore = mediaTags();
    const size_t recordsBefore = rmRecordCount(kCourseFile);
    const std::function<void()> failures[] = {
        [&] {
            dot().failResult = KovResult(0x80041234);
            dot().failSlot = 8;  // the default rectangle
        },
        [] { pluginSpritesSetLimit(0); },
    };
    for (size_t which = 0; which < std::size(failures); ++which) {
        SCOPED_TRACE(which);
        failures[which]();
        for (const char* link : {"", "choosecheck 208\n"}) {
            AlertRecorder alerts;
            play(std::string("menu Edit/Select All\nmenu Modify/Image Properties...\n") + link + "choose " +
                 dotFile + "\npress Import...");
            EXPECT_EQ(
                alerts.lastText(),
                "Unable to import because the following error has occurred: data format is not supported "
                "or is incorrect for this type of icon.");
            play("press OK");
            EXPECT_EQ(valueOf("objects"), before) << link;
            EXPECT_EQ(mediaTags(), tagsBefore) << link;
            EXPECT_EQ(rmRecordCount(kCourseFile), recordsBefore) << link;
        }
        dot().failSlot = 0;
        pluginSpritesSetLimit(kDefaultLimit);
    }
    play("endedit");
}

// Media of a plug-in's image format pasted into a display that the plug-in cannot show at a size are refused
// by what is wrong with them, not as a lack of memory, and the display is left as it was.
TEST_F(PictureSprites, PastedMediaThatThePluginCannotSizeAreToldAsSuch) {
    ASSERT_TRUE(dot_);
    play("insert display Dots\nedit Dots\ncopydata ProbeDot hello");
    dot().failResult = KovResult(0x80041234);
    dot().failSlot = 8;  // the default rectangle
    AlertRecorder alerts;
    play("menu Edit/Paste");
    dot().failSlot = 0;
    EXPECT_EQ(alerts.lastText(),
              "Unable to import because the following error has occurred: data format is not supported or is "
              "incorrect for this type of icon.");
    EXPECT_EQ(valueOf("objects"), "");
    play("menu Edit/Paste");
    EXPECT_EQ(valueOf("objects"), "*picture 300 209 340 249");
    play("endedit");
}

TEST_F(PictureSprites, TheDrawingModeReachesThePluginAsAnInk) {
    for (const auto& [mode, ink] :
         {std::pair{DrawMode::Opaque, KOV_INK_COPY}, std::pair{DrawMode::Matted, KOV_INK_MATTE},
          std::pair{DrawMode::Transparent, KOV_INK_TRANSPARENT_ALT},
          std::pair{DrawMode::Inverse, KOV_INK_PICTURE_INVERSE},
          std::pair{DrawMode::Erase, KOV_INK_MERGE_PAINT}, std::pair{DrawMode::Alpha, KOV_INK_ALPHA},
          std::pair{DrawMode(100), KOV_INK_PICTURE_MODE_100},
          std::pair{DrawMode(101), KOV_INK_PICTURE_MODE_101}, std::pair{DrawMode(5), KOV_INK_COPY}}) {
        EXPECT_EQ(pluginSpriteInk(mode), ink) << int(mode);
    }
}

// A table that takes no instance refuses it: the instance and the asset made for it are let go of, and the
// sprite is not drawn.
TEST_F(PictureSprites, ASpriteTheTableRefusesLeavesNoInstanceOrAssetBehind) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    exUpdateScreen();
    const Color ground = colorAt({200, 150});
    pluginSpritesSetLimit(0);
    const int32_t assets = dot().assets;
    const int32_t instances = dot().instances;
    dot().painted = 0;
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_EQ(dot().painted, 0);
    EXPECT_EQ(colorAt({200, 150}), ground);
    EXPECT_EQ(dot().assets, assets);
    EXPECT_EQ(dot().instances, instances);
    EXPECT_EQ(pluginSpritesLive(), 0u);
}

TEST_F(PictureSprites, ALinkedFileIsShownThroughThePluginToo) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({100, 100}, "linked", true);
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_EQ(colorAt({100, 100}), kBlue);
    Bytes data;
    const Result<MediaElement> element = onlyElement(icon, data);
    ASSERT_TRUE(element);
    EXPECT_TRUE(element->isLinked());
}

// A linked file that its link names anew, as a calculated name does when its variables change, is shown
// through an instance of the new file's media; the old instance goes.
TEST_F(PictureSprites, ALinkedFileNamedAnewIsRelinked) {
    ASSERT_TRUE(dot_);
    const IconId icon = showLinkedRed();
    Bytes data;
    const Result<MediaElement> element = onlyElement(icon, data);
    ASSERT_TRUE(element && element->isLinked());
    const FileRef other = folder_.ref("other.pdot");
    ASSERT_EQ(fsWriteFile(other, asBytes("#00FF00")), Error::None);
    MediaLink link = element->ref()->link();
    ASSERT_EQ(link.storeFile(other), Error::None);
    const int32_t assets = dot().assets;
    exFindObject(icon)->invalidate();
    exUpdateScreen();
    EXPECT_EQ(colorAt({100, 100}), Color::hex(0x00FF00));
    EXPECT_EQ(dot().assets, assets);
    EXPECT_EQ(pluginSpritesLive(), 1u);
    dot().showsMedia = 0;
}

// An address is known for the plug-in's by the extension of its path, whatever query follows it.
TEST_F(PictureSprites, ALinkedAddressWithAQueryIsShownThroughThePlugin) {
    ASSERT_TRUE(dot_);
    const IconId icon = showLinkedRed();
    test::LoopbackServer server;
    server.serve("/other.pdot?v=2", {.body = "#00FF00"});
    Bytes data;
    const Result<MediaElement> element = onlyElement(icon, data);
    ASSERT_TRUE(element && element->isLinked());
    MediaLink link = element->ref()->link();
    ASSERT_EQ(link.storeFile(fileRefFromUrl(server.url("/other.pdot?v=2"))), Error::None);
    EXPECT_TRUE(mediaElemIsPluginMedia(*element));
    exFindObject(icon)->invalidate();
    exUpdateScreen();
    EXPECT_EQ(colorAt({100, 100}), Color::hex(0x00FF00));
    dot().showsMedia = 0;
    inetDownloadsClear();
}

// A linked file written again, of the same size and within the same second, is shown through an instance of
// its new media while the display stays on the screen, as a linked picture is.
TEST_F(PictureSprites, ALinkedFileWrittenAgainShowsItsNewMedia) {
    ASSERT_TRUE(dot_);
    const IconId icon = showLinkedRed();
    const int32_t assets = dot().assets;
    mediaFile("#00FF00");
    exFindObject(icon)->invalidate();
    exUpdateScreen();
    EXPECT_EQ(colorAt({100, 100}), Color::hex(0x00FF00));
    EXPECT_EQ(dot().assets, assets);
    EXPECT_EQ(pluginSpritesLive(), 1u);
    dot().showsMedia = 0;
}

// The asset tells the colour depth of its media; play settings other than the usual reach it, and one that it
// refuses leaves no instance.
TEST_F(PictureSprites, TheAssetTellsItsMediaAndTakesThePlaySettings) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    Bytes data;
    Result<MediaElement> element = onlyElement(icon, data);
    ASSERT_TRUE(element);
    const MediaInformation told = mediaElemInformation(*element, data);
    EXPECT_EQ(told.format, "ProbeDot");
    EXPECT_EQ(told.size, 5);
    EXPECT_EQ(told.colorDepth, 8);
    const PluginSpriteUse use{.data = data, .element = *element};
    EXPECT_EQ(pluginSpriteIntProp(use, SpriteProperty::PlayRate).valueOr(0), kNormalPlayRate);
    EXPECT_EQ(pluginSpriteIntProp(use, SpriteProperty::SampleRate).error(), Error::LibraryNotFound);

    pluginSpritesForget();
    element->playRate = 2 * kNormalPlayRate;
    element->playCount = 3;
    EXPECT_EQ(pluginSpriteIntProp(use, SpriteProperty::PlayRate).valueOr(0), 2 * kNormalPlayRate);
    EXPECT_EQ(pluginSpriteIntProp(use, SpriteProperty::PlayCount).valueOr(0), 3);

    pluginSpritesForget();
    const int32_t assets = dot().assets;
    element->playCount = 0;
    EXPECT_FALSE(pluginSpriteSize(use));
    EXPECT_EQ(pluginSpritesLive(), 0u);
    EXPECT_EQ(dot().assets, assets);
}

// Named properties read as integers or as text, converted and cut to the size asked; a set that the asset
// refuses fails, and without an asset nothing is set or read.
TEST_F(PictureSprites, NamedPropertiesAreReadAndSetByTheirNames) {
    ASSERT_TRUE(dot_);
    const AssetType* type = zorbAssetRegForFormat("ProbeDot");
    ASSERT_TRUE(type);
    ZorbAsset asset;
    ASSERT_EQ(asset.create(*type), KOV_OK);
    EXPECT_EQ(spriteGetIntProp(asset, SpriteProperty::ColorDepth).valueOr(0), 8);
    EXPECT_EQ(spriteGetTextProp(asset, SpriteProperty::PlayCount, 10).valueOr(""), "1");
    EXPECT_EQ(spriteGetTextProp(asset, SpriteProperty::PlayRate, 2).valueOr(""), "65");
    EXPECT_EQ(spriteGetTextProp(asset, SpriteProperty::Format, 10).error(), Error::LibraryNotFound);
    EXPECT_EQ(spriteSetIntProp(&asset, SpriteProperty::PlayCount, 4), Error::None);
    EXPECT_EQ(spriteGetIntProp(asset, SpriteProperty::PlayCount).valueOr(0), 4);
    EXPECT_EQ(spriteSetIntProp(&asset, SpriteProperty::PlayRate, 0), Error::ZorbFailed);
    EXPECT_EQ(spriteSetIntProp(nullptr, SpriteProperty::PlayRate, 0), Error::None);
    EXPECT_EQ(spriteMediaSize(&asset), -1);  // the dot has no "size"
    EXPECT_EQ(spriteMediaSize(nullptr), -1);
}

TEST_F(PictureSprites, TheImportPreviewDrawsTheFileThroughThePlugin) {
    ASSERT_TRUE(dot_);
    const Bitmap frame({100, 80});
    frame.fill(Color::hex(0xFFFFFF));
    {
        const OwnedDc dc(frame);
        EXPECT_TRUE(impDrawPluginPreview(mediaFile("preview"), dc, frame.bounds()));
    }
    EXPECT_EQ(frame.colorAt({50, 40}), kBlue);  // the 40 x 40 dot, centred
    EXPECT_EQ(frame.colorAt({32, 22}), Color::hex(0xFFFFFF));
    EXPECT_EQ(frame.colorAt({5, 5}), Color::hex(0xFFFFFF));
}

// Imported media lie in a record of their own, which a copy of the picture copies and names instead, and
// which counts in the picture's size.
TEST_F(PictureSprites, ACopyOfThePictureGetsItsOwnRecordOfTheSpritesMedia) {
    ASSERT_TRUE(dot_);
    const IconId icon = TestCourse::add(IconType::Display, "Imported");
    Bytes media(5000);
    for (size_t i = 0; i < media.size(); ++i) media[i] = uint8_t(i * 7919 % 251);
    MediaElement element(icon);
    ASSERT_EQ(element.loadData(media, "ProbeDot"), Error::None);
    ASSERT_EQ(element.state(), MediaRefKind::ImportedData);
    const Bytes stored = element.write().valueOr({});
    PigWriter writer(icon.file());
    writer.write(PigEmbedded{.kind = PigOpcode::Sprite, .rect = {0, 0, 40, 40}, .data = stored});
    const Result<Bytes> picture = writer.finish();
    ASSERT_TRUE(picture);
    const Result<RecordId> record = rmNewRecord(kCourseFile, RecordType::Picture, *picture);
    ASSERT_TRUE(record);
    EXPECT_GT(pigRecordTotalSize(*record), rmStoredRecordSize(*record));  // the picture has no bitmaps

    const Result<RecordId> copy = pigCopyToFile(*record, kCourseFile);
    ASSERT_TRUE(copy);
    Bytes data;
    const PigEmbedded sprite = onlySprite(rmCopyRecord(*copy).valueOr({}), data);
    const Result<MediaElement> copied = mediaElemOfSprite(sprite.data, icon, std::nullopt);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->ref());
    EXPECT_NE(copied->ref()->displayName(), element.ref()->displayName());  // another record
    EXPECT_EQ(copied->ref()->media().valueOr({}), element.ref()->media().valueOr({}));
    // The copy's media stay when the first record goes.
    static_cast<void>(element.ref()->deleteStored());
    EXPECT_EQ(copied->ref()->media().valueOr({}), media);
}

// Objects copied in display editing carry their media with them. An image whose media the course no longer
// holds is copied without them: a number of the course's records would name another picture's media once
// pasted into another file, and be shared with the image it came from in this one.
TEST_F(PictureSprites, ACopiedImageWhoseRecordIsGoneNamesNoRecord) {
    ASSERT_TRUE(dot_);
    const IconId icon = TestCourse::add(IconType::Display, "Imported");
    MediaElement element(icon);
    ASSERT_EQ(element.loadData(asBytes("hello"), "ProbeDot"), Error::None);
    ASSERT_EQ(element.state(), MediaRefKind::ImportedData);
    element.fit = MediaFit::AsIs;
    const Bytes stored = element.write().valueOr({});
    PigWriter writer(icon.file());
    writer.write(PigEmbedded{.kind = PigOpcode::Sprite, .rect = {100, 100, 140, 140}, .data = stored});
    const Result<Bytes> picture = writer.finish();
    ASSERT_TRUE(picture);
    ASSERT_EQ(rmPutRecord(iconNewContentRecord(icon), RecordType::Unknown, *picture), Error::None);
    const auto copied = [&] {
        play("edit Imported\nmenu Edit/Select All\nmenu Edit/Copy\nendedit");
        Bytes data;
        onlySprite(clipboardData(registerClipboardFormat("VID4")).value_or(Bytes()), data);
        return mediaElemOfSprite(data, icon, std::nullopt);
    };
    const Result<MediaElement> whole = copied();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->state(), MediaRefKind::PluginRead);
    EXPECT_EQ(whole->ref()->media().valueOr({}), copyOf(asBytes("hello")));

    rmDeleteRecord(
        RecordId(kCourseFile, uint16_t(readAt(stored, *MediaElement::recordNumberOffset(stored)).u32())));
    const Result<MediaElement> without = copied();
    ASSERT_TRUE(without);
    EXPECT_EQ(without->state(), MediaRefKind::None);
    EXPECT_EQ(without->fit, MediaFit::AsIs);
}

TEST_F(PictureSprites, ACopyWithoutRoomForThePictureLeavesNoCopiedMediaBehind) {
    ASSERT_TRUE(dot_);
    MediaElement element(TestCourse::add(IconType::Display, "Imported"));
    ASSERT_EQ(element.loadData(Bytes(100, 7), "ProbeDot"), Error::None);
    PigWriter writer(kCourseFile);
    writer.write(
        PigEmbedded{.kind = PigOpcode::Sprite, .rect = {0, 0, 40, 40}, .data = element.write().valueOr({})});
    const Result<RecordId> record = rmNewRecord(kCourseFile, RecordType::Picture, writer.finish());
    ASSERT_TRUE(record);

    // One number is left: the copy of the media takes it, and the picture finds none.
    bool spareLeft = false;
    for (int number = 65535; number >= kFirstFreeRecordNumber; --number) {
        const RecordId id(kCourseFile, uint16_t(number));
        if (!rmRecordExists(id) && std::exchange(spareLeft, true)) {
            ASSERT_EQ(rmPutRecord(id, RecordType::RawData, {}), Error::None);
        }
    }
    const size_t before = rmRecordCount(kCourseFile);
    EXPECT_EQ(pigCopyToFile(*record, kCourseFile).error(), Error::TooManyRecords);
    EXPECT_EQ(rmRecordCount(kCourseFile), before);
}

// An object without a rectangle shows its media in the asset's default rectangle from its corner, whatever
// its fit: in a run, in the editor, and when the author gives it no width, also near the coordinates' edge.
TEST_F(PictureSprites, AnObjectWithoutARectangleTakesTheAssetsDefaultRectangle) {
    ASSERT_TRUE(dot_);
    for (const MediaFit fit : {MediaFit::Scaled, MediaFit::Cropped}) {
        const std::string title = "Empty " + std::to_string(raw(fit));
        const IconId icon = TestCourse::add(IconType::Display, title);
        iconSetInfo(icon, sel::kPositioning, Positioning::NoChange);
        MediaElement element(icon);
        ASSERT_EQ(element.loadData(asBytes("hello"), "ProbeDot", MediaRefKind::PluginRead), Error::None);
        element.fit = fit;
        PigWriter writer(icon.file());
        writer.write(PigEmbedded{
            .kind = PigOpcode::Sprite, .rect = {180, 130, 180, 130}, .data = element.write().valueOr({})});
        ASSERT_EQ(rmPutRecord(iconNewContentRecord(icon), RecordType::Unknown, writer.finish()), Error::None);

        exDisplayIcon(icon);
        exUpdateScreen();
        EXPECT_EQ(colorAt({200, 150}), kBlue) << title;
        EXPECT_EQ(dot().lastDraw.left, 180) << title;
        EXPECT_EQ(dot().lastDraw.right, 220) << title;
        EXPECT_EQ(dot().lastDraw.bottom, 170) << title;
        DisplayObject* object = exFindObject(icon);
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->bounds().contains(Point{219, 169})) << title;
        EXPECT_EQ(object->hitTest({200, 150}), object) << title;
        exObjectErase(icon);

        play("edit " + title + "\nmenu Edit/Select All");
        std::optional<EditedImage> image = EditedImage::selected();
        ASSERT_TRUE(image) << title;
        EXPECT_EQ(image->bounds(), (Rect{180, 130, 220, 170})) << title;
        image->setBounds({100, 100, 100, 160});
        EXPECT_EQ(image->bounds(), (Rect{100, 100, 140, 140})) << title;
        // Near the edge of the coordinates it is moved back within them, where it ended past 32,767 and was
        // stored wrapped round.
        image->setBounds({32760, 32750, 32760, 32750});
        EXPECT_EQ(image->bounds(), (Rect{32727, 32727, 32767, 32767})) << title;
        play("endedit");
    }
}

// A plug-in whose sprite instance comes without a method table that can be read gives no sprite: the picture
// shows nothing of it, where the program fell.
TEST_F(PictureSprites, ASpriteInstanceWithoutAMethodTableIsRefused) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    pluginSpritesForget();
    dot().damagedSprite = 1;
    const ScopeExit repaired([&] { dot().damagedSprite = 0; });
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_NE(colorAt({200, 150}), kBlue);
    EXPECT_EQ(pluginSpritesLive(), 0u);
    DisplayObject* object = exFindObject(icon);
    ASSERT_TRUE(object);
    static_cast<void>(object->hitTest({200, 150}));
}

// So does one whose asset's method table ends after the routines of every interface: the asset is let go of
// without being called further, where the program called its empty slots and fell.
TEST_F(PictureSprites, AnAssetWithAShortMethodTableIsRefused) {
    ASSERT_TRUE(dot_);
    const IconId icon = addPluginDisplay({200, 150});
    pluginSpritesForget();
    const int32_t assets = dot().assets;
    dot().damagedAsset = 1;
    const ScopeExit repaired([&] { dot().damagedAsset = 0; });
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_NE(colorAt({200, 150}), kBlue);
    EXPECT_EQ(pluginSpritesLive(), 0u);
    EXPECT_EQ(dot().instances, 0);
    EXPECT_EQ(dot().assets, assets);
}

}  // namespace
}  // namespace loom
