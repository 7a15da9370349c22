#pragma once

#include "Media/Viewer/ViewerPanelInputs.h"
#include "Views/Editor/Viewer/ORYNAudioLevelMeter.h"

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QToolButton;

namespace oryn {

class ViewerPanelState;
class ViewerTimecodeDisplay;

/// The bar under the viewer picture: layout, on-screen control and guide
/// switches on the left; the transport and timecode in the centre; the level
/// meter, save frame, zoom and focus on the right. Every action leaves through
/// the panel's callbacks; the guide switches write the panel's state.
class ORYNTransportControls : public QWidget {
    Q_OBJECT
public:
    struct Values {
        bool isPlaying = false;
        double playbackRate = 1;
        QString timecode;
        int zoom = 100;
        ORYNViewerMode viewerMode = ORYNViewerMode::program;
        bool isFocused = false;
        ViewerOSCMode oscMode = ViewerOSCMode::none;
        std::optional<QString> sourceTimecode;
        bool loopEnabled = false;
        bool operator==(const Values&) const = default;
    };

    ORYNTransportControls(ViewerPanelState& state, ORYNAudioLevelMeter::LevelSource levels, Scheduler& scheduler,
                          QWidget* parent = nullptr);
    /// Pushes new values; the controls are rebuilt only when something they show
    /// changed or `callbacksVersion` differs from the last one.
    void setValues(const Values& values, const ViewerPanelCallbacks& callbacks, quint64 callbacksVersion);

    /// Buttons by tooltip (for tests and accessibility checks); null when absent.
    QAbstractButton* button(const QString& tooltip) const;
    ViewerTimecodeDisplay* timecodeDisplay() const { return m_timecode; }
    ORYNAudioLevelMeter* meter() const { return m_meter; }
    QSize sizeHint() const override { return {720, 34}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuildLeft();
    /// Shows the left group only while the bar has room for all three groups.
    void fitGroups();
    void rebuildCentre();
    void rebuildRight();

    ViewerPanelState& m_state;
    Scheduler& m_scheduler;
    Values m_values;
    ViewerPanelCallbacks m_callbacks;
    QHBoxLayout* m_left = nullptr;
    QWidget* m_meterDivider = nullptr;
    QHBoxLayout* m_centreButtons = nullptr;
    QHBoxLayout* m_rightButtons = nullptr;
    ViewerTimecodeDisplay* m_timecode = nullptr;
    ORYNAudioLevelMeter* m_meter = nullptr;
    bool m_savedFlash = false;
    bool m_built = false;
    quint64 m_callbacksVersion = 0;
};

} // namespace oryn
