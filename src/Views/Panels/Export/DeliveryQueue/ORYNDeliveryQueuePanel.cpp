#include "Views/Panels/Export/DeliveryQueue/ORYNDeliveryQueuePanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/DeliveryQueueStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr QSize kPanelSize(460, 600);
constexpr char kJobIdProperty[] = "deliveryJobId";

QColor systemYellow()
{
    return QColor(255, 214, 10);
}

struct DeliveryLook {
    const char* symbol;
    QColor color;
};

DeliveryLook lookOf(DeliveryJobStatus status)
{
    switch (status) {
    case DeliveryJobStatus::queued: return {"clock", Kit::systemBlue()};
    case DeliveryJobStatus::rendering: return {"arrow.clockwise", Kit::systemOrange()};
    case DeliveryJobStatus::paused: return {"pause.circle", systemYellow()};
    case DeliveryJobStatus::complete: return {"checkmark.circle.fill", Kit::systemGreen()};
    case DeliveryJobStatus::failed: return {"xmark.circle.fill", Kit::systemRed()};
    case DeliveryJobStatus::cancelled: break;
    }
    return {"slash.circle", Kit::grey(0.56)};
}

QWidget* statCell(const QString& title, const QColor& color, QLabel** value, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    cell->setFixedWidth(56);
    QVBoxLayout* column = Kit::column(cell, {}, 1);
    *value = Kit::label(QStringLiteral("0"), 13, ORYNFontWeight::bold, color, false, cell);
    (*value)->setAlignment(Qt::AlignCenter);
    column->addWidget(*value);
    QLabel* caption = Kit::label(title, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, cell);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return cell;
}

} // namespace

ORYNDeliveryQueuePanel::ORYNDeliveryQueuePanel(RenderQueue& queue, const EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_delivery(new DeliveryQueueStore(queue, store, this))
{
    setObjectName(QStringLiteral("deliveryQueuePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.stack.3d.up"), Kit::systemOrange(),
                                  QStringLiteral("Delivery Queue"), &headerRow));
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("jobCount"));
    headerRow->addWidget(m_count);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* addRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &addRow));
    QStringList names;
    for (const auto& c : EnumTraits<DeliveryPreset>::cases)
        names << QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size()));
    m_preset = Kit::picker(names, 9, this);
    m_preset->setObjectName(QStringLiteral("presetPicker"));
    // Presets this machine cannot write are listed but cannot be chosen.
    if (auto* items = qobject_cast<QStandardItemModel*>(m_preset->model())) {
        for (int i = 0; i < int(EnumTraits<DeliveryPreset>::cases.size()); ++i) {
            if (!DeliveryQueueStore::isAvailable(EnumTraits<DeliveryPreset>::cases[i].value)) {
                items->item(i)->setEnabled(false);
                items->item(i)->setToolTip(QStringLiteral("Not available: the exporter does not write this format."));
            }
        }
    }
    connect(m_preset, &QComboBox::activated, m_delivery, [this](int index) {
        m_delivery->setSelectedPreset(EnumTraits<DeliveryPreset>::cases[std::clamp(index, 0, 9)].value);
    });
    addRow->addWidget(m_preset, 1);
    QPushButton* add = Kit::prominentButton(QStringLiteral("Add"), this, Kit::ButtonSize::mini);
    add->setObjectName(QStringLiteral("addButton"));
    connect(add, &QPushButton::clicked, m_delivery, [this] { m_delivery->addJob(); });
    addRow->addWidget(add);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* statsRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(0, 8, 0, 8), 0, &statsRow));
    statsRow->addStretch(1);
    const struct {
        const char* title;
        QColor color;
    } cells[] = {{"Total", Kit::systemBlue()},
                 {"Done", Kit::systemGreen()},
                 {"Running", Kit::systemOrange()},
                 {"Failed", Kit::systemRed()}};
    for (const auto& c : cells) {
        QLabel* value = nullptr;
        statsRow->addWidget(statCell(QString::fromLatin1(c.title), c.color, &value, this));
        value->setObjectName(QStringLiteral("stat") + QString::fromLatin1(c.title));
        m_stats << value;
    }
    statsRow->addStretch(1);
    m_message = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemRed(), false, this);
    m_message->setObjectName(QStringLiteral("messageText"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(12, 4, 12, 4);
    column->addWidget(m_message);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content);
    m_rowsHost = new QWidget(content);
    m_rows = Kit::column(m_rowsHost);
    contentColumn->addWidget(m_rowsHost);
    contentColumn->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* controls = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &controls));
    QPushButton* addCurrent = Kit::borderedButton(QStringLiteral("Add Current"), this);
    addCurrent->setObjectName(QStringLiteral("addCurrentButton"));
    addCurrent->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 9, ZODColor::textPrimary(), 2.0)));
    connect(addCurrent, &QPushButton::clicked, m_delivery, [this] { m_delivery->addJob(); });
    controls->addWidget(addCurrent);
    controls->addStretch(1);
    m_pause = Kit::borderedButton(QStringLiteral("Pause"), this);
    m_pause->setObjectName(QStringLiteral("pauseButton"));
    m_pause->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("pause.fill"), 9, ZODColor::textPrimary(), 2.0)));
    connect(m_pause, &QPushButton::clicked, m_delivery, &DeliveryQueueStore::pauseQueue);
    controls->addWidget(m_pause);
    m_start = Kit::prominentButton(QStringLiteral("Start Queue"), this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("play.fill"), 9, Qt::white, 2.0)));
    connect(m_start, &QPushButton::clicked, m_delivery, &DeliveryQueueStore::startQueue);
    controls->addWidget(m_start);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_delivery, &DeliveryQueueStore::changed);
    syncNow();
}

