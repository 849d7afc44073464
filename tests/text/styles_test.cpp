/*
 * Checks that text styles and font maps come through saving, reopening, copying, pasting and
 * damage as they should. The fixture starts the style tables, then opens a course and records
 * alerts, and the font mapping tests run on the same fixture under a second suite name. A typical
 * test builds styles with the setters or loads a map from text, sends it through a course,
 * library, packed block or file, and compares what comes back. Style tables, font map, character
 * map and host callbacks are shared by the whole process, so a test that swaps the callbacks puts
 * them back. Some tests also write altered bytes straight into records, below the style and font
 * code, to see what a damaged course does on opening.
 */
#include <gtest/gtest.h>

#include "platform/base/scope.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_types.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "support/alert_recorder.h"
#include "support/temp_folder.h"
#include "support/test_course.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_file.h"
#include "text/fonts/font_map_record.h"
#include "text/fonts/font_record.h"
#include "text/styles/host.h"
#include "text/styles/style_merging.h"
#include "text/styles/style_record.h"
#include "text/styles/style_upkeep.h"
#include "text/styles/text_styles_start.h"

namespace loom {
namespace {

using enum TextPlatform;

// Members are built in the order they are declared, so the style tables are started before the
// course that needs them opens. Keep `started` first.
class TextStyles : public testing::Test {
protected:
    // Wraps the start-up call in a constructor so that it can take its place in the member order.
    // It runs for each test, while the shutdown waits until the last test of a suite.
    struct Started {
        Started() { txtStyleTablesStartUp(); }
    };
    static void TearDownTestSuite() { txtStyleTablesShutDown(); }

    // Makes a Named style with just a name and a size. The style is locked again for each setter,
    // so no reference is held from one call to the next.
    static TextStyleId named(std::string_view name, int size, FileIndex file = kCourseFile) {
        const TextStyleId id = txtStyleAlloc(TextStyleKind::Named, file);
        txtStyleSetName(txtStyleLock(id), name);
        txtStyleSetSize(txtStyleLock(id), size);
        return id;
    }

    // Records by hand that the icon uses the style, without giving the icon any text. A failing
    // ASSERT leaves only this helper, and the calling test goes on.
    static void use(TextStyleId style, IconId icon) {
        ASSERT_TRUE(bkrefApplyOne({IconReference::toTextStyle(style.file(), style.number()), icon.number()}));
    }

