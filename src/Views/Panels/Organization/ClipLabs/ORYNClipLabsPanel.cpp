/*
 * Presents the analysis of the selected clip as a report and starts new analyses. A click on
 * either button runs analyze, which resolves the selection to a target and passes it with the
 * perception graph to ClipLabsStore. Changes in that store, in the selection or in the project go
 * through the coalescer to sync, which picks one of three stacked pages and, when a result is
 * there, rebuilds the report. The panel keeps no copy of the result; the scores and tags are read
 * from the store at each rebuild.
 */
#include "Views/Panels/Organization/ClipLabs/ORYNClipLabsPanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ClipLabsStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/AnalysisKit.h"
#include "Views/Panels/Organization/ClipLabs/ClipLabsFlowLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// These five names are both the keys looked up in the result and the rows shown; a score under
// another key gets no row. The order also settles ties in the sorted profile.
const char* const kEmotionOrder[] = {"Joy", "Tension", "Calm", "Surprise", "Neutral"};

// Matching ignores case. "Calm" and "Neutral" have no branch of their own and share the final
// blue, as would an unknown name.
QColor emotionColour(const QString& name)
{
    const QString n = name.toLower();
    if (n == u"joy")
        return QColor(255, 204, 0);
    if (n == u"surprise")
        return Kit::systemOrange();
    if (n == u"tension")
        return Kit::systemRed();
    return Kit::systemBlue();
}

/// "%.0f" of `value` × 100, or "—".
QString rounded(double value)
{
    // No percent sign is added, because the score tiles show the bare number: 0.756 gives "76".
    // NaN and infinity give the dash.
    return std::isfinite(value) ? QString::number(value * 100, 'f', 0) : QStringLiteral("\u2014");
}

// Hands back the section's column through `column`, with the title already in it, so callers
// append below the heading. The caller still has to add the returned widget to the report.
QWidget* section(const QString& title, QWidget* parent, QVBoxLayout** column)
{
    auto* w = new QWidget(parent);
    *column = Kit::column(w, {}, 8);
    (*column)->addWidget(Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, w));
    return w;
}

QLabel* chip(const QString& text, const QColor& colour, const QColor& fill, double radius, bool monospaced,
             QWidget* parent)
{
    QLabel* label = Kit::label(text, 9, ORYNFontWeight::regular, colour, monospaced, parent);
    label->setAttribute(Qt::WA_StyledBackground);
    Kit::styleBox(label, {.text = colour, .fill = fill, .radius = double(radius), .padding = {4, 8}});
    return label;
}

} // namespace

