/*
 * Shows a panel that checks a clip's signal levels against a chosen broadcast standard and can add
 * a limiter effect. The controls write to a BroadcastSafeStore, whose change signal goes through a
 * coalescer to sync(), which redraws the widgets from the store. The store is therefore the one
 * source of state, and the build methods only create and connect widgets. Applying goes out
 * through a callback given to the constructor, and recordLimiter() turns the same two values,
 * standard and strength, into an effect.
 */
#include "Views/Panels/Color/BroadcastSafe/ORYNBroadcastSafePanel.h"

#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Store/Color/BroadcastSafeStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Formats by the user's locale, with no decimals for whole values and one otherwise: 235 stays
// 235, while 16.25 is cut to a single decimal.
QString localNumber(double value)
{
    // The tolerance lets a value a rounding error away from an integer, such as 99.9999999999,
    // still print without a decimal.
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    return QLocale().toString(value, 'f', whole ? 0 : 1);
}

// The symbol is a bare pointer that nothing frees, so it must point to text that outlives the
// struct, as the string literals in lookOf() do.
struct IssueLook {
    const char* symbol;
    QColor colour;
};

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later without a look.
IssueLook lookOf(BroadcastIssue kind)
{
    switch (kind) {
    case BroadcastIssue::illegalBlacks: return {"moon.fill", Kit::systemPurple()};
    case BroadcastIssue::illegalWhites: return {"sun.max.fill", Kit::systemYellow()};
    case BroadcastIssue::oversaturated: return {"paintbrush.fill", Kit::systemOrange()};
    case BroadcastIssue::gamutViolation: return {"exclamationmark.triangle.fill", Kit::systemRed()};
    }
    // Reached only by a value outside the listed kinds, which then gets the same look as a gamut
    // violation.
    return {"exclamationmark.triangle.fill", Kit::systemRed()};
}

// The pixmap is drawn for the parent's pixel ratio to stay sharp on dense screens; without a
// parent the ratio is 1.
QLabel* symbolLabel(const QString& symbol, const QColor& colour, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(OrynSymbols::pixmap(symbol, size, colour, parent ? parent->devicePixelRatioF() : 1.0));
    icon->setFixedWidth(size + 4);
    return icon;
}

} // namespace