    Started started;
    TestCourse course;
    AlertRecorder alerts;
};

TEST_F(TextStyles, SurviveSavingWithTheirNumbers) {
    const IconId link = course.addTo(hyperlinkRoot(kCourseFile), IconType::Navigate);
    // `gap` is allocated before `id`, so freeing it leaves a hole below a number in use. Saving
    // must not close that hole, or `id` would name another style after the reopen.
    const TextStyleId gap = named("Gone", 1), id = txtStyleAlloc(TextStyleKind::Local, kCourseFile),
                      stray = named("Stray", 9);
    txtStyleFree(gap);
    TextStyle& style = txtStyleLock(id);
    txtStyleSetFontName(style, "Times", Other);
    // The size belongs to the other platform: 24 there is expected back as 18 in the style's name
    // below, just as Times becomes Times New Roman.
    txtStyleSetSizeMapped(style, 24, Other);
    // The first set of bits says which styles are defined, the second which of those are on.
    // Italic is therefore defined as off, which the name shows as "Italic=Off".
    txtStyleSetStyleBits(style, FontStyle::Bold | FontStyle::Italic, FontStyle::Bold);
    txtStyleSetColor(style, kWhite);
    // Stops are ordered by distance without regard to sign. -40 falls on the place that 40 already
    // holds and is dropped, so 40, -40, -20 ends as -20, 40.
    for (const int stop : {40, -40, -20}) txtStyleAddTab(style, stop);
    txtStyleSetLink(style, link.number());
    // This Navigate icon is not under the hyperlink root, unlike `link`. After the reopen `stray`
    // is expected to have lost its Link attribute, while `id` keeps its own.
    txtStyleSetLink(txtStyleLock(stray), course.add(IconType::Navigate).number());
    course.reopen();

    EXPECT_EQ(txtStyleName(id), "Times New Roman 18 Bold Italic=Off White");
    // The style was allocated as Local; with paragraph settings such as tabs in it, it is expected
    // back as Paragraph.
    EXPECT_EQ(txtStyleLock(id).kind, TextStyleKind::Paragraph);
    EXPECT_EQ(txtStyleLock(id).tabs, (std::vector{-20, 40}));
    EXPECT_GT(txtStyleMetrics(txtStyleLock(id)).ascent, 18);
    EXPECT_EQ(txtStyleLink(id), link);
    EXPECT_FALSE(txtStyleLock(stray).sets(TextAttribute::Link));
    EXPECT_EQ(txtStyleLock(defaultTextStyleCopy(kCourseFile)).mask.bits(), 0x8F05B7Fu);
    EXPECT_EQ(txtStyleFindByName(kCourseFile, "(default style)"), defaultTextStyle(kCourseFile));
    // The freed number is still the first to be handed out after the reopen, which shows that the
    // hole itself was kept.
    EXPECT_EQ(txtStyleAlloc(TextStyleKind::Local, kCourseFile), gap);
}

/// Everything of a style that a course keeps, with its face by name.
auto keptFields(const TextStyle& style) {
    // std::tuple deduces value types here, so the result is a snapshot that can be compared after
    // the style changes or the course is reopened. Only FaceByMetrics is taken from the slot
    // flags; other flags may differ between two copies. A new field that is saved belongs in this
    // list, or its loss goes unnoticed.
    return std::tuple(style.mask.bits(), style.colour.value, style.numberFormat, style.kind,
                      raw(style.interactivity), style.spareByte, style.styleBits.bits(), raw(style.paraAlign),
                      style.firstIndent, style.leftMargin, style.rightMargin, style.tabs, style.cursor,
                      style.spareWords, style.link, fontNameGet(style.fontNameId), style.pointSize,
                      style.name, style.slotFlags.has(TextStyleFlag::FaceByMetrics));
}

TEST_F(TextStyles, EveryFieldSurvivesSavingAndCopyingIntoAnotherFile) {
    const IconId link = course.addTo(hyperlinkRoot(kCourseFile), IconType::Navigate);
    const TextStyleId id = named("Everything", 14);
    TextStyle& style = txtStyleLock(id);
    txtStyleSetFontName(style, "Courier New");
    // Every style bit is defined but three are on, so the bits that are defined as off are tested
    // as well.
    txtStyleSetStyleBits(style, kAllFontStyles,
                         FontStyle::Bold | FontStyle::Underline | FontStyle::Subscript);
    txtStyleSetColor(style, Color::hex(0x123456));
    txtStyleSetNumberFormat(style, 0x8802);
    txtStyleSetParaAlign(style, ParaAlign::Justify);
    txtStyleSetIndent(style, -12);
    txtStyleSetLeftMargin(style, 30);
    txtStyleSetRightMargin(style, 7);
    for (const int stop : {200, -120, 64}) txtStyleAddTab(style, stop);
    txtStyleSetInteractivity(style, HotTextTrigger::CursorWithin);
    txtStyleSetAutoHighlight(style);
    txtStyleSetCursor(style, 3);
    txtStyleSetLink(style, link.number());
    // These fields are written directly rather than through setters. The values are not zero and
    // the two words change when their bytes are swapped, so a field that is skipped or stored in
    // the wrong order shows up.
    style.slotFlags.set(TextStyleFlag::FaceByMetrics);
    style.spareByte = 0xA5;
    style.spareWords = {0x1234, 0xFEDC};
    const auto before = keptFields(style);

    course.reopen();
    EXPECT_EQ(keptFields(txtStyleLock(id)), before);

    const FileIndex library = fileKey(course.addLibrary("other.c6l"));
    // The comparison includes name and link, so a direct copy keeps both; the name stays because
    // the new library has no style called "Everything". A packed block, tested next, drops the
    // link.
    const TextStyleId copied = txtStyleCopyToFile(id, library, StyleMerging::RenameIfDifferent).id;
    EXPECT_EQ(keptFields(txtStyleLock(copied)), before);

    // A pasted block carries no links: the Navigate icons are those of the file it came from.
    const FileIndex second = fileKey(course.addLibrary("second.c6l"));
    const Bytes block = txtStylePackUsed(kCourseFile, std::array{id.number()});
    // The style gets a number of its own in the second library. The map returned by the read leads
    // from the number in the source file to that new one.
    const TextStyleId pasted{second, txtStyleBlockMap(*txtStyleReadBlock(block, second), id.number())};
    // This is a copy, so clearing the link here leaves the style in the table as it was.
    TextStyle withoutLink = txtStyleLock(id);
    txtStyleClearAttributes(withoutLink, TextAttribute::Link);
    EXPECT_EQ(keptFields(txtStyleLock(pasted)), keptFields(withoutLink));
}

TEST_F(TextStyles, ARecordCrossesByteOrdersAndRefusesDamage) {
    txtStyleAddTab(txtStyleLock(named("Tabbed", 12)), 300);
    const Bytes record = txtStylePackTable(kCourseFile);
    Bytes swapped = record;
    // Both passes work on the same bytes. The first must change them, the second must bring back
    // exactly the original, so the order of the directions matters.
    for (const SwapDirection direction : {SwapDirection::ToForeign, SwapDirection::ToNative}) {
        Swapper swapper(swapped, direction);
        ASSERT_EQ(txtStyleTableSwap(swapper), Error::None);
        EXPECT_EQ(swapped == record, direction == SwapDirection::ToNative);
    }

    // Cuts the record at 2, 9, 16 bytes and so on. Each shortened record must be refused as
    // damaged instead of being read in part.
    for (size_t size = 2; size < record.size(); size += 7) {
        EXPECT_EQ(styleRecordRead(ByteView(record).first(size), kCourseFile).error(), Error::DamagedFile)
            << size;
    }
    Bytes resigned = record;
    // Flips a single bit in the first byte and leaves the rest intact, so the refusal can come
    // only from the start of the record.
    resigned[0] ^= 0x40;
    EXPECT_EQ(styleRecordRead(resigned, kCourseFile).error(), Error::DamagedFile);
    constexpr size_t kFirstFontIds = 24 + 38;
    Bytes badIds = record;
    // Overwrites two 16-bit font ids, bytes 62 to 65, with 999. The record is still accepted; the
    // style at index 1 merely loses its Face and Size attributes.
    writeAt(badIds, kFirstFontIds).u16(999).u16(999);
    EXPECT_FALSE(styleRecordRead(badIds, kCourseFile)
                     ->styles[1]
                     .mask.hasAny(TextAttribute::Face | TextAttribute::Size));
    // Reads the same bytes into the live table. The default style must still yield usable metrics
    // although ids in the record lead to no font.
    ASSERT_EQ(txtStyleTableRead(kCourseFile, badIds), Error::None);
    EXPECT_GT(txtStyleMetrics(txtStyleLock(defaultTextStyle(kCourseFile))).ascent, 5);
}

TEST_F(TextStyles, ATableDamagedInsideGivesWayToTheStandardStylesAndKeepsItsBytes) {
    named("Heading", 24);
    course.save();
    // Replaces a record beneath the style code, closes the file and returns the result of opening
    // it again. It uses EXPECT because ASSERT returns without a value, which does not compile in a
    // lambda that returns an Error.
    const auto reopenWith = [&](RecordId record, const Bytes& bytes) {
        EXPECT_EQ(rmPutRecord(record, RecordType::TextStyles, bytes), Error::None);
        EXPECT_EQ(rmCommitFile(kCourseFile), Error::None);
        EXPECT_EQ(fileSlotClose(kCourseFile), Error::None);
        return fileOpenWithSignature(kCourseFile, course.ref(), true, FileSignature::Course);
    };

    const RecordId damaged = fileRecordOf(kCourseFile, HeaderWord::TextStyles);
    // Forty bytes keep the start of the record but not its styles, so it is recognised as a style
    // table whose inside is damaged.
    const Bytes cut = copyOf(ByteView(rmCopyRecord(damaged).valueOr({})).first(40));
    ASSERT_EQ(reopenWith(damaged, cut), Error::None);
    // The file opens, but the loss is reported: "Heading" is gone, and the standard styles, such
    // as the one for buttons, stand in for the table.
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::TextStyles});
    EXPECT_EQ(txtStyleFindByName(kCourseFile, "Heading"), TextStyleId());
    EXPECT_TRUE(txtStyleExists(txtStyleButtonStyle(kCourseFile)));
    EXPECT_EQ(rmCopyRecord(damaged).valueOr({}), cut) << "left as it was";
    named("Other", 12);
    course.reopen();
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector<LostPart>{});
    EXPECT_TRUE(txtStyleFindByName(kCourseFile, "Other"));
    EXPECT_EQ(rmCopyRecord(damaged).valueOr({}), cut) << "saved into a record of its own";

    // A record that is no style table, or none at all, keeps the file from opening.
    const RecordId stored = fileRecordOf(kCourseFile, HeaderWord::TextStyles);
    Bytes resigned = rmCopyRecord(stored).valueOr({});
    resigned[0] ^= 0x40;
    EXPECT_EQ(reopenWith(stored, resigned), Error::DamagedFile);
    // The failed open left the file closed, so the record is inspected through the record layer,
    // which does not read the styles.
    ASSERT_EQ(rmOpenFile(course.ref(), kCourseFile, RmOpen::Writable, FileSignature::Course), Error::None);
    EXPECT_EQ(rmCopyRecord(stored).valueOr({}), resigned) << "left as it was";
    // Removes the record but leaves the header word that names it, so the next open looks for a
    // record that is not there.
    rmDeleteRecord(stored);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
    EXPECT_EQ(fileOpenWithSignature(kCourseFile, course.ref(), true, FileSignature::Course),
              Error::MissingRecord);
}

