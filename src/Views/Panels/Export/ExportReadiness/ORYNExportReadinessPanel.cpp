#include "Views/Panels/Export/ExportReadiness/ORYNExportReadinessPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/ExportReadinessStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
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

constexpr QSize kPanelSize(480, 520);

QString symbolOf(const ReadinessCheck& check)
{
    if (check.passed)
        return QStringLiteral("checkmark.circle.fill");
    if (!check.checked)
        return QStringLiteral("questionmark.circle");
    switch (check.severity) {
    case ReadinessSeverity::error: return QStringLiteral("xmark.circle.fill");
    case ReadinessSeverity::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case ReadinessSeverity::info: break;
    }
    return QStringLiteral("info.circle.fill");
}

QColor colorOf(const ReadinessCheck& check)
{
    if (check.passed)
        return Kit::systemGreen();
    if (!check.checked)
        return Kit::grey(0.56);
    switch (check.severity) {
    case ReadinessSeverity::error: return Kit::systemRed();
    case ReadinessSeverity::warning: return Kit::systemOrange();
    case ReadinessSeverity::info: break;
    }
    return Kit::systemBlue();
}

} // namespace

ORYNExportReadinessPanel::ORYNExportReadinessPanel(ExportReadinessStore* readiness, std::function<void()> onExport,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_readiness(readiness)
    , m_onExport(std::move(onExport))
{
    m_readiness->setParent(this);
    setObjectName(QStringLiteral("exportReadinessPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildRunProgress(column);

    m_results = new QWidget(this);
    QVBoxLayout* results = Kit::column(m_results);
    buildSummaryRow(results);
    results->addWidget(Kit::divider(m_results));

    buildCategoryFilter(results);
    results->addWidget(Kit::divider(m_results));

    auto* listHost = new QWidget;
    listHost->setObjectName(QStringLiteral("checkList"));
    m_list = Kit::column(listHost, QMargins(8, 8, 8, 8), 4);
    results->addWidget(Kit::scrollArea(listHost, m_results), 1);
    results->addWidget(Kit::divider(m_results));

    buildExportBar(results);
    column->addWidget(m_results, 1);

    buildEmptyState(column);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_readiness, &ExportReadinessStore::changed);
    syncNow();
}

void ORYNExportReadinessPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("checklist.checked"), ZODColor::accent(), tr("Export Readiness"), &headerRow));
    m_run = Kit::prominentButton(tr("Run Checks"), this, Kit::ButtonSize::mini);
    m_run->setObjectName(QStringLiteral("runChecksButton"));
    connect(m_run, &QPushButton::clicked, this, [this] { m_readiness->runChecks(); });
    headerRow->addWidget(m_run);
}

/// While running: the measuring pass's progress and its Cancel.
void ORYNExportReadinessPanel::buildRunProgress(QVBoxLayout* column)
{
    m_running = new QWidget(this);
    m_running->setObjectName(QStringLiteral("runProgress"));
    QVBoxLayout* running = Kit::column(m_running, QMargins(40, 32, 40, 32), 12);
    m_progress = Kit::progressLine(200, m_running);
    running->addWidget(m_progress, 0, Qt::AlignHCenter);
    QLabel* runningText = Kit::label(tr("Running pre-flight checks\u2026"), 10, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, m_running);
    runningText->setAlignment(Qt::AlignCenter);
    running->addWidget(runningText);
    QPushButton* cancel = Kit::plainButton(tr("Cancel"), 10, ZODColor::accent(), m_running);
    cancel->setObjectName(QStringLiteral("cancelChecksButton"));
    connect(cancel, &QPushButton::clicked, m_readiness, &ExportReadinessStore::cancelChecks);
    running->addWidget(cancel, 0, Qt::AlignHCenter);
    running->addStretch(1);
    column->addWidget(m_running, 1);
}

