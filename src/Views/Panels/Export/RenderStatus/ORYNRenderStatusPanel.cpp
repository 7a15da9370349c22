/*
 * Builds the render status panel's widgets once, then keeps them in step with a store. The store's
 * changed signal goes through a coalescer to syncNow(), which refreshes the fixed widgets and has
 * rebuildRows() create the job rows anew. Clicks and the check box go the other way, straight to
 * the store's methods. The panel keeps no job state of its own, and its painted views ask the
 * store for their numbers whenever they paint.
 */
#include "Views/Panels/Export/RenderStatus/ORYNRenderStatusPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/RenderStatusStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr QSize kPanelSize(460, 480);
constexpr int kCoreStripWidth = 220;

// Export and handoff jobs leave the switch and take the symbol returned at the end. With no
// default case, a compiler can warn when a new kind is not listed.
QString symbolOf(RenderJobKind kind)
{
    switch (kind) {
    case RenderJobKind::renderRange:
    case RenderJobKind::clearRenderFiles: return QStringLiteral("film");
    case RenderJobKind::proxies: return QStringLiteral("rectangle.dashed");
    case RenderJobKind::optimizedMedia: return QStringLiteral("bolt.horizontal");
    case RenderJobKind::thumbnails: return QStringLiteral("photo");
    case RenderJobKind::export_:
    case RenderJobKind::handoffRender: break;
    }
    return QStringLiteral("square.and.arrow.up");
}

// The colour tints both a row's symbol and its status badge. Queued, cancelled and skipped jobs
// share the grey at the end.
QColor colorOf(RenderJobState state)
{
    switch (state) {
    case RenderJobState::running: return Kit::systemBlue();
    case RenderJobState::paused: return Kit::systemOrange();
    case RenderJobState::complete: return Kit::systemGreen();
    case RenderJobState::failed: return Kit::systemRed();
    case RenderJobState::queued:
    case RenderJobState::cancelled:
    case RenderJobState::skipped: break;
    }
    return Kit::grey(0.56);
}

} // namespace

