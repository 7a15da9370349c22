#pragma once

#include "AI/Director/NovelFeatureID.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace oryn {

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

    static constexpr qsizetype kMaxClipChangeLines = 8;
    static constexpr qsizetype kMaxEventLines = 5;

    explicit NovelFeaturesStore(NovelFeatureEngines engines, QObject* parent = nullptr);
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
    /// is under way another is refused with a status line.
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

Q_SIGNALS:
    void changed();

private:
    void begin(NovelFeatureID feature);
    void finish(const QString& status, StatusTone tone);
    void complete(NovelFeatureID feature);
    void runEditLikeThis(const QString& projectID);

    NovelFeatureEngines m_engines;
    std::optional<NovelFeatureID> m_selectedFeature;
    bool m_isProcessing = false;
    QString m_statusMessage;
    StatusTone m_statusTone = StatusTone::neutral;
    std::optional<NovelFeatureID> m_lastRunFeature;
    QString m_editLikeURL;
    QMetaObject::Connection m_editLikeWatch;
};

} // namespace oryn