// `store` is kept by reference and must outlive the panel, and `labs` must not be null.
// `onApplySuggestedCuts` may be empty; addCutPoints then disables its button. The pages are added
// as prompt (0), progress (1) and report (2), the numbers sync selects by, so reordering them
// means changing sync too.
ORYNClipLabsPanel::ORYNClipLabsPanel(EditorStore& store, std::unique_ptr<ClipLabsStore> labs,
                                     CutsHandler onApplySuggestedCuts, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_labs(std::move(labs))
    , m_onApplySuggestedCuts(std::move(onApplySuggestedCuts))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipLabsPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 520));
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("flask.fill"), ZODColor::aiPurple(), QStringLiteral("Clip Labs"), &row));
    m_clipName = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_clipName->setObjectName(QStringLiteral("clipLabsClipName"));
    m_clipName->setMaximumWidth(150);
    row->addWidget(m_clipName);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    Kit::setProminentTint(m_analyze, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("clipLabsAnalyze"));
    connect(m_analyze, &QPushButton::clicked, this, [this] { analyze(); });
    row->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    auto* prompt = new QWidget(m_content);
    QVBoxLayout* promptColumn = Kit::column(prompt, QMargins(12, 32, 12, 32), 12);
    promptColumn->addWidget(
        new SymbolView(QStringLiteral("flask"), 40, ZODColor::withOpacity(ZODColor::aiPurple(), 0.3), prompt), 0,
        Qt::AlignHCenter);
    QLabel* hint = Kit::label(
        QStringLiteral("Clip Labs analyzes your clip for emotions,\nscenes, music fit, and engagement predictions."),
        11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, prompt);
    hint->setAlignment(Qt::AlignCenter);
    promptColumn->addWidget(hint);
    m_analyzeClip = Kit::prominentButton(QStringLiteral("Analyze Clip"), prompt);
    Kit::setProminentTint(m_analyzeClip, ZODColor::aiPurple());
    m_analyzeClip->setObjectName(QStringLiteral("clipLabsAnalyzeClip"));
    connect(m_analyzeClip, &QPushButton::clicked, this, [this] { analyze(); });
    promptColumn->addWidget(m_analyzeClip, 0, Qt::AlignHCenter);
    promptColumn->addStretch(1);
    m_content->addWidget(prompt);

    auto* progress = new QWidget(m_content);
    QVBoxLayout* progressColumn = Kit::column(progress, QMargins(12, 32, 12, 32), 8);
    auto* busy = Kit::progressLine(120, progress);
    // An equal minimum and maximum of 0 puts a QProgressBar in its busy state, with no percentage,
    // as the panel is given no measure of progress.
    busy->setRange(0, 0);
    progressColumn->addWidget(busy, 0, Qt::AlignHCenter);
    QLabel* running = Kit::label(QStringLiteral("Running AI analysis on clip…"), 10, ORYNFontWeight::regular,
                                 ZODColor::textSecondary(), false, progress);
    running->setAlignment(Qt::AlignCenter);
    progressColumn->addWidget(running);
    progressColumn->addStretch(1);
    m_content->addWidget(progress);

    auto* report = new QWidget;
    // This column stays for the panel's lifetime; rebuildReport empties and refills it, and takes
    // the parent for the new sections from it.
    m_report = Kit::column(report, QMargins(12, 12, 12, 12), 12);
    m_content->addWidget(Kit::scrollArea(report, m_content));
    column->addWidget(m_content, 1);

    // Three sources lead to a sync: a change in the analysis, a new selection, and edits to the
    // project, which can alter the clip's media name or the frame rate used for the cut times.
    m_sync->observe(m_labs.get(), &ClipLabsStore::changed);
    m_sync->observe(&m_store, &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&m_store, &EditorStore::mutationCountChanged);
    sync();
}

// Defined where ClipLabsStore is a complete type, which the unique_ptr needs to delete it.
ORYNClipLabsPanel::~ORYNClipLabsPanel() = default;

// A selected clip that does not resolve to a target also gives an empty name. sync relies on this,
// treating an empty name as nothing to analyze.
QString ORYNClipLabsPanel::clipName() const
{
    const auto clip = m_store.selectedClip();
    const auto target = clip ? ClipLabsTarget::resolve(m_store, clip->id) : std::nullopt;
    return target ? target->asset.name : QString();
}

// The target is resolved afresh here, not taken from the last sync, so a selection change still
// waiting in the coalescer is respected. It also returns false while an analysis is running, so a
// second one is not started over it.
bool ORYNClipLabsPanel::analyze()
{
    const auto clip = m_store.selectedClip();
    const auto target = clip ? ClipLabsTarget::resolve(m_store, clip->id) : std::nullopt;
    if (!target || m_labs->isAnalyzing())
        return false;
    m_labs->analyze(*target, m_store.analysis().perceptionGraph());
    return true;
}

void ORYNClipLabsPanel::syncNow()
{
    sync();
}

void ORYNClipLabsPanel::sync()
{
    const QString name = clipName();
    m_clipName->setText(ShownText::escaped(name));
    m_clipName->setVisible(!name.isEmpty());
    // Shown as the tooltip of both buttons to say why they are disabled; it is empty when a clip
    // can be analyzed.
    const QString why = name.isEmpty() ? QStringLiteral("Select a clip with media on the timeline.") : QString();
    m_analyze->setEnabled(!name.isEmpty() && !m_labs->isAnalyzing());
    m_analyze->setToolTip(why);
    // Unlike the header button, this one needs no test for a running analysis: it sits on the
    // prompt page, which is hidden while the progress page shows.
    m_analyzeClip->setEnabled(!name.isEmpty());
    m_analyzeClip->setToolTip(why);
    // The running state is tested before the result, so a report from an earlier run gives way to
    // the progress page.
    if (m_labs->isAnalyzing()) {
        m_content->setCurrentIndex(1);
    } else if (m_labs->result()) {
        m_content->setCurrentIndex(2);
        rebuildReport();
    } else {
        m_content->setCurrentIndex(0);
    }
}

