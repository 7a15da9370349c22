#pragma once

#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Store/AnalysisResults.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

struct CheckedProjectDocument;
class EditorFileDialogs;
class JobRegistry;
class LearningModuleStore;
class Scheduler;
class StyleMatchHistoryStore;
class UserDefaults;

/// What an editor session is opened with; fixed for the session's life.
struct EditorSessionOptions {
    /// The ".orynproj" package folder; empty when the window has no package
    /// (then nothing is loaded and nothing is saved).
    QString projectFilePath;
    /// Shown as the project's name until a project is loaded.
    QString initialProjectName;
    /// The project's catalog tags; "web-handoff" makes the open read the hand-off file.
    QStringList catalogTags;
    /// The package's document as the check before the open decoded it: open()
    /// takes it instead of decoding the file again while the file is still the one
    /// it was read from, and lets go of it either way. Null: the file is read.
    std::shared_ptr<CheckedProjectDocument> checkedDocument;
};

/// The services a session runs on. Every member may stay empty: the session then
/// uses the application's shared instance (or, for the dialogs, answers every
/// request as cancelled). Tests put in a FakeScheduler, defaults of their own and
/// scripted dialogs. Nothing here is owned by the session; each must outlive it.
struct EditorSessionServices {
    Scheduler* scheduler = nullptr;
    UserDefaults* defaults = nullptr;
    EditorFileDialogs* fileDialogs = nullptr;
    /// Where the session's background work runs (recovery writes and look-ups,
    /// the project read at open, the quality scan).
    JobRegistry* jobs = nullptr;
    /// The learning modules the content-type suggestion asks, and where it records
    /// the style match of the opened cut.
    LearningModuleStore* learningModules = nullptr;
    StyleMatchHistoryStore* styleMatchHistory = nullptr;

    /// Builds the timeline player; empty: the real composition builder.
    TimelinePlayerCache::Builder playerBuilder;
    /// Extract the thumbnails and waveforms of media; empty: decode the files.
    ThumbnailCache::Extractor thumbnailExtractor;
    WaveformCache::Extractor waveformExtractor;
    /// Rates one clip's media for the background quality scan (runs off the main
    /// thread); none for media that could not be measured. Empty: the local
    /// ClipQualityAnalyzer on the media pool.
    std::function<QFuture<std::optional<ClipQualityReport>>(const QString& clipID, const QString& mediaPath)>
        clipQualityAnalyzer;
    /// Builds the perception graph of a timeline; empty: the local builder over the media files.
    AnalysisResults::PerceptionBuilder perceptionBuilder;
};

} // namespace oryn
