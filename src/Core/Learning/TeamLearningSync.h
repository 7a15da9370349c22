#pragma once

#include "Core/Learning/TeamLearningModule.h"

#include <QObject>

namespace oryn {

/// The organisation modules known to this user and whether a synchronisation is
/// running. No service feeds it yet: it starts empty and idle, and only tells its
/// observers when a field is set. Main thread only.
class TeamLearningSync : public QObject {
    Q_OBJECT
public:
    explicit TeamLearningSync(QObject* parent = nullptr);

    const QList<TeamLearningModule>& teamModules() const { return m_teamModules; }
    void setTeamModules(const QList<TeamLearningModule>& modules);
    bool isSyncing() const { return m_isSyncing; }
    void setSyncing(bool syncing);

Q_SIGNALS:
    void changed();

private:
    QList<TeamLearningModule> m_teamModules;
    bool m_isSyncing = false;
};

} // namespace oryn
