#pragma once

#include "Creator/ShotBreakdownItem.h"

#include <QList>
#include <QObject>
#include <QString>

namespace oryn {

/// The script breaker panel's state: the pasted script, its shot list and the
/// "Accepted Only" filter. One per open panel; nothing is saved.
///
/// Main thread only; changed() follows every change.
class AIScriptBreakerStore : public QObject {
    Q_OBJECT

public:
    explicit AIScriptBreakerStore(QObject* parent = nullptr);

    const QString& scriptText() const { return m_scriptText; }
    void setScriptText(const QString& text);
    const QList<ShotBreakdownItem>& shots() const { return m_shots; }
    /// "Re-break" empties the list; the total stays until the next breakdown.
    void setShots(QList<ShotBreakdownItem> shots);
    bool isBreaking() const { return m_isBreaking; }
    /// Sum of the durations of the last breakdown's shots.
    double totalEstimatedDuration() const { return m_totalEstimatedDuration; }
    bool showOnlyAccepted() const { return m_showOnlyAccepted; }
    void setShowOnlyAccepted(bool only);
    qsizetype acceptedCount() const;

    void setAccepted(const QString& shotID, bool accepted);
    void setShotType(const QString& shotID, ShotBreakdownItem::ShotType type);

    /// Replaces the shot list with one shot per non-blank line (at most 20); an
    /// empty script changes nothing.
    void breakScript();

Q_SIGNALS:
    void changed();

private:
    ShotBreakdownItem* find(const QString& shotID);

    QString m_scriptText;
    QList<ShotBreakdownItem> m_shots;
    bool m_isBreaking = false;
    double m_totalEstimatedDuration = 0;
    bool m_showOnlyAccepted = false;
};

} // namespace oryn
