/*
 * Builds a panel that lines up timeline exports and keeps it in step with a BatchExportStore that
 * it creates. The constructor lays out the sections from top to bottom and then makes the first
 * call to syncNow; later the store's changed signal leads back there through m_sync. User actions
 * go to the store, and syncNow reads the store back into the badges, labels, buttons and, through
 * rebuildRows, the job list. The build methods must run before syncNow, which uses their widgets
 * without null checks.
 */
#include "Views/Panels/Export/BatchExport/ORYNBatchExportPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/BatchExportStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ColorDot.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The panel's descriptor declares the same 480 by 560 size, so the two must change together.
constexpr QSize kPanelSize(480, 560);
// Order matters: the preset picker lists these by position and addFromFields turns its current
// index back into a preset, so index 1 is reels9x16. The clamp to 0..2 there relies on three
// entries.
constexpr ExportPreset kPresets[] = {ExportPreset::youtube16x9, ExportPreset::reels9x16, ExportPreset::square1x1};
// Each entry pairs by position with a label of the concurrency picker; a change here also needs
// the labels and the literal bounds in buildActionBar changed.
constexpr int kConcurrencies[] = {1, 2, 4};

struct BatchLook {
    const char* symbol;
    QColor color;
};

// Skipped leaves the switch and shares the final return with values outside the enum. With no
// default case, a compiler can warn when a new status is not handled.
BatchLook lookOf(BatchJobStatus status)
{
    switch (status) {
    case BatchJobStatus::pending: return {"clock", ZODColor::textSecondary()};
    case BatchJobStatus::running: return {"arrow.clockwise", ZODColor::accent()};
    case BatchJobStatus::complete: return {"checkmark.circle.fill", Kit::systemGreen()};
    case BatchJobStatus::failed: return {"exclamationmark.circle.fill", Kit::systemRed()};
    case BatchJobStatus::skipped: break;
    }
    return {"minus.circle", ZODColor::textSecondary()};
}

/// A row's rounded surface.
class BatchRowSurface : public QWidget {
public:
    // The fill is picked once: 6% accent for the current job, the panel colour otherwise. A row
    // cannot change its highlight later, which works because rebuildRows makes new rows on each
    // sync.
    BatchRowSurface(bool current, QWidget* parent)
        : QWidget(parent)
        , m_fill(current ? ZODColor::withOpacity(ZODColor::accent(), 0.06) : ZODColor::bgPanel())
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
};

// Returns the dot and number as one widget, so that syncNow can hide the whole failed badge, and
// hands the label back through count for later updates. count must not be null. The number starts
// at 0.
QWidget* badge(const QColor& color, QLabel** count, QWidget* parent)
{
    auto* w = new QWidget(parent);
    QHBoxLayout* row = Kit::row(w, {}, 4);
    row->addWidget(new ColorDot(color, 5, w), 0, Qt::AlignVCenter);
    *count = Kit::label(QStringLiteral("0"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w);
    row->addWidget(*count);
    return w;
}

QPushButton* iconButton(const QString& symbol, const QColor& color, const QString& tip, QWidget* parent)
{
    QPushButton* b = Kit::plainButton({}, 9, color, parent);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, 9, color, 2.0)));
    b->setIconSize(QSize(9, 9));
    b->setToolTip(tip);
    return b;
}

} // namespace

ORYNBatchExportPanel::ORYNBatchExportPanel(RenderQueue& queue, const EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_batch(new BatchExportStore(queue, store, this))
{
    setObjectName(QStringLiteral("batchExportPanel"));
    // The default chooser opens Qt's folder dialog, which returns an empty string when cancelled.
    // Keeping it in m_chooser lets setFolderChooser replace the dialog.
    m_chooser = [](QWidget* owner, const QString& current) {
        return QFileDialog::getExistingDirectory(owner, QStringLiteral("Choose the folder for the batch"), current);
    };
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildAddRow(column);
    buildDestination(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content, QMargins(8, 8, 8, 8), 6);
    m_rowsHost = new QWidget(content);
    m_rows = Kit::column(m_rowsHost, {}, 6);
    contentColumn->addWidget(m_rowsHost);
    contentColumn->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    buildActionBar(column);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_batch, &BatchExportStore::changed);
    // Fills the widgets from the store's present state, since no change signal has come yet; until
    // then the badges read 0 and the destination is blank.
    syncNow();
}

void ORYNBatchExportPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("tray.2.fill"), ZODColor::accent(),
                                  QStringLiteral("Batch Export"), &headerRow));
    auto* badges = new QWidget(this);
    m_badges = Kit::row(badges, {}, 8);
    m_badges->addWidget(badge(Kit::systemOrange(), &m_pending, badges));
    m_badges->addWidget(badge(Kit::systemGreen(), &m_done, badges));
    m_failedBadge = badge(Kit::systemRed(), &m_failed, badges);
    m_badges->addWidget(m_failedBadge);
    m_pending->setObjectName(QStringLiteral("pendingCount"));
    m_done->setObjectName(QStringLiteral("doneCount"));
    m_failed->setObjectName(QStringLiteral("failedCount"));
    headerRow->addWidget(badges);
}