TEST_F(TextStyles, PastedStylesAreReusedOrRenamed) {
    const FileIndex library = fileKey(course.addLibrary("styles.c6l"));
    const TextStyleId local = txtStyleAlloc(TextStyleKind::Local, library),
                      title = named("Title", 24, library);
    txtStyleSetColor(txtStyleLock(local), kWhite);
    // The course has a "Title" of size 18 against the library's 24, and "Title2" is taken too, so
    // the pasted style has to become "Title3".
    named("Title", 18);
    named("Title2", 20);
    EXPECT_TRUE(txtStyleNamesConflict(library, kCourseFile));

    const Bytes block =
        txtStylePackUsed(library, std::array{kDefaultStyleNumber, local.number(), title.number()});
    const StyleNumberMap first = *txtStyleReadBlock(block, kCourseFile);
    EXPECT_EQ(first.at(kDefaultStyleNumber), kDefaultStyleNumber);
    EXPECT_EQ(txtStyleName({kCourseFile, first.at(title.number())}), "Title3");
    // Pasting the same block again must give the same numbers. Styles that match the pasted ones
    // are reused, so repeated pasting does not fill the table with copies.
    EXPECT_EQ(*txtStyleReadBlock(block, kCourseFile), first);
    // UseNamesake settles for the course's own "Title" although its size differs, so no renamed
    // copy is made.
    EXPECT_EQ(txtStyleName(txtStyleCopyToFile(title, kCourseFile, StyleMerging::UseNamesake).id), "Title");

    // A name of the greatest length has no room for a digit. The new name gives up its first
    // character and gains a "2" at the end, so its length stays the same.
    const std::string full(kStyleNameSize - 1, 'n');
    named(full, 8);
    const CopiedStyle copy =
        txtStyleCopyToFile(named(full, 9, library), kCourseFile, StyleMerging::RenameIfDifferent);
    EXPECT_EQ(txtStyleName(copy.id), full.substr(1) + "2");
    // An empty name becomes "Pasted style2", and a number at the end is counted up as a whole:
    // "Note19" gives "Note20", not "Note192".
    EXPECT_EQ(txtStyleNextName("") + txtStyleNextName("Note19"), "Pasted style2Note20");
}

