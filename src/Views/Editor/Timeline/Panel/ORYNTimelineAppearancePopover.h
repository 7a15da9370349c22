#pragma once

#include "TimelineCanvas/ORYNClipAppearancePreset.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class PanelButton;

/// The callbacks of the appearance popover; the optional ones may be empty.
struct TimelineAppearanceActions {
    std::function<void()> onToggleWaveforms;
    std::function<void()> onToggleThumbnails;
    std::function<void()> onToggleClipNames;
    std::function<void(ORYNClipAppearancePreset)> onSetClipAppearance;
    std::function<void(ORYNClipHeightMode)> onSetClipHeight;
    std::function<void()> onCycleClipHeight;
    std::function<void()> onDismiss;
};

/// The clip display layers, the five appearance presets and the three clip
/// heights. It shows what it is given and reports every choice; its own
/// "Transitions" and "Role Coloring" marks start on and reach nobody.
class ORYNTimelineAppearancePopover : public QWidget {
    Q_OBJECT
public:
    ORYNTimelineAppearancePopover(bool showWaveforms, bool showThumbnails, bool showClipNames,
                                  ORYNClipHeightMode clipHeightMode, TimelineAppearanceActions actions,
                                  QWidget* parent = nullptr);
    void setInputs(bool showWaveforms, bool showThumbnails, bool showClipNames, ORYNClipHeightMode clipHeightMode);
    /// Switch rows: waveforms, thumbnails, names, transitions, role colouring.
    QList<PanelButton*> switchRows() const { return m_switches; }
    QList<PanelButton*> presetButtons() const { return m_presets; }
    QList<PanelButton*> heightButtons() const { return m_heights; }
    bool showTransitions() const { return m_showTransitions; }
    bool roleColoring() const { return m_roleColoring; }

private:
    void restyle();

    bool m_showWaveforms;
    bool m_showThumbnails;
    bool m_showClipNames;
    ORYNClipHeightMode m_height;
    TimelineAppearanceActions m_actions;
    bool m_showTransitions = true;
    bool m_roleColoring = true;
    QList<PanelButton*> m_switches;
    QList<PanelButton*> m_presets;
    QList<PanelButton*> m_heights;
};

} // namespace oryn
