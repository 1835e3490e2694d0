#include "core/actions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The catalogue is built once per process, as the program does at start.
    prepare_actions();
    return RUN_ALL_TESTS();
}
