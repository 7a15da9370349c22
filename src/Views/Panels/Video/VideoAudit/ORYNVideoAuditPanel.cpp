/*
 * Shows the results of a project audit and lets the user run it, filter the findings and resolve
 * them. runAudit() gathers the timeline, media and analysis from the editor store and passes them
 * to the panel's own VideoAuditStore. Clicks change that store, and its changed signal leads
 * through the coalescer to sync(), which updates the fixed widgets and rebuilds the finding rows.
 * Count labels and category chips are matched to their data by position, so builders and sync()
 * must keep the same order.
 */
#include "Views/Panels/Video/VideoAudit/ORYNVideoAuditPanel.h"

#include "Core/Models/Project/Project.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/VideoAuditStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The symbol is a pointer to a string literal, so copying this struct is cheap and the name stays
// valid.
struct SeverityLook {
    const char* symbol;
    QColor colour;
};

// The colours are the same ones sync() gives to the summary counts, so a row can be matched to its
// count by colour.
SeverityLook lookOf(AuditSeverity severity)
{
    switch (severity) {
    case AuditSeverity::info: return {"info.circle", Kit::systemBlue()};
    case AuditSeverity::warning: return {"exclamationmark.triangle", Kit::systemOrange()};
    case AuditSeverity::error: return {"xmark.circle", Kit::systemRed()};
    }
    // Reached if the value is none of the named cases; it is then drawn like an info finding.
    // Without a default label, the compiler can warn when a new severity has no case.
    return {"info.circle", Kit::systemBlue()};
}

} // namespace

// The editor store is held by reference and must outlive the panel. The audit store is a child of
// the panel and is deleted with it.
ORYNVideoAuditPanel::ORYNVideoAuditPanel(EditorStore& editorStore, JobRegistry& jobs, QWidget* parent)
    : QWidget(parent)
    , m_editorStore(editorStore)
    , m_store(new VideoAuditStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("videoAuditPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildSummaryBar(column);
    column->addWidget(Kit::divider(this));

    buildCategoryChips(column);
    column->addWidget(Kit::divider(this));

    buildFindings(column);

    m_progress = Kit::progressLine(400, this);
    m_progress->setObjectName(QStringLiteral("auditProgress"));
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);

    buildActionBar(column);

    m_sync->observe(m_store, &VideoAuditStore::changed);
    // The first fill comes last because sync() touches widgets made by all the builders and the
    // progress line.
    sync();
}

void ORYNVideoAuditPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    // The header hands its layout back through the last argument, so that the time and the run
    // button can join the title on one line.
    column->addWidget(
        Kit::header(this, QStringLiteral("checkmark.shield"), ZODColor::teal(), QStringLiteral("Video Audit"), &head));
    m_lastRun = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_lastRun->setObjectName(QStringLiteral("lastRunTime"));
    head->addWidget(m_lastRun);
    m_run = Kit::prominentButton(QStringLiteral("Run Audit"), this, Kit::ButtonSize::mini);
    m_run->setObjectName(QStringLiteral("runAuditButton"));
    connect(m_run, &QPushButton::clicked, this, &ORYNVideoAuditPanel::runAudit);
    head->addWidget(m_run);
}

// Summary chips and the resolved switch.
void ORYNVideoAuditPanel::buildSummaryBar(QVBoxLayout* column)
{
    QHBoxLayout* summary = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 12, &summary));
    const char* names[3] = {"Errors", "Warnings", "Info"};
    const char* ids[3] = {"errorCount", "warningCount", "infoCount"};
    // The index ties three things together: the caption, the object name and m_counts[i]. sync()
    // fills the labels in this same order of errors, warnings, info.
    for (int i = 0; i < 3; ++i) {
        // The chip is a bare layout with no widget of its own. Its labels therefore get the panel
        // as parent, and addLayout() below gives the chip its owner.
        auto* chip = Kit::row(nullptr, {}, 4);
        m_counts[i] = Kit::label(QStringLiteral("0"), 11, ORYNFontWeight::bold, ZODColor::textSecondary(), false, this);
        m_counts[i]->setObjectName(QString::fromLatin1(ids[i]));
        chip->addWidget(m_counts[i]);
        chip->addWidget(Kit::label(QString::fromLatin1(names[i]), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, this));
        summary->addLayout(chip);
    }
    summary->addStretch(1);
    m_showResolved = Kit::chipButton(QStringLiteral("Show resolved"), ORYNType::uiFont(8), 8, 3, this);
    m_showResolved->setObjectName(QStringLiteral("showResolvedToggle"));
    m_showResolved->setCheckable(true);
    // toggled also fires when code changes the checked state, which is why sync() blocks the
    // button's signals while it sets it.
    connect(m_showResolved, &QPushButton::toggled, this, [this](bool on) { m_store->setShowResolved(on); });
    summary->addWidget(m_showResolved);
}

