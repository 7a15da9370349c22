#pragma once

#include "Core/Models/Timeline/AuditionGroup.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class Scheduler;

/// The audition panel's view state over the store's audition groups: which group
/// is shown and the short "Done" form of Finalize. Every edit is one of the store's
/// audition operations (each one named undo step). The reset of "Done" runs 1.5 s
/// after each press on the given scheduler; a reset that fires after the model is
/// gone does nothing. Main thread.
class AuditionPanelModel : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kDoneMs = 1500;

    AuditionPanelModel(EditorStore& store, Scheduler& scheduler, QObject* parent = nullptr);
    ~AuditionPanelModel() override;

    /// The current timeline's groups in creation order; empty without a timeline.
    QList<AuditionGroup> groups() const;
    const std::optional<QString>& selectedGroupID() const { return m_selectedGroupID; }
    void selectGroup(const QString& id);
    /// The shown group: the selected one (none when it is gone), else the first.
    std::optional<AuditionGroup> activeGroup() const;
    bool finalizeConfirmed() const { return m_finalizeConfirmed; }
    bool canCreate() const;

    /// "N group(s)", "N take(s)" and the cycle bar's "Take n · <id>" (or "—").
    static QString groupCountText(qsizetype n);
    static QString takeCountText(qsizetype n);
    static QString takeLabel(const AuditionGroup& group);

    void create();
    void previousTake();
    void nextTake();
    void pickTake(qint64 index);
    void finalize();

Q_SIGNALS:
    void changed();

private:
    void storeChanged();

    EditorStore& m_store;
    Scheduler& m_scheduler;
    std::optional<QString> m_selectedGroupID;
    qsizetype m_groupCount = 0;
    bool m_finalizeConfirmed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace oryn
