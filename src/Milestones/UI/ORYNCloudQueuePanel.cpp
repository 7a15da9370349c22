/*
 * Shows the render queue as a fixed-size sheet that is redrawn from the queue's job list. The
 * constructor builds the parts that stay: header, empty state and scroll area. sync() then fills
 * in what varies, the count line, which of the two bodies is visible, and a new list with one
 * jobRow() per job. The queue's changed signal reaches sync() through the coalescer, and a click
 * on Cancel goes straight to the queue, so the panel keeps no job state of its own.
 */
#include "Milestones/UI/ORYNCloudQueuePanel.h"

#include "Core/Store/CloudRenderQueue.h"
#include "Core/Style/ZODColor.h"
#include "Milestones/CloudQueueRows.h"
#include "Milestones/UI/RoadmapSheetKit.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

// Builds one job's row from values already worked out in `row`; the two flags in it decide whether
// a progress bar and a Cancel button exist at all. The row is never updated in place, as a later
// sync() builds a new one. The jobId property and the object names let a row and its parts be
// found from outside.
QWidget* jobRow(const CloudQueueRow& row, CloudRenderQueue& queue, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("cloudJobRow"));
    widget->setProperty("jobId", row.id);
    auto* line = PanelKit::row(widget, {16, 10, 16, 10}, 10);
    auto* icon = new SymbolView(row.icon, 14, row.statusColor, widget);
    icon->setFixedWidth(20);
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(
        PanelKit::label(row.kindLabel, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, widget));
    auto* hint =
        PanelKit::label(row.payloadHint, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, widget);
    hint->setObjectName(QStringLiteral("payloadHint"));
    // The tooltip takes the full hint because the label's own text is shortened next. The 330
    // pixels used for that match the width given to the progress line, so both end at the same
    // edge.
    hint->setToolTip(row.payloadHint);
    // Cut in the middle, never wrapped.
    hint->setText(hint->fontMetrics().elidedText(row.payloadHint, Qt::ElideMiddle, 330));
    texts->addWidget(hint);
    if (row.showsProgress) {
        auto* bar = PanelKit::progressLine(330, widget);
        bar->setObjectName(QStringLiteral("jobProgress"));
        bar->setRange(0, 1000);
        // Progress is a fraction scaled to the bar's 0 to 1000 range, which gives steps of a tenth
        // of a percent: 0.256 becomes 256. QProgressBar ignores a value outside its range.
        bar->setValue(int(row.progress * 1000));
        texts->addWidget(bar);
    }
    line->addLayout(texts, 1);
    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    QFont statusFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    statusFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    auto* status = PanelKit::label(row.statusLabel, statusFont, row.statusColor, widget);
    status->setObjectName(QStringLiteral("jobStatus"));
    status->setAlignment(Qt::AlignRight);
    trailing->addWidget(status, 0, Qt::AlignRight);
    if (row.offersCancel) {
        auto* cancel = PanelKit::borderedButton(QStringLiteral("Cancel"), widget);
        cancel->setObjectName(QStringLiteral("cancelJobButton"));
        // The id is captured by copy because `row` belongs to the loop in sync() and is gone by
        // the time of a click. The queue is captured by reference and must outlive the row. With
        // the row widget as context, the connection ends when the row is deleted.
        QObject::connect(cancel, &QAbstractButton::clicked, widget, [&queue, id = row.id] { queue.cancel(id); });
        trailing->addWidget(cancel, 0, Qt::AlignRight);
    }
    trailing->addStretch(1);
    line->addLayout(trailing);
    return widget;
}

} // namespace

ORYNCloudQueuePanel::ORYNCloudQueuePanel(CloudRenderQueue& queue, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_queue(queue)
{
    setObjectName(QStringLiteral("ORYNCloudQueuePanel"));
    setFixedSize(540, 440);
    auto* col = PanelKit::column(this, {}, 0);
    auto* header = new QWidget(this);
    auto* head = PanelKit::row(header, {16, 12, 12, 12}, 10);
    head->addWidget(new SymbolView(QStringLiteral("cloud.fill"), 16, ZODColor::primary(), header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(PanelKit::label(QStringLiteral("Cloud Render Queue"), 13, ORYNFontWeight::semibold,
                                      ZODColor::textPrimary(), false, header));
    m_subtitle = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    m_subtitle->setObjectName(QStringLiteral("jobCount"));
    titles->addWidget(m_subtitle);
    head->addLayout(titles, 1);
    auto* close = EditorChrome::symbolButton(QStringLiteral("xmark"), 11, ZODColor::textSecondary(),
                                             QStringLiteral("Close"), std::move(dismiss), header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedSize(24, 24);
    head->addWidget(close);
    col->addWidget(header);
    col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    // The empty state and the scroll area below both get stretch 1, but sync() shows just one of
    // them. A hidden widget takes no layout space, so the visible one fills the sheet under the
    // header.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto* empty = PanelKit::column(m_empty, {40, 0, 40, 0}, 8);
    empty->addStretch(1);
    empty->addWidget(new SymbolView(QStringLiteral("tray"), 30, ZODColor::textSecondary(), m_empty), 0,
                     Qt::AlignHCenter);
    auto* title = PanelKit::label(QStringLiteral("No cloud jobs yet"), 12, ORYNFontWeight::semibold,
                                  ZODColor::textPrimary(), false, m_empty);
    title->setAlignment(Qt::AlignHCenter);
    empty->addWidget(title);
    auto* text = RoadmapSheetKit::wrapped(
        QStringLiteral("Heavy renders, generative B-roll, music, voiceover, and publish jobs appear here."), 11,
        ZODColor::textSecondary(), m_empty);
    text->setAlignment(Qt::AlignHCenter);
    empty->addWidget(text);
    empty->addStretch(1);
    col->addWidget(m_empty, 1);
    // The plain widget is a placeholder until the first sync() puts the real list in.
    m_scroll = PanelKit::scrollArea(new QWidget, this);
    col->addWidget(m_scroll, 1);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_queue, &CloudRenderQueue::changed);
    // The signal reports later changes only, so the first fill is done by hand. It has to come
    // after the subtitle, empty state and scroll area exist, since sync() uses all three without a
    // null check.
    sync();
}

void ORYNCloudQueuePanel::syncNow()
{
    // Goes through the coalescer rather than calling sync() directly; the request must come before
    // the flush, so that there is something to flush.
    m_sync->request();
    m_sync->flush();
}

void ORYNCloudQueuePanel::sync()
{
    const QList<CloudJob>& jobs = m_queue.jobs();
    m_subtitle->setText(CloudQueueRows::subtitle(jobs.size()));
    m_empty->setVisible(jobs.isEmpty());
    m_scroll->setVisible(!jobs.isEmpty());
    // The whole list is rebuilt each time, so pointers to rows do not survive a sync. It is
    // filled, layout included, before setWidget(), which takes ownership and deletes the previous
    // list.
    auto* list = new QWidget;
    auto* rows = PanelKit::column(list, {}, 0);
    for (const CloudQueueRow& row : CloudQueueRows::rows(jobs)) {
        rows->addWidget(jobRow(row, m_queue, list));
        rows->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5), list));
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    rows->addStretch(1);
    m_scroll->setWidget(list);
    // Must follow setWidget(), which turns the background fill on; set earlier, it would be
    // overridden and the list would cover the sheet surface.
    list->setAutoFillBackground(false);
}

void ORYNCloudQueuePanel::paintEvent(QPaintEvent*)
{
    PanelKit::paintSheetSurface(*this);
}

} // namespace oryn