// Makes one chip for each category, in the order of the enum's cases. sync() finds a chip again by
// its position in this layout, so nothing may be placed in front of or between them.
void ORYNVideoAuditPanel::buildCategoryChips(QVBoxLayout* column)
{
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 4, &m_chips));
    for (const auto& c : EnumTraits<AuditCategory>::cases) {
        const AuditCategory category = c.value;
        QPushButton* chip = Kit::chipButton(rawValue(category), ORYNType::uiFont(8), 8, 4, this);
        chip->setObjectName(QStringLiteral("filterChip"));
        connect(chip, &QPushButton::clicked, this, [this, category] { m_store->setFilterCategory(category); });
        m_chips->addWidget(chip);
    }
    // Added after the chips, so the stretch does not shift their positions.
    m_chips->addStretch(1);
}

// The findings, or the empty state.
void ORYNVideoAuditPanel::buildFindings(QVBoxLayout* column)
{
    // The empty state and the list both get stretch 1 in the column. sync() shows one and hides
    // the other, so the visible one fills the space.
    m_empty = new QWidget(this);
    auto* emptyColumn = Kit::column(m_empty, {}, 8);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(Kit::symbolLabel(QStringLiteral("checkmark.shield.fill"), 24,
                                            ZODColor::withOpacity(ZODColor::green(), 0.6), m_empty),
                           0, Qt::AlignCenter);
    emptyColumn->addWidget(Kit::label(QStringLiteral("Run an audit to check your project"), 10, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, m_empty),
                           0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_empty->setObjectName(QStringLiteral("auditEmptyState"));
    column->addWidget(m_empty, 1);
    auto* list = new QWidget();
    m_rows = Kit::column(list, QMargins(12, 4, 12, 4), 0);
    // Rows are inserted from index 0, in front of this stretch, which pushes a short list to the
    // top of the area.
    m_rows->addStretch(1);
    m_listArea = Kit::scrollArea(list, this);
    m_listArea->setObjectName(QStringLiteral("auditList"));
    column->addWidget(m_listArea, 1);
}

void ORYNVideoAuditPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* bar = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 8, 8, 8), 8, &bar));
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("auditStatus"));
    // An explicit minimum replaces the one a label derives from its text, so a long status is cut
    // off instead of forcing the panel wider.
    m_status->setMinimumWidth(1);
    bar->addWidget(m_status, 1);
    m_issueCount = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_issueCount->setObjectName(QStringLiteral("issueCount"));
    bar->addWidget(m_issueCount);
    m_resolveAll = Kit::borderedButton(QStringLiteral("Resolve All"), this);
    m_resolveAll->setObjectName(QStringLiteral("resolveAllButton"));
    connect(m_resolveAll, &QPushButton::clicked, this, [this] { m_store->resolveAll(); });
    bar->addWidget(m_resolveAll);
}

ORYNVideoAuditPanel::~ORYNVideoAuditPanel() = default;

// Starts an audit of the project as it stands now. Without a project the media list is empty, and
// without a timeline the frame rate falls back to 30; the audit is started in both cases.
void ORYNVideoAuditPanel::runAudit()
{
    // The button is disabled during a run, but this method can be called by other code too, so a
    // second start is turned away here.
    if (m_store->isRunning())
        return;
    const std::optional<Timeline> timeline = m_editorStore.currentTimeline();
    const auto& project = m_editorStore.project();
    m_store->runAudit(timeline, project ? project->mediaAssets : QList<MediaAsset>(),
                      timeline ? timeline->frameRate : 30.0, m_editorStore.analysis().perceptionGraph());
}

