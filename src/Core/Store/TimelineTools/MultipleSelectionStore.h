#pragma once

#include "Core/Store/TimelineTools/SelectedClipInfo.h"
#include "Core/Store/TimelineTools/SelectionAction.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// The multiple selection panel's store: the editor's selected clips (timeline
/// order, gaps left out) and the batch actions on them. Set Duration, Add Marker,
/// Detach Audio and Batch Rename each change every listed clip in one undo step;
/// the other actions are unavailable here and say why. Removing a row takes the
/// clip out of the editor's selection. Main thread only.
class MultipleSelectionStore : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMinStartNumber = 1;
    static constexpr qint64 kMaxStartNumber = 999;

    explicit MultipleSelectionStore(EditorStore& store, QObject* parent = nullptr);

    const QList<SelectedClipInfo>& selectedClips() const { return m_clips; }
    void remove(const QString& clipID);

    const std::optional<SelectionAction>& pendingAction() const { return m_pending; }
    void setPendingAction(std::optional<SelectionAction> action);

    QString renamePrefix;
    QString renameSuffix;
    qint64 renameStartNum() const { return m_startNumber; }
    void setRenameStartNum(qint64 number);
    /// "HH:MM:SS" or "HH:MM:SS:FF" at the timeline's rate.
    QString newDuration = QStringLiteral("00:00:05");

    const QString& status() const { return m_status; }

    /// Why the action cannot run on several clips here; empty when it can.
    static QString unavailableReason(SelectionAction action);
    /// The new name of the clip at `index` of the list.
    QString renamedAt(qsizetype index) const;
    /// Runs the action on the listed clips and reports; closes the settings.
    void executeAction(SelectionAction action);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void report(const QString& status);

    EditorStore& m_store;
    QList<SelectedClipInfo> m_clips;
    std::optional<SelectionAction> m_pending;
    qint64 m_startNumber = 1;
    QString m_status;
};

} // namespace oryn
