#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oryn {

/// Texts and colour choices of the small kit widgets that do not need a widget to test.
struct KitTextRules {
    /// tooltip, then ": reason" when disabled, then " (shortcut)" when there is one.
    static QString toolbarFullTooltip(const QString& tooltip, const std::optional<QString>& disabledReason,
                                      const QString& shortcut);
    /// The toggle's help: its tooltip, or "Hide panel"/"Show panel" by `active` when empty.
    static QString toolbarToggleHelp(const QString& tooltip, bool active);
    /// "<n> operation[s] · <title>".
    static QString draftSummary(qsizetype operationCount, const QString& title);
    /// The metric tile's trend percentage: |trunc(trend × 100)| followed by "%"; "—%" when
    /// the trend is not finite or too large for 64 bits.
    static QString trendPercent(double trend);
    static bool trendIsUp(double trend) { return trend >= 0; }
    static QString keyframeHelp(bool hasKeyframeAtPlayhead);
    /// HUD read-outs.
    static QString hudFps(double fps);
    static QString hudMemory(double memoryMB);
    static QString hudAI(double lastAIInferenceMs);
    static QColor hudFpsColor(double fps);
};

/// How an AI edit result is shown: symbol, symbol colour and border colour.
struct AIResultToastLook {
    QString symbol;
    QColor symbolColor;
    QColor borderColor;

    /// First match wins: failure; affected and skipped clips; affected clips; otherwise.
    static AIResultToastLook classify(bool success, qsizetype affectedCount, qsizetype skippedCount);

    static QColor platformRed();
    static QColor platformYellow();
    static QColor platformGreen();
};

} // namespace oryn
