#pragma once

#include "Core/Models/Workspace/AppPerformanceMode.h"

#include <QString>

namespace oryn {

class UserDefaults;

/// The one reader and writer of the performance mode, stored under
/// "oryn.app.performanceMode" as its raw value. Read at the moment of use (an
/// export or an analysis keeps the mode it started with). Any thread.
namespace AppPerformancePreferences {

/// The stored mode; balanced when nothing, or anything but an exact raw value, is stored.
AppPerformanceMode loadMode(const UserDefaults& defaults);
void saveMode(UserDefaults& defaults, AppPerformanceMode mode);

QString label(AppPerformanceMode mode);
QString hint(AppPerformanceMode mode);

/// How many worker threads a job started in `mode` may use on `cores` cores:
/// about half for economy, all but one for balanced, all for high performance;
/// never fewer than one.
int workerThreads(AppPerformanceMode mode, int cores);
/// Sizes the shared compute pool for a job that starts now in `mode`.
void applyToWorkPools(AppPerformanceMode mode);

} // namespace AppPerformancePreferences

} // namespace oryn
