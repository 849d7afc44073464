/*
 * Pins the translation between component result codes and the program's errors with fixed tables,
 * one test for each direction and one for calculation errors. The two directions are not inverses:
 * two different codes become ZorbNotFound, for example.
 */
#include <gtest/gtest.h>

#include "components/core/kov_result.h"

namespace loom {
namespace {

TEST(ResultMapping, ResultsBecomeProgramErrors) {
    const std::pair<uint32_t, Error> cases[] = {
        {0, Error::None},
        {0x80040002, Error::OutOfMemory},
        {0x80040004, Error::ZorbNotFound},
        {0x800412C1, Error::ZorbNotFound},
        {0x80041045, Error::FileNotFound},
        {0x80040389, Error::BadFileName},
        {0x800412C2, Error::UnsupportedFormat},
        {0x800413CC, Error::TooManyRecords},
        {0x80040014, Error::ZorbFailed},
    };
    for (const auto& [result, error] : cases)
        EXPECT_EQ(kovResultToError(KOV_RESULT(result)), error) << result;
}

TEST(ResultMapping, ProgramErrorsBecomeResults) {
    EXPECT_EQ(kovErrorToResult(Error::None), KOV_OK);
    EXPECT_EQ(kovErrorToResult(Error::FileNotFound), KOV_E_NOT_FOUND);
    EXPECT_EQ(kovErrorToResult(Error::WrongKind), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(kovErrorToResult(Error::ZorbNotFound), KOV_E_WRONG_STATE);
}

TEST(ResultMapping, CalculationErrorsSkipTheGapAtOutOfMemory) {
    // Up to 10 the result is 0x80041364 plus the error, so 10 gives 0x8004136E. 11 has the
    // out-of-memory code instead, and later errors move down by one: 12 gives 0x8004136F.
    // Out-of-range values, here 47 and -1, share the result of 18.
    const std::pair<int, uint32_t> cases[] = {
        {0, 0},           {1, 0x80041365},  {10, 0x8004136E}, {11, 0x80040002}, {12, 0x8004136F},
        {18, 0x80041375}, {46, 0x80041391}, {47, 0x80041375}, {-1, 0x80041375},
    };
    for (const auto& [error, result] : cases)
        EXPECT_EQ(kovCalcErrorToResult(error), KOV_RESULT(result)) << error;
}

}  // namespace
}  // namespace loom