void ORYNExportReadinessPanel::buildSummaryRow(QVBoxLayout* results)
{
    auto* summary = new QWidget(m_results);
    summary->setObjectName(QStringLiteral("summaryRow"));
    Kit::fill(summary, ZODColor::bgPanel());
    QHBoxLayout* tiles = Kit::row(summary, QMargins(12, 8, 12, 8), 16);
    const struct {
        const char* label;
        QColor color;
    } kinds[] = {{"Passed", Kit::systemGreen()},
                 {"Warnings", Kit::systemOrange()},
                 {"Errors", Kit::systemRed()},
                 {"Not Checked", Kit::grey(0.56)}};
    for (const auto& kind : kinds) {
        auto* tile = new QWidget(summary);
        QVBoxLayout* stack = Kit::column(tile, {}, 1);
        QLabel* count = Kit::label(QStringLiteral("0"), 18, ORYNFontWeight::bold, kind.color, true, tile);
        count->setObjectName(QStringLiteral("summaryCount"));
        count->setAlignment(Qt::AlignCenter);
        stack->addWidget(count);
        QLabel* caption = Kit::label(QString::fromLatin1(kind.label), 8, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, tile);
        caption->setAlignment(Qt::AlignCenter);
        stack->addWidget(caption);
        tiles->addWidget(tile);
        m_tiles.append(count);
    }
    tiles->addStretch(1);
    m_verdictSymbol = new SymbolView(QStringLiteral("checkmark.shield.fill"), 10, ZODColor::green(), summary);
    tiles->addWidget(m_verdictSymbol);
    tiles->addSpacing(-12);
    m_verdict = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::green(), false, summary);
    m_verdict->setObjectName(QStringLiteral("verdict"));
    tiles->addWidget(m_verdict);
    results->addWidget(summary);
}

void ORYNExportReadinessPanel::buildCategoryFilter(QVBoxLayout* results)
{
    auto* chipStrip = new QWidget(m_results);
    chipStrip->setObjectName(QStringLiteral("categoryFilter"));
    Kit::fill(chipStrip, ZODColor::bgPanel());
    QHBoxLayout* chips = Kit::row(chipStrip, QMargins(8, 4, 8, 4), 4);
    const auto addChip = [&](std::optional<ReadinessCheckCategory> category, const QString& title) {
        QPushButton* chip = Kit::chipButton(title, ORYNType::systemFont(9), 8, 4, chipStrip);
        chip->setObjectName(QStringLiteral("filterChip"));
        chip->setFocusPolicy(Qt::NoFocus);
        connect(chip, &QPushButton::clicked, this, [this, category] { m_readiness->setCategoryFilter(category); });
        chips->addWidget(chip);
        m_chips.append(chip);
    };
    addChip(std::nullopt, tr("All"));
    for (const auto& c : EnumTraits<ReadinessCheckCategory>::cases)
        addChip(c.value, rawValue(c.value));
    chips->addStretch(1);
    results->addWidget(chipStrip);
}

void ORYNExportReadinessPanel::buildExportBar(QVBoxLayout* results)
{
    auto* exportBar = new QWidget(m_results);
    exportBar->setObjectName(QStringLiteral("exportBar"));
    Kit::fill(exportBar, ZODColor::bgPanel());
    QHBoxLayout* bar = Kit::row(exportBar, QMargins(12, 12, 12, 12), 8);
    m_notice = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, exportBar);
    m_notice->setObjectName(QStringLiteral("fixNotice"));
    m_notice->setWordWrap(true);
    bar->addWidget(m_notice, 1);
    bar->addStretch(0);
    m_exportNow = Kit::prominentButton(tr("Export Now"), exportBar);
    m_exportNow->setObjectName(QStringLiteral("exportNowButton"));
    m_exportNow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both buttons start the same export; the second shows when the checks found errors.
    const auto startExport = [this] {
        if (m_onExport)
            m_onExport();
    };
    connect(m_exportNow, &QPushButton::clicked, this, startExport);
    bar->addWidget(m_exportNow);
    m_exportAnyway = Kit::plainButton(tr("Export Anyway"), 10, ZODColor::orange(), exportBar);
    m_exportAnyway->setObjectName(QStringLiteral("exportAnywayButton"));
    m_exportAnyway->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_exportAnyway, &QPushButton::clicked, this, startExport);
    bar->addWidget(m_exportAnyway);
    results->addWidget(exportBar);
}

