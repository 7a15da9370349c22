#pragma once

// An editor session of the typed-command benchmarks: its own settings, data folder,
// jobs and clock, taken down in order (the session, its jobs, the journal's queue)
// and the benchmarks' data folder put back.

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorSessionServices.h"
#include "BenchHarness.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <memory>

namespace oryn::bench {

struct CommandSandbox {
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.ini")};
    JobRegistry jobs;
    FakeScheduler clock;
    std::unique_ptr<EditorSession> session;

    CommandSandbox()
    {
        StandardLocations::setOverrideRoot(dir.path());
        AILearningConsentStore::save(AILearningConsentState::declined, defaults);
        EditorSessionServices services;
        services.scheduler = &clock;
        services.defaults = &defaults;
        services.jobs = &jobs;
        session = std::make_unique<EditorSession>(EditorSessionOptions{}, services);
    }
    ~CommandSandbox()
    {
        session.reset();
        jobs.shutdown();
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot(dataRoot());
    }
    CommandSandbox(const CommandSandbox&) = delete;
    CommandSandbox& operator=(const CommandSandbox&) = delete;
};

} // namespace oryn::bench