TEST_F(TextStyles, CompactionKeepsWhatIsUsedAndRedefinitionFindsItsUsers) {
    const IconId display = course.add(IconType::Display),
                 orphan = course.addTo(hyperlinkRoot(kCourseFile), IconType::Navigate);
    const TextStyleId unused = txtStyleNew(TextStyleKind::Local, kCourseFile),
                      used = txtStyleNew(TextStyleKind::Local, kCourseFile);
    const TextStyleId title = named("Title", 18);
    // The link makes the Navigate icon depend on the unused style: when compaction removes the
    // style, the icon must go with it.
    txtStyleSetLink(txtStyleLock(unused), orphan.number());
    use(used, display);
    txtStyleTableCompact(kCourseFile);
    // Five are `used`, `title` and three that the test did not make. A Named style stays without
    // any user, while a Local one stays only if something refers to it.
    EXPECT_EQ(txtStylesOf(kCourseFile).size(), 5u);
    EXPECT_TRUE(txtStyleExists(used) && txtStyleExists(title));
    EXPECT_FALSE(iconIsValid(orphan));

    // The hosts are copied before one is replaced and put back at the end of the test. Otherwise
    // the callback would stay behind with a reference to a local vector that no longer exists.
    const ScopeExit restore([hosts = textStyleHosts()] { textStyleHosts() = hosts; });
    std::vector<IconId> reformatted;
    textStyleHosts().reformatIcons = [&](std::span<const IconId> icons, auto) {
        reformatted.insert(reformatted.end(), icons.begin(), icons.end());
        return true;
    };
    // The test recorded the icon only as a user of `used`, yet a change to the default style must
    // reach it. The first pass uses up the marks, so the second finds nothing and the icon is
    // listed once.
    txtStyleMarkUsedBy(defaultTextStyle(kCourseFile), kRedefinitionMarks);
    txtStyleRedefineAll(false);
    txtStyleRedefineAll(false);
    EXPECT_EQ(reformatted, std::vector{display});
}

