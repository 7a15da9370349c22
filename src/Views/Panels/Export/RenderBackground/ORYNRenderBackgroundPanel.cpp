#include "Views/Panels/Export/RenderBackground/ORYNRenderBackgroundPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/RenderBackgroundStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr QSize kPanelSize(400, 480);
constexpr const char* kTaskIdProperty = "renderTaskId";

QColor colorOf(RenderStatus status)
{
    switch (status) {
    case RenderStatus::idle: return Kit::grey(0.56);
    case RenderStatus::waiting: return Kit::systemBlue();
    case RenderStatus::processing: return Kit::systemOrange();
    case RenderStatus::complete: return Kit::systemGreen();
    case RenderStatus::failed: return Kit::systemRed();
    case RenderStatus::paused: return Kit::systemYellow();
    }
    return Kit::grey(0.56);
}

QWidget* switchRow(const QString& title, PanelSwitch* toggle, QWidget* parent)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* line = Kit::row(row, {}, 8);
    line->addWidget(Kit::label(title, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row));
    line->addStretch(1);
    line->addWidget(toggle);
    return row;
}

} // namespace

ORYNRenderBackgroundPanel::ORYNRenderBackgroundPanel(RenderBackgroundStore* store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    m_store->setParent(this);
    setObjectName(u"renderBackgroundPanel"_s);
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildOptions(column);
    column->addWidget(Kit::divider(this));

    buildQueueHeading(column);

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content, QMargins(12, 0, 12, 4), 0);
    m_rowsHost = new QWidget(content);
    m_rows = Kit::column(m_rowsHost, {}, 0);
    contentColumn->addWidget(m_rowsHost);
    contentColumn->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    buildControls(column);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_store, &RenderBackgroundStore::changed);
    syncNow();
}

void ORYNRenderBackgroundPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, u"arrow.clockwise.circle.fill"_s, ZODColor::orange(), u"Background Tasks"_s, &headerRow));
    // An indeterminate spinner: an arc turning while a task is processing.
    m_spinner = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            p.setRenderHint(QPainter::Antialiasing);
            QPen pen(ZODColor::orange(), 1.6);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawArc(r.adjusted(1.5, 1.5, -1.5, -1.5), -m_spin * 16 * 30, 270 * 16);
        },
        this);
    m_spinner->setObjectName(u"spinner"_s);
    m_spinner->setFixedSize(12, 12);
    headerRow->addWidget(m_spinner);
    auto* spinTimer = new QTimer(this);
    spinTimer->setInterval(100);
    connect(spinTimer, &QTimer::timeout, this, [this] {
        m_spin = (m_spin + 1) % 12;
        m_spinner->update();
    });
    spinTimer->start();
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(u"taskCount"_s);
    headerRow->addWidget(m_count);
}

void ORYNRenderBackgroundPanel::buildOptions(QVBoxLayout* column)
{
    auto* options = new QWidget(this);
    Kit::fill(options, ZODColor::bgPanel());
    QVBoxLayout* optionColumn = Kit::column(options, QMargins(12, 12, 12, 12), 8);
    m_background = new PanelSwitch({[this] { return m_store->backgroundRenderEnabled(); },
                                    [this](const bool& on) { m_store->setBackgroundRenderEnabled(on); }},
                                   options);
    m_background->setObjectName(u"backgroundRenderingSwitch"_s);
    optionColumn->addWidget(switchRow(u"Background Rendering"_s, m_background, options));
    m_battery = new PanelSwitch(
        {[this] { return m_store->pauseOnBattery(); }, [this](const bool& on) { m_store->setPauseOnBattery(on); }},
        options);
    m_battery->setObjectName(u"pauseOnBatterySwitch"_s);
    optionColumn->addWidget(switchRow(u"Pause on Battery"_s, m_battery, options));
    QHBoxLayout* coresRow = Kit::row(nullptr, {}, 8);
    coresRow->addWidget(
        Kit::label(u"CPU Cores"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, options));
    m_cores = new QSlider(Qt::Horizontal, options);
    m_cores->setObjectName(u"coresSlider"_s);
    m_cores->setRange(1, 16);
    m_cores->setSingleStep(1);
    m_cores->setPageStep(1);
    m_cores->setStyleSheet(Kit::tintedSliderStyleSheet(ZODColor::orange()));
    connect(m_cores, &QSlider::valueChanged, m_store, &RenderBackgroundStore::setRenderCPUCores);
    coresRow->addWidget(m_cores, 1);
    m_coresValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, options);
    m_coresValue->setObjectName(u"coresValue"_s);
    m_coresValue->setFixedWidth(20);
    coresRow->addWidget(m_coresValue);
    optionColumn->addLayout(coresRow);
    QHBoxLayout* qualityRow = Kit::row(nullptr, {}, 8);
    qualityRow->addWidget(
        Kit::label(u"Quality"_s, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, options));
    qualityRow->addStretch(1);
    m_quality = Kit::picker({u"Draft"_s, u"Normal"_s, u"High"_s, u"Best"_s}, 9, options);
    m_quality->setObjectName(u"qualityPicker"_s);
    connect(m_quality, &QComboBox::currentTextChanged, m_store, &RenderBackgroundStore::setRenderQuality);
    qualityRow->addWidget(m_quality);
    optionColumn->addLayout(qualityRow);
    column->addWidget(options);
}

