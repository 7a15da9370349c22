#pragma once

#include <QStringList>
#include <QWidget>

namespace oryn {

/// Capsules naming the timeline view modes that are on: "Fixed", "Monitor",
/// "Scopes" and "+n lanes". Read-only; empty (and no size) when none is on.
class ORYNActiveTimelineBadges : public QWidget {
    Q_OBJECT
public:
    explicit ORYNActiveTimelineBadges(QWidget* parent = nullptr);
    void setInputs(bool fixedPlayheadEnabled, bool monitorEnabled, bool scopesEnabled, qint64 extraLanes);
    const QStringList& texts() const { return m_texts; }

private:
    QStringList m_texts;
};

} // namespace oryn
