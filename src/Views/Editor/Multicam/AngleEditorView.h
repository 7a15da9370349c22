#pragma once

#include "Core/Models/Timeline/MulticamClipGroup.h"
#include "Views/Components/SyncCoalescer.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oryn {

class AngleCard;
class EditorStore;
class PanelButton;
class SwitchMarkerTimeline;
class ThumbnailCache;

/// The modal editor of one multicam group: the angle cards (select, make active,
/// delete), automatic sync run by the host, the cuts strip and Cancel / Apply
/// Cuts. Every change is written through the group binding at once as the whole
/// group; the editor keeps no draft, so Cancel only closes.
class AngleEditorView : public QWidget {
    Q_OBJECT
public:
    /// The sync the host performs; the editor shows "Syncing…" until the future finishes.
    using SyncAction = std::function<QFuture<void>()>;

    AngleEditorView(Binding<MulticamClipGroup> group, ThumbnailCache* thumbnailCache,
                    QMap<QString, QList<float>> waveformAmplitudes, SyncAction onSync,
                    std::function<void(const QList<MulticamSwitchMarker>&)> onApplySwitches,
                    std::function<void()> onClose, QWidget* parent = nullptr);

    /// A binding to the group `groupID` of the store's current timeline whose every
    /// write is one undo step "Edit Multicam Group". Reading it without such a
    /// group gives an empty group.
    static Binding<MulticamClipGroup> storeBinding(EditorStore& store, const QString& groupID);

    /// Re-reads the group (after an undo, or when the host changed it).
    void refresh();
    const std::optional<QString>& selectedAngleID() const { return m_selected; }
    bool isSyncing() const { return m_syncing; }
    bool showAddAngle() const { return m_showAddAngle; }
    PanelButton* syncButton() const { return m_syncButton; }
    PanelButton* addAngleButton() const { return m_addAngle; }
    PanelButton* cancelButton() const { return m_cancel; }
    PanelButton* applyButton() const { return m_apply; }
    SwitchMarkerTimeline* cutsStrip() const { return m_cuts; }
    QList<AngleCard*> cards() const { return m_cards; }
    QString cutCountText() const;
    QString footerText() const;

    /// Removes an angle as a card's delete does (one write, two when it was active).
    void removeAngle(const QString& angleID);

private:
    void rebuildCards();
    void restyleSync();
    void write(const MulticamClipGroup& group);

    Binding<MulticamClipGroup> m_group;
    SyncAction m_onSync;
    std::function<void(const QList<MulticamSwitchMarker>&)> m_onApply;
    std::function<void()> m_onClose;
    std::optional<QString> m_selected;
    bool m_syncing = false;
    bool m_showAddAngle = false;
    qint64 m_playhead = 0;
    QWidget* m_cardRow = nullptr;
    QList<AngleCard*> m_cards;
    QLabel* m_name = nullptr;
    QLabel* m_cutCount = nullptr;
    QLabel* m_footer = nullptr;
    PanelButton* m_addAngle = nullptr;
    PanelButton* m_syncButton = nullptr;
    PanelButton* m_cancel = nullptr;
    PanelButton* m_apply = nullptr;
    SwitchMarkerTimeline* m_cuts = nullptr;
};

} // namespace oryn
