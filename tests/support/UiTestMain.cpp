#include "Platform/Foundation/WorkerPriority.h"
#include "Views/Components/EmptyPasteGuard.h"
#include "Views/Components/PlainTextLabels.h"
#include "Views/Components/SyncCoalescer.h"
#include "support/PrivateTestHome.h"

#include <QApplication>

#include <chrono>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Widgets are tested without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never the user's own settings and data (see PrivateTestHome.h).
    const auto home = oryn::test::usePrivateTestHome();
    QApplication app(argc, argv);
    // Background work runs one nice step down, not ten: a test waits on it, and it
    // must not wait on whatever else keeps the machine busy.
    oryn::WorkerPriority::setLoweredStepsForTesting(1);
    // As the editor does: a paste of an empty clipboard entry is dropped.
    oryn::EmptyPasteGuard::install();
    // As the editor does: every tooltip shows its text as it is.
    oryn::PlainTextLabels::install();
    // The views' syncs run on the turn after they are asked for, however busy the
    // machine: a turn's budget of syncs is a measure of time, and a test that counts
    // turns must not depend on how fast this one runs. The test of the budget sets it.
    oryn::SyncCoalescer::setTurnBudget(std::chrono::nanoseconds::max());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