void ORYNBatchExportPanel::buildAddRow(QVBoxLayout* column)
{
    QHBoxLayout* addRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &addRow));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setPlaceholderText(QStringLiteral("Job name…"));
    connect(m_name, &QLineEdit::returnPressed, this, &ORYNBatchExportPanel::addFromFields);
    addRow->addWidget(m_name, 1);
    QStringList presetNames;
    for (ExportPreset p : kPresets)
        presetNames << rawValue(p);
    m_preset = Kit::picker(presetNames, 10, this);
    m_preset->setObjectName(QStringLiteral("presetPicker"));
    m_preset->setFixedWidth(110);
    addRow->addWidget(m_preset);
    QPushButton* add = Kit::plainButton(QStringLiteral("+ Add"), 10, ZODColor::accent(), this);
    add->setObjectName(QStringLiteral("addButton"));
    connect(add, &QPushButton::clicked, this, &ORYNBatchExportPanel::addFromFields);
    addRow->addWidget(add);
}

/// Where the files go: the queue's default folder until the user picks one.
void ORYNBatchExportPanel::buildDestination(QVBoxLayout* column)
{
    QHBoxLayout* folderRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 0, 12, 8), 6, &folderRow));
    folderRow->addWidget(new SymbolView(QStringLiteral("folder"), 10, ZODColor::textSecondary(), this));
    m_destination = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_destination->setObjectName(QStringLiteral("destinationText"));
    // A folder name may contain characters that look like markup; plain text stops QLabel from
    // guessing and rendering it as rich text.
    m_destination->setTextFormat(Qt::PlainText);
    m_destination->setMinimumWidth(0);
    // With a zero minimum and the Ignored policy the layout disregards the text's width, so a long
    // path is cut off instead of widening the panel.
    m_destination->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderRow->addWidget(m_destination, 1);
    QPushButton* choose = Kit::plainButton(QStringLiteral("Choose…"), 9, ZODColor::accent(), this);
    choose->setObjectName(QStringLiteral("destinationButton"));
    connect(choose, &QPushButton::clicked, this, [this] {
        // The chooser is read at click time, so one set after construction is used. It must hold a
        // callable: calling an empty std::function throws.
        const QString folder = m_chooser(this, m_batch->destinationFolder());
        if (!folder.isEmpty())
            m_batch->setDestinationFolder(folder);
    });
    folderRow->addWidget(choose);
    m_message = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemRed(), false, this);
    m_message->setObjectName(QStringLiteral("messageText"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(12, 0, 12, 8);
    m_message->setAutoFillBackground(false);
    column->addWidget(m_message);
}

void ORYNBatchExportPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actions));
    actions->addWidget(
        Kit::label(QStringLiteral("Concurrency"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    // Translates between the picker's segment index and the store's concurrency. With a store
    // value of 4 the getter returns index 2; choosing index 1 stores 2. A value that is not in
    // kConcurrencies shows as the first segment, and the setter clamps its index so it cannot read
    // past the array.
    Binding<int> concurrency{[this] {
                                 for (int i = 0; i < 3; ++i)
                                     if (kConcurrencies[i] == m_batch->concurrency())
                                         return i;
                                 return 0;
                             },
                             [this](const int& i) { m_batch->setConcurrency(kConcurrencies[std::clamp(i, 0, 2)]); }};
    m_concurrency =
        new BoundSegmentedPicker(concurrency, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}, this);
    m_concurrency->setObjectName(QStringLiteral("concurrencyPicker"));
    m_concurrency->setFixedWidth(80);
    actions->addWidget(m_concurrency);
    actions->addStretch(1);
    m_cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, Kit::systemRed(), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, m_batch, &BatchExportStore::cancelAll);
    actions->addWidget(m_cancel);
    m_exportAll = Kit::prominentButton(QStringLiteral("Export All"), this);
    m_exportAll->setObjectName(QStringLiteral("exportAllButton"));
    connect(m_exportAll, &QPushButton::clicked, m_batch, &BatchExportStore::runAll);
    actions->addWidget(m_exportAll);
}

void ORYNBatchExportPanel::addFromFields()
{
    // An empty name gets a number from the list's length: with three jobs listed the next is
    // "Export 4". Removing jobs lowers the number again, so names need not be unique, and the row
    // buttons work with job ids instead.
    const QString name =
        m_name->text().isEmpty() ? QStringLiteral("Export %1").arg(m_batch->jobs().size() + 1) : m_name->text();
    // QComboBox reports -1 when nothing is selected; the clamp turns that into the first preset.
    const int index = std::clamp(m_preset->currentIndex(), 0, 2);
    // The typed name is cleared only when the store accepts the job, so a refused one can be
    // corrected and sent again.
    if (m_batch->addJob(name, kPresets[index]))
        m_name->clear();
    // Refreshes at once, whether or not the job was taken, so a message from the store shows up
    // without waiting for its signal.
    syncNow();
}