// `queue` is used only when `store` is null, to make a store over it; a store passed in is used as
// it stands.
ORYNRenderStatusPanel::ORYNRenderStatusPanel(RenderQueue& queue, RenderStatusStore* store, QWidget* parent)
    : QWidget(parent)
    , m_store(store ? store : new RenderStatusStore(queue))
{
    // Reparenting makes the panel the store's owner, so the lambdas below can reach it through
    // `this` for as long as the panel lives.
    m_store->setParent(this);
    setObjectName(QStringLiteral("renderStatusPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    // Kit::header() hands back its row here, so that the button and the activity mark can join the
    // title's line.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("cpu"), ZODColor::accent(), QStringLiteral("Render Status"), &headerRow));
    m_clearDone = Kit::plainButton(QStringLiteral("Clear Done"), 10, ZODColor::textSecondary(), this);
    m_clearDone->setObjectName(QStringLiteral("clearDoneButton"));
    connect(m_clearDone, &QPushButton::clicked, m_store, &RenderStatusStore::clearCompleted);
    headerRow->addWidget(m_clearDone);
    // The colour is looked up at each paint, so syncNow() has only to call update() for the dot to
    // follow the store.
    m_activityDot = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_store->activeCount() > 0 ? Kit::systemGreen() : Kit::grey(0.56));
            p.drawEllipse(r);
        },
        this);
    m_activityDot->setFixedSize(6, 6);
    headerRow->addSpacing(4);
    headerRow->addWidget(m_activityDot);
    headerRow->addSpacing(4);
    m_activityText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_activityText->setObjectName(QStringLiteral("activityText"));
    headerRow->addWidget(m_activityText);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* resources = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 12, &resources));
    auto* coreColumn = new QVBoxLayout;
    coreColumn->setSpacing(4);
    // One bar per core, 10 points wide where they fit, narrower on machines with many.
    m_cores = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            // At least one bar, since a total of 0 would make the width below a division by zero.
            const int total = std::max(1, m_store->totalCores());
            const double gap = total > 16 ? 2.0 : 4.0;
            // The gaps are taken off first and the rest is shared out, with 10 as the cap. On the
            // 220 wide strip, 16 cores give (220 - 60) / 16 = 10, while 32 cores with the smaller
            // gap give (220 - 62) / 32, about 4.9.
            const double width = std::min(10.0, (r.width() - gap * (total - 1)) / total);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            for (int i = 0; i < total; ++i) {
                // Bars fill from the left, so the strip shows how many cores are active, not which
                // ones.
                p.setBrush(i < m_store->activeCores() ? ZODColor::accent() : ZODColor::bgLift());
                p.drawRoundedRect(QRectF(r.left() + i * (width + gap), r.top(), width, 16), 1, 1);
            }
        },
        this);
    m_cores->setObjectName(QStringLiteral("coreStrip"));
    m_cores->setFixedSize(kCoreStripWidth, 16);
    coreColumn->addWidget(m_cores);
    m_coresText = Kit::label({}, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_coresText->setObjectName(QStringLiteral("coresText"));
    coreColumn->addWidget(m_coresText);
    resources->addLayout(coreColumn);
    QWidget* rule = Kit::divider(ZODColor::border(), this, Qt::Vertical);
    rule->setFixedHeight(30);
    resources->addWidget(rule);
    auto* diskColumn = new QVBoxLayout;
    diskColumn->setSpacing(4);
    m_disk = Kit::label({}, 11, ORYNFontWeight::bold, ZODColor::textPrimary(), true, this);
    m_disk->setObjectName(QStringLiteral("diskText"));
    diskColumn->addWidget(m_disk);
    diskColumn->addWidget(
        Kit::label(QStringLiteral("Render Cache"), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    resources->addLayout(diskColumn);
    rule = Kit::divider(ZODColor::border(), this, Qt::Vertical);
    rule->setFixedHeight(30);
    resources->addWidget(rule);
    m_background = new QCheckBox(QStringLiteral("BG Render"), this);
    m_background->setObjectName(QStringLiteral("backgroundToggle"));
    m_background->setToolTip(QStringLiteral("Run queued jobs in the background"));
    // toggled also fires when code changes the box, which is why syncNow() blocks its signals
    // before setting it.
    connect(m_background, &QCheckBox::toggled, m_store, &RenderStatusStore::setRenderInBackground);
    resources->addWidget(m_background);
    resources->addStretch(1);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content, QMargins(8, 8, 8, 8), 6);
    // The empty state and the rows host share one column; syncNow() shows one and hides the other,
    // depending on whether there are jobs.
    m_empty = Kit::emptyState(QStringLiteral("checkmark.circle"),
                              QStringLiteral("No render jobs.\nBackground render jobs will appear here automatically."),
                              content);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    contentColumn->addWidget(m_empty);
    m_rowsHost = new QWidget(content);
    m_rows = Kit::column(m_rowsHost, {}, 6);
    contentColumn->addWidget(m_rowsHost);
    contentColumn->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // This stays at the end because syncNow() uses the widgets made above without null checks. The
    // direct call fills in the texts that were created empty, without waiting for the store's
    // first change.
    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_store, &RenderStatusStore::changed);
    syncNow();
}

// Reads everything afresh from the store, so it can be called repeatedly. Row widgets do not
// survive a call, so don't keep pointers to them.
void ORYNRenderStatusPanel::syncNow()
{
    const int active = m_store->activeCount();
    m_clearDone->setVisible(m_store->completedCount() > 0);
    m_activityText->setText(active > 0 ? QStringLiteral("%1 active").arg(active) : QStringLiteral("Idle"));
    m_activityDot->update();
    m_coresText->setText(QStringLiteral("CPU Cores (%1/%2)").arg(m_store->activeCores()).arg(m_store->totalCores()));
    m_cores->update();
    m_disk->setText(Kit::fixed(m_store->diskUsedGB(), 1) + QStringLiteral(" GB"));
    // Without the blocker, setChecked() could emit toggled and write the value back into the store
    // in the middle of a sync. It stays in force to the end of the function.
    const QSignalBlocker block(m_background);
    m_background->setChecked(m_store->renderInBackground());
    m_empty->setVisible(m_store->jobs().isEmpty());
    m_rowsHost->setVisible(!m_store->jobs().isEmpty());
    rebuildRows();
}

