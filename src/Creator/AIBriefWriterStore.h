#pragma once

#include "Creator/ProductionBrief.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

/// The brief writer panel's inputs and its last generated production brief. One
/// per open panel; nothing is saved.
///
/// Main thread only; changed() follows every change.
class AIBriefWriterStore : public QObject {
    Q_OBJECT

public:
    /// `now` stamps generated briefs (the system clock when empty).
    explicit AIBriefWriterStore(std::function<QDateTime()> now = {}, QObject* parent = nullptr);

    static const QStringList& toneOptions();
    static const QStringList& platformOptions();
    static const QStringList& budgetOptions();

    const std::optional<ProductionBrief>& brief() const { return m_brief; }
    /// "New Brief": none (the inputs stay).
    void clearBrief();
    bool isGenerating() const { return m_isGenerating; }

    QString projectName;
    QString logline;
    QString targetAudience;
    QString selectedTone;
    QString selectedPlatform;
    /// Whole minutes from 1 to 60 in the panel.
    double targetDurationMinutes = 10.0;
    QString budget;

    /// Builds the brief from the inputs by fixed rules and publishes it.
    void generate();
    /// The brief as Markdown; empty without one.
    QString exportText() const;

Q_SIGNALS:
    void changed();

private:
    std::function<QDateTime()> m_now;
    std::optional<ProductionBrief> m_brief;
    bool m_isGenerating = false;
};

} // namespace oryn