/// The queue's heading, with its Add menu and Clear Done.
void ORYNRenderBackgroundPanel::buildQueueHeading(QVBoxLayout* column)
{
    QHBoxLayout* heading = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 6, &heading, ZODColor::bgDeep()));
    heading->addWidget(Kit::label(u"Queue"_s, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, this));
    heading->addStretch(1);
    QPushButton* add = Kit::borderedButton(u"Add"_s, this);
    add->setObjectName(u"addTaskButton"_s);
    add->setIcon(QIcon(OrynSymbols::pixmap(u"plus"_s, 9, ZODColor::textPrimary(), 2.0)));
    auto* addMenu = new QMenu(add);
    addMenu->setObjectName(u"addTaskMenu"_s);
    for (const auto& entry : EnumTraits<RenderTaskType>::cases) {
        const RenderTaskType type = entry.value;
        addMenu->addAction(
            QIcon(OrynSymbols::pixmap(RenderBackgroundStore::symbolOf(type), 10, ZODColor::textPrimary(), 2.0)),
            QString::fromUtf8(entry.raw.data(), qsizetype(entry.raw.size())), m_store,
            [this, type] { m_store->addTask(type); });
    }
    add->setMenu(addMenu);
    heading->addWidget(add);
    QPushButton* clearDone = Kit::borderedButton(u"Clear Done"_s, this);
    clearDone->setObjectName(u"clearDoneButton"_s);
    connect(clearDone, &QPushButton::clicked, m_store, &RenderBackgroundStore::clearCompleted);
    heading->addWidget(clearDone);
}

void ORYNRenderBackgroundPanel::buildControls(QVBoxLayout* column)
{
    QHBoxLayout* controls = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &controls));
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(u"statusText"_s);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(0);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls->addWidget(m_status, 1);
    m_pause = Kit::borderedButton(u"Pause"_s, this);
    m_pause->setObjectName(u"pauseButton"_s);
    m_pause->setIcon(QIcon(OrynSymbols::pixmap(u"pause.fill"_s, 9, ZODColor::textPrimary(), 2.0)));
    connect(m_pause, &QPushButton::clicked, m_store, &RenderBackgroundStore::pauseQueue);
    controls->addWidget(m_pause);
    m_start = Kit::prominentButton(u"Start"_s, this);
    m_start->setObjectName(u"startButton"_s);
    m_start->setIcon(QIcon(OrynSymbols::pixmap(u"play.fill"_s, 9, Qt::white, 2.0)));
    connect(m_start, &QPushButton::clicked, m_store, &RenderBackgroundStore::start);
    controls->addWidget(m_start);
}

