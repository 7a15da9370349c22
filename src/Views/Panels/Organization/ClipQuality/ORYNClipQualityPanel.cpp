#include "Views/Panels/Organization/ClipQuality/ORYNClipQualityPanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ClipQualityRow.h"
#include "Core/Store/Organization/ClipQualityRun.h"
#include "Core/Store/Organization/QualityScoreBand.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/AnalysisKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Band = QualityScoreBand;

namespace {

const QString kFixCommand = QStringLiteral("phase4 low_quality_clip_warnings");
const QString kContinuityCommand = QStringLiteral("phase4 continuity_issue_detection");

QWidget* row(const ClipQualityRow& r, const AnalysisKit::CommandHook& hook, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("clipQualityRow"));
    w->setProperty("clipID", r.clip.id);
    const bool low = r.score < 0.4;
    w->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(w, low ? ZODColor::withOpacity(ZODColor::red(), 0.06) : QColor(Qt::transparent), 4);
    QHBoxLayout* line = Kit::row(w, QMargins(4, 4, 4, 4), 8);
    const QColor band = Band::colour(Band::of(r.score));
    auto* dot = new QWidget(w);
    dot->setFixedSize(7, 7);
    dot->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(dot, band, 3);
    line->addWidget(dot);
    QLabel* name = Kit::label(r.clip.name, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, w);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    if (r.report) {
        const QColor reportBand = Band::colour(Band::of(r.report->score(), 0.75, 0.45));
        auto* badge = new SymbolView(r.report->badge(), 11, reportBand, w);
        badge->setObjectName(QStringLiteral("clipQualityBadge"));
        badge->setToolTip(ClipQualityRow::reportToolTip(*r.report));
        line->addWidget(badge);
    }
    line->addWidget(AnalysisKit::bar(r.colourValue, ZODColor::literal(0.2, 0.65, 0.9), ZODColor::literal(0.2, 0.2, 0.2),
                                     28, 3, 1, 2, w));
    line->addWidget(AnalysisKit::bar(r.audioValue, ZODColor::literal(0.85, 0.65, 0.2), ZODColor::literal(0.2, 0.2, 0.2),
                                     28, 3, 1, 2, w));
    const QString percent = Band::percent(r.score);
    QLabel* score =
        Kit::label(percent == u"\u2014" ? percent : percent + u'%', 10, ORYNFontWeight::semibold, band, true, w);
    score->setObjectName(QStringLiteral("clipQualityScore"));
    score->setFixedWidth(30);
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(score);
    if (low) {
        QPushButton* fix = Kit::plainButton(QStringLiteral("Fix"), 10, ZODColor::aiPurple(), w);
        fix->setObjectName(QStringLiteral("clipQualityFix"));
        AnalysisKit::sendsCommands(fix, hook, {kFixCommand});
        line->addWidget(fix);
    }
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return w;
}

} // namespace

ORYNClipQualityPanel::ORYNClipQualityPanel(EditorStore& store, CommandHook onAICommand, QObject* runOwner,
                                           QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onAICommand(std::move(onAICommand))
    , m_runOwner(runOwner)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipQualityPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 520));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("checkmark.seal"), ZODColor::accent(),
                                  QStringLiteral("Clip Quality"), &headerRow));
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    auto* emptyPage = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(emptyPage, QMargins(12, 12, 12, 12), 8);
    m_empty = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textDisabled(), false, emptyPage);
    m_empty->setObjectName(QStringLiteral("clipQualityEmpty"));
    m_empty->setWordWrap(true);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_content->addWidget(emptyPage);

    auto* listPage = new QWidget(m_content);
    QVBoxLayout* listColumn = Kit::column(listPage, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* listHeader = new QHBoxLayout;
    listHeader->setSpacing(8);
    m_count = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textDisabled(), false, listPage);
    m_count->setObjectName(QStringLiteral("clipQualityCount"));
    listHeader->addWidget(m_count);
    listHeader->addStretch(1);
    m_analyze = Kit::plainButton(QStringLiteral("Analyze"), 10, ZODColor::accent(), listPage);
    m_analyze->setObjectName(QStringLiteral("clipQualityAnalyze"));
    connect(m_analyze, &QPushButton::clicked, this, [this] { runClipQualityAnalysis(); });
    listHeader->addWidget(m_analyze);
    auto* spinner = Kit::progressLine(28, listPage);
    spinner->setRange(0, 0);
    spinner->setObjectName(QStringLiteral("clipQualitySpinner"));
    m_spinner = spinner;
    listHeader->addWidget(m_spinner);
    m_runAll = Kit::plainButton(QStringLiteral("Run All Fixes"), 10, ZODColor::aiPurple(), listPage);
    m_runAll->setObjectName(QStringLiteral("clipQualityRunAll"));
    AnalysisKit::sendsCommands(m_runAll, m_onAICommand, {kFixCommand, kContinuityCommand});
    listHeader->addWidget(m_runAll);
    listColumn->addLayout(listHeader);
    auto* rows = new QWidget;
    m_rows = Kit::column(rows, {}, 4);
    m_rows->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(rows, listPage);
    scroll->setMaximumHeight(260);
    // The list takes up to its 260 points; what is left stays below it.
    listColumn->addWidget(scroll, 1);
    listColumn->addStretch(0);
    m_content->addWidget(listPage);
    column->addWidget(m_content, 1);

    m_starter = [this]() -> ClipQualityRun* {
        const auto timeline = m_store.currentTimeline();
        if (!timeline)
            return nullptr;
        const QList<MediaAsset> assets = m_store.project() ? m_store.project()->mediaAssets : QList<MediaAsset>();
        return ClipQualityRun::start(m_store, ClipQualityRow::listedClips(*timeline), assets, m_runOwner);
    };
    m_sync->observe(&m_store.analysis(), &AnalysisResults::perceptionChanged);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::clipQualityReportsChanged);
    m_sync->observe(&m_store, &EditorStore::mutationCountChanged);
    sync();
}

ORYNClipQualityPanel::~ORYNClipQualityPanel() = default;

QString ORYNClipQualityPanel::emptyMessage() const
{
    return ClipQualityRow::emptyMessage(m_store.analysis().perceptionGraph().has_value(), m_store.currentTimeline());
}

bool ORYNClipQualityPanel::runClipQualityAnalysis()
{
    if (m_run || !m_starter)
        return false;
    m_run = m_starter();
    if (!m_run)
        return false;
    connect(m_run.data(), &ClipQualityRun::finished, this, [this] { m_sync->request(); });
    connect(m_run.data(), &QObject::destroyed, this, [this] { m_sync->request(); });
    sync();
    return true;
}

void ORYNClipQualityPanel::syncNow()
{
    sync();
}

void ORYNClipQualityPanel::sync()
{
    const QString message = emptyMessage();
    m_content->setCurrentIndex(message.isEmpty() ? 1 : 0);
    m_empty->setText(message);
    if (!message.isEmpty())
        return;
    const auto timeline = m_store.currentTimeline();
    const QList<ClipQualityRow> list =
        ClipQualityRow::rows(*timeline, *m_store.analysis().perceptionGraph(), m_store.analysis().clipQualityReports());
    m_count->setText(CountText::of(list.size(), u"clip"));
    m_analyze->setVisible(!isAnalyzingClips());
    m_spinner->setVisible(isAnalyzingClips());
    Kit::clear(m_rows, 1);
    int at = 0;
    for (const ClipQualityRow& r : list)
        m_rows->insertWidget(at++, row(r, m_onAICommand, m_rows->parentWidget()));
}

} // namespace oryn
