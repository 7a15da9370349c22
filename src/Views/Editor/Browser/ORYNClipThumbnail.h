#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Platform/Foundation/Scheduler.h"
#include "Views/Editor/Browser/BrowserPainting.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QMenu;

namespace oryn {

/// One media asset as a tile of the browser's filmstrip and grid: a poster frame
/// that skims the asset's filmstrip under the pointer and steps through three
/// positions while the pointer rests, badges (duration, resolution, favourite,
/// quality, timeline use, colour label), a "Use" button in the top-trailing corner
/// while hovered (in place of the resolution badge), a context
/// menu, and a drag that carries the asset id.
///
/// The tile does no media work: the frames are ready images from the thumbnail
/// cache. It holds only hover state; everything else comes in through
/// setProperties() and every action leaves through a callback.
class ORYNClipThumbnail : public QWidget {
    Q_OBJECT
public:
    struct Properties {
        std::optional<QString> dragID;
        QString name;
        QString duration;
        bool isSelected = false;
        bool isFavorite = false;
        bool isAudio = false;
        std::optional<QList<QImage>> thumbnailFrames;
        std::optional<ClipQualityReport> qualityReport;
        QString resolution;
        QString codec;
        bool isUsedInTimeline = false;
        qint64 usedCount = 0;
        double cellHeight = 52;
        std::optional<QString> colorLabel;
        std::function<void()> onTap;
        std::function<void()> onDoubleTap;
        std::function<void()> onToggleFavorite;
        std::function<void()> onRevealInFinder;
    };

    /// Height of the name line under the picture (spacing included).
    static constexpr int kNameLineHeight = 16;
    static constexpr qint64 kCycleStepMs = 800;

    explicit ORYNClipThumbnail(Properties properties, Scheduler& scheduler = Scheduler::shared(),
                               QWidget* parent = nullptr);
    ~ORYNClipThumbnail() override;

    void setProperties(Properties properties);
    const Properties& properties() const { return m_props; }

    bool hovered() const { return m_hovered; }
    double hoverProgress() const { return m_hoverProgress; }
    int hoverCyclePhase() const { return m_phase; }
    bool isScrubActive() const { return m_scrubbing; }
    bool isCycling() const { return m_cycleTask != 0; }
    /// The index into the frames the picture shows now; none without frames.
    std::optional<qsizetype> displayFrameIndex() const;
    /// The picture area and the "Use" button, in widget coordinates.
    QRectF pictureRect() const;
    QRectF useButtonRect() const;
    /// The help text of the timeline-use badge ("Used in timeline", "Used 3 times in timeline").
    QString usedBadgeToolTip() const;
    /// A fresh context menu (the caller owns it).
    QMenu* makeContextMenu(QWidget* parent);

    /// The pure frame choice: resting n/3, scrubbing under the pointer, cycling 0/33/66 %.
    static std::optional<qsizetype> frameIndex(qsizetype frameCount, bool hovered, bool scrubbing, double progress,
                                               int phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The parts of a tile's picture, painted in this order.
    void paintPicture(QPainter& p, const QRectF& pic, double deviceScale);
    void paintEdge(QPainter& p, const QRectF& pic);
    void paintBadges(QPainter& p, const QRectF& pic);
    void paintUseButton(QPainter& p);
    void paintName(QPainter& p, const QRectF& pic);
    void setHovered(bool hovered);
    void startHoverCycle();
    void stopHoverCycle();
    void cycleStep();
    QRectF usedBadgeRect() const;
    const QImage& pictureAtDeviceSize(const QImage& frame, QSize deviceSize);

    Properties m_props;
    Scheduler& m_scheduler;
    ORYNOptionalAssetDragModifier m_drag;
    bool m_hovered = false;
    double m_hoverProgress = 0;
    int m_phase = 0;
    bool m_scrubbing = false;
    Scheduler::TaskId m_cycleTask = 0;
    bool m_pressed = false;
    /// The frame on show, cropped and scaled once to the picture's device pixels:
    /// scaling and clipping a frame to the rounded corners at every paint costs
    /// more than the rest of the tile together.
    struct ScaledPicture {
        qint64 frameKey = 0;
        QSize size;
        QImage image;
    } m_scaled;
    /// The texts it draws, laid out once each.
    struct Texts {
        BrowserPainting::KeptText duration;
        BrowserPainting::KeptText resolution;
        BrowserPainting::KeptText quality;
        BrowserPainting::KeptText count;
        BrowserPainting::KeptText name;
        QString nameSource;
        int nameWidth = -1;
    } m_texts;
};

} // namespace oryn
