#include "Core/Services/AppPerformancePreferences.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkPools.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace oryn;

TEST(PerformanceModeTest, StoredTextReadsOnlyAsAnExactRawValue)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    const QString key = QStringLiteral("oryn.app.performanceMode");
    EXPECT_EQ(AppPerformancePreferences::loadMode(defaults), AppPerformanceMode::balanced);
    const std::vector<std::pair<QString, AppPerformanceMode>> cases{
        {QStringLiteral("economy"), AppPerformanceMode::economy},
        {QStringLiteral("highPerformance"), AppPerformanceMode::highPerformance},
        {QStringLiteral("Economy"), AppPerformanceMode::balanced},
        {QStringLiteral("High Performance"), AppPerformanceMode::balanced},
        {QStringLiteral(" economy"), AppPerformanceMode::balanced},
        {QString(), AppPerformanceMode::balanced},
    };
    for (const auto& [stored, mode] : cases) {
        defaults.setString(key, stored);
        EXPECT_EQ(AppPerformancePreferences::loadMode(defaults), mode) << stored.toStdString();
    }
    AppPerformancePreferences::saveMode(defaults, AppPerformanceMode::economy);
    EXPECT_EQ(defaults.stringValue(key), QStringLiteral("economy"));
    AppPerformancePreferences::saveMode(defaults, AppPerformanceMode::highPerformance);
    EXPECT_EQ(defaults.stringValue(key), QStringLiteral("highPerformance"));
    EXPECT_EQ(AppPerformancePreferences::label(AppPerformanceMode::highPerformance),
              QStringLiteral("High Performance"));
}

TEST(PerformanceModeTest, TheModeSizesTheWorkerThreadsOfAJob)
{
    struct Case {
        AppPerformanceMode mode;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {AppPerformanceMode::economy, 8, 4},         {AppPerformanceMode::economy, 3, 2},
        {AppPerformanceMode::economy, 1, 1},         {AppPerformanceMode::balanced, 8, 7},
        {AppPerformanceMode::balanced, 1, 1},        {AppPerformanceMode::highPerformance, 8, 8},
        {AppPerformanceMode::highPerformance, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppPerformancePreferences::workerThreads(c.mode, c.cores), c.threads)
            << rawValue(c.mode).toStdString() << " " << c.cores;
}

TEST(PerformanceModeTest, AJobStartingInAModeResizesTheComputePool)
{
    const int before = WorkPools::computeThreads();
    const int cores = QThread::idealThreadCount();
    AppPerformancePreferences::applyToWorkPools(AppPerformanceMode::economy);
    EXPECT_EQ(WorkPools::computeThreads(),
              AppPerformancePreferences::workerThreads(AppPerformanceMode::economy, cores));
    AppPerformancePreferences::applyToWorkPools(AppPerformanceMode::highPerformance);
    EXPECT_EQ(WorkPools::computeThreads(), std::max(1, cores));
    WorkPools::setComputeThreads(before);
}
