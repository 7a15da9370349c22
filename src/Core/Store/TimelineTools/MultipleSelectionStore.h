#pragma once

#include "Core/Store/TimelineTools/SelectedClipInfo.h"
#include "Core/Store/TimelineTools/SelectionAction.h"

#include <QList>
#include <QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class ColorGradePresetStore;
class EditorStore;

/// One entry of an action's settings list: the value it applies and its name.
struct SelectionChoice {
    QString id;
    QString name;
    bool operator==(const SelectionChoice&) const = default;
};

/// The multiple selection panel's store: the editor's selected clips (timeline
/// order, gaps left out) and the batch actions on them. Apply Effect, Apply Color
/// Grade, Set Duration, Add Marker, Set Label, Detach Audio and Batch Rename each
/// change every listed clip they apply to in one named undo step; Export All
/// queues one render-queue export per clip through the exporter it was given.
/// Every report is counted from what changed. Removing a row takes the clip out
/// of the editor's selection. Main thread only.
class MultipleSelectionStore : public QObject {
    Q_OBJECT
public:
    /// Queues one export per clip id; how many were queued, or why none were.
    using ClipExports = std::function<std::expected<qsizetype, QString>(const QList<QString>& clipIDs)>;

    static constexpr qint64 kMinStartNumber = 1;
    static constexpr qint64 kMaxStartNumber = 999;

    explicit MultipleSelectionStore(EditorStore& store, QObject* parent = nullptr);
    ~MultipleSelectionStore() override;

    /// Export All runs through this; without it Export All is unavailable.
    void setClipExports(ClipExports exports);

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
    /// The frames a duration text names at `rate`, read as the toolbar reads it;
    /// none for another form or a length of zero.
    static std::optional<qint64> parseDuration(const QString& text, double rate);
    /// Why a duration text names a label `rate` cannot have (frames past the rate,
    /// minutes or seconds past 59), naming it; none for any other text.
    static std::optional<QString> durationRefusal(const QString& text, double rate);

    /// Apply Effect's list: the effects browser's rows the picture or the sound
    /// engine draws. `effectID` is the chosen row.
    static const QList<SelectionChoice>& effectChoices();
    QString effectID;
    /// Apply Color Grade's list: the user's saved grade presets, newest first.
    /// `gradeID` is the chosen preset; empty picks the first.
    QList<SelectionChoice> gradeChoices() const;
    QString gradeID;
    /// Set Label's list: the colour labels, "None" clearing the label.
    static const QList<SelectionChoice>& labelChoices();
    QString labelName = QStringLiteral("Red");

    const QString& status() const { return m_status; }

    /// Why the action cannot run on several clips here; empty when it can.
    QString unavailableReason(SelectionAction action) const;
    /// The new name of the clip at `index` of the list.
    QString renamedAt(qsizetype index) const;
    /// Runs the action on the listed clips and reports; closes the settings.
    void executeAction(SelectionAction action);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void report(const QString& status);
    void applyEffect(const QList<QString>& ids);
    void applyColorGrade(const QList<QString>& ids);
    void setLabel(const QList<QString>& ids);
    void exportAll(const QList<QString>& ids);

    EditorStore& m_store;
    std::shared_ptr<ColorGradePresetStore> m_presets;
    ClipExports m_exports;
    QList<SelectedClipInfo> m_clips;
    std::optional<SelectionAction> m_pending;
    qint64 m_startNumber = 1;
    QString m_status;
};

} // namespace oryn