TEST(FontRecord, OlderVersionsGetTheirSizeFromTheirMeasures) {
    FontSpec spec;
    // A negative size is a character height in pixels: at 96 pixels to the inch, 16 * 72 / 96
    // gives 12 points.
    fontSpecSet(spec, "Arial", -16);
    EXPECT_EQ(spec.pointSize, 12);
    ByteWriter out;
    fontRecordWrite(spec, out);
    ASSERT_EQ(out.size(), kFontRecordSize);

    Bytes old = out.take();
    // Relabels the record as version 2 and hands the reader only as many bytes as that version
    // has. The 12 points must then come from the font's measures.
    writeAt(old, 0).u16(2);
    ByteReader in(ByteView(old).first(fontRecordSize(2)));
    EXPECT_EQ(fontRecordRead(in).value().pointSize, 12);
}

using FontMapping = TextStyles;

TEST_F(FontMapping, PrefersInstalledFacesAndKeepsItsOrderInTheCourse) {
    // The line ends are mixed on purpose, and keywords may be in either case. For A the second
    // entry wins because its face is installed. For B neither is, so the first entry counts, which
    // shows that the order was kept. The quotes let "Map" be a face name, and Map None turns size
    // mapping off. The Unix line is passed over without an alert.
    fontmapLoadText(
        "Mac:A => Win:Absent\rMac:A => Win:'Liberation Sans' 12=>9 -- a comment\n\r"
        "mac:B => win:\"Map\" Map None\nMac:B => Win:Second\nUnix: whatever\nMac: => Win: 200=>201 65=>66",
        "map.txt", FontMapLoading::Replace);
    course.reopen();
    EXPECT_TRUE(alerts.take().empty());
    const MappedFont a = fontmap_apply(Other, "A", 12), b = fontmap_apply(Other, "B", 12);
    EXPECT_EQ(std::tuple(a.face, a.size, a.outcome),
              std::tuple("Liberation Sans", 9, FontMapOutcome::Installed));
    EXPECT_EQ(std::tuple(b.face, b.size, b.mapsSizes), std::tuple("Map", 12, false));
    // Face names are compared with regard to case, unlike the platform keywords.
    EXPECT_EQ(fontmap_apply(Other, "a").outcome, FontMapOutcome::Unmapped);
    // 200 is 0xC8 and becomes 201, 0xC9. The pair 65=>66 has no effect: the letter A stays as it
    // is.
    EXPECT_EQ(charmapTranslate("A\xC8", Other), "A\xC9");

    fontmapBeginEdit();
    // A line with this prefix is obeyed although it begins with a semicolon. The default is
    // installed and so replaces B's missing "Map", while A keeps its own entry because the map is
    // merged.
    fontmapLoadText(";$!$: Mac:_Default_ => Win:\"Liberation Serif\"", "more.txt", FontMapLoading::Merge);
    EXPECT_EQ(fontmap_apply(Other, "B").outcome, FontMapOutcome::ByDefault);
    EXPECT_EQ(fontmap_apply(Other, "A", 12).size, 9);

    const std::string text = fontmapText();
    EXPECT_NE(text.find(";Win:\"System\" => Mac:\"\" 10=>\r\n"), std::string::npos);
    // 200 goes to 201, but 201 comes back as 201 and not 200. Such a pair is listed behind a
    // semicolon, so reading the text back does not act on it.
    EXPECT_NE(text.find(";Mac: => Win: => Mac: 200=>201=>201\r\n"), std::string::npos);
    fontmapLoadText(text, "saved.txt", FontMapLoading::Replace);
    EXPECT_EQ(fontmapText(), text);
    // Gives up everything loaded since fontmapBeginEdit, including the Replace, so B maps to "Map"
    // again.
    fontmapCancelEdit();
    EXPECT_EQ(fontmap_apply(Other, "B").face, "Map");
}

