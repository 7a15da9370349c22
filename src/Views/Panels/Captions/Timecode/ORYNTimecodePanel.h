#pragma once

#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;
class TimecodeStore;

/// The burn-in preview: the preview frame's timecode on a dark box, placed at the
/// top, middle or bottom as the burn-in's position says, in its colours and at half
/// its size.
class TimecodeBurnInPreview : public QWidget {
    Q_OBJECT

public:
    explicit TimecodeBurnInPreview(const TimecodeStore& store, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    /// Where the text's box is drawn in the widget now (tests look at it).
    QRectF textBoxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TimecodeStore& m_store;
};

/// The floating tool panel that sets up a timecode burn-in for the selected clip and
/// a countdown leader for the timeline. Owns a fresh TimecodeStore, so every opening
/// starts from the defaults; takes the current timeline's exact rate from the editor
/// store when built and whenever it changes; reports back only through its two
/// callbacks.
class ORYNTimecodePanel : public QWidget {
    Q_OBJECT

public:
    using ApplyBurnIn = std::function<void(const TimecodeBurnInSettings&)>;
    using InsertLeader = std::function<void(const CountdownLeaderSettings&)>;

    /// The frame the panel host gives this panel.
    static FloatingPanelLook look();

    ORYNTimecodePanel(EditorStore* store, ApplyBurnIn onApplyBurnIn, InsertLeader onInsertLeader,
                      QWidget* parent = nullptr);
    ~ORYNTimecodePanel() override;

    TimecodeStore& tcStore() const { return *m_tc; }
    /// Pushes pending state into the controls now.
    void syncNow();

private:
    QWidget* buildBurnInSection();
    QWidget* buildBurnInGroup(QWidget* section);
    void addFormatAndPosition(QVBoxLayout* group);
    void addTextLook(QVBoxLayout* group);
    void addOffsetRow(QVBoxLayout* group);
    void addSourceSwitches(QVBoxLayout* group);
    QWidget* buildLeaderSection();
    void takeFrameRate();
    void sync();

    QPointer<EditorStore> m_store;
    TimecodeStore* m_tc;
    ApplyBurnIn m_onApplyBurnIn;
    InsertLeader m_onInsertLeader;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;

    QLabel* m_headerTimecode = nullptr;
    TimecodeBurnInPreview* m_preview = nullptr;
    QComboBox* m_formatPicker = nullptr;
    QWidget* m_burnInGroup = nullptr;
    QAbstractButton* m_applyButton = nullptr;
    QWidget* m_leaderGroup = nullptr;
    QAbstractButton* m_insertButton = nullptr;
};

} // namespace oryn
