#pragma once

#include "AI/Director/InterventionMode.h"
#include "AI/Director/ProductionLogEntry.h"
#include "AI/Director/ProductionPlan.h"
#include "Core/Models/AI/ProductionStyle.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

class AIDirector;
class EditorStore;
class JobRegistry;
struct RemoteStyleDNA;

/// The buttons under a running production, in the order they are drawn.
enum class ProductionControl { resume, skip, pause, cancel, reset };

/// What the production panel holds and decides, without any widget: the builder's
/// choices (style, platform, mode, duration text, reference text, ticked stages),
/// the launch that turns them into a plan for the director, and the words and
/// numbers the monitor shows. The choices belong to one panel and are not kept.
class ProductionPanelModel : public QObject {
    Q_OBJECT

public:
    /// Longest target duration a launch takes: one day.
    static constexpr qint64 kMaxTargetSeconds = 86'400;

    explicit ProductionPanelModel(AIDirector& director, QObject* parent = nullptr);

    AIDirector& director() const { return m_director; }

    ProductionStyle selectedStyle() const { return m_style; }
    void setSelectedStyle(ProductionStyle style);
    TargetPlatform selectedPlatform() const { return m_platform; }
    void setSelectedPlatform(TargetPlatform platform);
    InterventionMode selectedMode() const { return m_mode; }
    void setSelectedMode(InterventionMode mode);
    const QString& targetDuration() const { return m_duration; }
    void setTargetDuration(const QString& text);
    const QString& youtubeURL() const { return m_reference; }
    void setYoutubeURL(const QString& text);
    const QSet<QString>& enabledStages() const { return m_enabledStages; }
    void toggleStage(const QString& stageId);

    /// Why the duration text cannot be launched, shown under the field; none when it can.
    std::optional<QString> durationError() const;
    /// Why the last launch did not start a run; cleared by the next launch.
    const std::optional<QString>& launchMessage() const { return m_launchMessage; }
    /// The reference analysis' failure, shown under the reference row.
    const std::optional<QString>& referenceError() const { return m_referenceError; }
    void setReferenceError(std::optional<QString> error);

    /// Builds the plan from the choices and `dna`, publishes it on the director with
    /// a fresh log and starts the run on `store`'s open timeline. Refused, with
    /// durationError() saying why, when the duration text is not 1…86,400 seconds;
    /// without a project or timeline the plan is published and launchMessage() says
    /// why nothing runs. The run's analyses are jobs of `jobs` (the session's) when
    /// given. Returns whether a run started.
    bool launch(EditorStore* store, const std::optional<RemoteStyleDNA>& dna, JobRegistry* jobs = nullptr);

    // ---- pure rules, shared with the widgets and tests

    /// A whole decimal number with an optional sign and nothing else; none otherwise.
    static std::optional<qint64> parseWholeSeconds(const QString& text);
    /// The plan a launch makes (no director involved).
    static ProductionPlan planFor(const QString& projectId, ProductionStyle style, TargetPlatform platform,
                                  InterventionMode mode, std::optional<qint64> targetSeconds,
                                  const QSet<QString>& selectedStages, const std::optional<RemoteStyleDNA>& dna);
    /// "Max: 90s" for a platform with a limit; none for YouTube and Custom.
    static std::optional<QString> maxDurationHint(TargetPlatform platform);
    /// The buttons shown for `plan` and the director's flags.
    static QList<ProductionControl> controls(const ProductionPlan& plan, bool running, bool paused);
    /// Completed over enabled stages, 0 without enabled stages.
    static double completedFraction(const ProductionPlan& plan);
    /// "42%": the fraction as a whole percentage, cut toward zero.
    static QString percentText(const ProductionPlan& plan);
    /// The newest `count` lines, oldest of them first.
    static QList<ProductionLogEntry> footerLines(const QList<ProductionLogEntry>& logs, qsizetype count = 8);
    /// The style DNA card's numbers: confidence, then Hook, Pacing, Cut Len, Music, B-Roll, Warmth.
    static QString confidenceText(const RemoteStyleDNA& dna);
    static QList<std::pair<QString, QString>> dnaStats(const RemoteStyleDNA& dna);

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void set(T& field, T value);

    AIDirector& m_director;
    ProductionStyle m_style = ProductionStyle::viralShort;
    TargetPlatform m_platform = TargetPlatform::youtube;
    InterventionMode m_mode = InterventionMode::fullAuto;
    QString m_duration;
    QString m_reference;
    QSet<QString> m_enabledStages;
    std::optional<QString> m_launchMessage;
    std::optional<QString> m_referenceError;
};

} // namespace oryn