void ORYNRenderBackgroundPanel::syncNow()
{
    const RenderBackgroundStore::QueueStats stats = m_store->queueStats();
    m_spinner->setVisible(stats.processing > 0);
    m_count->setText(CountText::of(m_store->tasks().size(), u"task"));
    m_background->sync();
    m_battery->sync();
    {
        const QSignalBlocker blockCores(m_cores);
        m_cores->setValue(m_store->renderCPUCores());
        const QSignalBlocker blockQuality(m_quality);
        m_quality->setCurrentText(m_store->renderQuality());
    }
    m_coresValue->setText(QString::number(m_store->renderCPUCores()));
    m_status->setText(m_store->status());
    m_status->setToolTip(m_store->status());
    const bool running = m_store->isRunning();
    m_pause->setVisible(running);
    m_start->setVisible(!running);
    m_start->setEnabled(std::ranges::any_of(m_store->tasks(), [](const RenderTask& t) {
        return t.status == RenderStatus::waiting || t.status == RenderStatus::paused;
    }));
    rebuildRows();
}

QMenu* ORYNRenderBackgroundPanel::contextMenuFor(const QString& taskId, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const auto task = std::ranges::find(m_store->tasks(), taskId, &RenderTask::id);
    if (task != m_store->tasks().end() && task->status != RenderStatus::processing) {
        QAction* remove = menu->addAction(u"Remove"_s, m_store, [this, taskId] { m_store->removeTask(taskId); });
        remove->setObjectName(u"removeAction"_s);
    }
    return menu;
}

bool ORYNRenderBackgroundPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QString id = watched->property(kTaskIdProperty).toString();
    if (event->type() == QEvent::ContextMenu && !id.isEmpty()) {
        QMenu* menu = contextMenuFor(id, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (menu->isEmpty())
            menu->deleteLater();
        else
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ORYNRenderBackgroundPanel::rebuildRows()
{
    Kit::clear(m_rows);
    for (const RenderTask& task : m_store->tasks()) {
        auto* row = new QWidget(m_rowsHost);
        row->setObjectName(u"taskRow"_s);
        row->setProperty(kTaskIdProperty, task.id);
        row->installEventFilter(this);
        QVBoxLayout* rowColumn = Kit::column(row, QMargins(0, 4, 0, 4), 4);
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        auto* symbol = new SymbolView(RenderBackgroundStore::symbolOf(task.type), 10, colorOf(task.status), row);
        symbol->setObjectName(u"taskSymbol"_s);
        symbol->setFixedWidth(14);
        line->addWidget(symbol);
        QLabel* name = Kit::label(task.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        name->setObjectName(u"taskName"_s);
        name->setTextFormat(Qt::PlainText);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(task.name);
        line->addWidget(name, 1);
        if (task.status == RenderStatus::complete || task.status == RenderStatus::processing) {
            const bool done = task.status == RenderStatus::complete;
            QLabel* trailing = Kit::label(
                done ? u"%1 MB"_s.arg(task.fileSizeMB) : QString::number(task.progress * 100.0, 'f', 0) + u'%', 9,
                ORYNFontWeight::regular, done ? ZODColor::textSecondary() : ZODColor::orange(), false, row);
            trailing->setObjectName(u"taskTrailing"_s);
            line->addWidget(trailing);
        }
        rowColumn->addLayout(line);
        if (task.status == RenderStatus::processing) {
            QProgressBar* bar = Kit::progressLine(0, row);
            bar->setObjectName(u"taskProgress"_s);
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            bar->setFixedHeight(3);
            Kit::styleProgressBar(bar, ZODColor::bgLift(), ZODColor::orange(), 1);
            bar->setValue(int(task.progress * 1000));
            rowColumn->addWidget(bar);
            if (task.eta.isEmpty()) {
                m_rows->addWidget(row);
                continue;
            }
            QLabel* eta = Kit::label(task.eta, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
            eta->setObjectName(u"taskEta"_s);
            rowColumn->addWidget(eta);
        }
        if (task.status == RenderStatus::failed && !task.error.isEmpty()) {
            QLabel* error = Kit::label(task.error, 8, ORYNFontWeight::regular, ZODColor::red(), false, row);
            error->setObjectName(u"taskError"_s);
            error->setTextFormat(Qt::PlainText);
            error->setWordWrap(true);
            rowColumn->addWidget(error);
        }
        m_rows->addWidget(row);
    }
}

} // namespace oryn
