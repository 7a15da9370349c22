#pragma once

#include "Core/CreatorStyle/StyleDNAMetrics.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
class LearningModuleStore;

/// A learning module that fits the cut clearly better than the active one.
struct StyleDNASuggestion {
    QString key;
    QString displayName;
    QString icon;
    double matchScore = 0;
    bool operator==(const StyleDNASuggestion&) const = default;
};

/// Everything the style DNA card draws: the cut and the target on the six axes,
/// the target's name, the match score and a better-fitting module, if any.
struct StyleDNADrawing {
    StyleDNAMetrics current;
    StyleDNAMetrics target;
    QString targetLabel;
    double score = 0;
    std::optional<StyleDNASuggestion> suggestion;
    bool operator==(const StyleDNADrawing&) const = default;
};

/// The data behind the style DNA card, over the editor store (may be null: no
/// timeline) and the learning-module store. It is worked out again only after
/// one of them published a change, at the next read, so repaints cost nothing.
/// Main thread only.
class StyleDNAViewModel : public QObject {
    Q_OBJECT

public:
    StyleDNAViewModel(EditorStore* editor, LearningModuleStore& learning, QObject* parent = nullptr);

    /// The current drawing, worked out again when a store changed since the last read.
    const StyleDNADrawing& drawing() const;
    /// How many times the drawing was worked out, for tests of the caching.
    int computeCount() const { return m_computeCount; }

    /// Makes the suggested module active; nothing without a suggestion.
    void switchToSuggestion();

    /// The drawing of the stores as they are now.
    static StyleDNADrawing compute(const EditorStore* editor, const LearningModuleStore& learning);

    /// "73% match": the score × 100 truncated.
    static QString scoreText(double score);
    /// green from 0.8, yellow from 0.6, else aiPurple.
    static QColor scoreColor(double score);
    /// "Done" under 5 points apart, else "+12%" or "-30%".
    static QString gapLabel(double gap);
    /// green under 5 points apart, yellow under 20, else aiPurple.
    static QColor gapColor(double gap);
    /// "PACE", "LOUD", "BROLL", "WARM", "HOOK", "DUCK".
    static QString shortLabel(StyleDNAMetrics::Dimension dimension);
    /// A value placed on the radar: 0…1, with NaN as 0.
    static double radarValue(double value);
    /// A bar's width on a track `width` wide: never under 2, never past the track.
    static double barWidth(double value, double width);

Q_SIGNALS:
    /// A store published a change; the next drawing() is worked out afresh.
    void changed();

private:
    void invalidate();

    QPointer<EditorStore> m_editor;
    LearningModuleStore& m_learning;
    mutable StyleDNADrawing m_drawing;
    mutable bool m_dirty = true;
    mutable int m_computeCount = 0;
};

} // namespace oryn
