#include "Views/Panels/Timeline/Storyflow/ORYNStoryflowView.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoryTools/StoryflowOrder.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Timeline/Storyflow/StoryCard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const QSizeF kCardSize(160, 110);

/// The dashed "Append Clip" tile after the last card; it takes no action and no drop.
class AppendTile : public QWidget {
public:
    AppendTile(double zoom, QWidget* parent)
        : QWidget(parent)
        , m_zoom(zoom)
    {
        setObjectName(QStringLiteral("storyAppendTile"));
        setFixedSize(qRound(kCardSize.width() * zoom), qRound(kCardSize.height() * zoom));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        QPen pen(ZODColor::border(), 1.5);
        pen.setDashPattern({5 / 1.5, 5 / 1.5});
        p.strokePath(outline, pen);
        const QColor ink = ZODColor::withOpacity(ZODColor::textSecondary(), 0.5);
        const double symbol = 20 * m_zoom;
        const QFont font = ORYNType::systemFont(9 * m_zoom);
        const double textHeight = QFontMetricsF(font).height();
        const double top = (height() - symbol - 8 - textHeight) / 2;
        OrynSymbols::paint(p, QRectF(0, top, width(), symbol), QStringLiteral("plus.circle"), symbol, ink);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(0, top + symbol + 8, width(), textHeight), Qt::AlignCenter, QStringLiteral("Append Clip"));
    }

private:
    double m_zoom;
};

QPushButton* zoomButton(const QString& symbol, QWidget* parent)
{
    QPushButton* b = Kit::plainButton(QString(), 10, ZODColor::textSecondary(), parent);
    b->setIcon(OrynSymbols::pixmap(symbol, 10, ZODColor::textSecondary(), 2.0));
    b->setIconSize(QSize(12, 12));
    return b;
}

} // namespace

ORYNStoryflowView::ORYNStoryflowView(EditorStore& store, SelectClip onSelectClip, ReorderClips onReorderClips,
                                     QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onSelectClip(std::move(onSelectClip))
    , m_onReorderClips(std::move(onReorderClips))
{
    setObjectName(QStringLiteral("storyflowView"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(560, 400));
    // The card row also scrolls sideways: its bar gets the vertical bar's look.
    Kit::setSheet(
        this,
        Kit::controlStyleSheet(10)
            + Kit::scrollBarSheet({.axis = Qt::Horizontal, .handle = ZODColor::border(), .axisPages = false}));

    QHBoxLayout* bar = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 12, &bar));
    bar->addWidget(new SymbolView(QStringLiteral("rectangle.3.group"), 11, ZODColor::aiPurple(), this));
    bar->addWidget(
        Kit::label(QStringLiteral("Story Flow"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this));
    const auto divider = [&] {
        QWidget* line = Kit::divider(ZODColor::border(), this, Qt::Vertical);
        line->setFixedHeight(14);
        bar->addWidget(line, 0, Qt::AlignVCenter);
    };
    divider();
    m_count = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("storyClipCount"));
    bar->addWidget(m_count);
    bar->addStretch(1);
    m_bRoll = new QCheckBox(QStringLiteral("B-Roll"), this);
    m_bRoll->setObjectName(QStringLiteral("storyShowBRoll"));
    m_bRoll->setChecked(true);
    connect(m_bRoll, &QCheckBox::toggled, this, &ORYNStoryflowView::setShowBRoll);
    bar->addWidget(m_bRoll);
    divider();
    auto* zoomRow = new QWidget(this);
    QHBoxLayout* zoomLayout = Kit::row(zoomRow, QMargins(), 4);
    QPushButton* zoomOut = zoomButton(QStringLiteral("minus.magnifyingglass"), zoomRow);
    zoomOut->setObjectName(QStringLiteral("storyZoomOut"));
    connect(zoomOut, &QPushButton::clicked, this, [this] { stepZoom(-0.1); });
    zoomLayout->addWidget(zoomOut);
    m_zoomLabel = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, zoomRow);
    m_zoomLabel->setObjectName(QStringLiteral("storyZoom"));
    m_zoomLabel->setFixedWidth(38);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    zoomLayout->addWidget(m_zoomLabel);
    QPushButton* zoomIn = zoomButton(QStringLiteral("plus.magnifyingglass"), zoomRow);
    zoomIn->setObjectName(QStringLiteral("storyZoomIn"));
    connect(zoomIn, &QPushButton::clicked, this, [this] { stepZoom(0.1); });
    zoomLayout->addWidget(zoomIn);
    bar->addWidget(zoomRow);
    auto* sort = new QToolButton(this);
    sort->setObjectName(QStringLiteral("storySort"));
    sort->setText(QStringLiteral("Sort"));
    sort->setIcon(OrynSymbols::pixmap(QStringLiteral("arrow.up.arrow.down"), 10, ZODColor::textSecondary(), 2.0));
    sort->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sort->setPopupMode(QToolButton::InstantPopup);
    sort->setFixedWidth(70);
    Kit::styleLook(sort,
                   {.normal = {.text = ZODColor::textSecondary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing()},
                    .menuIndicator = Kit::SheetMenuIndicator::hiddenNoRoom});
    auto* menu = new QMenu(sort);
    for (StoryflowSortMode mode : allCases<StoryflowSortMode>())
        menu->addAction(StoryflowSortModes::menuText(mode), this, [this, mode] { setSortMode(mode); });
    sort->setMenu(menu);
    bar->addWidget(sort);
    column->addWidget(Kit::divider(this));

    // Cards sit at computed places on a content widget as wide as the whole row;
    // only those near the visible part are built.
    m_content = new QWidget();
    Kit::fill(m_content, ZODColor::bgDeep());
    m_area = new QScrollArea(this);
    m_area->setWidget(m_content);
    m_area->setWidgetResizable(false);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Kit::fill(m_area, ZODColor::bgDeep());
    connect(m_area->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ORYNStoryflowView::fillVisible);
    column->addWidget(m_area, 1);

    connect(&m_store, &EditorStore::projectChanged, this, &ORYNStoryflowView::rebuild);
    connect(&m_store, &EditorStore::timelineChanged, this, &ORYNStoryflowView::rebuild);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &ORYNStoryflowView::rebuild);
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &ORYNStoryflowView::refreshMarks);
    rebuild();
}

