/*
 * Paints a project card entirely by hand, with no child widgets, and a shimmering placeholder
 * card. cardHeight and paintEvent add up the same row constants, so the height a card asks for and
 * the place each row lands must change together. Pointer input is tested against rectangles
 * computed in code, and the resulting actions leave through optional callbacks. Entering the card
 * starts a chain of one-shot scheduler tasks that advance the hover frame, and paintThumbnail
 * reads that frame; leaving cancels the chain. Most state changes end in update(), so drawing
 * happens only in the paint events.
 */
#include "App/Launch/UI/ProjectCardView.h"

#include "App/Launch/ProjectBrowserModel.h"
#include "App/Launch/ProjectBrowserTheme.h"
#include "App/Launch/ProjectCardModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>

namespace oryn {

namespace {

using T = ProjectBrowserTheme;
constexpr double kRadius = 8.5;
constexpr int kPad = 8;
// These heights, with the 4 pixel gaps between them, are summed in cardHeight and stepped through
// again in paintEvent. A new or taller row has to be entered in both.
constexpr int kThumbHeight = 90;
constexpr int kTitleRow = 14;
constexpr int kPillRow = 13;
constexpr int kFolderRow = 11;
constexpr int kBadgeRow = 12;

QColor at(const QColor& c, double o)
{
    return ZODColor::withOpacity(c, o);
}

// A capsule label; returns its width.
double paintCapsule(QPainter& p, double x, double y, const QString& text, const QFont& font, const QColor& ink,
                    const QColor& fill, double padX, double padY)
{
    // Measured with the same font that draws the text, so the padding comes out equal on both
    // sides: text 30 wide with padX 4 gives a capsule 38 wide. A corner radius of half the height
    // makes the ends fully round. The gap to the next capsule is not part of the returned width;
    // callers add their own.
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text) + 2 * padX;
    const double h = fm.height() + 2 * padY;
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(x, y, w, h), h / 2, h / 2);
    p.fillPath(capsule, fill);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(x, y, w, h), Qt::AlignCenter, text);
    return w;
}

} // namespace

