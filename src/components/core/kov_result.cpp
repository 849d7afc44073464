#include "components/core/kov_result.h"

namespace loom {
namespace {

constexpr int kCalcFirstBand = 10;  // Errors 1 to 10 map below the gap at 0x8004136F.
constexpr int kCalcOutOfMemory = 11;
constexpr int kCalcLastError = 46;
constexpr uint32_t kCalcFirstBase = 0x80041364;
constexpr uint32_t kCalcSecondBase = 0x80041363;

// Codes of the media plug-ins that stand for a missing object or file.
constexpr uint32_t kNoObject = 0x80040007;
constexpr uint32_t kNoService = 0x800407D3;
constexpr uint32_t kNoMediaKind = 0x800412C0;
constexpr uint32_t kNoMediaFormat = 0x800412C1;
constexpr uint32_t kNoMediaFile = 0x80041045;
constexpr uint32_t kBadMediaName = 0x80040389;

// Results that stand for a program error; every other failure is a failed plug-in.
constexpr struct {
    uint32_t code;
    Error error;
} kResultErrors[] = {
    {KOV_OK, Error::None},
    {uint32_t(KOV_E_OUT_OF_MEMORY), Error::OutOfMemory},
    {uint32_t(KOV_E_NO_INTERFACE), Error::ZorbNotFound},
    {uint32_t(KOV_E_UNKNOWN_CLASS), Error::ZorbNotFound},
    {kNoObject, Error::ZorbNotFound},
    {kNoService, Error::ZorbNotFound},
    {kNoMediaKind, Error::ZorbNotFound},
    {kNoMediaFormat, Error::ZorbNotFound},
    {uint32_t(KOV_E_NOT_FOUND), Error::FileNotFound},
    {kNoMediaFile, Error::FileNotFound},
    {kBadMediaName, Error::BadFileName},
    {uint32_t(KOV_E_UNSUPPORTED_FORMAT), Error::UnsupportedFormat},
    {uint32_t(KOV_E_TOO_MANY_RECORDS), Error::TooManyRecords},
};

}  // namespace

Error kovResultToError(KovResult result) {
    for (const auto& [code, error] : kResultErrors)
        if (code == uint32_t(result)) return error;
    return Error::ZorbFailed;
}

KovResult kovErrorToResult(Error error) {
    switch (error) {
    case Error::None: return KOV_OK;
    case Error::FileNotFound: return KOV_E_NOT_FOUND;
    case Error::OutOfMemory: return KOV_E_OUT_OF_MEMORY;
    case Error::TooManyRecords: return KOV_E_TOO_MANY_RECORDS;
    case Error::WrongKind: return KOV_E_BAD_ARGUMENT;
    case Error::UnsupportedFormat: return KOV_E_UNSUPPORTED_FORMAT;
    default: return KOV_E_WRONG_STATE;
    }
}

KovResult kovCalcErrorToResult(int calcError) {
    if (calcError == 0) return KOV_OK;
    if (calcError >= 1 && calcError <= kCalcFirstBand)
        return KOV_RESULT(kCalcFirstBase + uint32_t(calcError));
    if (calcError == kCalcOutOfMemory) return KOV_E_OUT_OF_MEMORY;
    if (calcError > kCalcOutOfMemory && calcError <= kCalcLastError)
        return KOV_RESULT(kCalcSecondBase + uint32_t(calcError));
    return KOV_E_CALC_OTHER;
}

}  // namespace loom