bool ORYNStoryflowView::canReorder() const
{
    return StoryflowOrder::canReorder(m_sortMode);
}

void ORYNStoryflowView::setSortMode(StoryflowSortMode mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    rebuild();
}

void ORYNStoryflowView::stepZoom(double delta)
{
    const double next = std::clamp(std::round((m_zoom + delta) * 10) / 10, 0.5, 2.0);
    if (next == m_zoom)
        return;
    m_zoom = next;
    rebuild();
}

void ORYNStoryflowView::setShowBRoll(bool on)
{
    if (on == m_showBRoll)
        return;
    m_showBRoll = on;
    m_bRoll->setChecked(on);
    rebuild();
}

void ORYNStoryflowView::selectClip(const QString& clipID)
{
    if (m_onSelectClip)
        m_onSelectClip(clipID);
}

bool ORYNStoryflowView::isSelected(const QString& clipID) const
{
    return m_store.selectedClipIDs().contains(clipID);
}

void ORYNStoryflowView::beginDrag(const QString& clipID)
{
    if (!canReorder())
        return;
    m_draggedClipID = clipID;
    refreshMarks();
}

void ORYNStoryflowView::endDrag()
{
    if (!m_draggedClipID && !m_dropTargetIndex)
        return;
    m_draggedClipID.reset();
    m_dropTargetIndex.reset();
    refreshMarks();
}

void ORYNStoryflowView::enterDrop(int targetIndex)
{
    m_dropTargetIndex = targetIndex;
    refreshMarks();
}

void ORYNStoryflowView::leaveDrop(int targetIndex)
{
    if (m_dropTargetIndex == targetIndex) {
        m_dropTargetIndex.reset();
        refreshMarks();
    }
}

bool ORYNStoryflowView::performDrop(int targetIndex)
{
    std::optional<QStringList> order;
    if (m_draggedClipID && canReorder())
        order = StoryflowOrder::dropOrder(m_shownIDs, *m_draggedClipID, targetIndex);
    endDrag();
    if (!order)
        return false;
    if (m_onReorderClips)
        m_onReorderClips(*order);
    return true;
}

void ORYNStoryflowView::refreshMarks()
{
    for (StoryCard* card : findChildren<StoryCard*>())
        card->update();
}

