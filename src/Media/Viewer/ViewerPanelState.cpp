/*
 * Changes the viewer panel's view switches in place, then emits changed() so that listeners read
 * the new values from the public fields. Hover, guide clearing and the external split request stay
 * silent when they alter nothing; the other setters emit on each call.
 */
#include "Media/Viewer/ViewerPanelState.h"

#include "Media/Viewer/ViewerPresentation.h"

namespace oryn {

ViewerPanelState::ViewerPanelState(QObject* parent)
    : QObject(parent)
{
}

// Takes a member pointer, so toggle(&ViewerPanelState::showGrid) flips showGrid on this object.
void ViewerPanelState::toggle(bool ViewerPanelState::*flag)
{
    this->*flag = !(this->*flag);
    Q_EMIT changed();
}

void ViewerPanelState::pickAspectGuide(ORYNAspectGuide guide)
{
    aspectGuide = viewer::toggledAspectGuide(aspectGuide, guide);
    Q_EMIT changed();
}

void ViewerPanelState::clearAspectGuide()
{
    if (!aspectGuide)
        return;
    aspectGuide.reset();
    Q_EMIT changed();
}

void ViewerPanelState::setHovered(bool hovered)
{
    if (hovered == viewerHovered)
        return;
    viewerHovered = hovered;
    Q_EMIT changed();
}

void ViewerPanelState::setComparisonMode(ORYNComparisonMode mode)
{
    comparisonMode = mode;
    if (mode == ORYNComparisonMode::none)
        showGradeSplit = false;
    Q_EMIT changed();
}

void ViewerPanelState::toggleGradeSplit()
{
    showGradeSplit = !showGradeSplit;
    Q_EMIT changed();
}

void ViewerPanelState::dragSplitTo(double x, double width)
{
    comparisonSplitX = viewer::clampedSplitFraction(x, width);
    Q_EMIT changed();
}

void ViewerPanelState::setExternalGradeSplit(bool value)
{
    const bool first = !m_externalGradeSplit.has_value();
    const bool differs = m_externalGradeSplit != value;
    m_externalGradeSplit = value;
    // Compares with the previous request, not only with the current split: after requests false
    // then true, a user who switches the split off keeps it off while true is repeated.
    if (first || !differs || showGradeSplit == value)
        return;
    showGradeSplit = value;
    Q_EMIT changed();
}

} // namespace oryn