// Leaves the widgets matching the store on return: the flush deals with the coalescer, and the
// direct sync() runs even if nothing was waiting.
void ORYNVideoAuditPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Reads the whole state from the store each time and keeps no record of what changed, so it may
// run at any moment after construction and as often as needed.
void ORYNVideoAuditPanel::sync()
{
    const VideoAuditStore& s = *m_store;
    // Shows the time of day without the date. Before the first run there is no value, and the
    // label is hidden.
    if (const auto& when = s.lastRunDate())
        m_lastRun->setText(QLocale().toString(when->time(), QLocale::ShortFormat));
    m_lastRun->setVisible(s.lastRunDate().has_value());
    m_run->setEnabled(!s.isRunning());

    const VideoAuditStore::AuditSummary counts = s.summary();
    const int values[3] = {counts.errors, counts.warnings, counts.info};
    const QColor colours[3] = {Kit::systemRed(), Kit::systemOrange(), Kit::systemBlue()};
    for (int i = 0; i < 3; ++i) {
        m_counts[i]->setText(QString::number(values[i]));
        // A count of zero is drawn in the secondary grey, so colour appears just where there is
        // something to look at.
        Kit::setTextColour(m_counts[i], values[i] > 0 ? colours[i] : ZODColor::textSecondary());
    }
    // Without the blocker, setChecked() would emit toggled and call back into the store from
    // inside this update. It stays in force to the end of the function.
    const QSignalBlocker block(m_showResolved);
    m_showResolved->setChecked(s.showResolved());
    Kit::setChipLook(m_showResolved, s.showResolved() ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                     s.showResolved() ? ZODColor::withOpacity(ZODColor::accent(), 0.25) : ZODColor::bgLift());

    int chipIndex = 0;
    for (const auto& c : EnumTraits<AuditCategory>::cases) {
        // Walks the layout in step with the enum's cases, relying on the order in which
        // buildCategoryChips() added them. The cast result is used unchecked, so each of these
        // positions must hold a button.
        auto* chip = qobject_cast<QPushButton*>(m_chips->itemAt(chipIndex++)->widget());
        const bool chosen = c.value == s.filterCategory();
        Kit::setChipLook(chip, chosen ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                         chosen ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.15) : ZODColor::bgLift());
    }

    // Tests all issues, not the filtered ones: a filter that matches nothing shows a blank list,
    // not the invitation to run an audit. During a run the list is shown even while it has no
    // issues.
    const bool showEmpty = s.issues().isEmpty() && !s.isRunning();
    m_empty->setVisible(showEmpty);
    m_listArea->setVisible(!showEmpty);
    // The rows are made anew on each update, so no pointer to a row or its children may be kept
    // between calls.
    Kit::clear(m_rows, 1);
    const QList<AuditIssue> shown = s.filtered();
    int r = 0;
    // The counter keeps the store's order: the first issue goes to index 0, the next to 1, each
    // ahead of the stretch.
    for (const AuditIssue& issue : shown)
        m_rows->insertWidget(r++, makeRow(issue));

    m_progress->setVisible(s.isRunning());
    // The store's fraction becomes a whole number of thousandths, so 0.425 sets 425.
    m_progress->setValue(int(s.auditProgress() * 1000));
    m_status->setText(s.status());
    // Counts the rows that pass the filter, whereas the summary figures above come from the
    // store's summary.
    m_issueCount->setText(CountText::of(shown.size(), u"issue"));
    // Depends on all issues, so the button stays visible even when the filter leaves no rows.
    m_resolveAll->setVisible(!s.issues().isEmpty());
}

// Builds one finding: symbol, then title, detail and tags, then the resolve button. The row is
// created without a parent and gets one when sync() inserts it into the list. A resolved finding
// loses its severity colour, has its title struck through, is drawn at half opacity and has no
// button.
QWidget* ORYNVideoAuditPanel::makeRow(const AuditIssue& issue)
{
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("auditIssueRow"));
    auto* line = Kit::row(row, QMargins(0, 4, 0, 4), 8);
    const SeverityLook look = lookOf(issue.severity);
    line->addWidget(Kit::symbolLabel(QString::fromLatin1(look.symbol), 11,
                                     issue.resolved ? ZODColor::textSecondary() : look.colour, row),
                    0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    QLabel* title = Kit::label(issue.title, 10, ORYNFontWeight::regular,
                               issue.resolved ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, row);
    title->setObjectName(QStringLiteral("issueTitle"));
    if (issue.resolved) {
        QFont struck = title->font();
        struck.setStrikeOut(true);
        title->setFont(struck);
    }
    texts->addWidget(title);
    QLabel* detail = Kit::label(issue.detail, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    detail->setObjectName(QStringLiteral("issueDetail"));
    detail->setWordWrap(true);
    // Limits the wrapped detail to two lines plus two pixels: with a line spacing of 11 the
    // maximum height is 24. Longer text is cut off.
    detail->setMaximumHeight(detail->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(detail);
    auto* tags = new QHBoxLayout();
    tags->setSpacing(8);
    QLabel* tag =
        Kit::label(rawValue(issue.category), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    tag->setObjectName(QStringLiteral("issueCategory"));
    tag->setContentsMargins(4, 1, 4, 1);
    Kit::styleRoundedBackground(tag, ZODColor::bgLift(), 4, ZODColor::textSecondary());
    tags->addWidget(tag);
    // A finding without a timecode gets no label, which avoids an empty gap beside the category.
    if (!issue.timecode.isEmpty()) {
        QLabel* tc = Kit::label(issue.timecode, 7, ORYNFontWeight::regular, ZODColor::accent(), true, row);
        tc->setObjectName(QStringLiteral("issueTimecode"));
        tags->addWidget(tc);
    }
    tags->addStretch(1);
    texts->addLayout(tags);
    line->addLayout(texts, 1);
    if (!issue.resolved) {
        auto* resolve = new QPushButton(row);
        resolve->setObjectName(QStringLiteral("resolveIssueButton"));
        resolve->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("checkmark"), 8, ZODColor::textPrimary(), 2.0)));
        resolve->setIconSize(QSize(8, 8));
        resolve->setFixedSize(22, 18);
        resolve->setCursor(Qt::PointingHandCursor);
        resolve->setStyleSheet(Kit::buttonStyle(ZODColor::bgLift(), ZODColor::textPrimary(), 4, 2, 4));
        // The id is copied because the issue belongs to a list local to sync(), which is gone by
        // the time the button is clicked.
        const QString id = issue.id;
        connect(resolve, &QPushButton::clicked, this, [this, id] { m_store->resolveIssue(id); });
        line->addWidget(resolve, 0, Qt::AlignVCenter);
    } else {
        Kit::setDrawnOpacity(row, 0.5);
    }
    return row;
}

} // namespace oryn