// The sections are added from top to bottom, so the order of these calls is the layout. All of
// them must run before the first sync(), which uses the widgets they create without testing for
// null.
ORYNBroadcastSafePanel::ORYNBroadcastSafePanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip,
                                               ApplyLimiter onApplyLimiter, QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_onApply(std::move(onApplyLimiter))
    , m_store(new BroadcastSafeStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("broadcastSafePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 460));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildStandardBar(column);
    column->addWidget(Kit::divider(this));

    QWidget* status = buildStatus();
    // The stretch factor gives the status area the spare height, and a long list of issues scrolls
    // instead of pushing the limiter and apply bar down.
    column->addWidget(Kit::scrollArea(status, this), 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildLimiter());
    column->addWidget(Kit::divider(this));

    buildApplyBar(column);

    // Several store changes can be answered by one sync(). The direct call after it fills the
    // labels that were created empty, since no change has been signalled yet.
    m_sync->observe(m_store, &BroadcastSafeStore::changed);
    sync();
}

void ORYNBroadcastSafePanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands back its inner row through this pointer, so the button and busy mark can
    // only be added after that call.
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("tv.badge.wifi"), ZODColor::accent(),
                                  QStringLiteral("Broadcast Safe"), &head));
    m_check = Kit::plainButton(QStringLiteral("Check Levels"), 10, ZODColor::accent(), this);
    m_check->setObjectName(QStringLiteral("checkButton"));
    connect(m_check, &QPushButton::clicked, this, &ORYNBroadcastSafePanel::checkLevels);
    head->addWidget(m_check);
    // Stands beside the button while a check runs; sync() shows and hides it.
    m_busy = Kit::label(QStringLiteral("…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    head->addWidget(m_busy);
}

// The standard checked against, and the code values it allows.
void ORYNBroadcastSafePanel::buildStandardBar(QVBoxLayout* column)
{
    QHBoxLayout* standardRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &standardRow));
    standardRow->addWidget(
        Kit::label(QStringLiteral("Standard"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    QStringList names;
    // The names follow the order of the enum's cases, because the picker works by position in this
    // list.
    for (const auto& c : EnumTraits<BroadcastStandard>::cases)
        names.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    // The index is cast straight to BroadcastStandard and back, so the cases must be listed in
    // order of their values, starting at 0. A reordered list would select a different standard
    // from the one shown.
    m_standard = new BoundMenuPicker({[this] { return int(m_store->standard()); },
                                      [this](const int& i) { m_store->setStandard(BroadcastStandard(i)); }},
                                     names, this);
    m_standard->setObjectName(QStringLiteral("standardPicker"));
    m_standard->setFixedWidth(150);
    standardRow->addWidget(m_standard);
    standardRow->addStretch(1);
    // Left empty here because its text depends on the chosen standard; sync() fills it in.
    m_range = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_range->setObjectName(QStringLiteral("rangeLabel"));
    standardRow->addWidget(m_range);
}

// Status: progress, results or the hint.
QWidget* ORYNBroadcastSafePanel::buildStatus()
{
    // Progress, results and hint are stacked in one column, and sync() leaves exactly one of them
    // visible.
    auto* status = new QWidget(this);
    auto* statusColumn = Kit::column(status);
    m_progressBox = new QWidget(status);
    auto* progress = Kit::column(m_progressBox, QMargins(16, 16, 16, 16), 8);
    m_progress = Kit::progressLine(340, m_progressBox);
    progress->addWidget(m_progress);
    m_progressText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setObjectName(QStringLiteral("progressText"));
    progress->addWidget(m_progressText);
    statusColumn->addWidget(m_progressBox);

    statusColumn->addWidget(buildResults(status));

    m_empty = Kit::label(QStringLiteral("Tap Check Levels to validate clip against the selected broadcast standard."),
                         9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, status);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(20, 20, 20, 20);
    statusColumn->addWidget(m_empty);
    statusColumn->addStretch(1);
    return status;
}

// The verdict, what was measured, and a row per issue found.
QWidget* ORYNBroadcastSafePanel::buildResults(QWidget* status)
{
    m_results = new QWidget(status);
    auto* results = Kit::column(m_results, QMargins(0, 8, 0, 8), 0);
    auto* summaryRow = Kit::row(nullptr, QMargins(12, 0, 12, 4), 8);
    m_summaryIcon = new QLabel(m_results);
    summaryRow->addWidget(m_summaryIcon);
    m_summary = Kit::label({}, 10, ORYNFontWeight::semibold, Kit::systemGreen(), false, m_results);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    summaryRow->addWidget(m_summary, 1);
    results->addLayout(summaryRow);
    m_measured = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_results);
    m_measured->setObjectName(QStringLiteral("measured"));
    m_measured->setContentsMargins(12, 0, 12, 4);
    results->addWidget(m_measured);
    // The issue rows get a container of their own, so rebuildIssues() can clear it without
    // touching the summary and measurement above.
    auto* rows = new QWidget(m_results);
    m_issueRows = Kit::column(rows);
    results->addWidget(rows);
    return m_results;
}

QWidget* ORYNBroadcastSafePanel::buildLimiter()
{
    auto* limiter = new QWidget(this);
    auto* limiterColumn = Kit::column(limiter, QMargins(0, 8, 0, 8), 8);
    // The toggle keeps no setting of its own: it reads and writes the store through these two
    // functions, and sync() makes it read again.
    m_limiter = new BoundToggle(
        {[this] { return m_store->isLimiterEnabled(); }, [this](const bool& on) { m_store->setLimiterEnabled(on); }},
        QStringLiteral("Apply Broadcast Safe Limiter"), limiter);
    m_limiter->setObjectName(QStringLiteral("limiterToggle"));
    m_limiter->setContentsMargins(12, 0, 12, 0);
    auto* toggleRow = Kit::row(nullptr, QMargins(12, 0, 12, 0));
    toggleRow->addWidget(m_limiter);
    limiterColumn->addLayout(toggleRow);
    // Label, slider and text share one widget so that the whole row can be hidden when the limiter
    // is off.
    m_strengthRow = new QWidget(limiter);
    auto* strength = Kit::row(m_strengthRow, QMargins(12, 0, 12, 0), 8);
    strength->addWidget(Kit::label(QStringLiteral("Strength"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, m_strengthRow));
    m_strength = new BoundSlider(
        {[this] { return m_store->limiterStrength(); }, [this](const double& v) { m_store->setLimiterStrength(v); }}, 0,
        1, m_strengthRow);
    m_strength->setObjectName(QStringLiteral("strengthSlider"));
    m_strength->setStyleSheet(Kit::accentSliderStyleSheet());
    strength->addWidget(m_strength, 1);
    m_strengthText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), false, m_strengthRow);
    m_strengthText->setObjectName(QStringLiteral("strengthText"));
    // A fixed width keeps the slider from changing length when the text switches between "Gentle"
    // and "Hard Limit".
    m_strengthText->setFixedWidth(64);
    m_strengthText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strength->addWidget(m_strengthText);
    limiterColumn->addWidget(m_strengthRow);
    return limiter;
}

