/*
 * Checks the properties of a course file by name, through the same find, get and set calls for
 * each. The fixture starts the symbol dictionary, builds the property table, registers itself as
 * the host and makes a new course, in that order. The host answers with a screen of 1024 by 768
 * and no presentation window, and these answers enter into the window sizes tested here.
 */
#include "storage/document/file_properties.h"

#include "document_test.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// A screen without a presentation window.
class FileProperties : public DocumentTest, FilePropertyHost {
protected:
    using Value = FilePropertyValue;

    void SetUp() override {
        symdictStartup();
        filePropsBuild();
        // The base class clears the registered hosts in its destructor.
        documentHosts().properties = this;
        ASSERT_EQ(courseNew(), Error::None);
    }
    void TearDown() override { symdictShutdown(); }

    static std::optional<Value> get(std::string_view name) {
        // The name must belong to a known property, because the result of the search is
        // dereferenced unchecked; an unknown name gives null.
        return filePropGet(*filePropsFind(symLookup(name)));
    }
    static bool set(std::string_view name, const Value& value) {
        return filePropSet(*filePropsFind(symLookup(name)), value);
    }
    static Value windowSize(std::string_view type, Size size) {
        return WindowSizeValue{symLookup(type), size};
    }

private:
    Color backgroundColor() override { return {}; }
    Color chromaKeyColor() override { return {}; }
    Color nearestColor(Color color) override { return color; }
    void backgroundChanged() override {}
    Size screenSize() override { return {1024, 768}; }
    Size presentationSize() override { return {}; }
    bool resizePresentation(Size) override { return false; }
    Size storedPresentationSize(Size content) override { return content; }
    void reopenPresentation() override {}
};

TEST_F(FileProperties, TheDefaultsOfANewCourseSurviveASave) {
    // The value differs from course to course, so it is read before the save and compared with
    // what comes back.
    const std::optional<Value> guid = get("kxCrsGUID");
    ASSERT_EQ(fileSaveAs(kCourseFile, folder.ref("new.c6p")), Error::None);
    reopened("new.c6p");

    EXPECT_EQ(get("kxMenuBar"), Value(1));
    EXPECT_EQ(get("kxWaitButtonLabel"), Value("Continue"));
    EXPECT_EQ(get("kxWindowsNames"), Value(symLookup("longFileNames")));
    EXPECT_EQ(get("kxWindowSize"), windowSize("fixed", {640, 480}));
    EXPECT_EQ(get("kxCrsGUID"), guid);
    EXPECT_EQ(std::get<std::string>(guid.value()).size(), 38u);
}

TEST_F(FileProperties, WrongValuesAreRefused) {
    EXPECT_EQ(filePropsFind(symIntern("kxNothing")), nullptr);
    EXPECT_FALSE(set("kxMenuBar", "yes"));
    EXPECT_FALSE(set("kxOnReturn", symLookup("kxOnReturn")));
    EXPECT_FALSE(set("kxIconCount", 3));

    EXPECT_TRUE(set("kxTitleBar", 0));
    // Turning the task bar on brings the title bar back: the same 0 that was accepted a moment ago
    // is now refused, and the property reads 1.
    EXPECT_TRUE(set("kxTaskBar", 1));
    EXPECT_FALSE(set("kxTitleBar", 0));
    EXPECT_EQ(get("kxTitleBar"), Value(1));
}

TEST_F(FileProperties, AWindowSizeIsRoundedUpOrStoredAsWidthAndHeight) {
    // 700 by 500 is no fixed size on offer, so the next larger one, 800 by 600, is stored.
    EXPECT_TRUE(set("kxWindowSize", windowSize("fixed", {700, 500})));
    EXPECT_EQ(get("kxWindowSize"), windowSize("fixed", {800, 600}));

    // Only the second value has to move. At 700, a height of 200 would end at 900 on a screen 768
    // high, so it becomes 768 - 200 = 568. The first stays at 50, since 50 + 300 fits within 1024.
    ASSERT_EQ(iconPropSet(kTop, PropertyTag::PresentationBounds,
                          ByteWriter().i16(50).i16(700).i16(9).i16(9).view()),
              Error::None);
    EXPECT_TRUE(set("kxWindowSize", windowSize("variable", {300, 200})));
    EXPECT_EQ(iconPropGet(kTop, PropertyTag::PresentationBounds),
              ByteWriter().i16(50).i16(568).i16(300).i16(200).take());
}

}  // namespace
}  // namespace loom