ProjectCardView::ProjectCardView(ProjectCatalogItem project, bool isSelected, Callbacks callbacks, Scheduler& scheduler,
                                 QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
    , m_selected(isSelected)
    , m_callbacks(std::move(callbacks))
    , m_scheduler(scheduler)
{
    // Hover drives the border, shadow, picture scale and drift.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // The parameter has been moved from by now, so the member is read here and below.
    setAccessibleName(m_project.name);
    // Computed once, against the time of construction, whereas the date in the title row is worked
    // out again at every paint.
    setToolTip(ProjectCardModel::recencyTooltip(m_project.updatedAtISO8601, QDateTime::currentDateTimeUtc()));
}

// Without badges the sum is 8 + 90 + 4 + 14 + 4 + 13 + 4 + 11 + 8 = 156; a project with at least
// one badge adds 4 + 12 and gets 172. Cards in one grid can therefore differ in height.
int ProjectCardView::cardHeight(const ProjectCatalogItem& project)
{
    const bool badges = !ProjectCardModel::projectBadges(project).isEmpty();
    return kPad + kThumbHeight + 4 + kTitleRow + 4 + kPillRow + 4 + kFolderRow + (badges ? 4 + kBadgeRow : 0) + kPad;
}

QSize ProjectCardView::sizeHint() const
{
    return {228, cardHeight(m_project)};
}

void ProjectCardView::setSelected(bool selected)
{
    // An unchanged state returns early and costs no repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ProjectCardView::setThumbnail(const QImage& image)
{
    // A null image is accepted and brings back the drawn film-strip placeholder.
    m_thumbnail = image;
    update();
}

// Shared by painting and hit testing, so the drawn star and its click area move together. It sits
// 4 pixels inside the picture's top right corner: on a card 228 wide it starts at x = 228 - 8 - 4
// - 19 = 197, y = 12.
QRect ProjectCardView::starRect() const
{
    const int size = 11 + 2 * 4;
    return QRect(width() - kPad - 4 - size, kPad + 4, size, size);
}

void ProjectCardView::paintThumbnail(QPainter& p, const QRectF& area)
{
    // The clip and render hint set below must not reach the rows painted afterwards, so they are
    // bracketed by save and restore.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(area, kRadius, kRadius);
    p.setClipPath(clip);
    if (!m_thumbnail.isNull()) {
        const QPointF drift = ProjectCardModel::drift(m_hovering, m_hoverFrame);
        const double scale = m_hovering ? 1.04 : 1.0;
        // Dividing by the device pixel ratio gives the logical size. The size is then expanded to
        // cover the area with its proportions kept, and the clip cuts off the excess. While
        // hovering it covers 1.04 times the area, which leaves a margin around the picture as it
        // drifts.
        QSizeF size = QSizeF(m_thumbnail.size()) / m_thumbnail.devicePixelRatio();
        size.scale(area.size() * scale, Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2) + drift, size);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_thumbnail);
    } else {
        QLinearGradient g(area.topLeft(), area.bottomRight());
        g.setColorAt(0, ZODColor::literal(0.16, 0.19, 0.23));
        g.setColorAt(1, ZODColor::literal(0.05, 0.06, 0.08));
        p.fillPath(clip, g);
        // Seven bars of 18 with six gaps of 4 make 150, centred in the area; the loop's step of 22
        // is one bar plus one gap.
        const double stripWidth = 7 * 18 + 6 * 4;
        double x = area.center().x() - stripWidth / 2;
        for (int i = 0; i < 7; ++i, x += 22) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(x, area.top(), 18, area.height()), 4, 4);
            p.fillPath(bar, i % 2 == 0 ? at(T::accent(), 0.32) : at(ZODColor::textPrimary(), 0.08));
        }
        OrynSymbols::paint(p, area, QStringLiteral("play.rectangle.fill"), 22, at(ZODColor::textPrimary(), 0.72));
    }
    p.restore();
    // Drawn after restore so the clip doesn't shave the outline. The half pixel inset centres the
    // 1 pixel pen inside the area's edge.
    p.setPen(QPen(at(ZODColor::textPrimary(), 0.1), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void ProjectCardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Border and shadow by state: selected, hovering, neither.
    QColor border = T::stroke();
    double borderWidth = 1;
    ShadowSpec shadow{at(ZODColor::bgDeep(), 0.15), 6, {0, 4}};
    // Selection is tested first, so a selected card keeps its look while hovered.
    if (m_selected) {
        border = T::accent();
        borderWidth = 1.5;
        shadow = {at(ZODColor::bgDeep(), 0.28), 11, {0, 6}};
    } else if (m_hovering) {
        border = T::strokeStrong();
        borderWidth = 1.15;
        shadow = {at(ZODColor::bgDeep(), 0.2), 8, {0, 5}};
    }
    paintDropShadow(p, outer, kRadius, shadow);
    QPainterPath shape;
    shape.addRoundedRect(outer, kRadius, kRadius);
    QLinearGradient fill(outer.topLeft(), outer.bottomRight());
    fill.setColorAt(0, T::card());
    fill.setColorAt(1, T::cardElevated());
    p.fillPath(shape, fill);
    p.setPen(QPen(border, borderWidth));
    p.drawPath(shape);
    if (m_selected) {
        p.setPen(QPen(at(T::accent(), 0.34), 2));
        p.drawRoundedRect(outer.adjusted(-0.5, -0.5, 0.5, 0.5), kRadius, kRadius);
    }
    p.setPen(QPen(at(ZODColor::textPrimary(), m_hovering ? 0.06 : 0.04), 1));
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);

    // outer is already inset by 1, so kPad - 1 more puts the content exactly kPad from the
    // widget's edge, as cardHeight assumes.
    const QRectF inner = outer.adjusted(kPad - 1, kPad - 1, -(kPad - 1), -(kPad - 1));
    paintThumbnail(p, QRectF(inner.left(), inner.top(), inner.width(), kThumbHeight));

    // The star, on a dark disc.
    const QRectF star = starRect();
    p.setPen(Qt::NoPen);
    p.setBrush(at(Qt::black, 0.28));
    p.drawEllipse(star);
    OrynSymbols::paint(p, star, m_project.isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"), 11,
                       m_project.isFavorite ? ZODColor::yellow() : T::textSecondary());

    double y = inner.top() + kThumbHeight + 4;
    // Title row: name, then the recency dot and "date • duration" on the right.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The right-hand text is measured first because the name gets only what is left over.
    const QString meta = ProjectCardModel::relativeDate(m_project.updatedAtISO8601, now) + QStringLiteral(" • ")
        + ProjectCardModel::formatDuration(m_project.durationFrames, m_project.frameRate);
    const QFont metaFont = ORYNType::systemFont(7.5, ORYNFontWeight::medium);
    const double metaWidth = QFontMetricsF(metaFont).horizontalAdvance(meta);
    const QRectF metaRect(inner.right() - metaWidth, y, metaWidth, kTitleRow);
    p.setFont(metaFont);
    p.setPen(T::textMuted());
    p.drawText(metaRect, Qt::AlignRight | Qt::AlignVCenter, meta);
    p.setPen(Qt::NoPen);
    p.setBrush(ProjectCardModel::recencyColor(m_project.updatedAtISO8601, now));
    p.drawEllipse(QRectF(metaRect.left() - 4 - 5, y + kTitleRow / 2.0 - 2.5, 5, 5));
    const QFont nameFont = ORYNType::systemFont(11, ORYNFontWeight::semibold);
    p.setFont(nameFont);
    p.setPen(T::textPrimary());
    // Reserves 4 + 5 + 8 for the gap, the dot and the gap before it. With inner.left() at 8 and
    // the date text starting at 160, the name gets 160 - 17 - 8 = 135. A very long date text would
    // make this negative, hence the floor at zero.
    const double nameWidth = std::max(0.0, metaRect.left() - 4 - 5 - 8 - inner.left());
    p.drawText(QRectF(inner.left(), y, nameWidth, kTitleRow), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(nameFont).elidedText(ShownText::escaped(m_project.name), Qt::ElideRight, nameWidth));
    y += kTitleRow + 4;

    // Pills: size, rate, colour space.
    const QFont pillFont = ORYNType::systemFont(7.5, ORYNFontWeight::medium);
    double x = inner.left();
    for (const QString& text :
         {ProjectBrowserModel::frameSizeText(m_project), ProjectBrowserModel::frameRateText(m_project.frameRate),
          ShownText::escaped(m_project.colorSpace, 40)}) {
        // An empty text is skipped before x moves, so it leaves no hole between its neighbours.
        if (text.isEmpty())
            continue;
        x += paintCapsule(p, x, y, text, pillFont, T::textSecondary(), T::pill(), 4, 1) + 8;
    }
    y += kPillRow + 4;

    const QFont folderFont = ORYNType::systemFont(7.5);
    p.setFont(folderFont);
    p.setPen(at(T::textMuted(), 0.82));
    p.drawText(QRectF(inner.left(), y, inner.width(), kFolderRow), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(folderFont)
                   .elidedText(ShownText::escaped(ProjectBrowserModel::folderPath(m_project.filePath),
                                                  ShownText::kMessageBound),
                               Qt::ElideMiddle, inner.width()));
    y += kFolderRow + 4;

    const auto badges = ProjectCardModel::projectBadges(m_project);
    x = inner.left();
    const QFont badgeFont = ORYNType::systemFont(7.5, ORYNFontWeight::semibold);
    for (const ProjectBadge& badge : badges) {
        // A badge is started only while at least 16 pixels remain to the right edge; the rest of
        // the list is dropped.
        if (x > inner.right() - 16)
            break;
        x += paintCapsule(p, x, y, badge.label, badgeFont, badge.color, at(badge.color, 0.14), 4, 1) + 4;
    }
}

