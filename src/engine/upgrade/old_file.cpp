#include "engine/upgrade/old_file.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/text/string_table.h"
#include "core/time/wait_cursor.h"
#include "engine/upgrade/upgrade_step.h"
#include "graphics/colors/course_colors.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "lang/variables/reserved_names.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "storage/document/file_kinds.h"
#include "storage/document/file_open.h"
#include "storage/document/file_save.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_header.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "storage/slots/slot_files.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr int kCopyingString = 1314;
constexpr int kConvertingIconsString = 1313;
constexpr int kCopyRange = 3000;
constexpr int kPermille = 1000;
/// Between deleting a file of the chosen name and creating the new one, so that the deletion has settled.
constexpr uint32_t kSettleMilliseconds = 500;
/// Names of user variables and functions that became reserved up to this version are renamed.
constexpr int kReservedNamesVersion = 600;

// The description of a model, in item 2 of its clipboard tables.
constexpr uint16_t kModelHeadItem = 2;
constexpr size_t kModelHeadSize = 96;
constexpr size_t kModelLevelOffset = 16;
constexpr int32_t kModelLevel = -10;
constexpr size_t kModelSummaryOffset = 60;
constexpr size_t kModelColorOffset = 70;

FileKind fileKindOf(OldFileKind kind) {
    switch (kind) {
    case OldFileKind::Library: return FileKind::Library;
    case OldFileKind::Model: return FileKind::Model;
    default: return FileKind::Course;
    }
}

FileDialogSpec saveAsSpec(OldFileKind kind, const FileRef& proposal) {
    FileDialogSpec spec{.title = FileDialogTitle::SaveFileAs, .initialName = fileRefGetName(proposal)};
    switch (kind) {
    case OldFileKind::Library:
        spec.filter = FileFilter::Libraries;
        spec.defaultExtension = DefaultExtension::Library;
        spec.folder = FolderKey::Libraries;
        break;
    case OldFileKind::Model:
        spec.filter = FileFilter::Models;
        spec.defaultExtension = DefaultExtension::Model;
        spec.folder = FolderKey::Models;
        break;
    default:
        spec.filter = FileFilter::Courses;
        spec.defaultExtension = DefaultExtension::Course;
        spec.folder = FolderKey::Courses;
        break;
    }
    return spec;
}

/// Whether the volume has room for a copy with a quarter to spare. What a file of that name takes now
/// counts as free, since it is replaced.
bool hasRoomForCopy(const FileRef& target, int64_t size) {
    const int64_t replaced = fsExists(target) ? fsSizeOfFile(target).valueOr(0) : 0;
    return int64_t(fileRefDiskFree(target)) + replaced - size >= size / 4;
}

/// The copy, then its conversion. The original is only read; from the copy on, the slot holds the new
/// file, first under the previous generation's check and as a temporary file.
class OldFileStep : public UpgradeStep {
public:
    OldFileStep(FileRef& file, FileIndex slot, OldFileKind kind, UpgradeContext& context)
        : UpgradeStep(slot, context),
          file_(file),
          kind_(kind),
          signature_(fileSignatureOf(fileKindOf(kind))) {}

    int targetVersion() const override { return 0; }
    int currentVersion() const override { return 0; }
    bool applies() const override { return true; }
    int weight() const override { return 0; }

    Error begin() override {
        if (const Error error = fsInUse(file_, false); failed(error)) return error;
        if (const Error error = rmOpenFile(file_, file(), RmOpen::PreviousGeneration, signature_);
            failed(error))
            return error;
        (void)rmCloseFile(file());

        const FileRef proposal = fileRefWithName(file_, fileExtensionFor(file_, fileKindOf(kind_)));
        const Result<FileRef> target = chooseNewFile(proposal);
        if (!target) return target.error();

        progress_ = thermOpen(strLoadText(kUpgradeTitleString), 0, kCopyRange);
        thermSetText(strLoadText(kCopyingString));
        if (const Error error = copyTo(*target); failed(error)) {
            (void)fsDelete(*target);
            closeProgress();
            return error;
        }
        file_ = *target;
        copied_ = true;
        if (const Error error = fsInUse(file_, false); failed(error)) return error;
        const Flags<RmOpen> flags = RmOpen::Writable | RmOpen::WriteThrough | RmOpen::PreviousGeneration;
        return rmOpenFile(file_, file(), flags, signature_);
    }

    Error run() override {
        const WaitCursor busy;
        const bool library = kind_ == OldFileKind::Library;
        if (const Error error = fileSlotLoad(file(), library ? SlotContent::Library : SlotContent::Course);
            failed(error))
            return error;
        fileSetTemporary(file(), true);
        if (library) fileSetLibrary(file(), true);

        thermSetText(strLoadText(kConvertingIconsString));
        const std::vector<IconId> icons = iconsOfFile(file());
        thermSetRange(0, int(icons.size()) * 9 / 2);
        thermSetPos(0);
        for (IconId icon : icons) {
            if (iconType(icon) == IconType::Calc && !convertCalcHeader(icon)) return kConversionFailed;
            thermAdvance();
            if (thermPump()) return Error::SaveCancelled;
        }
        if (kind_ == OldFileKind::Model) refreshModelHead();

        fileSetVersion(file(), kCurrentFileVersion);
        if (const Error error = fileSlotAfterLoad(file()); failed(error)) return error;
        return exprConvertReservedNames(file(), kReservedNamesVersion, true);
    }