// Call only when the store has a result, since it is dereferenced unchecked; sync tests for it
// first. The column is cleared before anything is added because it ends in a stretch, and new
// sections would otherwise land below the old one.
void ORYNClipLabsPanel::rebuildReport()
{
    Kit::clear(m_report);
    const ClipLabResult& r = *m_labs->result();
    QWidget* owner = m_report->parentWidget();
    addEmotionProfile(r, owner);
    addSceneTags(r, owner);
    addScoreTiles(r, owner);
    addCutPoints(r, owner);
    m_report->addStretch(1);
}

void ORYNClipLabsPanel::addEmotionProfile(const ClipLabResult& r, QWidget* owner)
{
    QVBoxLayout* column = nullptr;
    QWidget* emotions = section(QStringLiteral("Emotion Profile"), owner, &column);
    QList<std::pair<QString, double>> rows;
    for (const char* name : kEmotionOrder)
        rows.append({QString::fromLatin1(name), r.emotionScore.value(QString::fromLatin1(name))});
    // Highest score first. The sort has to be stable for ties to keep the order of kEmotionOrder:
    // Joy 0.2, Tension 0.5, Calm 0.2 becomes Tension, Joy, Calm.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [name, value] : rows) {
        QHBoxLayout* line = new QHBoxLayout;
        line->setSpacing(8);
        QLabel* title = Kit::label(name, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, emotions);
        title->setObjectName(QStringLiteral("emotionName"));
        title->setFixedWidth(60);
        line->addWidget(title);
        line->addWidget(AnalysisKit::bar(value, emotionColour(name), ZODColor::bgLift(), 0, 10, 4, 0, emotions), 1);
        const QString percent = rounded(value);
        // 0.5 shows as "50%", while the dash for a value that is not finite stands without a
        // percent sign.
        QLabel* number = Kit::label(percent == u"\u2014" ? percent : percent + u'%', 9, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), true, emotions);
        number->setObjectName(QStringLiteral("emotionValue"));
        number->setFixedWidth(30);
        line->addWidget(number);
        column->addLayout(line);
    }
    m_report->addWidget(emotions);
}

void ORYNClipLabsPanel::addSceneTags(const ClipLabResult& r, QWidget* owner)
{
    QVBoxLayout* column = nullptr;
    QWidget* tags = section(QStringLiteral("Scene Tags"), owner, &column);
    auto* flowBox = new QWidget(tags);
    auto* flow = new ClipLabsFlowLayout(flowBox, 4);
    // Scenic tags come first, then detected objects. The lists are joined as they are, so a word
    // found in both gets two chips.
    for (const QString& tag : r.scenicTags + r.objectsDetected) {
        QLabel* c = chip(tag, ZODColor::textPrimary(), ZODColor::bgLift(), 9, false, flowBox);
        c->setObjectName(QStringLiteral("sceneTag"));
        flow->addWidget(c);
    }
    column->addWidget(flowBox);
    m_report->addWidget(tags);
}