void ProjectCardView::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    m_hoverFrame = 0;
    scheduleHoverStep();
    update();
}

void ProjectCardView::leaveEvent(QEvent*)
{
    m_hovering = false;
    // Zero means that no step is pending, so the id is cleared along with the cancel.
    if (m_hoverTask)
        m_scheduler.cancel(m_hoverTask);
    m_hoverTask = 0;
    m_hoverFrame = 0;
    update();
}

// Arms one step, and each step arms the next, giving the frames 0, 1, 2, 0 and so on until the
// pointer leaves. Cancelling a pending step first keeps a single chain running even if enter
// events arrive twice.
void ProjectCardView::scheduleHoverStep()
{
    if (m_hoverTask)
        m_scheduler.cancel(m_hoverTask);
    m_hoverTask = scheduleFor(m_scheduler, kHoverStepMs, this, [this] {
        // This task has already fired, so its id is dropped before the re-arm below could try to
        // cancel it.
        m_hoverTask = 0;
        if (!m_hovering)
            return;
        m_hoverFrame = (m_hoverFrame + 1) % 3;
        update();
        scheduleHoverStep();
    });
}

void ProjectCardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The click area is 4 pixels larger than the star on every side, 27 by 27 in all. A press
    // there only toggles the favourite and never selects the card.
    if (starRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        if (m_callbacks.onToggleFavorite)
            m_callbacks.onToggleFavorite();
        return;
    }
    if (m_callbacks.onSelect)
        m_callbacks.onSelect();
}

void ProjectCardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so
    // double-clicking the star toggles it once and doesn't open the project.
    if (event->button() != Qt::LeftButton || starRect().adjusted(-4, -4, 4, 4).contains(event->position().toPoint()))
        return;
    // The first click of a double click selects; a double click delivered alone does too.
    if (!m_selected && m_callbacks.onSelect)
        m_callbacks.onSelect();
    if (m_callbacks.onOpen)
        m_callbacks.onOpen();
}

void ProjectCardView::fillContextMenu(QMenu& menu)
{
    const QStringList titles = ProjectCardModel::contextMenuTitles(m_project);
    // Matched to the titles by index: the empty entries at 3 and 6 stand where the titles are
    // empty and become separators. A change to the order or number of titles needs the same change
    // here, and there may be no more than eight.
    const std::function<void()> actions[] = {m_callbacks.onOpen,
                                             m_callbacks.onRename,
                                             m_callbacks.onDuplicate,
                                             {},
                                             m_callbacks.onReveal,
                                             m_callbacks.onArchive,
                                             {},
                                             [this] { confirmDelete(); }};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles[i].isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(titles[i]);
        // Copied into the lambda because the array is gone once this function returns, while the
        // action fires later. An entry whose callback is unset still appears but does nothing.
        const std::function<void()> run = actions[i];
        connect(action, &QAction::triggered, this, [run] {
            if (run)
                run();
        });
    }
}

void ProjectCardView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillContextMenu(menu);
    menu.exec(event->globalPos());
}

// Asks before deleting: onDelete runs only when the destructive button itself was clicked. open()
// returns at once, so the answer arrives through the signal, and the box frees itself on closing.
// Cancel is the default, so pressing Return doesn't delete.
void ProjectCardView::confirmDelete()
{
    const ProjectDeleteWording wording = ProjectCardModel::deleteWording(m_project);
    auto* alert = new QMessageBox(QMessageBox::Warning, wording.title, wording.message, QMessageBox::NoButton, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("deleteConfirmation"));
    QPushButton* destructive = alert->addButton(wording.button, QMessageBox::DestructiveRole);
    alert->addButton(QMessageBox::Cancel);
    alert->setDefaultButton(QMessageBox::Cancel);
    connect(alert, &QMessageBox::buttonClicked, this, [this, destructive](QAbstractButton* button) {
        if (button == destructive && m_callbacks.onDelete)
            m_callbacks.onDelete();
    });
    alert->open();
}

ProjectCardSkeleton::ProjectCardSkeleton(QWidget* parent)
    : QWidget(parent)
{
}

void ProjectCardSkeleton::setShimmerPhase(double phase)
{
    m_phase = phase;
    update();
}

void ProjectCardSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath back;
    back.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(back, ZODColor::literal(0.11, 0.11, 0.11));
    const QRectF inner = QRectF(rect()).adjusted(8, 8, -8, -8);
    QLinearGradient shimmer(inner.topLeft(), inner.topRight());
    const QColor dim = ZODColor::literal(0.15, 0.15, 0.15);
    // The stops are held within 0 to 1, the range QGradient accepts, for phases from -0.3 to 1.3.
    // Phase 0.5 gives stops at 0.2, 0.5 and 0.8. Where stops coincide the later call replaces the
    // earlier, so the highlight slides out at either end and leaves the shapes dim.
    shimmer.setColorAt(std::max(m_phase - 0.3, 0.0), dim);
    shimmer.setColorAt(std::clamp(m_phase, 0.0, 1.0), ZODColor::literal(0.22, 0.22, 0.22));
    shimmer.setColorAt(std::min(m_phase + 0.3, 1.0), dim);
    // A 16:9 picture, cut down when needed to leave 34 pixels for the bars and gaps below. In a
    // widget of 228 by 156 the inner area is 212 by 140, so the height is 106 rather than 119.25.
    const double pictureHeight = std::min(inner.width() * 9 / 16, inner.height() - 8 - 10 - 8 - 8);
    QPainterPath shapes;
    shapes.addRoundedRect(QRectF(inner.left(), inner.top(), inner.width(), pictureHeight), 8, 8);
    double y = inner.top() + pictureHeight + 8;
    shapes.addRoundedRect(QRectF(inner.left(), y, inner.width() - 40, 10), 4, 4);
    // The 10 pixel title bar plus a gap of 8.
    y += 18;
    // Two gaps of 8 are taken off before dividing, so the three pills end flush with the picture's
    // right edge.
    const double third = (inner.width() - 16) / 3;
    for (int i = 0; i < 3; ++i)
        shapes.addRoundedRect(QRectF(inner.left() + i * (third + 8), y, third, 8), 4, 4);
    p.fillPath(shapes, shimmer);
}

} // namespace oryn
