#pragma once

#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace oryn {

class BoundSlider;
class BoundToggle;
class EditorStore;
class SyncCoalescer;
class TimecodeGeneratorStore;

/// The floating tool panel in which the user composes a timecode overlay and applies
/// it to the selected clip. Owns a fresh TimecodeGeneratorStore (every opening starts
/// from the defaults), never changes the document itself and hands the finished
/// configuration to `onApplyTimecode`. Drop-frame counting is offered only while the
/// current timeline runs at 29.97 or 59.94.
class ORYNTimecodeGeneratorPanel : public QWidget {
    Q_OBJECT

public:
    using ApplyTimecode = std::function<void(const TimecodeOverlayConfig&)>;

    /// The frame the panel host gives this panel.
    static FloatingPanelLook look();

    ORYNTimecodeGeneratorPanel(EditorStore* store, ApplyTimecode onApplyTimecode, QWidget* parent = nullptr);
    ~ORYNTimecodeGeneratorPanel() override;

    TimecodeGeneratorStore& tcStore() const { return *m_tc; }
    void syncNow();
    /// Runs the apply step: applying on, the callback with a copy, applying off.
    void apply();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildModeSection();
    QWidget* buildPositionSection();
    QWidget* buildStyleSection();
    void editConfig(const std::function<void(TimecodeOverlayConfig&)>& change, bool refreshPreview);
    bool dropFrameOffered() const;
    void sync();

    QPointer<EditorStore> m_store;
    TimecodeGeneratorStore* m_tc;
    ApplyTimecode m_onApplyTimecode;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;

    QLabel* m_preview = nullptr;
    QLineEdit* m_customText = nullptr;
    QWidget* m_secondaryRow = nullptr;
    QComboBox* m_secondaryPicker = nullptr;
    BoundToggle* m_dropFrame = nullptr;
    QList<QAbstractButton*> m_positionCells;
    QWidget* m_opacityRow = nullptr;
    QAbstractButton* m_applyButton = nullptr;
};

} // namespace oryn
