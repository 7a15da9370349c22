#pragma once

#include "AI/Director/EmotionalChannel.h"
#include "AI/Director/EnergyDimension.h"
#include "AI/Director/NovelFeatureID.h"
#include "AI/Director/RetentionFixAction.h"
#include "AI/Learning/RetentionRisk.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
class NovelFeaturesStore;
struct CodableValue;
struct RetentionRiskWithFix;

/// What the "Novel Features" hub shows, apart from its widgets: the tier filter, the
/// cards' marks, the status line's look, the colour bands and texts of every detail
/// and the rows the details list. It reads the hub's store and its engines afresh on
/// each call and runs features with the session's editor store. Main thread only.
class NovelFeaturesPanelModel : public QObject {
    Q_OBJECT

public:
    /// The header's status line: text, colour and whether the spinner shows.
    struct StatusLook {
        QString text;
        QColor color;
        bool spinner = false;
        bool operator==(const StatusLook&) const = default;
    };
    /// One card of the grid.
    struct CardLook {
        NovelFeatureID feature = NovelFeatureID::emotionalArc;
        QString title;
        QString subtitle;
        QString icon;
        QString badge;
        QColor badgeColor;
        /// Tier 1 symbols are drawn in the AI gradient, the others in `symbolColor`.
        bool gradientSymbol = false;
        QColor symbolColor;
        QColor outline;
        double outlineOpacity = 1;
        bool operator==(const CardLook&) const = default;
    };
    /// The header's run button.
    struct RunButtonLook {
        QString text;
        bool spinner = false;
        bool enabled = true;
        double backgroundOpacity = 1;
        bool operator==(const RunButtonLook&) const = default;
    };
    struct ChannelRow {
        EmotionalChannel channel = EmotionalChannel::curiosity;
        QString label;
        QString icon;
        QColor color;
        double current = 0.5;
        double target = 0.5;
        QColor barColor;
        QString percent;
        bool operator==(const ChannelRow&) const = default;
    };
    struct PersonaRow {
        QString id;
        QString name;
        QString icon;
        QColor color;
        /// At the playhead; none before an analysis gave one.
        std::optional<double> attention;
        QColor barColor;
        /// "@240f", or empty.
        QString dropText;
        bool operator==(const PersonaRow&) const = default;
    };
    struct RiskRow {
        QString id;
        QString symbol;
        QColor symbolColor;
        QString reason;
        QString description;
        bool applied = false;
        /// "76%", rounded.
        QString severity;
        bool operator==(const RiskRow&) const = default;
    };
    struct AllocationRow {
        QString range;
        double intensity = 0;
        QColor barColor;
        QString percent;
        bool operator==(const AllocationRow&) const = default;
    };
    struct DeviationRow {
        QString label;
        QString icon;
        QColor iconColor;
        /// "3.4σ" when outside the tolerance; empty within it (a check mark shows).
        QString badge;
        bool operator==(const DeviationRow&) const = default;
    };
    struct ParameterRow {
        QString name;
        QString value;
        bool operator==(const ParameterRow&) const = default;
    };

    /// Most rows a detail lists of one kind; the rest are counted in a note.
    static constexpr qsizetype kMaxDetailRows = 20;

    /// `editor` is the session's store the runs read; null runs say what is missing.
    NovelFeaturesPanelModel(NovelFeaturesStore& store, EditorStore* editor, QObject* parent = nullptr);
    ~NovelFeaturesPanelModel() override;

    NovelFeaturesStore& store() const { return m_store; }
    EditorStore* editor() const;

    const std::optional<int>& filterTier() const { return m_filterTier; }
    void setFilterTier(std::optional<int> tier);
    /// The features that pass the filter, in catalogue order.
    QList<NovelFeatureID> visibleFeatures() const;

    /// Opens a feature's detail in place of the grid; none goes back to the grid.
    void open(std::optional<NovelFeatureID> feature);
    /// Runs `feature` on the session's store (the Run button and the details' actions).
    void run(NovelFeatureID feature);

    StatusLook status() const;
    CardLook card(NovelFeatureID feature) const;
    RunButtonLook runButton(NovelFeatureID feature) const;

    QList<ChannelRow> channelRows() const;
    QList<PersonaRow> personaRows() const;
    QList<RiskRow> riskRows() const;
    /// "0/4 fixed".
    QString fixedCountText() const;
    /// "Projected lift: +5.2%", or empty while there is no lift.
    QString liftText() const;
    QList<AllocationRow> allocationRows() const;
    /// The compliance report's overall score, 0.85 without a report.
    double energyCompliance() const;
    QList<DeviationRow> deviationRows() const;
    /// The sixteen parameters of the latest completed run's style DNA, by name;
    /// empty unless that run completed with one.
    QList<ParameterRow> styleParameterRows() const;
    /// The colour of the engine's progress line: orange while running, red after a
    /// failure, green after a success.
    QColor editLikeMessageColor() const;

    // Colour bands and texts, one rule each.
    /// "Showing 20 of 312" when a list had to be cut; empty otherwise.
    static QString overflowText(qsizetype shown, qsizetype total);
    /// A fraction as a whole percentage, truncated toward zero (0.29 reads "28%");
    /// "—" for a value that is not finite or has no whole-number percentage.
    static QString percentText(double fraction);
    /// Green above 0.7, orange above 0.4, red otherwise (and for NaN).
    static QColor scoreColor(double score);
    static QColor tierBadgeColor(int tier);
    static QColor tierSymbolColor(int tier);
    /// Green above 0.5, red otherwise.
    static QColor attentionColor(double attention);
    /// Red when the deviation from the target is above 0.15, else green.
    static QColor deviationColor(double deviation);
    /// Orange above 0.85, else green.
    static QColor allocationColor(double intensity);
    /// Green when applied, red above 0.75, else orange.
    static QColor riskColor(const RetentionRiskWithFix& entry);
    /// "Projected lift: +5.2%" for a lift of 0.052; empty for none (0 or less).
    static QString liftLine(double lift);
    /// "%.0f%%" of the severity (rounded): 0.126 reads "13%".
    static QString severityText(double severity);
    /// Red above 3σ, orange above 2σ, green otherwise.
    static QColor sigmaColor(double sigma);
    /// "%.1fσ" above 2σ; empty within tolerance.
    static QString sigmaBadge(double sigma);
    /// "#rrggbb" read as sRGB; white space and every "#" are ignored; black without digits.
    static QColor personaColor(const QString& hex);
    /// 12 reads "12.0", 0.45 "0.45", true "true", a text as it stands.
    static QString parameterText(const CodableValue& value);
    static QString fixSymbol(RetentionFixAction action);
    static QString channelIcon(EmotionalChannel channel);
    static QColor channelColor(EmotionalChannel channel);
    /// "Curiosity", …
    static QString channelLabel(EmotionalChannel channel);
    static QString dimensionIcon(EnergyDimension dimension);

Q_SIGNALS:
    /// The filter changed (the store announces its own changes).
    void changed();

private:
    NovelFeaturesStore& m_store;
    QPointer<EditorStore> m_editor;
    std::optional<int> m_filterTier;
};

} // namespace oryn