void ORYNDeliveryQueuePanel::syncNow()
{
    m_count->setText(CountText::of(m_delivery->jobs().size(), u"job"));
    m_preset->setCurrentIndex(int(m_delivery->selectedPreset()));
    const DeliveryQueueStats stats = m_delivery->queueStats();
    const int values[] = {stats.total, stats.done, stats.running, stats.failed};
    for (int i = 0; i < 4; ++i)
        m_stats[i]->setText(QString::number(values[i]));
    m_message->setText(m_delivery->message());
    m_message->setVisible(!m_delivery->message().isEmpty());
    const bool running = m_delivery->isQueueRunning();
    m_pause->setVisible(running);
    m_start->setVisible(!running);
    m_start->setEnabled(std::any_of(m_delivery->jobs().begin(), m_delivery->jobs().end(), [](const DeliveryJob& j) {
        return j.status == DeliveryJobStatus::queued || j.status == DeliveryJobStatus::paused;
    }));
    rebuildRows();
}

QMenu* ORYNDeliveryQueuePanel::contextMenuFor(const DeliveryJob& job, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QString id = job.id;
    const auto cancel = [&] {
        menu->addAction(QStringLiteral("Cancel"), m_delivery, [this, id] { m_delivery->cancelJob(id); });
    };
    const auto retry = [&] {
        menu->addAction(QStringLiteral("Retry"), m_delivery, [this, id] { m_delivery->retryJob(id); });
    };
    const auto remove = [&] {
        menu->addAction(QStringLiteral("Remove"), m_delivery, [this, id] { m_delivery->removeJob(id); });
    };
    switch (job.status) {
    case DeliveryJobStatus::queued:
        cancel();
        remove();
        break;
    case DeliveryJobStatus::rendering: cancel(); break;
    case DeliveryJobStatus::paused:
    case DeliveryJobStatus::complete: remove(); break;
    case DeliveryJobStatus::failed:
    case DeliveryJobStatus::cancelled:
        retry();
        remove();
        break;
    }
    return menu;
}

bool ORYNDeliveryQueuePanel::eventFilter(QObject* watched, QEvent* event)
{
    const QString id = watched->property(kJobIdProperty).toString();
    if (id.isEmpty())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_delivery->setSelectedJobId(id);
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        for (const DeliveryJob& job : m_delivery->jobs()) {
            if (job.id == id) {
                QMenu* menu = contextMenuFor(job, this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            }
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ORYNDeliveryQueuePanel::rebuildRows()
{
    Kit::clear(m_rows);
    for (const DeliveryJob& job : m_delivery->jobs()) {
        auto* row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("jobRow"));
        row->setProperty(kJobIdProperty, job.id);
        row->installEventFilter(this);
        const bool selected = m_delivery->selectedJobId() == job.id;
        row->setAttribute(Qt::WA_StyledBackground);
        PanelKit::setSheet(
            row,
            selected ? PanelKit::ownLookSheet(
                row,
                {.normal = {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::accent(), 0.08))}})
                     : QString());
        QVBoxLayout* rowColumn = Kit::column(row, QMargins(12, 4, 12, 4), 4);
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        const DeliveryLook look = lookOf(job.status);
        line->addWidget(new SymbolView(QString::fromLatin1(look.symbol), 11, look.color, row));
        QLabel* name = Kit::label(job.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
        name->setObjectName(QStringLiteral("jobName"));
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        if (job.status == DeliveryJobStatus::complete) {
            QLabel* size = Kit::label(QStringLiteral("%1 MB").arg(job.fileSizeMB), 9, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, row);
            size->setObjectName(QStringLiteral("jobSize"));
            line->addWidget(size);
        } else if (job.status == DeliveryJobStatus::rendering) {
            QLabel* percent = Kit::label(QStringLiteral("%1%").arg(std::lround(job.progress * 100)), 9,
                                         ORYNFontWeight::regular, Kit::systemOrange(), false, row);
            percent->setObjectName(QStringLiteral("jobPercent"));
            line->addWidget(percent);
        }
        rowColumn->addLayout(line);
        QLabel* preset =
            Kit::label(rawValue(job.preset), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        preset->setObjectName(QStringLiteral("jobPreset"));
        rowColumn->addWidget(preset);
        if (job.status == DeliveryJobStatus::rendering) {
            QProgressBar* bar = Kit::progressLine(0, row);
            bar->setObjectName(QStringLiteral("jobProgress"));
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            bar->setFixedHeight(3);
            Kit::styleProgressBar(bar, ZODColor::bgLift(), Kit::systemOrange(), 1);
            bar->setValue(int(job.progress * 1000));
            rowColumn->addWidget(bar);
        }
        if (!job.errorMessage.isEmpty()) {
            QLabel* error = Kit::label(job.errorMessage, 8, ORYNFontWeight::regular, Kit::systemRed(), false, row);
            error->setObjectName(QStringLiteral("jobError"));
            error->setTextFormat(Qt::PlainText);
            error->setWordWrap(true);
            rowColumn->addWidget(error);
        }
        m_rows->addWidget(row);
    }
}

} // namespace oryn