void ORYNRenderStatusPanel::rebuildRows()
{
    // The old rows go first, or each sync would add another full set below them. The new ones
    // follow the order of jobs().
    Kit::clear(m_rows);
    for (const RenderStatusJob& job : m_store->jobs()) {
        auto* row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("jobRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 8);
        QVBoxLayout* rowColumn = Kit::column(row, QMargins(8, 8, 8, 8), 4);
        // This layout starts without a widget, so the labels name `row` as their parent directly;
        // addLayout() further down puts the line into the row.
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        const QColor tint = colorOf(job.state);
        auto* symbol = new SymbolView(symbolOf(job.kind), 10, tint, row);
        symbol->setFixedWidth(16);
        line->addWidget(symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* name = Kit::label(job.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        name->setObjectName(QStringLiteral("jobName"));
        texts->addWidget(name);
        QHBoxLayout* details = Kit::row(nullptr, {}, 4);
        details->addWidget(Kit::label(RenderStatusStore::kindText(job.kind), 8, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, row));
        // The presence of an estimate is tested, not its value: 42 reads "· ~42s left", and an
        // estimate of 0 would still be shown.
        if (job.state == RenderJobState::running && job.secondsRemaining) {
            QLabel* left = Kit::label(QStringLiteral("· ~%1s left").arg(*job.secondsRemaining), 8,
                                      ORYNFontWeight::regular, ZODColor::accent(), false, row);
            left->setObjectName(QStringLiteral("jobRemaining"));
            details->addWidget(left);
        }
        if (!job.outputSize.isEmpty()) {
            QLabel* size = Kit::label(QStringLiteral("· ") + job.outputSize, 8, ORYNFontWeight::regular,
                                      ZODColor::green(), false, row);
            size->setObjectName(QStringLiteral("jobSize"));
            details->addWidget(size);
        }
        details->addStretch(1);
        texts->addLayout(details);
        // The stretch gives spare width to the texts, which pushes the badge and any button to the
        // right edge.
        line->addLayout(texts, 1);
        QLabel* badge =
            Kit::label(RenderStatusStore::stateText(job.state), 8, ORYNFontWeight::medium, tint, false, row);
        badge->setObjectName(QStringLiteral("jobStatus"));
        badge->setContentsMargins(4, 2, 4, 2);
        // The badge's fill is its text colour at 12 percent opacity, so one tint serves both.
        Kit::styleBox(badge,
                      {.text = Kit::SheetColour::hex(tint), .fill = ZODColor::withOpacity(tint, 0.12), .radius = 4});
        line->addWidget(badge);
        // The click handlers run long after the loop, when `job` no longer refers to anything, so
        // they capture this copy of the id.
        const QString id = job.id;
        // Queued and running jobs can be cancelled and failed ones retried; a job in another state
        // gets no button.
        if (job.state == RenderJobState::queued || job.state == RenderJobState::running) {
            QPushButton* cancel = Kit::plainButton({}, 9, Kit::systemRed(), row);
            cancel->setObjectName(QStringLiteral("cancelButton"));
            cancel->setToolTip(QStringLiteral("Cancel"));
            cancel->setIcon(QIcon(
                OrynSymbols::pixmap(QStringLiteral("xmark"), 9, ZODColor::withOpacity(ZODColor::red(), 0.6), 2.0)));
            connect(cancel, &QPushButton::clicked, m_store, [this, id] { m_store->cancelJob(id); });
            line->addWidget(cancel);
        } else if (job.state == RenderJobState::failed) {
            QPushButton* retry = Kit::plainButton(QStringLiteral("Retry"), 9, ZODColor::accent(), row);
            retry->setObjectName(QStringLiteral("retryButton"));
            connect(retry, &QPushButton::clicked, m_store, [this, id] { m_store->retryJob(id); });
            line->addWidget(retry);
        }
        rowColumn->addLayout(line);
        if (job.state == RenderJobState::running) {
            QProgressBar* bar = Kit::progressLine(0, row);
            bar->setObjectName(QStringLiteral("jobProgress"));
            // Opens up the bar's width limits so that it can stretch across the whole row.
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            // The fraction is scaled to thousandths and cut off, not rounded: 0.375 gives 375, and
            // 0.9996 gives 999.
            bar->setValue(int(job.progress * 1000));
            rowColumn->addWidget(bar);
        }
        // The text alone decides here, not the state, so a job that is not marked failed can show
        // an error too.
        if (!job.error.isEmpty()) {
            QLabel* error = Kit::label(job.error, 8, ORYNFontWeight::regular, ZODColor::red(), false, row);
            error->setObjectName(QStringLiteral("jobError"));
            error->setWordWrap(true);
            rowColumn->addWidget(error);
        }
        m_rows->addWidget(row);
    }
}

} // namespace oryn
