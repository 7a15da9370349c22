/*
 * Loads and saves the performance mode, supplies its display texts and turns it into a thread
 * count for the compute pool. Saving does not resize the pool; that happens when
 * applyToWorkPools() is called with a mode.
 */
#include "Core/Services/AppPerformancePreferences.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkPools.h"

#include <QThread>

#include <algorithm>

namespace oryn::AppPerformancePreferences {

namespace {

QString key()
{
    return QString::fromLatin1(PersistedKeys::kPerformanceMode);
}

} // namespace

AppPerformanceMode loadMode(const UserDefaults& defaults)
{
    // A missing entry becomes an empty text, so missing and unknown values take the same path to
    // balanced.
    return enumFromRaw<AppPerformanceMode>(defaults.stringValue(key()).value_or(QString()))
        .value_or(AppPerformanceMode::balanced);
}

void saveMode(UserDefaults& defaults, AppPerformanceMode mode)
{
    defaults.setString(key(), rawValue(mode));
}

QString label(AppPerformanceMode mode)
{
    switch (mode) {
    case AppPerformanceMode::economy: return QStringLiteral("Economy");
    case AppPerformanceMode::balanced: return QStringLiteral("Balanced");
    case AppPerformanceMode::highPerformance: return QStringLiteral("High Performance");
    }
    return {};
}

QString hint(AppPerformanceMode mode)
{
    switch (mode) {
    case AppPerformanceMode::economy:
        return QStringLiteral("Lower battery and thermals, slower jobs, roughly ~45% resource target.");
    case AppPerformanceMode::balanced:
        return QStringLiteral("Recommended default with stability-first behavior, roughly ~70% resource target.");
    case AppPerformanceMode::highPerformance:
        return QStringLiteral("Fastest processing; keep ORYN frontmost and prioritized during heavy tasks.");
    }
    return {};
}

int workerThreads(AppPerformanceMode mode, int cores)
{
    // A count of zero or less is treated as one core, so no case below can return less than one.
    cores = std::max(1, cores);
    switch (mode) {
    // Rounds half up: 8 cores give 4 threads, 5 give 3 and 1 gives 1.
    case AppPerformanceMode::economy: return std::max(1, (cores + 1) / 2);
    // Leaves one core free: 8 cores give 7 threads. On a single core the subtraction gives 0,
    // which the lower bound lifts to 1.
    case AppPerformanceMode::balanced: return std::max(1, cores - 1);
    case AppPerformanceMode::highPerformance: return cores;
    }
    return cores;
}

void applyToWorkPools(AppPerformanceMode mode)
{
    WorkPools::setComputeThreads(workerThreads(mode, QThread::idealThreadCount()));
}

} // namespace oryn::AppPerformancePreferences
