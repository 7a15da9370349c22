#include "Platform/Foundation/WorkerPriority.h"
#include "support/PrivateTestHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Never the user's own settings and data (see PrivateTestHome.h).
    const auto home = oryn::test::usePrivateTestHome();
    QCoreApplication app(argc, argv);
    // Background work runs one nice step down, not ten: a test waits on it, and it
    // must not wait on whatever else keeps the machine busy.
    oryn::WorkerPriority::setLoweredStepsForTesting(1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