void ORYNClipLabsPanel::addScoreTiles(const ClipLabResult& r, QWidget* owner)
{
    auto* grid = new QWidget(owner);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(8);
    gridLayout->setVerticalSpacing(8);
    const std::tuple<QString, double, QColor> tiles[] = {
        {QStringLiteral("Virality"), r.viralityScore, QColor(255, 45, 85)},
        {QStringLiteral("Hook Strength"), r.hookScore, Kit::systemOrange()},
        {QStringLiteral("Music Fit"), r.musicFitScore, QColor(175, 82, 222)},
        {QStringLiteral("Pacing Fit"), r.pacingScore, ZODColor::accent()},
    };
    int index = 0;
    for (const auto& [label, value, colour] : tiles) {
        auto* tile = new QWidget(grid);
        tile->setObjectName(QStringLiteral("scoreTile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(tile, ZODColor::withOpacity(colour, 0.08), 8);
        QVBoxLayout* tileColumn = Kit::column(tile, QMargins(4, 12, 4, 12), 4);
        QLabel* number = Kit::label(rounded(value), 24, ORYNFontWeight::bold, colour, true, tile);
        // The object name takes only the first word of the label: "Hook Strength" gives
        // "scoreValueHook". A new tile needs a first word of its own to stay distinguishable.
        number->setObjectName(QStringLiteral("scoreValue") + label.section(u' ', 0, 0));
        number->setAlignment(Qt::AlignCenter);
        tileColumn->addWidget(number);
        QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, tile);
        name->setAlignment(Qt::AlignCenter);
        tileColumn->addWidget(name);
        // Fills two columns row by row: indexes 0 to 3 go to (0,0), (0,1), (1,0) and (1,1).
        gridLayout->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    m_report->addWidget(grid);
}

void ORYNClipLabsPanel::addCutPoints(const ClipLabResult& r, QWidget* owner)
{
    QVBoxLayout* column = nullptr;
    QWidget* cuts = section(QStringLiteral("Suggested Cut Points"), owner, &column);
    auto* chipsBox = new QWidget(cuts);
    auto* chips = new ClipLabsFlowLayout(chipsBox, 8);
    const auto timeline = m_store.currentTimeline();
    // The lower limit of 1 keeps a zero or negative frame rate from spoiling the division below;
    // without a timeline 30 is used. At 30, frame 45 reads "+1.5s". The rate affects only this
    // text, as the handler receives the frames themselves.
    const double rate = timeline ? std::max(timeline->frameRate, 1.0) : 30.0;
    for (const qint64 frame : r.suggestedCuts) {
        QLabel* c = chip(QStringLiteral("+%1s").arg(double(frame) / rate, 0, 'f', 1), ZODColor::accent(),
                         ZODColor::withOpacity(ZODColor::accent(), 0.1), 4, true, chipsBox);
        c->setObjectName(QStringLiteral("cutChip"));
        chips->addWidget(c);
    }
    column->addWidget(chipsBox);
    QPushButton* apply = Kit::plainButton(QStringLiteral("Apply Suggested Cuts"), 10, ZODColor::accent(), cuts);
    apply->setObjectName(QStringLiteral("applySuggestedCuts"));
    // Calling an empty std::function throws, so the click is connected only when there is a
    // handler. The lambda holds its own copy of the frames, which ties the button to the cuts
    // listed above it even if the store's result changes before the next rebuild.
    if (m_onApplySuggestedCuts) {
        connect(apply, &QPushButton::clicked, this,
                [this, frames = r.suggestedCuts] { m_onApplySuggestedCuts(frames); });
    } else {
        apply->setEnabled(false);
        apply->setToolTip(QStringLiteral("Suggested cuts cannot be applied here."));
    }
    column->addWidget(apply, 0, Qt::AlignLeft);
    // The limit itself does not count: 0.4 shows no warning, 0.41 does.
    if (r.engagementDecay > 0.4) {
        auto* warning = new QWidget(cuts);
        warning->setObjectName(QStringLiteral("decayWarning"));
        warning->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(warning, ZODColor::withOpacity(ZODColor::orange(), 0.1), 4);
        QHBoxLayout* line = Kit::row(warning, QMargins(8, 8, 8, 8), 4);
        line->addWidget(
            new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 9, ZODColor::orange(), warning));
        QLabel* text = Kit::label(QStringLiteral("High engagement decay risk \u2014 consider cutting shorter."), 9,
                                  ORYNFontWeight::regular, ZODColor::orange(), false, warning);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        column->addWidget(warning);
    }
    m_report->addWidget(cuts);
}

} // namespace oryn
