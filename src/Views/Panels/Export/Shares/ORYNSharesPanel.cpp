/*
 * Shows share destinations and the share queue as two pages of one panel, both drawn from a
 * SharesModel the panel only refers to. User actions go to the model, whose changed signal leads
 * back to syncNow, which refreshes the fixed widgets and makes all rows anew. Rows therefore hold
 * no state worth keeping: a destination row is given its selection when built and is replaced when
 * that changes. The pages must be built before the first syncNow, which uses their widgets without
 * null checks.
 */
#include "Views/Panels/Export/Shares/ORYNSharesPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/SharesModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/FileManagerReveal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The same 420 by 500 the descriptor declares; change both together.
constexpr QSize kPanelSize(420, 500);

// Types without a symbol of their own leave the switch and share the document symbol. With no
// default case, a compiler that checks enum switches can point out a newly added type.
QString symbolOf(ShareDestType type)
{
    switch (type) {
    case ShareDestType::youtube: return QStringLiteral("play.rectangle.fill");
    case ShareDestType::vimeo: return QStringLiteral("v.circle.fill");
    case ShareDestType::compressor: return QStringLiteral("wrench.fill");
    case ShareDestType::email: return QStringLiteral("envelope.fill");
    case ShareDestType::file:
    case ShareDestType::facebook:
    case ShareDestType::bundled:
    case ShareDestType::dvd: break;
    }
    return QStringLiteral("doc.fill");
}

// Failed leaves the switch for the red at the end, so a value outside the enum would also show as
// red rather than go uncoloured.
QColor colourOf(ShareStatus status)
{
    switch (status) {
    case ShareStatus::queued: return ZODColor::textSecondary();
    case ShareStatus::exporting: return ZODColor::accent();
    case ShareStatus::done: return Kit::systemGreen();
    case ShareStatus::failed: break;
    }
    return Kit::systemRed();
}

// One colour does both jobs: full strength for the text, 12% opacity for the rounded background,
// so a new badge needs just a text and a colour.
QLabel* badge(const QString& text, const QColor& colour, QWidget* parent)
{
    QLabel* b = Kit::label(text, 7, ORYNFontWeight::semibold, colour, false, parent);
    b->setContentsMargins(4, 1, 4, 1);
    Kit::styleRoundedBackground(b, ZODColor::withOpacity(colour, 0.12), 4);
    return b;
}

/// A destination's row: selected by a click, tinted while selected.
class ShareDestinationRow : public QWidget {
public:
    // The selection is fixed for the row's lifetime; there is no setter, as a change of selection
    // makes new rows.
    ShareDestinationRow(bool selected, std::function<void()> onSelect, QWidget* parent)
        : QWidget(parent)
        , m_selected(selected)
        , m_onSelect(std::move(onSelect))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The callback may be empty. It must not delete this row on the spot, because the base
        // handler below still uses it.
        if (event->button() == Qt::LeftButton && m_onSelect)
            m_onSelect();
        // The base handler ignores the event, so the press also travels on to the parent widget.
        QWidget::mousePressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        // An unselected row paints nothing and lets the panel's background show through.
        if (!m_selected)
            return;
        QPainter p(this);
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::accent(), 0.08));
    }

private:
    bool m_selected;
    std::function<void()> m_onSelect;
};

} // namespace

ORYNSharesPanel::ORYNSharesPanel(SharesModel& model, const EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_store(store)
{
    setObjectName(QStringLiteral("sharesPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.and.arrow.up"), ZODColor::accent(),
                                  QStringLiteral("Shares"), &headerRow));
    // The picker keeps no tab of its own: it reads and writes the model's. The segment's position
    // is cast straight to ShareTab, so the titles must stand in the order of the enum's values.
    m_tabs = new BoundSegmentedPicker(
        {[this] { return int(m_model.activeTab()); },
         [this](const int& tab) { m_model.setActiveTab(SharesModel::ShareTab(tab)); }},
        {QStringLiteral("Destinations"), QStringLiteral("Queue")}, this);
    m_tabs->setObjectName(QStringLiteral("tabPicker"));
    m_tabs->setFixedWidth(160);
    headerRow->addWidget(m_tabs);
    column->addWidget(Kit::divider(this));

    // Pages are picked by the active tab's number, so they must be added in the same order as the
    // picker's titles: destinations first, then queue.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildDestinations());
    m_pages->addWidget(buildQueue());
    column->addWidget(m_pages, 1);

    // Later changes of the model arrive through the coalescer; the direct call after it fills the
    // panel for the first time, with no signal needed.
    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(&m_model, &SharesModel::changed);
    syncNow();
}

