#pragma once

#include "BenchHarness.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <memory>

namespace oryn::bench {

/// Folders, settings, a learning store and a creator style library of the
/// benchmark's own, installed as the shared ones while it lives, so the agent and
/// the director benchmarks touch nothing of the user's.
struct AgentSandbox {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<LocalCreatorStyleLibrary> styles;
    AgentSandbox()
    {
        StandardLocations::setOverrideRoot(dir.path());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.ini"));
        learning = std::make_unique<LearningModuleStore>(defaults.get());
        LearningModuleStore::setShared(learning.get());
        styles = std::make_unique<LocalCreatorStyleLibrary>(defaults.get());
        LocalCreatorStyleLibrary::setShared(styles.get());
    }
    ~AgentSandbox()
    {
        LocalCreatorStyleLibrary::setShared(nullptr);
        LearningModuleStore::setShared(nullptr);
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot(oryn::bench::dataRoot());
    }
    AgentSandbox(const AgentSandbox&) = delete;
    AgentSandbox& operator=(const AgentSandbox&) = delete;
};

} // namespace oryn::bench