TEST_F(FontMapping, ADamagedMapInTheCourseCountsAsAbsent) {
    fontmapLoadText("Mac:A => Win:'Liberation Sans' 12=>9", "map.txt", FontMapLoading::Replace);
    ASSERT_EQ(fontmapWriteToFile(kCourseFile), Error::None);
    const RecordId record = fileRecordOf(kCourseFile, HeaderWord::FontMap);
    ASSERT_TRUE(fontmapReadRecord(kCourseFile));

    constexpr uint16_t kHeader = 1, kFromOther = 100;
    const Bytes header = fg_get_item(record, kHeader), entries = fg_get_item(record, kFromOther);
    // The damages below overwrite fields inside 16-byte entries, so there must be at least one
    // whole entry to write into.
    ASSERT_EQ(entries.size() % 16, 0u);
    ASSERT_FALSE(entries.empty());
    const std::pair<uint16_t, std::pair<size_t, uint32_t>> damages[] = {
        {kHeader, {4, 0x40000000}},     // more names than the index holds
        {kHeader, {24, 0x10000000}},    // more entries than there are
        {kFromOther, {4, 0x00FFFFFF}},  // a face outside the names
    };
    // Each round starts from the intact bytes and puts them back afterwards, so one damage cannot
    // hide another. The read after the loop shows that the restored record is accepted again.
    for (const auto& [tag, damage] : damages) {
        Bytes damaged = tag == kHeader ? header : entries;
        writeAt(damaged, damage.first).u32(damage.second);
        ASSERT_EQ(fg_put_item(record, RecordType::FontMap, tag, damaged), Error::None);
        EXPECT_FALSE(fontmapReadRecord(kCourseFile)) << tag << " at " << damage.first;
        ASSERT_EQ(fg_put_item(record, RecordType::FontMap, tag, tag == kHeader ? header : entries),
                  Error::None);
    }
    EXPECT_TRUE(fontmapReadRecord(kCourseFile));
}

TEST_F(FontMapping, ACourseKeepsItsCharacterMapSwitchesWhereverItIsOpened) {
    charmapResetFlags();
    course.reopen();
    // The switches are stored as a property of the course's top icon, so they travel with the
    // course instead of depending on the machine.
    EXPECT_EQ(iconPropGetLong(topIcon(kCourseFile), PropertyTag::CharacterMapFlags, -1), 0xE8);
}

TEST_F(FontMapping, TheDefaultMapLosesNoCharacter) {
    EXPECT_TRUE(alerts.take().empty());
    // In Mac Roman 0x80 is Ä and 0x8E is é; in Windows-1252 the same letters are 0xC4 and 0xE9.
    EXPECT_EQ(charmapTranslate("\x80\x8E", Other), "\xC4\xE9");
    EXPECT_EQ(fontmapText().find("may change data"), std::string::npos);
}

TEST_F(FontMapping, ASaveThatCannotMakeItsFileLeavesTheStylesAndTheUndoAlone) {
    const TempFolder folder;
    // Writing a file below "taken" makes that name a folder, so a later save to "taken" itself
    // cannot create its file.
    folder.write("taken/other.txt");
    const ScopeExit restore([hosts = textStyleHosts()] { textStyleHosts() = hosts; });
    int undoDiscards = 0;
    textStyleHosts().discardEditorUndo = [&] { ++undoDiscards; };
    const TextStyleId unused = txtStyleNew(TextStyleKind::Local, kCourseFile);

    EXPECT_TRUE(failed(fontmapSaveFile(folder.ref("taken"))));
    EXPECT_TRUE(txtStyleExists(unused));
    EXPECT_EQ(undoDiscards, 0);

    ASSERT_EQ(fontmapSaveFile(folder.ref("saved/FONTMAP.TXT")), Error::None);
    // A successful save compacts the styles and discards the editor's undo once. Both must wait
    // until the file can be made, or a failed save would cost the author styles and undo for
    // nothing.
    EXPECT_FALSE(txtStyleExists(unused));
    EXPECT_EQ(undoDiscards, 1);
    EXPECT_EQ(folder.read("saved/FONTMAP.TXT"), fontmapText());
}

