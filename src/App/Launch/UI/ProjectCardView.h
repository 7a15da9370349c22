#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"
#include "Platform/Foundation/Scheduler.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace oryn {

/// One project of the browser's grid: thumbnail with a drift while hovered, favourite
/// star, name, recency dot, relative date and duration, metadata pills, folder and
/// badges. Every decision leaves through a callback; only delete asks first.
class ProjectCardView : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onSelect, onOpen, onToggleFavorite, onRename, onDuplicate, onReveal, onArchive, onDelete;
    };
    static constexpr int kHoverStepMs = 400;

    ProjectCardView(ProjectCatalogItem project, bool isSelected, Callbacks callbacks, Scheduler& scheduler,
                    QWidget* parent = nullptr);

    const ProjectCatalogItem& project() const { return m_project; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    /// The image read from `thumbnailPath`, or null for the placeholder.
    void setThumbnail(const QImage& image);
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    bool isHovering() const { return m_hovering; }
    int hoverFrame() const { return m_hoverFrame; }
    /// Where the star button sits, in card coordinates.
    QRect starRect() const;
    /// The context menu, built for the project as it is now.
    void fillContextMenu(class QMenu& menu);
    /// Asks for delete confirmation; the destructive answer calls onDelete.
    void confirmDelete();
    QSize sizeHint() const override;
    static int cardHeight(const ProjectCatalogItem& project);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void scheduleHoverStep();
    void paintThumbnail(QPainter& p, const QRectF& area);

    ProjectCatalogItem m_project;
    bool m_selected;
    Callbacks m_callbacks;
    Scheduler& m_scheduler;
    QImage m_thumbnail;
    bool m_hovering = false;
    int m_hoverFrame = 0;
    Scheduler::TaskId m_hoverTask = 0;
};

/// The shimmering stand-in for a card while the catalog loads.
class ProjectCardSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit ProjectCardSkeleton(QWidget* parent = nullptr);
    void setShimmerPhase(double phase);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_phase = 0;
};

} // namespace oryn
