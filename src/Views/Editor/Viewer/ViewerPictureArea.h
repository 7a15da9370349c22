#pragma once

#include "Core/Models/Timeline/Transform.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Media/Viewer/ViewerFrame.h"
#include "Media/Viewer/ViewerOSCSession.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QToolButton;

namespace oryn {

class ViewerPanelState;
class ORYNAIAnalysisOverlay;

/// The viewer's picture area: the current frame fitted on black and, over it in
/// a fixed order, the badges, framing guides, comparison aids, on-screen
/// controls and the AI analysis card. It paints what it is given; its only state
/// is the current gesture and the grade split position.
///
/// With the grade split or a comparison mode on, the part labelled "ORIGINAL"
/// shows the frame without its grade and the part labelled "GRADE" the graded
/// frame, so the comparison is of real pictures.
class ViewerPictureArea : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool hasSource = false;
        bool isBuilding = false;
        QList<TitleOverlay> titles;
        bool isPlaying = false;
        double playbackRate = 1;
        QString resolutionTag;
        std::optional<QString> nowPlayingClipName;
        bool gradesBypassEnabled = false;
        QString styleOverrideLabel;
        ViewerOSCMode oscMode = ViewerOSCMode::none;
        std::optional<Transform> oscTransform;
        double projectWidth = 1920;
        double projectHeight = 1080;
        bool aiAnalysisRunning = false;
        QString aiAnalysisLabel;
        double aiAnalysisProgress = 0;
    };
    struct Callbacks {
        std::function<void(const Transform&)> onOSCTransformChange;
        std::function<void()> onOSCGestureEnd;
        std::function<void()> onOSCDismiss;
        std::function<void()> onStopAI;
    };

    ViewerPictureArea(ViewerPanelState& state, Callbacks callbacks, QWidget* parent = nullptr);
    ~ViewerPictureArea() override;

    void setInputs(Inputs inputs);
    void setFrame(ViewerFrame frame);
    const ViewerFrame& frame() const { return m_frame; }
    const Inputs& inputs() const { return m_inputs; }
    double gradeSplitFraction() const { return m_gradeSplit; }
    /// The rectangle the picture is drawn in (aspect-fit), empty without a picture.
    QRectF pictureRect() const;
    /// The comparison toolbar's two buttons (shown while hovered).
    QToolButton* comparisonMenuButton() const { return m_compareMenu; }
    QToolButton* gradeSplitButton() const { return m_gradeSplitButton; }
    ORYNAIAnalysisOverlay* analysisOverlay() const { return m_analysis; }
    /// Moves every running fade to its end (renders for review, tests).
    void finishAnimations();

    QSize sizeHint() const override { return {640, 360}; }
    QSize minimumSizeHint() const override { return {160, 90}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    enum class Gesture { none, osc, splitGuide, gradeSplit };
    void syncChildren();
    void paintPicture(QPainter& p);
    void paintBadges(QPainter& p);
    void paintGuides(QPainter& p);
    void paintComparison(QPainter& p);
    void paintGradeSplit(QPainter& p);
    void paintTitles(QPainter& p);
    bool oscShown() const;
    /// Seconds on the view's animation clock.
    double now() const;
    /// Hands the fading layers their new state and runs the animation tick while one moves.
    void updateFades();
    void tick();

    struct Fades;

    ViewerPanelState& m_state;
    Callbacks m_callbacks;
    Inputs m_inputs;
    ViewerFrame m_frame;
    ViewerOSCSession m_session;
    Gesture m_gesture = Gesture::none;
    QPointF m_pressPoint;
    bool m_splitDragStarted = false;
    double m_gradeSplit = 0.5;
    bool m_lastGradeSplitShown = false;
    QRectF m_badgeClose;
    QToolButton* m_compareMenu = nullptr;
    QToolButton* m_gradeSplitButton = nullptr;
    ORYNAIAnalysisOverlay* m_analysis = nullptr;
    std::unique_ptr<Fades> m_fades;
    std::optional<Transform> m_lastOSCTransform;
    QElapsedTimer m_clock;
    double m_clockOffset = 0;
    QTimer* m_tick = nullptr;
};

} // namespace oryn