void ORYNExportReadinessPanel::buildEmptyState(QVBoxLayout* column)
{
    m_empty = Kit::emptyState(
        QStringLiteral("checklist"),
        tr("Run pre-flight checks before exporting") + u'\n' + tr("to catch audio, video, and media issues."), this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    if (auto* emptyColumn = qobject_cast<QVBoxLayout*>(m_empty->layout())) {
        QPushButton* start = Kit::prominentButton(tr("Run Checks"), m_empty);
        start->setObjectName(QStringLiteral("emptyRunChecksButton"));
        connect(start, &QPushButton::clicked, this, [this] { m_readiness->runChecks(); });
        emptyColumn->insertWidget(emptyColumn->count() - 1, start, 0, Qt::AlignCenter);
    }
    column->addWidget(m_empty, 1);
}

void ORYNExportReadinessPanel::syncNow()
{
    const bool running = m_readiness->isRunning();
    const bool complete = !running && m_readiness->runComplete();
    m_run->setEnabled(!running);
    m_running->setVisible(running);
    m_progress->setValue(int(m_readiness->progress() * 1000));
    m_results->setVisible(complete);
    m_empty->setVisible(!running && !complete);

    const qsizetype errors = m_readiness->errorCount();
    const qsizetype counts[] = {m_readiness->passedCount(), m_readiness->warningCount(), errors,
                                m_readiness->notCheckedCount()};
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setText(QString::number(counts[i]));
    const QColor verdictColor = errors > 0 ? ZODColor::red() : ZODColor::green();
    m_verdictSymbol->setSymbol(errors > 0 ? QStringLiteral("exclamationmark.shield.fill")
                                          : QStringLiteral("checkmark.shield.fill"));
    m_verdictSymbol->setColor(verdictColor);
    m_verdict->setText(errors > 0 ? tr("Fix errors") : tr("Ready"));
    PanelKit::styleBox(m_verdict, {.text = PanelKit::SheetColour::hex(verdictColor)});

    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const std::optional<ReadinessCheckCategory> category =
            i == 0 ? std::nullopt : std::optional(EnumTraits<ReadinessCheckCategory>::cases[size_t(i - 1)].value);
        const bool on = category == m_readiness->categoryFilter();
        QFont font = ORYNType::systemFont(9, on ? ORYNFontWeight::semibold : ORYNFontWeight::regular);
        m_chips[i]->setFont(font);
        Kit::setChipLook(m_chips[i], on ? QColor(Qt::black) : ZODColor::textSecondary(),
                         on ? ZODColor::accent() : ZODColor::bgLift());
    }

    m_notice->setText(m_readiness->notice());
    // The notice takes the bar's free room, so the buttons keep their size either way.
    m_notice->setVisible(true);
    m_exportNow->setEnabled(errors == 0);
    Kit::setProminentTint(m_exportNow, errors > 0 ? Kit::grey(0.56) : ZODColor::accent());
    m_exportAnyway->setVisible(errors > 0);

    const QList<ReadinessCheck> shown = m_readiness->filteredChecks();
    if (shown != m_shown)
        rebuildList();
}

void ORYNExportReadinessPanel::rebuildList()
{
    Kit::clear(m_list);
    m_shown = m_readiness->filteredChecks();
    QWidget* host = m_list->parentWidget();
    for (const ReadinessCheck& check : std::as_const(m_shown)) {
        auto* row = new QWidget(host);
        row->setObjectName(QStringLiteral("checkRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        const QColor surface = check.passed ? ZODColor::withOpacity(ZODColor::bgPanel(), 0.5) : ZODColor::bgPanel();
        Kit::styleOwnRoundedBackground(row, surface, 4);
        QHBoxLayout* line = Kit::row(row, QMargins(8, 8, 8, 8), 8);
        auto* symbol = new SymbolView(symbolOf(check), 12, colorOf(check), row);
        symbol->setObjectName(QStringLiteral("statusSymbol"));
        line->addWidget(symbol, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel* title = Kit::label(check.title, 10, ORYNFontWeight::medium,
                                   check.passed ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, row);
        title->setObjectName(QStringLiteral("checkTitle"));
        texts->addWidget(title);
        QLabel* detail = Kit::label(check.detail, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        detail->setObjectName(QStringLiteral("checkDetail"));
        detail->setWordWrap(true);
        detail->setMaximumHeight(detail->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        if (check.failed() && check.autoFixable && check.fixLabel) {
            QPushButton* fix = Kit::plainButton(*check.fixLabel, 9, ZODColor::accent(), row);
            fix->setObjectName(QStringLiteral("fixButton"));
            fix->setStyleSheet(
                Kit::buttonStyle(ZODColor::withOpacity(ZODColor::accent(), 0.1), ZODColor::accent(), 4, 4, 8));
            connect(fix, &QPushButton::clicked, this, [this, id = check.id] { m_readiness->autoFix(id); });
            line->addWidget(fix, 0, Qt::AlignVCenter);
        }
        QLabel* category =
            Kit::label(rawValue(check.category), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        category->setObjectName(QStringLiteral("checkCategory"));
        line->addWidget(category, 0, Qt::AlignVCenter);
        m_list->addWidget(row);
    }
    m_list->addStretch(1);
}

} // namespace oryn