TEST_F(FontMapping, BadLinesAreReportedUntilTheAuthorHasSeenEnough) {
    alerts.answerNext(AlertAnswer::First);
    alerts.answerNext(AlertAnswer::Second);
    fontmapLoadText("\nMac:A\nMac:A => Mac:B\nnonsense here\nMac:" + std::string(300, 'w') + " => Win:B",
                    "map.txt", FontMapLoading::Replace);
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[0].text,
              "Error in file \"map.txt\" at line 2.  The end of the line was reached unexpectedly.");
    EXPECT_NE(alerts.lastText().find("\"Mac\" was not expected here.  This line started with: Mac:A => Mac"),
              std::string::npos);
    // A face name is cut to 31 characters on reading, so the 300 letters are found under the first
    // 31.
    EXPECT_EQ(fontmap_apply(Other, std::string(31, 'w')).face, "B");
}

TEST_F(FontMapping, AFileThatAnEditorWroteInUnicodeIsReadWithItsCharacters) {
    const TempFolder folder;
    // Puts the little-endian byte order mark in front and a zero after each character. That is
    // enough because the first 256 Unicode characters have the same numbers as Latin-1.
    const auto utf16 = [](std::string_view latin) {
        std::string units = "\xFF\xFE";
        for (const char c : latin) units += {c, '\0'};
        return units;
    };
    // The same line in four encodings. In the last file 0xE8 is followed by a plain "v", which is
    // not valid UTF-8, so the text has to be taken as code page characters.
    const std::pair<std::string_view, std::string> files[] = {
        {"marked.txt", "\xEF\xBB\xBFMac:Gen\xC3\xA8ve => Win:B 12=>9\r\n"},
        {"unmarked.txt", "Mac:Gen\xC3\xA8ve => Win:B 12=>9\r\n"},
        {"utf16.txt", utf16("Mac:Gen\xE8ve => Win:B 12=>9")},
        {"codepage.txt", "Mac:Gen\xE8ve => Win:B 12=>9\r\n"},
    };
    for (const auto& [name, contents] : files) {
        ASSERT_EQ(fontmapLoadFile(folder.write(name, contents), FontMapLoading::Replace), Error::None);
        EXPECT_TRUE(alerts.take().empty()) << name;
        const MappedFont mapped = fontmap_apply(Other, "Gen\xE8ve", 12);
        EXPECT_EQ(std::tuple(mapped.face, mapped.size), std::tuple("B", 9)) << name;
    }
}

TEST_F(FontMapping, AFaceWithoutANameTakesNoSubstituteForAnyFaceThatIsMissing) {
    fontmapLoadText(";$!$: Mac:_Default_ => Win:Absent\r\n;$!$: Win:_Default_ => Mac:Elsewhere", "map.txt",
                    FontMapLoading::Replace);
    for (const TextPlatform source : {Other, Own}) {
        // The empty name is asked for first on purpose: if that lookup left an entry behind, the
        // missing face "Zzz" would pick it up in the next one.
        EXPECT_EQ(fontmap_apply(source, "").outcome, FontMapOutcome::Unmapped) << int(source);
        const MappedFont later = fontmap_apply(source, "Zzz", 12);
        EXPECT_EQ(std::tuple(later.face, later.outcome), std::tuple("Zzz", FontMapOutcome::Unmapped));
    }
}

