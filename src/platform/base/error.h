#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace loom {

/// Every error code of the program. Scripts see these numbers and files hold them, so they never change.
enum class [[nodiscard]] Error : int32_t{
    None = 0,

    // The system and its files.
    Failed = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    OutOfMemory = 8,
    UnusableBitmap = 11,
    TooManyObjects = 21,
    OutOfStorage = 14,
    WriteProtected = 19,
    WriteFault = 29,
    ReadFault = 30,
    SharingViolation = 32,
    LockViolation = 33,
    EndOfFile = 38,
    FileExists = 80,
    InvalidParameter = 87,
    DriveLocked = 108,
    DiskFull = 112,
    InvalidName = 123,
    ModuleNotFound = 126,     ///< A library that a loaded one needs is not there.
    ProcedureNotFound = 127,  ///< A function that a loaded library needs is in none of the libraries.
    FolderNotEmpty = 145,
    InvalidArgument = 160,
    AlreadyExists = 183,
    BadExecutable = 193,
    VolumeNotReady = 1005,
    UnusableFile = 1117,
    BadFileName = 1118,
    ServerOutOfMemory = 1130,
    Cancelled = 1223,

    // Course files.
    DamagedFile = 5000,
    FileTooOld = 5001,
    MissingRecord = 5002,
    TooManyRecords = 5003,
    WrongFileType = 5004,
    ForeignVersion = 5005,
    ReadFailed = 5006,
    ForeignFormat = 5007,
    TooManyIcons = 5008,
    FileTooNew = 5009,
    RecordTooBig = 5011,
    RecordNeverChanged = 5012,
    TooOldToConvert = 5013,
    DirectoryIsFixed = 5014,
    PackagingWriteFailed = 5015,

    // Importing.
    UnknownImportFormat = 6000,
    ImporterFailed = 6001,
    BadEmbeddedExpression = 6002,
    ImageNotInterpreted = 6002,  ///< An importer's word for an image it cannot read.
    PictureTooLarge = 6003,      ///< More pixels than `kLargestPicturePixels`.
    EmptyFile = 6004,

    // Resources.
    SameFile = 7003,
    ResourceError = 7004,

    // Objects, libraries and plug-ins.
    OpenFailed = 8000,
    TooManyLines = 8002,
    WrongKind = 8004,
    MissingEntryPoint = 8005,
    LibraryNotFound = 8006,
    ZorbFailed = 8008,
    ZorbLoadFailed = 8009,
    ZorbNotFound = 8011,
    UnsupportedFormat = 8012,
    BadData = 8013,
    SaveCancelled = 8015,
    NoApplication = 8016,
    NotSupported = 8017,
    FileUntitled = 8018,
    LibraryNotLinked = 8019,
};

constexpr bool failed(Error error) { return error != Error::None; }

/// A value, or the error that kept it from being made.
template <typename T, typename E = Error>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(E error) : error_(std::move(error)) {}

    explicit operator bool() const { return value_.has_value(); }

    /// The default value of E (`Error::None`) when there is a value.
    E error() const { return error_; }

    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    T valueOr(T fallback) const& { return value_.value_or(std::move(fallback)); }
    T valueOr(T fallback) && { return std::move(value_).value_or(std::move(fallback)); }

private:
    std::optional<T> value_;
    E error_{};
};

}  // namespace loom
