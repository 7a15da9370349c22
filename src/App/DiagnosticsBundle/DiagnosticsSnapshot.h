#pragma once

#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/AILearningEvent.h"
#include "Core/Activity/ActivityEntry.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Workspace/AppPerformanceMode.h"
#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Store/CloudJob.h"
#include "Core/Store/CrashSafeUndoEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class AccountStore;

/// What a diagnostics bundle writes, read once on the main thread before the
/// files are staged elsewhere. It holds no secret: the account contributes only
/// its administrator flag and sync state.
struct DiagnosticsSnapshot {
    QDateTime generatedAt;
    QString osVersion;
    AppPerformanceMode performanceMode = AppPerformanceMode::balanced;
    QString activeLearningModule;
    double memoryMB = 0;
    double fps = 0;
    bool isAdmin = false;
    AccountSyncState syncState = AccountSyncState::anonymous;
    /// The activity log's entries (newest first); only the errors are written.
    QList<ActivityEntry> activity;
    std::optional<PerceptionGraph> graph;
    AILearningConsentState consent = AILearningConsentState::notAsked;
    /// Oldest first; only the newest 200 are written, and only with consent.
    QList<AILearningEvent> learningEvents;
    /// Oldest first; the newest 100 are written.
    QList<CrashSafeUndoEntry> undoLog;
    /// In queue order; the first 20 are written.
    QList<CloudJob> cloudJobs;

    /// The application's current state (a real reading of this process's memory)
    /// with the account of `account`, or of the shared account store.
    static DiagnosticsSnapshot current(std::optional<PerceptionGraph> graph = std::nullopt,
                                       const AccountStore* account = nullptr);
};

} // namespace oryn
