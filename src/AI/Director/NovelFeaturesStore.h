#pragma once

#include "AI/Director/NovelFeatureID.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

template <class T>
class JobSlot;
class JobRegistry;

/// What an analysis on a worker hands back: the engine copy it ran on and the
/// engine's error, empty after a run that published.
struct NovelFeatureAnalysisRun {
    std::shared_ptr<QObject> engine;
    QString error;
};

class AudienceGhostCursorEngine;
class CollaborativeAIDirectionEngine;
class CreatorFingerprintProtection;
class EditLikeThisVideoEngine;
class EditorStore;
class EmotionalArcComposer;
class EnergyBudgetSystem;
class MultiLanguageLocalizationEngine;
class NarrativeIntelligenceEngine;
class PredictiveRetentionOptimizer;
class VersionArchaeologyEngine;

/// The engines a NovelFeaturesStore runs and reads; the application's store uses
/// each engine's shared instance.
struct NovelFeatureEngines {
    EmotionalArcComposer* emotionalArc = nullptr;
    AudienceGhostCursorEngine* ghostCursor = nullptr;
    EditLikeThisVideoEngine* editLikeThis = nullptr;
    PredictiveRetentionOptimizer* retention = nullptr;
    NarrativeIntelligenceEngine* narrative = nullptr;
    CreatorFingerprintProtection* fingerprint = nullptr;
    EnergyBudgetSystem* energyBudget = nullptr;
    MultiLanguageLocalizationEngine* localization = nullptr;
    VersionArchaeologyEngine* versionArch = nullptr;
    CollaborativeAIDirectionEngine* collaborative = nullptr;

    /// Every engine's shared instance.
    static NovelFeatureEngines sharedInstances();
};

/// The "Novel Features" hub's model: which feature is open, the status of the latest
/// run, the reference address for Edit Like This, one run at a time over the
/// engines against the editor's state, and display-ready summaries of what the
/// engines published. Main thread only.
class NovelFeaturesStore : public QObject {
    Q_OBJECT

public:
    /// How the status line reads: a run under way or a note, a finished run, or a
    /// failure or refusal.
    enum class StatusTone { neutral, success, failure };

    struct VersionChangeLine {
        QString category;
        QString delta;
        bool operator==(const VersionChangeLine&) const = default;
    };
    struct EventLine {
        QDateTime timestamp;
        QString description;
        bool operator==(const EventLine&) const = default;
    };

    struct NarrativeLine {
        QString timeRange;
        QString function;
        double confidence = 0;
        bool operator==(const NarrativeLine&) const = default;
    };
    struct VariantLine {
        QString language;
        QString status;
        bool failed = false;
        bool operator==(const VariantLine&) const = default;
    };
    struct SnapshotLine {
        QString label;
        qsizetype clipCount = 0;
        QDateTime capturedAt;
        bool operator==(const SnapshotLine&) const = default;
    };
    struct CollaboratorLine {
        QString id;
        QString name;
        QString role;
        bool operator==(const CollaboratorLine&) const = default;
    };
    struct OwnershipLine {
        QString stage;
        std::optional<QString> owner;
        bool operator==(const OwnershipLine&) const = default;
    };

    static constexpr qsizetype kMaxClipChangeLines = 8;
    static constexpr qsizetype kMaxEventLines = 5;
    /// Longest list a summary hands a view, however much an engine published.
    static constexpr qsizetype kMaxSummaryLines = 200;

    /// The analyses run on `jobs` (the shared registry when null).
    explicit NovelFeaturesStore(NovelFeatureEngines engines, QObject* parent = nullptr, JobRegistry* jobs = nullptr);
    ~NovelFeaturesStore() override;

    /// The application's store over the engines' shared instances.
    static NovelFeaturesStore& shared();

    const std::optional<NovelFeatureID>& selectedFeature() const { return m_selectedFeature; }
    void setSelectedFeature(std::optional<NovelFeatureID> feature);
    bool isProcessing() const { return m_isProcessing; }
    const QString& statusMessage() const { return m_statusMessage; }
    StatusTone statusTone() const { return m_statusTone; }
    const std::optional<NovelFeatureID>& lastRunFeature() const { return m_lastRunFeature; }
    const QString& editLikeURL() const { return m_editLikeURL; }
    void setEditLikeURL(const QString& url);
    const NovelFeatureEngines& engines() const { return m_engines; }

    /// Runs `feature` against `editor` (the session's store; null without one). A
    /// feature whose inputs are missing says which and calls no engine. While a run
    /// is under way another is refused with a status line. An analysis of the graph
    /// runs on a worker, on a copy of its engine and of the graph as it is now; the
    /// engine publishes the result on the GUI thread when it ends, and the run ends
    /// there.
    void runFeature(NovelFeatureID feature, EditorStore* editor);

    // Summaries of the engines' published results, read afresh on every call.
    /// 1 without deviations; else 1 - 2 x mean severity, within 0-1 (NaN severities count as none).
    double emotionalAlignmentScore() const;
    /// 1 for an empty curve; else the mean retained fraction, within 0-1.
    double overallRetention() const;
    /// "<from> -> <to>: <n> changes", or empty without an active diff.
    QString versionDiffSummary() const;
    /// The first clip changes of the active diff, at most kMaxClipChangeLines.
    QList<VersionChangeLine> versionClipChanges() const;
    /// The engine's latest events, at most kMaxEventLines, oldest first.
    QList<EventLine> collaborativeEvents() const;
    QStringList emotionalSuggestions() const;
    /// The persona's attention on the current frame, within 0-1; none before an analysis gave one.
    std::optional<double> attentionFor(const QString& personaID) const;
    /// The first predicted drop of the persona; none without one.
    std::optional<qint64> predictedDropFrame(const QString& personaID) const;
    QList<NarrativeLine> narrativeClassifications() const;
    QStringList narrativeGaps() const;
    QList<VariantLine> locVariants() const;
    QList<SnapshotLine> versionSnapshots() const;
    QList<CollaboratorLine> collaborators() const;
    QList<OwnershipLine> stageOwnership() const;

    /// A fraction as a whole percentage, truncated: 0.29 reads "28%"; "—" for NaN.
    static QString wholePercent(double fraction);
    /// "Hook", "Calltoaction", ...: the case name with only its first letter upper-case.
    static QString functionName(const QString& caseName);

Q_SIGNALS:
    void changed();

private:
    void begin(NovelFeatureID feature);
    void finish(const QString& status, StatusTone tone);
    void complete(NovelFeatureID feature);
    void runEditLikeThis(const QString& projectID);
    /// Runs `analyse` on a worker over a copy of `engine` and hands the copy's state
    /// back to `engine` when it ends.
    template <class Engine, class Analyse>
    void analyseOnWorker(NovelFeatureID feature, Engine& engine, Analyse analyse);

    NovelFeatureEngines m_engines;
    std::optional<NovelFeatureID> m_selectedFeature;
    bool m_isProcessing = false;
    QString m_statusMessage;
    StatusTone m_statusTone = StatusTone::neutral;
    std::optional<NovelFeatureID> m_lastRunFeature;
    QString m_editLikeURL;
    QMetaObject::Connection m_editLikeWatch;
    std::unique_ptr<JobSlot<NovelFeatureAnalysisRun>> m_analysis;
};

} // namespace oryn
