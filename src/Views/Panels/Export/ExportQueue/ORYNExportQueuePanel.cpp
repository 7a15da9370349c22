#include "Views/Panels/Export/ExportQueue/ORYNExportQueuePanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/ExportQueueModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr QSize kPanelSize(480, 540);

struct StatusLook {
    const char* symbol;
    QColor color;
};

StatusLook lookOf(ExportJobStatus status)
{
    switch (status) {
    case ExportJobStatus::queued: return {"circle", ZODColor::textSecondary()};
    case ExportJobStatus::encoding: return {"circle", Kit::systemOrange()};
    case ExportJobStatus::done: return {"checkmark.circle.fill", Kit::systemGreen()};
    case ExportJobStatus::failed: break;
    }
    return {"exclamationmark.circle.fill", Kit::systemRed()};
}

} // namespace

ORYNExportQueuePanel::ORYNExportQueuePanel(RenderQueue& queue, const EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_model(new ExportQueueModel(queue, store, this))
{
    setObjectName(QStringLiteral("exportQueuePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    QHBoxLayout* headerRow = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("arrow.up.circle"), ZODColor::accent(),
                                  QStringLiteral("Export Queue"), &headerRow);
    m_encoding = new QWidget(header);
    QHBoxLayout* encodingRow = Kit::row(m_encoding, {}, 4);
    encodingRow->addWidget(new SymbolView(QStringLiteral("arrow.clockwise"), 9, Kit::systemOrange(), m_encoding));
    m_encodingText = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemOrange(), false, m_encoding);
    m_encodingText->setObjectName(QStringLiteral("encodingText"));
    encodingRow->addWidget(m_encodingText);
    headerRow->addWidget(m_encoding);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content);
    m_empty =
        Kit::emptyState(QStringLiteral("arrow.up.circle"),
                        QStringLiteral("No export jobs.\nUse the Share menu or tap Add to queue an export."), content);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    contentColumn->addWidget(m_empty);
    m_rowsHost = new QWidget(content);
    m_rows = Kit::column(m_rowsHost);
    contentColumn->addWidget(m_rowsHost);
    contentColumn->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* footRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &footRow));
    m_summary = Kit::label({}, 10, ORYNFontWeight::regular, Kit::systemGreen(), false, this);
    m_summary->setObjectName(QStringLiteral("summaryText"));
    m_summary->setTextFormat(Qt::PlainText);
    footRow->addWidget(m_summary, 1);
    QPushButton* add = Kit::secondaryButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("addButton"));
    add->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 9, ZODColor::textPrimary(), 2.0)));
    connect(add, &QPushButton::clicked, m_model, &ExportQueueModel::addJob);
    footRow->addWidget(add);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_model, &ExportQueueModel::changed);
    syncNow();
}

void ORYNExportQueuePanel::syncNow()
{
    const int active = m_model->active();
    m_encoding->setVisible(active > 0);
    m_encodingText->setText(QStringLiteral("%1 encoding").arg(active));
    m_summary->setText(m_model->statusSummary());
    m_empty->setVisible(m_model->jobs().isEmpty());
    m_rowsHost->setVisible(!m_model->jobs().isEmpty());
    rebuildRows();
}

void ORYNExportQueuePanel::rebuildRows()
{
    Kit::clear(m_rows);
    for (const ExportJob& job : m_model->jobs()) {
        auto* row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("jobRow"));
        QVBoxLayout* rowColumn = Kit::column(row, QMargins(12, 8, 12, 8), 4);
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        const StatusLook look = lookOf(job.status);
        line->addWidget(new SymbolView(QString::fromLatin1(look.symbol), 11, look.color, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        QLabel* name = Kit::label(job.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        name->setObjectName(QStringLiteral("jobName"));
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        QLabel* details =
            Kit::label(job.preset + QStringLiteral(" · ") + job.duration + QStringLiteral(" · ") + job.fileSize, 8,
                       ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        details->setObjectName(QStringLiteral("jobDetails"));
        texts->addWidget(details);
        line->addLayout(texts, 1);
        QLabel* word = Kit::label(rawValue(job.status), 8, ORYNFontWeight::semibold, look.color, false, row);
        word->setObjectName(QStringLiteral("jobStatus"));
        line->addWidget(word);
        const QString id = job.id;
        if (job.status == ExportJobStatus::failed) {
            QPushButton* retry = Kit::plainButton(QStringLiteral("Retry"), 8, ZODColor::accent(), row);
            retry->setObjectName(QStringLiteral("retryButton"));
            connect(retry, &QPushButton::clicked, m_model, [this, id] { m_model->retry(id); });
            line->addWidget(retry);
        }
        QPushButton* remove = Kit::plainButton({}, 8, Kit::systemRed(), row);
        remove->setObjectName(QStringLiteral("removeButton"));
        remove->setToolTip(job.status == ExportJobStatus::encoding ? QStringLiteral("Stop and remove")
                                                                   : QStringLiteral("Remove"));
        remove->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 8, Kit::systemRed(), 2.0)));
        connect(remove, &QPushButton::clicked, m_model, [this, id] { m_model->remove(id); });
        line->addWidget(remove);
        rowColumn->addLayout(line);
        if (job.status == ExportJobStatus::encoding) {
            QProgressBar* bar = Kit::progressLine(0, row);
            bar->setObjectName(QStringLiteral("jobProgress"));
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            Kit::styleProgressBar(bar, ZODColor::bgLift(), Kit::systemOrange(), 1);
            bar->setFixedHeight(2);
            bar->setValue(int(job.progress * 10));
            rowColumn->addWidget(bar);
        }
        if (job.status == ExportJobStatus::failed && !job.error.isEmpty()) {
            QLabel* error = Kit::label(job.error, 8, ORYNFontWeight::regular, Kit::systemRed(), false, row);
            error->setObjectName(QStringLiteral("jobError"));
            error->setTextFormat(Qt::PlainText);
            error->setWordWrap(true);
            rowColumn->addWidget(error);
        }
        m_rows->addWidget(row);
        m_rows->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), m_rowsHost));
    }
}

} // namespace oryn
