/*
 * Isolates the environment before GoogleTest reads its arguments and runs the tests.
 */
#include <gtest/gtest.h>

#include "support/test_environment.h"

int main(int argc, char** argv) {
    loom::isolateTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
