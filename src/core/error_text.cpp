#include "core/error_text.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "platform/drawing/image_codec.h"

namespace loom {
namespace {

struct ErrorText {
    Error error;
    int text;  ///< In strings/errors.txt.
};

constexpr int kUnknownErrorText = 7088;
constexpr int64_t kMillion = 1'000'000;
constexpr ErrorText kErrorTexts[] = {
    {Error::None, 7052},
    {Error::FileNotFound, 7053},
    {Error::PathNotFound, 7054},
    {Error::TooManyOpenFiles, 7055},
    {Error::AccessDenied, 7056},
    {Error::InvalidHandle, 7057},
    {Error::ReadFault, 7057},
    {Error::OutOfMemory, 7058},
    {Error::UnusableBitmap, 7089},
    {Error::TooManyObjects, 7090},
    {Error::OutOfStorage, 7058},
    {Error::ServerOutOfMemory, 7058},
    {Error::WriteProtected, 7059},
    {Error::LockViolation, 7059},
    {Error::DriveLocked, 7059},
    {Error::SharingViolation, 7060},
    {Error::FileExists, 7061},
    {Error::DiskFull, 7062},
    {Error::InvalidArgument, 7063},
    {Error::BadExecutable, 7064},
    {Error::UnusableFile, 7065},
    {Error::BadFileName, 7066},
    {Error::DamagedFile, 7067},
    {Error::FileTooOld, 7068},
    {Error::MissingRecord, 7069},
    {Error::TooManyRecords, 7070},
    {Error::WrongFileType, 7071},
    {Error::ForeignVersion, 7072},
    {Error::ForeignFormat, 7072},
    {Error::TooManyIcons, 7073},
    {Error::FileTooNew, 7074},
    {Error::RecordTooBig, 7552},
    {Error::RecordNeverChanged, 7553},
    {Error::TooOldToConvert, 7075},
    {Error::UnknownImportFormat, 7076},
    {Error::BadEmbeddedExpression, 7077},
    {Error::SameFile, 7078},
    {Error::ResourceError, 7079},
    {Error::LibraryNotFound, 7080},
    {Error::ZorbFailed, 7081},
    {Error::ZorbLoadFailed, 7081},
    {Error::ZorbNotFound, 7082},
    {Error::UnsupportedFormat, 7083},
    {Error::BadData, 7084},
    {Error::NoApplication, 7085},
    {Error::NotSupported, 7086},
    {Error::FileUntitled, 7087},
    {Error::PictureTooLarge, 7091},
    {Error::EmptyFile, 7092},
};

}  // namespace

std::string fileErrorText(Error error) {
    const auto* found = std::ranges::find(kErrorTexts, error, &ErrorText::error);
    if (error == Error::PictureTooLarge)
        return fmtPrintf(strLoadText(found->text), int(kLargestPicturePixels / kMillion),
                         kLongestPictureSide);
    return fmtPrintf(strLoadText(found == std::end(kErrorTexts) ? kUnknownErrorText : found->text), error);
}

}  // namespace loom