void ORYNBroadcastSafePanel::buildApplyBar(QVBoxLayout* column)
{
    QHBoxLayout* bar = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &bar));
    bar->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Broadcast Safe"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNBroadcastSafePanel::applyLimiter);
    bar->addWidget(m_apply);
}

ORYNBroadcastSafePanel::~ORYNBroadcastSafePanel() = default;

void ORYNBroadcastSafePanel::checkLevels()
{
    // The optional is passed on as it is, so the case of no clip is left to the store. Results are
    // not returned here; they arrive through the store's change signal.
    m_store->check(m_clip);
}

void ORYNBroadcastSafePanel::applyLimiter()
{
    // Repeats the condition that enables the button, because this method can also be called
    // directly, and it stops a second apply from starting inside the first.
    if (!m_store->isLimiterEnabled() || m_store->isApplying())
        return;
    // The flag is up only while the callback runs, which happens within this call. An empty
    // callback is skipped, and the flag still drops again.
    m_store->setApplying(true);
    if (m_onApply)
        m_onApply(m_store->standard(), m_store->limiterStrength());
    m_store->setApplying(false);
}

void ORYNBroadcastSafePanel::recordLimiter(const PanelApplyContext& context, BroadcastStandard standard,
                                           double strength)
{
    // HDR10 takes its peak from its own legal maximum; every other standard is written with 100
    // nits, whatever its luma range.
    const double nits = standard == BroadcastStandard::hdr10 ? maxLegalLuma(standard) : 100.0;
    // The standard travels as its raw text, not its number, and the strength goes in unscaled.
    EffectWriterRows::apply(
        context, QStringLiteral("broadcastSafe"),
        Json{{"standard", rawValue(standard).toStdString()}, {"maxNits", nits}, {"strength", strength}});
}

void ORYNBroadcastSafePanel::syncNow()
{
    // Flushes the coalescer and then syncs directly, so the widgets match the store on return even
    // if no change was waiting.
    m_sync->flush();
    sync();
}

