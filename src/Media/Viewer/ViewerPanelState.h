#pragma once

#include "Media/Viewer/ViewerOptions.h"

#include <QObject>

#include <optional>

namespace oryn {

/// The viewer panel's own viewing aids: guide switches, comparison, grade split
/// and hover. Never saved; a new panel starts with everything off.
///
/// Rules: choosing comparison `none` also turns the grade split off; a change of
/// the external grade split request sets the grade split to the new value (the
/// value the panel is first shown with is not copied).
class ViewerPanelState : public QObject {
    Q_OBJECT
public:
    explicit ViewerPanelState(QObject* parent = nullptr);

    bool showSafeArea = false;
    bool showGrid = false;
    bool showCrosshair = false;
    bool showHorizon = false;
    std::optional<ORYNAspectGuide> aspectGuide;
    bool viewerHovered = false;
    bool showGradeSplit = false;
    ORYNComparisonMode comparisonMode = ORYNComparisonMode::none;
    double comparisonSplitX = 0.5;

    void toggle(bool ViewerPanelState::*flag);
    void pickAspectGuide(ORYNAspectGuide guide);
    void clearAspectGuide();
    void setHovered(bool hovered);
    void setComparisonMode(ORYNComparisonMode mode);
    void toggleGradeSplit();
    void dragSplitTo(double x, double width);
    /// The editor's grade split request; only changes after the first call take effect.
    void setExternalGradeSplit(bool value);

Q_SIGNALS:
    void changed();

private:
    std::optional<bool> m_externalGradeSplit;
};

} // namespace oryn