TEST_F(FontMapping, NumbersLargerThanTheirPlaceAreReportedNotWrapped) {
    // Each number would look valid if its high bits were dropped: 65548 - 65536 = 12, 4294967305 -
    // 4294967296 = 9, 456 - 256 = 200 and 256 - 256 = 0.
    const std::pair<std::string, std::string> lines[] = {
        {"Mac:A => Win:B 65548=>9", "65548"},             // would be size 12
        {"Mac:A => Win:B 12=>4294967305", "4294967305"},  // would be 9 points
        {"Mac:A => Win:B 12=>99999999999999999999", "99999999999999999999"},
        {"Mac: => Win: 456=>65", "456"},            // would be character 200
        {"Mac: => Win: 201=>202 200=>256", "256"},  // would be a NUL
        {"Mac: => Win: 201=>202 200=>0", "0"},
    };
    for (const auto& [line, number] : lines) {
        fontmapLoadText(line, "map.txt", FontMapLoading::Replace);
        EXPECT_NE(alerts.lastText().find("The string \"" + number + "\" was not expected here."),
                  std::string::npos)
            << line;
        alerts.take();
        // Size 12 and character 0xC8 come back unchanged, so the refused number left no mapping
        // behind, not even a shortened one.
        EXPECT_EQ(fontmap_apply(Other, "A", 12).size, 12) << line;
        EXPECT_EQ(charmapTranslate("\xC8", Other), "\xC8") << line;
    }
    // The pairs before the fault stay.
    EXPECT_EQ(charmapTranslate("\xC9", Other), "\xCA");
    // 65535 is the largest size that fits, and it is accepted on both sides of the arrow.
    fontmapLoadText("Mac:A => Win:B 65535=>65535 12=>9", "map.txt", FontMapLoading::Replace);
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(fontmap_apply(Other, "A", 65535).size, 65535);
}

TEST_F(FontMapping, NamesThatCannotBeReadBackAreLeftOutOfTheFile) {
    fontmapLoadText("Mac:Good => Win:Fine 12=>9", "map.txt", FontMapLoading::Replace);
    // A line break would split the entry in two, and a name with both kinds of quote cannot be
    // enclosed in either. Each name is tried as source face, as target face and as the font of a
    // style, since styles also add faces to the text.
    for (const std::string_view bad : {"Line\nbreak", "Carriage\rreturn", "Both\"and'quotes"}) {
        fontmapAdd(Other, bad, "Fine", true);
        fontmapAdd(Own, "Fine", bad, true);
        txtStyleSetFontName(txtStyleLock(named(bad, 12)), bad, Own);
    }
    const std::string text = fontmapText();
    for (const std::string_view bad : {"Line", "Carriage", "Both"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;

    fontmapLoadText(text, "saved.txt", FontMapLoading::Replace);
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(fontmap_apply(Other, "Good", 12).size, 9);
    EXPECT_EQ(fontmapText(), text);
}

TEST_F(FontMapping, ACharacterMappedToNulFromADamagedCourseStaysItself) {
    // Written directly into the table, because the loader refuses 200=>0 and only a stored map
    // could bring it in.
    characterMap().tables.fromOther[200] = 0;
    const std::string text = fontmapText();
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_NE(text.find("; On this platform, character 0 is: \r\n"), std::string::npos);

    ASSERT_EQ(fontmapWriteToFile(kCourseFile), Error::None);
    ASSERT_TRUE(fontmapReadRecord(kCourseFile));
    // The literal is split because a hexadecimal escape takes in all the hex digits after it:
    // "\xC8B" would be read as one character.
    EXPECT_EQ(charmapTranslate("A\xC8"
                               "B",
                               Other),
              "A\xC8"
              "B");
}

TEST_F(FontMapping, FacesThatShareANameHereAreListedOnceWithAllTheirSizes) {
    fontmapLoadText("Mac:Oldface => Win:Newface\r\nMac:Far => Win:Paired\r\nWin:Paired => Mac:Far 10=>12\r\n",
                    "map.txt", FontMapLoading::Replace);
    // Oldface maps to Newface, so its 24 and Newface's 12 belong on one line for this platform.
    // Paired and Far map to each other, so 14 and 16 share a line in the same way.
    const std::tuple<std::string_view, TextPlatform, int> faces[] = {
        {"Oldface", Other, 24}, {"Newface", Own, 12}, {"Paired", Own, 14}, {"Far", Other, 16}};
    for (const auto& [face, platform, size] : faces) {
        const TextStyleId id = named(face, size);
        txtStyleSetFontName(txtStyleLock(id), face, platform);
        txtStyleSetSize(txtStyleLock(id), size);
    }
    const std::string text = fontmapText();
    EXPECT_NE(text.find(";Win:\"Newface\" => Mac:\"\" 12=> 24=>\r\n"), std::string::npos) << text;
    // Searches on from just behind the first match, which the check above has shown to exist, so a
    // second line for the same face would be found.
    EXPECT_EQ(text.find("Newface\" => Mac:\"\"", text.find("Newface\" => Mac:\"\"") + 1), std::string::npos);
    EXPECT_NE(text.find(";Win:\"Paired\" => Mac:\"Far\" 14=> 16=>\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace loom