// Builds the frame of the page once: a scrolling, still empty row list above a fixed footer. The
// rows come from rebuildDestinationRows.
QWidget* ORYNSharesPanel::buildDestinations()
{
    auto* page = new QWidget;
    QVBoxLayout* pageColumn = Kit::column(page);
    auto* content = new QWidget;
    m_destinationRows = Kit::column(content);
    // This stretch must remain the layout's last item; it pushes the rows to the top when they
    // don't fill the page.
    m_destinationRows->addStretch(1);
    pageColumn->addWidget(Kit::scrollArea(content, page), 1);
    pageColumn->addWidget(Kit::divider(page));

    QHBoxLayout* foot = nullptr;
    pageColumn->addWidget(Kit::bar(page, QMargins(12, 12, 12, 12), 8, &foot));
    m_destinationsFooter = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemGreen(), false, page);
    m_destinationsFooter->setObjectName(QStringLiteral("destinationsFooter"));
    // A label left on automatic format would render text that looks like HTML as markup; plain
    // text shows it as written.
    m_destinationsFooter->setTextFormat(Qt::PlainText);
    foot->addWidget(m_destinationsFooter, 1);
    // The destinations are built in: there is nothing to add them with.
    QPushButton* add = Kit::secondaryButton(QStringLiteral("+ Add"), page);
    add->setObjectName(QStringLiteral("addButton"));
    add->setEnabled(false);
    add->setToolTip(QStringLiteral("Share destinations are built in."));
    foot->addWidget(add);
    m_shareNow = Kit::prominentButton(QStringLiteral("Share Now"), page);
    m_shareNow->setObjectName(QStringLiteral("shareNowButton"));
    // The selection is read at the click, not captured when the button is made, so the button
    // follows later changes. With nothing selected the click does nothing.
    connect(m_shareNow, &QPushButton::clicked, this, [this] {
        if (const auto id = m_model.selectedDest())
            m_model.shareWith(m_store, *id);
    });
    foot->addWidget(m_shareNow);
    return page;
}

// Builds the queue page with both of its faces, the empty message and the row host, in one column;
// syncNow shows exactly one of them.
QWidget* ORYNSharesPanel::buildQueue()
{
    auto* page = new QWidget;
    QVBoxLayout* pageColumn = Kit::column(page);
    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content);
    m_empty = Kit::emptyState(QStringLiteral("square.and.arrow.up"),
                              QStringLiteral("No pending shares.\nUse the Destinations tab to share your project."),
                              content);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    contentColumn->addWidget(m_empty);
    // The rows get a host widget of their own so that the whole list can be hidden in one call
    // while the message is up.
    m_queueHost = new QWidget(content);
    m_queueRows = Kit::column(m_queueHost);
    contentColumn->addWidget(m_queueHost);
    contentColumn->addStretch(1);
    pageColumn->addWidget(Kit::scrollArea(content, page), 1);
    pageColumn->addWidget(Kit::divider(page));

    QHBoxLayout* foot = nullptr;
    pageColumn->addWidget(Kit::bar(page, QMargins(12, 12, 12, 12), 8, &foot));
    m_queueFooter = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemGreen(), false, page);
    m_queueFooter->setObjectName(QStringLiteral("queueFooter"));
    foot->addWidget(m_queueFooter, 1);
    return page;
}

// Static, so it can be handed to the model as a plain function and needs no open panel.
void ORYNSharesPanel::composeMail(const QString& file)
{
    // The desktop's mail composer with the file attached; else the file is shown
    // so it can be attached by hand.
    const QString composer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // A true result says only that the composer process was started, not that a mail was written
    // or sent. A missing composer and a failed start both end at the file manager below.
    if (!composer.isEmpty() && QProcess::startDetached(composer, {QStringLiteral("--attach"), file}))
        return;
    FileManagerReveal::reveal(QUrl::fromLocalFile(file));
}

// Brings each widget in line with the model and may be called at any time. The cost is a full
// rebuild of both row lists, whichever page is showing.
void ORYNSharesPanel::syncNow()
{
    m_tabs->sync();
    m_pages->setCurrentIndex(int(m_model.activeTab()));
    m_destinationsFooter->setText(m_model.destinationsFooter());
    // The footer button needs a destination to act on, so it is hidden while none is selected.
    m_shareNow->setVisible(m_model.selectedDest().has_value());
    m_queueFooter->setText(m_model.queueSummary());
    m_empty->setVisible(m_model.shareQueue().isEmpty());
    m_queueHost->setVisible(!m_model.shareQueue().isEmpty());
    rebuildDestinationRows();
    rebuildQueueRows();
}

