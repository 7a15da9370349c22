#pragma once

#include "Core/Activity/ActivityEntry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace oryn {

/// The short in-memory record of what happened since the application started:
/// imports, AI actions, edits, files written out and failures. Features append
/// with log(); the activity sheet shows `entries`. Nothing is saved, so a new
/// launch starts empty. Not tied to a project.
///
/// Main thread only; every change of `entries` is announced.
class ActivityCenter : public QObject {
    Q_OBJECT

public:
    /// The most entries kept; logging beyond it drops the oldest.
    static constexpr qsizetype kCap = 50;

    /// `now` stamps new entries (the system clock when empty).
    explicit ActivityCenter(std::function<QDateTime()> now = {}, QObject* parent = nullptr);

    /// The process-wide log: the substitute when one is set, otherwise one made
    /// on first use.
    static ActivityCenter& shared();
    /// Substitutes `center` (not owned; it must outlive its use), for tests;
    /// nullptr restores the default one.
    static void setShared(ActivityCenter* center);

    /// Newest first.
    const QList<ActivityEntry>& entries() const { return m_entries; }

    /// Puts a new entry (fresh id, current time) at the front, keeping the newest
    /// kCap. Any strings are taken as they are, empty ones included.
    void log(ActivityEntry::Kind kind, const QString& title, const QString& detail);
    /// Empties the log (the sheet's Clear).
    void clear();

Q_SIGNALS:
    /// Any published field was set (here only `entries`).
    void changed();
    void entriesChanged();

private:
    std::function<QDateTime()> m_now;
    QList<ActivityEntry> m_entries;
};

} // namespace oryn