void ORYNBatchExportPanel::syncNow()
{
    m_pending->setText(QString::number(m_batch->pendingCount()));
    m_done->setText(QString::number(m_batch->doneCount()));
    m_failed->setText(QString::number(m_batch->failedCount()));
    m_failedBadge->setVisible(m_batch->failedCount() > 0);
    QString home = QDir::homePath();
    QString folder = m_batch->destinationFolder();
    // Shortens the path for display only; the store keeps the full one. With a home of /home/me,
    // /home/me/Movies becomes ~/Movies. Matching on the added slash keeps /home/me2/Movies as it
    // is, and the home folder itself also stays in full.
    if (folder.startsWith(home + u'/'))
        folder = u'~' + folder.mid(home.size());
    m_destination->setText(folder);
    m_message->setText(m_batch->message());
    m_message->setVisible(!m_batch->message().isEmpty());
    m_concurrency->sync();
    const bool running = m_batch->isRunning();
    // Cancel and Export All take turns: the first is visible during a run, the second between
    // runs.
    m_cancel->setVisible(running);
    m_exportAll->setVisible(!running);
    m_exportAll->setEnabled(m_batch->pendingCount() > 0);
    rebuildRows();
}

// Discards and recreates every row, so no row holds state between syncs; anything a row shows must
// come from the store's job.
void ORYNBatchExportPanel::rebuildRows()
{
    Kit::clear(m_rows);
    const auto current = m_batch->currentJobIndex();
    for (int i = 0; i < m_batch->jobs().size(); ++i) {
        const BatchExportJob& job = m_batch->jobs()[i];
        const bool isCurrent = current && *current == i;
        auto* row = new BatchRowSurface(isCurrent, m_rowsHost);
        row->setObjectName(QStringLiteral("jobRow"));
        QVBoxLayout* rowColumn = Kit::column(row, QMargins(8, 8, 8, 8), 4);
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        const BatchLook look = lookOf(job.status);
        line->addWidget(new SymbolView(QString::fromLatin1(look.symbol), 12, look.color, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel* name = Kit::label(job.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        name->setObjectName(QStringLiteral("jobName"));
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        QLabel* subtitle = Kit::label(rawValue(job.preset) + QStringLiteral(" · ") + resolution(job.preset), 9,
                                      ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        subtitle->setObjectName(QStringLiteral("jobSubtitle"));
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // Follows the colours in lookOf, so the word and the symbol agree; change both together.
        const QColor wordColor = job.status == BatchJobStatus::running ? ZODColor::accent()
            : job.status == BatchJobStatus::complete                   ? Kit::systemGreen()
            : job.status == BatchJobStatus::failed                     ? Kit::systemRed()
                                                                       : ZODColor::textSecondary();
        QLabel* word = Kit::label(rawValue(job.status), 8, ORYNFontWeight::semibold, wordColor, false, row);
        word->setObjectName(QStringLiteral("jobStatus"));
        line->addWidget(word);
        // The buttons capture a copy of the id, not the index or the job reference: the list may
        // have been reordered or shortened by the time of the click.
        const QString id = job.id;
        QPushButton* up =
            iconButton(QStringLiteral("chevron.up"), ZODColor::textSecondary(), QStringLiteral("Move Up"), row);
        up->setObjectName(QStringLiteral("moveUpButton"));
        connect(up, &QPushButton::clicked, m_batch, [this, id] { m_batch->moveUp(id); });
        QPushButton* down =
            iconButton(QStringLiteral("chevron.down"), ZODColor::textSecondary(), QStringLiteral("Move Down"), row);
        down->setObjectName(QStringLiteral("moveDownButton"));
        connect(down, &QPushButton::clicked, m_batch, [this, id] { m_batch->moveDown(id); });
        QPushButton* trash = iconButton(QStringLiteral("trash"), ZODColor::withOpacity(Kit::systemRed(), 0.6),
                                        QStringLiteral("Remove"), row);
        trash->setObjectName(QStringLiteral("removeButton"));
        connect(trash, &QPushButton::clicked, m_batch, [this, id] { m_batch->remove(id); });
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(4);
        buttons->addWidget(up);
        buttons->addWidget(down);
        buttons->addWidget(trash);
        line->addLayout(buttons);
        rowColumn->addLayout(line);
        // Several jobs may run at once while only one is current, so a running status is enough to
        // show the bar.
        if (isCurrent || job.status == BatchJobStatus::running) {
            QProgressBar* bar = Kit::progressLine(0, row);
            bar->setObjectName(QStringLiteral("jobProgress"));
            // Lifts any width limits so that the bar can stretch across the row.
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            // Progress is a fraction turned into thousandths: 0.25 gives 250, and the cast drops
            // what is left over.
            bar->setValue(int(job.progress * 1000));
            rowColumn->addWidget(bar);
        }
        if (job.status == BatchJobStatus::failed && !job.error.isEmpty()) {
            QLabel* error = Kit::label(job.error, 8, ORYNFontWeight::regular, Kit::systemRed(), false, row);
            error->setObjectName(QStringLiteral("jobError"));
            error->setTextFormat(Qt::PlainText);
            error->setWordWrap(true);
            rowColumn->addWidget(error);
        }
        m_rows->addWidget(row);
    }
}

} // namespace oryn