// Replaces the destination rows with new ones for the model's current list and selection; nothing
// of the old rows is reused.
void ORYNSharesPanel::rebuildDestinationRows()
{
    Kit::clear(m_destinationRows, 1);
    // Rows are inserted from index 0 upwards instead of appended, which keeps the closing stretch
    // below them: the third row goes in at index 2.
    int at = 0;
    for (const ShareDestination& dest : m_model.destinations()) {
        // An empty selection compares unequal to any id, so no row is marked then.
        const bool selected = m_model.selectedDest() == dest.id;
        // The lambdas below outlive this loop, so they capture a copy of the id and not the
        // reference into the model's list.
        const QString id = dest.id;
        // Made without a parent; inserting it into the layout at the end of the loop body gives it
        // one.
        auto* row = new ShareDestinationRow(selected, [this, id] { m_model.setSelectedDest(id); }, nullptr);
        row->setObjectName(QStringLiteral("destinationRow"));
        row->setProperty("destinationID", id);
        QHBoxLayout* line = Kit::row(row, QMargins(12, 8, 12, 8), 8);
        const QColor tint = dest.isEnabled ? ZODColor::accent() : ZODColor::textSecondary();
        auto* symbol = new SymbolView(symbolOf(dest.type), 14, tint, row);
        symbol->setFixedWidth(20);
        line->addWidget(symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* nameLine = new QHBoxLayout;
        nameLine->setSpacing(4);
        QLabel* name = Kit::label(dest.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        name->setTextFormat(Qt::PlainText);
        nameLine->addWidget(name);
        // The two badges are independent, so a row can carry both, one or neither.
        if (dest.isDefault)
            nameLine->addWidget(badge(QStringLiteral("Default"), Kit::systemGreen(), row));
        if (!SharesModel::isConnected(dest.type))
            nameLine->addWidget(badge(QStringLiteral("Not connected"), Kit::systemOrange(), row));
        nameLine->addStretch(1);
        texts->addLayout(nameLine);
        QLabel* summary =
            Kit::label(dest.settingsSummary, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        summary->setTextFormat(Qt::PlainText);
        texts->addWidget(summary);
        line->addLayout(texts, 1);
        // Just the selected row gets its own button. It shares by the row's captured id, while the
        // footer's button asks the model for the selection.
        if (selected) {
            QPushButton* share = Kit::secondaryButton(QStringLiteral("Share"), row);
            share->setObjectName(QStringLiteral("rowShareButton"));
            connect(share, &QPushButton::clicked, this, [this, id] { m_model.shareWith(m_store, id); });
            line->addWidget(share);
        }
        if (!dest.isEnabled)
            Kit::setDrawnOpacity(row, 0.4);
        m_destinationRows->insertWidget(at++, row);
    }
}

// Replaces the queue rows in the model's order. Progress also reaches the screen this way: the bar
// is made again with its new value, never updated in place.
void ORYNSharesPanel::rebuildQueueRows()
{
    Kit::clear(m_queueRows);
    for (const ShareQueueItem& item : m_model.shareQueue()) {
        auto* row = new QWidget(m_queueHost);
        row->setObjectName(QStringLiteral("queueRow"));
        QVBoxLayout* rowColumn = Kit::column(row, QMargins(12, 8, 12, 8), 4);
        // This layout starts without an owner; addLayout below puts it under the row's column.
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        QLabel* project = Kit::label(item.project, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        project->setTextFormat(Qt::PlainText);
        line->addWidget(project, 1);
        QLabel* status = Kit::label(SharesModel::statusLabel(item), 9, ORYNFontWeight::semibold,
                                    colourOf(item.status), false, row);
        status->setObjectName(QStringLiteral("queueStatus"));
        line->addWidget(status);
        rowColumn->addLayout(line);
        QLabel* destination =
            Kit::label(item.destination, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        destination->setTextFormat(Qt::PlainText);
        rowColumn->addWidget(destination);
        // Just a running export has a bar; in the other states the status label alone tells how
        // the share stands.
        if (item.status == ShareStatus::exporting) {
            QProgressBar* bar = Kit::progressLine(0, row);
            bar->setObjectName(QStringLiteral("queueProgress"));
            // Lifting both width limits lets the bar stretch over the whole row.
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            // Progress is a fraction of the bar's range, cut down to a whole step: at a maximum of
            // 200, 0.25 sets 50. It is not clamped here, and QProgressBar ignores a value outside
            // its range.
            bar->setValue(int(item.progress * bar->maximum()));
            rowColumn->addWidget(bar);
        }
        // A note can accompany any state, but is red only for a failed share. It wraps, so a long
        // message makes the row taller instead of wider.
        if (!item.note.isEmpty()) {
            QLabel* note = Kit::label(item.note, 8, ORYNFontWeight::regular,
                                      item.status == ShareStatus::failed ? Kit::systemRed() : ZODColor::textSecondary(),
                                      false, row);
            note->setObjectName(QStringLiteral("queueNote"));
            note->setTextFormat(Qt::PlainText);
            note->setWordWrap(true);
            rowColumn->addWidget(note);
        }
        m_queueRows->addWidget(row);
        // Added after each row, the last one included.
        m_queueRows->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), m_queueHost));
    }
}

} // namespace oryn