void ORYNBroadcastSafePanel::rebuildIssues()
{
    // The old rows go first; without this each sync would add the full list again below the
    // previous one.
    Kit::clear(m_issueRows);
    for (const BroadcastCheckResult& issue : m_store->issues()) {
        const IssueLook look = lookOf(issue.issueType);
        auto* line = new QWidget(m_results);
        line->setObjectName(QStringLiteral("issueRow"));
        auto* row = Kit::row(line, QMargins(12, 4, 12, 4), 8);
        row->addWidget(symbolLabel(QString::fromLatin1(look.symbol), look.colour, 10, line), 0, Qt::AlignTop);
        auto* texts = Kit::column(nullptr, {}, 1);
        texts->addWidget(
            Kit::label(rawValue(issue.issueType), 9, ORYNFontWeight::medium, ZODColor::textPrimary(), false, line));
        QLabel* advice =
            Kit::label(issue.recommendation, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        advice->setWordWrap(true);
        texts->addWidget(advice);
        row->addLayout(texts, 1);
        // Both counts use the locale's digit grouping, so 1200 pixels over 3 frames reads "1,200
        // px · 3 f" in US English.
        QLabel* count = Kit::label(QStringLiteral("%1 px · %2 f")
                                       .arg(QLocale().toString(issue.pixelsAffected))
                                       .arg(QLocale().toString(issue.framesAffected)),
                                   8, ORYNFontWeight::regular, look.colour, true, line);
        count->setObjectName(QStringLiteral("issueCount"));
        row->addWidget(count, 0, Qt::AlignTop);
        m_issueRows->addWidget(line);
    }
}

void ORYNBroadcastSafePanel::sync()
{
    // Reads everything from the store and can be repeated at will, since it sets each widget
    // outright and depends on nothing from the previous call.
    const BroadcastSafeStore& s = *m_store;
    const BroadcastStandard st = s.standard();
    m_check->setEnabled(!s.isChecking());
    m_busy->setVisible(s.isChecking());
    m_standard->sync();
    // Follows the standard picked now, so the range changes at once, before a new check is run.
    m_range->setText(QStringLiteral("Luma: ") + localNumber(minLegalLuma(st)) + QStringLiteral("–")
                     + localNumber(maxLegalLuma(st)) + lumaUnit(st));
    m_progressBox->setVisible(s.isChecking());
    // The bar counts in thousandths for smooth movement while the text uses whole percents:
    // progress 0.42 sets 420 and shows 42%.
    m_progress->setValue(int(std::lround(s.checkProgress() * 1000)));
    m_progressText->setText(QStringLiteral("Analyzing signal levels… %1%").arg(std::lround(s.checkProgress() * 100)));
    // Together with the progress box and the hint this splits the states: checking, checked, and
    // never checked. A repeated check hides the earlier results until it ends.
    const bool done = !s.isChecking() && s.hasChecked();
    m_results->setVisible(done);
    m_empty->setVisible(!s.isChecking() && !s.hasChecked());
    if (done) {
        QColor tone = Kit::systemGreen();
        QString symbol = QStringLiteral("checkmark.circle.fill");
        // Failure is tested before the clean case, so a check that could not finish is never
        // announced as "Broadcast Legal".
        if (s.failureMessage()) {
            tone = ZODColor::textSecondary();
            symbol = QStringLiteral("exclamationmark.triangle.fill");
            m_summary->setText(*s.failureMessage());
        } else if (s.isClean()) {
            m_summary->setText(QStringLiteral("Broadcast Legal"));
        } else {
            tone = Kit::systemOrange();
            symbol = QStringLiteral("exclamationmark.triangle.fill");
            m_summary->setText(CountText::of(s.issues().size(), u"issue") + QStringLiteral(" found"));
        }
        // Text and icon take the same tone, which is why both are set after the branches have
        // chosen it.
        Kit::setTextColour(m_summary, tone);
        m_summaryIcon->setPixmap(OrynSymbols::pixmap(symbol, 14, tone, devicePixelRatioF()));
        m_measured->setVisible(s.levels().has_value());
        // The unit comes from the standard that was checked, not the one in the picker, because
        // the user may have picked another since the measurement.
        if (s.levels())
            m_measured->setText(QStringLiteral("%1 %2 measured · luma %3–%4%5")
                                    .arg(QLocale().toString(s.levels()->frames),
                                         CountText::noun(s.levels()->frames, u"frame"),
                                         localNumber(s.levels()->lowestLuma), localNumber(s.levels()->highestLuma),
                                         lumaUnit(s.checkedStandard())));
    }
    // Runs on every sync, even while the results are hidden, so the rows follow the store's
    // current list.
    rebuildIssues();
    m_limiter->sync();
    m_strengthRow->setVisible(s.isLimiterEnabled());
    m_strength->sync();
    // The limit itself counts as gentle: 0.7 shows "Gentle" and 0.71 shows "Hard Limit". Only the
    // wording changes here; the exact strength is what gets applied.
    m_strengthText->setText(s.limiterStrength() > 0.7 ? QStringLiteral("Hard Limit") : QStringLiteral("Gentle"));
    m_apply->setText(s.isApplying() ? QStringLiteral("Applying…") : QStringLiteral("Apply Broadcast Safe"));
    // Matches the guard in applyLimiter(), so the button is never enabled when a click would do
    // nothing; change the two together.
    m_apply->setEnabled(s.isLimiterEnabled() && !s.isApplying());
}

} // namespace oryn