QWidget* ORYNStoryflowView::makeColumn(const Clip& clip, int offset, double frameRate, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    QVBoxLayout* stack = Kit::column(holder, QMargins(), 4);
    stack->addWidget(new StoryCard(*this, clip, offset, kCardSize * m_zoom, frameRate, holder), 0, Qt::AlignHCenter);
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const QList<Clip> bRoll =
        m_showBRoll ? StoryflowOrder::attachedBRoll(timeline ? &*timeline : nullptr, clip.id) : QList<Clip>();
    if (!bRoll.isEmpty()) {
        auto* strip = new QWidget(holder);
        strip->setObjectName(QStringLiteral("storyBRollStrip"));
        QHBoxLayout* chips = Kit::row(strip, QMargins(), 4);
        chips->addStretch(1);
        for (qsizetype i = 0; i < std::min<qsizetype>(bRoll.size(), 3); ++i) {
            QLabel* chip = Kit::label(QStringLiteral("B"), ORYNType::systemFont(8 * m_zoom, ORYNFontWeight::bold),
                                      ZODColor::withOpacity(ZODColor::textPrimary(), 0.6), strip);
            chip->setObjectName(QStringLiteral("storyBRollChip"));
            chip->setAlignment(Qt::AlignCenter);
            chip->setFixedSize(qRound(36 * m_zoom), qRound(24 * m_zoom));
            Kit::styleRoundedBackground(chip, QColor::fromHsvF(0.6f, 0.5f, 0.35f), 4);
            chips->addWidget(chip);
        }
        if (bRoll.size() > 3) {
            QLabel* more = Kit::label(QStringLiteral("+%1").arg(bRoll.size() - 3), ORYNType::systemFont(7 * m_zoom),
                                      ZODColor::textSecondary(), strip);
            more->setObjectName(QStringLiteral("storyBRollMore"));
            chips->addWidget(more);
        }
        chips->addStretch(1);
        stack->addWidget(strip);
    }
    stack->addStretch(1);
    return holder;
}

namespace {

constexpr int kBoardMargin = 20;
constexpr int kCardSpacing = 12;

} // namespace

QRect ORYNStoryflowView::columnRect(int offset) const
{
    const int width = qRound(kCardSize.width() * m_zoom);
    const int height = qRound(kCardSize.height() * m_zoom) + 4 + qRound(24 * m_zoom);
    return {kBoardMargin + offset * (width + kCardSpacing), kBoardMargin, width, height};
}

void ORYNStoryflowView::rebuild()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    m_clips = StoryflowOrder::primaryClips(timeline ? &*timeline : nullptr, m_sortMode);
    m_shownIDs.clear();
    for (const Clip& c : std::as_const(m_clips))
        m_shownIDs << c.id;
    m_count->setText(CountText::of(m_clips.size(), u"clip"));
    m_zoomLabel->setText(QStringLiteral("%1%").arg(int(m_zoom * 100 + 1e-9)));
    m_frameRate = timeline ? timeline->frameRate : 30.0;

    for (QWidget* built : std::as_const(m_built)) {
        built->hide();
        built->deleteLater();
    }
    m_built.clear();
    if (m_append)
        m_append->deleteLater();
    const QRect tile = columnRect(int(m_clips.size()));
    m_append = new AppendTile(m_zoom, m_content);
    m_append->move(tile.topLeft());
    m_append->show();
    m_content->setFixedSize(tile.right() + 1 + kBoardMargin, tile.bottom() + 1 + kBoardMargin);
    fillVisible();
}

void ORYNStoryflowView::fillVisible()
{
    const int step = columnRect(1).left() - columnRect(0).left();
    const int viewport = std::max(m_area->viewport()->width(), width());
    const int left = m_area->horizontalScrollBar()->value();
    // One screen either side is built ahead, so a scroll shows finished cards.
    const int first = std::max(0, (left - viewport - kBoardMargin) / step);
    const int last = std::min(int(m_clips.size()) - 1, (left + 2 * viewport) / step);
    // A card being dragged stays, wherever the board scrolled to.
    if (!m_draggedClipID) {
        for (auto it = m_built.begin(); it != m_built.end();) {
            if (it.key() < first || it.key() > last) {
                it.value()->hide();
                it.value()->deleteLater();
                it = m_built.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (int i = first; i <= last; ++i) {
        if (m_built.contains(i))
            continue;
        QWidget* column = makeColumn(m_clips.at(i), i, m_frameRate, m_content);
        column->setGeometry(columnRect(i));
        column->show();
        m_built.insert(i, column);
    }
}

void ORYNStoryflowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fillVisible();
}

QList<int> ORYNStoryflowView::builtOffsets() const
{
    QList<int> out = m_built.keys();
    std::ranges::sort(out);
    return out;
}

} // namespace oryn