    void afterRun(Error result) override {
        if (!failed(result)) thermFill();
        closeProgress();
    }

    Error setVersion() override {
        rmSetFileCheck(file(), signature_, FormatGeneration::Current);
        fileSetTemporary(file(), false);
        fileWarnRemovable(file_);
        return Error::None;
    }

    /// Closes the slot and deletes a copy made for a conversion that failed: it holds nothing that the
    /// original does not, and a part of it may be converted. The original is as it was.
    void discardCopy() {
        if (!copied_) return;
        closeProgress();
        (void)fileSlotClose(file());
        (void)fsDelete(file_);
        copied_ = false;
    }

    /// A course is committed, and saved as it opens; a library or a model is saved at once, as any save
    /// does it, and a library without the local styles that nothing uses. A failed save is told.
    Error markModified() override {
        fileSetModified(file());
        switch (kind_) {
        case OldFileKind::Library: return fileSave(file(), SaveOption::Compact);
        case OldFileKind::Model: return fileSave(file());
        default: return fileSlotSave(file());
        }
    }

private:
    Result<FileRef> chooseNewFile(const FileRef& proposal) {
        const int64_t size = fsSizeOfFile(file_).valueOr(0);
        while (true) {
            std::optional<FileRef> chosen = stdfilSaveAs(saveAsSpec(kind_, proposal));
            if (!chosen) return kNameNotChosen;
            if (kind_ == OldFileKind::Library) *chosen = fileRefAbsolute(*chosen);
            if (fsSameFile(*chosen, file_) ||
                fileRefGetAbsolutePath(*chosen) == fileRefGetAbsolutePath(file_)) {
                alertShow(Alert::FileError, FileErrorMessage::CannotReplaceOriginal, fileRefGetName(file_));
                continue;
            }
            // Asked before anything is deleted, so that Cancel leaves the chosen file as it was.
            if (!hasRoomForCopy(*chosen, size) &&
                alertShow(Alert::ProbablyNoSpaceToSave, fileRefGetName(*chosen),
                          pathForPeople(volumeFolder(chosen->path))) != AlertAnswer::Second) {
                continue;
            }
            if (fsExists(*chosen)) {
                if (const Error error = fsDelete(*chosen); failed(error)) return error;
            }
            clockSleep(kSettleMilliseconds);
            if (const Error error = fsCreate(*chosen); failed(error)) return error;
            return *chosen;
        }
    }

    Error copyTo(const FileRef& target) {
        Result<FsFile> source = fsOpen(file_, FileAccess::Read);
        if (!source) return source.error();
        Result<FsFile> destination = fsOpen(target, FileAccess::ReadWrite);
        if (!destination) return destination.error();
        return fsCopyFile(*source, *destination, CopyMode::Overwrite, [](int permille) {
            thermSetPos(permille * kCopyRange / kPermille);
            return !thermPump();
        });
    }

    /// The header of a Calc icon grew by a byte, which the reader fills with zeros.
    static bool convertCalcHeader(IconId icon) {
        if (!iconWriteHeader(icon, iconHeader(icon))) return false;
        iconSetInfo(icon, sel::kCalcIsFunction, false);
        return true;
    }

    void refreshModelHead() {
        const RecordId tables = fileRecordOf(file(), HeaderWord::ClipboardTables);
        Bytes head = fg_get_item(tables, kModelHeadItem);
        if (head.size() != kModelHeadSize) return;
        const IconId root = fileIsLibrary(file()) ? libraryRoot(file()) : topIcon(file());
        const std::vector<IconId> children = iconChildren(root).toVector();
        const IconId first = children.empty() ? IconId() : children.front();
        std::copy_n("ECLP", 4, head.begin());
        writeAt(head, kModelLevelOffset).i32(kModelLevel);
        writeAt(head, kModelSummaryOffset)
            .i16(children.size() > 1)
            .i16(first ? raw(iconType(first)) : 0)
            .i32(first ? raw(mapIconPicture(first)) : 0);
        // The colour itself, which palettes draw the model's picture in, as the clipboard writes it.
        writeAt(head, kModelColorOffset).u32(first ? colorOfIcon(first).value : 0);
        (void)fg_put_item(tables, RecordType::ClipTables, kModelHeadItem, head);
    }

    void closeProgress() {
        if (progress_) thermClose();
        progress_ = false;
    }

    FileRef& file_;
    OldFileKind kind_;
    FileSignature signature_;
    bool progress_ = false;
    bool copied_ = false;
};

}  // namespace

Error convertOldFile(FileRef& file, FileIndex slot, OldFileKind kind) {
    UpgradeContext context;
    OldFileStep step(file, slot, kind, context);
    const Error result = convertRunStep(step);
    if (failed(result)) step.discardCopy();
    return result;
}

}  // namespace loom
