/*
 * Reads and writes the name, summary and descriptive text stored in a model file. Reading and
 * writing both pass through `withModel`, which opens the file in the clipboard slot, hands its
 * tables and head to a callback and closes it again. That slot holds one file at a time, so each
 * step must release it before the next begins. `modelsOpenFile` adds what the author sees:
 * conversion of a file that is too old, and a notice when the file cannot be read.
 */
#include "storage/models/model_file.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "platform/base/scope.h"
#include "platform/text/code_page.h"
#include "storage/groups/file_group.h"
#include "storage/icons/host.h"
#include "storage/libraries/open_files.h"
#include "storage/slots/header_record.h"
#include "storage/slots/host.h"
#include "storage/slots/slot_files.h"

namespace loom {
namespace {

// Two items of the clipboard's tables. The rest of the head is the clipboard's own.
constexpr uint16_t kHeadItem = 2;
constexpr uint16_t kTextItem = 8;
constexpr size_t kHeadSize = 96;
constexpr size_t kNameOffset = 26;
// One byte longer than the longest name; `readName` leaves that last byte out.
constexpr size_t kNameFieldSize = kMaxModelNameLength + 1;
constexpr size_t kCharacterSetOffset = 58;
constexpr size_t kSummaryOffset = 60;
constexpr size_t kColorOffset = 70;
constexpr uint8_t kNativeCharacterSet = 1;

/// Runs `work` on the model's tables and their head. Opening a file enters its libraries in the open-file
/// table, which is therefore put back afterwards.
template <class Work>
Error withModel(const FileRef& file, bool writable, Work work) {
    // The copy is taken before the file is opened and put back when the function is left, after
    // the slot is closed and also on an early return.
    const ScopeExit restore([libraries = openFileTableSave()] { openFileTableRestore(libraries); });
    const Error opening = fileOpenWithSignature(kClipFile, file, writable, FileSignature::Model);
    if (failed(opening)) return opening;
    const RecordId tables = fileRecordOf(kClipFile, HeaderWord::ClipboardTables);
    Bytes head = fg_get_item(tables, kHeadItem);
    // The size is checked before `work` runs, so the callbacks can use the fixed offsets, the last
    // of which ends at byte 74, without checks of their own.
    const Error error = head.size() < kHeadSize ? Error::DamagedFile : work(tables, head);
    const Error closing = fileSlotClose(kClipFile);
    // The slot is closed even when the work failed, and the work's error takes precedence over one
    // from closing.
    return failed(error) ? error : closing;
}

std::string readName(ByteView head) {
    std::string name(readAt(head, kNameOffset).fixedText(kMaxModelNameLength));
    IconCharacterMap* map = activeCharacterMap();
    // The name is translated only if it was written in another character set and the active map
    // applies to calculations. Otherwise its bytes are kept as they are.
    const bool foreign = readAt(head, kCharacterSetOffset).u8() != kNativeCharacterSet;
    if (foreign && map && map->appliesTo(IconCharacterMap::Use::Calculations)) map->translate(name);
    return name;
}

ModelSummary readSummary(ByteView head) {
    ByteReader in = readAt(head, kSummaryOffset);
    // Braces guarantee evaluation from left to right, so the three reads follow the stored order.
    // They end at byte 68, and the color at 70 therefore needs a reader of its own.
    return {in.i16() != 0, IconType(in.i16()), in.i32(), readAt(head, kColorOffset).u32()};
}

void fillHead(ByteSpan head, const ModelDescription& description) {
    const ModelSummary& summary = description.summary;
    writeAt(head, kNameOffset).fixedText(strCopyN(description.name, kNameFieldSize), kNameFieldSize);
    // This must agree with the name written above, since `readName` decides by it whether to
    // translate.
    writeAt(head, kCharacterSetOffset).u8(kNativeCharacterSet).u8(0);
    writeAt(head, kSummaryOffset).i16(summary.severalIcons).i16(raw(summary.firstType)).i32(summary.picture);
    writeAt(head, kColorOffset).u32(summary.color);
}

/// The host form, which the author knows the file by.
std::string shownPath(const FileRef& file) { return fromUtf8(fileRefGetHostPath(file)); }

// Errors without a message of their own share the general one; the alert adds the error's own text
// in any case.
ModelNoticeMessage noticeFor(Error error) {
    switch (error) {
    case Error::DamagedFile: return ModelNoticeMessage::Damaged;
    case Error::WrongFileType: return ModelNoticeMessage::NotAModel;
    case Error::FileNotFound: return ModelNoticeMessage::Missing;
    case Error::FileTooOld: return ModelNoticeMessage::TooOld;
    case Error::FileTooNew: return ModelNoticeMessage::TooNew;
    default: return ModelNoticeMessage::CannotOpen;
    }
}

/// Models are converted into a new file, which is read and closed again.
std::optional<ModelDescription> convertOldModel(const FileRef& file) {
    const ScopeExit restore([libraries = openFileTableSave()] { openFileTableRestore(libraries); });
    // A copy is handed over because the converter may change the reference to name the new file,
    // while `file` is still needed for the notice.
    FileRef converted = file;
    // Closed whether or not the conversion succeeded, because `modelsReadDescription` opens the
    // same slot next.
    const Error error = oldFileConverter()->convertOldFile(converted, kClipFile, OldFileKind::Model);
    (void)fileSlotClose(kClipFile);
    if (failed(error)) {
        if (oldFileErrorIsReported(error)) modelsReportUnreadable(file, error);
        return std::nullopt;
    }
    Result<ModelDescription> description = modelsReadDescription(converted);
    if (!description) {
        modelsReportUnreadable(converted, description.error());
        return std::nullopt;
    }
    // Tells the caller that the description came from this new file and not from the one it asked
    // for.
    description->convertedTo = converted;
    return *std::move(description);
}

}  // namespace

Result<ModelDescription> modelsReadDescription(const FileRef& file) {
    ModelDescription description;
    const Error error = withModel(file, false, [&](RecordId tables, ByteView head) {
        // Everything is copied out here, while the file is still open; the record and the head are
        // of no use after the callback.
        description = {readName(head), readSummary(head), fg_get_str(tables, kTextItem)};
        return Error::None;
    });
    if (failed(error)) return error;
    return description;
}

std::optional<ModelDescription> modelsOpenFile(const FileRef& file) {
    Result<ModelDescription> description = modelsReadDescription(file);
    if (description) return *std::move(description);
    const Error error = description.error();
    // A converted file is read with `modelsReadDescription`, not with this function, so one that
    // is still too old is reported instead of being converted again.
    if (error == Error::FileTooOld && oldFileConverter()) return convertOldModel(file);
    modelsReportUnreadable(file, error);
    return std::nullopt;
}

void modelsReportUnreadable(const FileRef& file, Error error) {
    alertShow(Alert::ModelNotice, noticeFor(error), shownPath(file), fileErrorText(error));
}

void modelsShowDescription(const FileRef& file) {
    // Nothing is left to do on failure, since `modelsOpenFile` has dealt with the notice by then.
    if (const std::optional<ModelDescription> description = modelsOpenFile(file)) {
        alertShow(Alert::ModelNotice, ModelNoticeMessage::Description, shownPath(file), description->name);
    }
}

Error modelsWriteDescription(const FileRef& file, const ModelDescription& description) {
    const Error error = withModel(file, true, [&](RecordId tables, Bytes& head) {
        // The head read from the file is changed in place and stored whole, so fields that the
        // description does not cover keep their values.
        fillHead(head, description);
        Error step = fg_put_item(tables, RecordType::ClipTables, kHeadItem, head);
        if (!failed(step)) step = fg_put_str(tables, RecordType::ClipTables, kTextItem, description.text);
        // The file is saved only once both items are stored; the first failure skips the remaining
        // steps.
        return failed(step) ? step : fileSlotSave(kClipFile, Compaction::WholeFile);
    });
    // Any failure, even one on opening, deletes the file, so callers should pass only a file whose
    // loss they can accept.
    if (failed(error)) (void)fsDelete(file);
    return error;
}

}  // namespace loom
