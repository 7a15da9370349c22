/*
 * Lets the user score clips and shows the outcome, with an AIScoreStore owned by the panel holding
 * the results, the selection and the progress. A button starts scoring in that store; its changed
 * signal, like the editor's projectChanged, goes through a SyncCoalescer to sync(), which brings
 * the widgets in line with the state. sync() shows one of three areas: progress, result or the
 * empty notice. The result cards and the history chips are costly to rebuild, so showResult and
 * rebuildHistory each remember what they last drew and return early when it is unchanged.
 */
#include "Views/Panels/AI/Score/ORYNAIScorePanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/ClipVision/ClipVisionKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
namespace Vision = ClipVisionKit;

namespace {

// Rounds to no decimals, so 86.6 becomes "87". A NaN or infinite score is written as "0" and not
// as "nan" or "inf".
QString whole(double v)
{
    return QString::asprintf("%.0f", std::isfinite(v) ? v : 0.0);
}

// Makes a rounded box and hands its content layout back through `column`, which must not be null.
// The caller fills that layout and places the box itself.
QWidget* card(QWidget* parent, QMargins margins, int spacing, QVBoxLayout** column)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("scoreCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgPanel(), 8);
    *column = Kit::column(box, margins, spacing);
    return box;
}

/// The overall ring: the track at 20 % of the grade colour, the arc from the top.
QWidget* ring(const AIScoreResult& r, QWidget* parent)
{
    const QColor tint = Vision::named(r.gradeColor());
    const double score = r.overallScore;
    auto* view = new PaintedView(
        [tint, score](QPainter& p, const QRectF& rect) {
            // Half of the 8-pixel pen falls outside the circle, so an inset of 4 keeps the stroke
            // within the 64-pixel view.
            const QRectF circle = rect.adjusted(4, 4, -4, -4);
            p.setPen(QPen(ZODColor::withOpacity(tint, 0.2), 8));
            p.drawEllipse(circle);
            // A score that is not finite counts as 0, and one above 100 draws a full ring and no
            // more.
            const double share = std::clamp(std::isfinite(score) ? score / 100.0 : 0.0, 0.0, 1.0);
            if (share > 0) {
                p.setPen(QPen(tint, 8, Qt::SolidLine, Qt::RoundCap));
                // drawArc counts in sixteenths of a degree: 90 * 16 is twelve o'clock and a
                // negative span runs clockwise. A score of 75 gives a span of -4320, three
                // quarters of the way round.
                p.drawArc(circle, 90 * 16, -int(std::lround(share * 360 * 16)));
            }
        },
        parent);
    view->setFixedSize(64, 64);
    // The labels lie in a layout on the painted view itself, so they appear over the ring, centred
    // between the two stretches.
    auto* centre = Kit::column(view, {}, 0);
    centre->addStretch(1);
    QLabel* grade = Kit::label(AIScoreResult::grade(score), 22, ORYNFontWeight::bold, tint, false, view);
    grade->setObjectName(QStringLiteral("ringGrade"));
    grade->setAlignment(Qt::AlignCenter);
    centre->addWidget(grade);
    QLabel* number = Kit::label(whole(score), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, view);
    number->setObjectName(QStringLiteral("ringScore"));
    number->setAlignment(Qt::AlignCenter);
    centre->addWidget(number);
    centre->addStretch(1);
    return view;
}

/// A dimension's bar: the track over the whole width, the fill `score` points wide.
QWidget* bar(double score, const QColor& tint, QWidget* parent)
{
    auto* view = new PaintedView(
        [score, tint](QPainter& p, const QRectF& rect) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::bgLift());
            p.drawRoundedRect(rect, 2, 2);
            // The score is a length in pixels and not a share of the track: 90 fills half of a
            // track 180 wide. On a track narrower than the score the fill stops at the right end.
            const double width = std::clamp(std::isfinite(score) ? score : 0.0, 0.0, rect.width());
            if (width > 0) {
                p.setBrush(tint);
                p.drawRoundedRect(QRectF(rect.left(), rect.top(), width, rect.height()), 2, 2);
            }
        },
        parent);
    view->setFixedHeight(4);
    return view;
}

} // namespace

// Builds all the areas up front and leaves it to sync() to show the right ones. The observers and
// the first sync() come last because sync() uses nearly every widget created here.
ORYNAIScorePanel::ORYNAIScorePanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_scoreStore(new AIScoreStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiScorePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));
    // Kit::header hands back its row through this pointer, so that the two buttons can be added to
    // the header.
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("star.circle.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("AI Quality Score"), &head));
    m_scoreClip = Kit::plainButton(QStringLiteral("Score Clip"), 10, ZODColor::aiPurple(), this);
    m_scoreClip->setObjectName(QStringLiteral("scoreClipButton"));
    connect(m_scoreClip, &QPushButton::clicked, this, &ORYNAIScorePanel::scoreClip);
    head->addWidget(m_scoreClip);
    m_scoreAll = Kit::plainButton(QStringLiteral("Score All"), 10, ZODColor::textSecondary(), this);
    m_scoreAll->setObjectName(QStringLiteral("scoreAllButton"));
    connect(m_scoreAll, &QPushButton::clicked, this, &ORYNAIScorePanel::scoreAll);
    head->addWidget(m_scoreAll);
    column->addWidget(Kit::divider(this));

    // The progress box, the result scroll area and the empty notice all have stretch 1 in the same
    // column. sync() shows exactly one of them at a time, and that one takes the free height.
    m_progressBox = new QWidget(this);
    QVBoxLayout* progress = Kit::column(m_progressBox, QMargins(20, 20, 20, 20), 12);
    m_progress = Vision::progress(ZODColor::aiPurple(), m_progressBox);
    progress->addWidget(m_progress);
    m_progressText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progressBox);
    m_progressText->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_progressText);
    progress->addStretch(1);
    column->addWidget(m_progressBox, 1);

    auto* result = new QWidget(this);
    m_resultColumn = Kit::column(result, QMargins(12, 12, 12, 12), 12);
    m_resultScroll = Kit::scrollArea(result, this);
    column->addWidget(m_resultScroll, 1);
    m_historyDivider = Kit::divider(this);
    column->addWidget(m_historyDivider);
    QHBoxLayout* historyRow = nullptr;
    m_history = Vision::chipStrip(this, &historyRow);
    m_history->setObjectName(QStringLiteral("historyRow"));
    m_historyRow = historyRow;
    // rebuildHistory inserts its chips from index 0, ahead of this stretch, which takes the spare
    // width.
    m_historyRow->addStretch(1);
    column->addWidget(m_history);

    m_empty = new QWidget(this);
    QVBoxLayout* empty = Kit::column(m_empty, QMargins(32, 32, 32, 32), 12);
    empty->addStretch(1);
    auto* star = new SymbolView(QStringLiteral("star.circle"), 40,
                                ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), m_empty);
    empty->addWidget(star, 0, Qt::AlignHCenter);
    QLabel* help =
        Kit::label(QStringLiteral("Select a clip and tap Score Clip to analyze quality.\nRun Analyze first to "
                                  "enable perception-based scoring."),
                   10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    help->setAlignment(Qt::AlignCenter);
    help->setWordWrap(true);
    empty->addWidget(help);
    // The status is a child of the empty notice, so it can be seen only while that notice is
    // shown, whatever its own visibility flag says.
    m_status = Kit::label({}, 10, ORYNFontWeight::semibold, ZODColor::orange(), false, m_empty);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    empty->addWidget(m_status);
    empty->addStretch(1);
    column->addWidget(m_empty, 1);

    m_sync->observe(m_scoreStore, &AIScoreStore::changed);
    // The project matters as well as the scores, because Score All depends on whether the timeline
    // has clips.
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    // No signal has arrived yet, so the first state has to be drawn by hand.
    sync();
}

ORYNAIScorePanel::~ORYNAIScorePanel() = default;

// Without a selection the store still gets the request, with the name "Current Clip" and no clip.
// What comes of it shows up through the store's result or status message.
void ORYNAIScorePanel::scoreClip()
{
    const std::optional<Clip> clip = m_store.selectedClip();
    m_scoreStore->scoreClip(clip ? clip->name : QStringLiteral("Current Clip"), m_store.analysis().perceptionGraph(),
                            clip);
}

void ORYNAIScorePanel::scoreAll()
{
    m_scoreStore->scoreAllClips(m_store.clips(), m_store.analysis().perceptionGraph());
}

// Brings the panel up to date at once, without waiting for the coalescer. The flush deals with a
// pending request, and the direct call covers the case where none was pending.
void ORYNAIScorePanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Rebuilds the result area from scratch for a result that is not the one already drawn. Only the
// id is compared, so a result whose content changes needs a new id to be drawn again.
void ORYNAIScorePanel::showResult(const AIScoreResult& r)
{
    if (r.id == m_shownResult)
        return;
    m_shownResult = r.id;
    Kit::clear(m_resultColumn);
    QWidget* owner = m_resultColumn->parentWidget();

    QVBoxLayout* overallColumn = nullptr;
    QWidget* overall = card(owner, QMargins(12, 12, 12, 12), 0, &overallColumn);
    overall->setObjectName(QStringLiteral("overallCard"));
    Kit::styleOwnRoundedBackground(overall, ZODColor::bgPanel(), 8);
    // This row has no widget of its own, so the ring and the labels are given the card as parent
    // directly.
    QHBoxLayout* overallRow = Kit::row(nullptr, {}, 16);
    overallRow->addWidget(ring(r, overall));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addStretch(1);
    lines->addWidget(Kit::label(r.clipName, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, overall));
    // One decimal here, none in the ring: a score of 86.6 reads "86.6 / 100" beside a ring that
    // says "87".
    QLabel* line = Kit::label(QString::asprintf("Overall Score: %.1f / 100", r.overallScore), 9,
                              ORYNFontWeight::regular, ZODColor::textSecondary(), false, overall);
    line->setObjectName(QStringLiteral("overallLine"));
    lines->addWidget(line);
    lines->addWidget(Kit::label(QLocale().toString(r.analyzedAt.time(), QLocale::ShortFormat), 8,
                                ORYNFontWeight::regular, ZODColor::textSecondary(), false, overall));
    lines->addStretch(1);
    overallRow->addLayout(lines, 1);
    overallColumn->addLayout(overallRow);
    m_resultColumn->addWidget(overall);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Fills the grid two to a row: index 3 goes to row 1, column 1. With an odd number the last
    // card stands alone on the left.
    for (qsizetype i = 0; i < r.dimensions.size(); ++i) {
        const QualityDimension& d = r.dimensions[i];
        const QColor tint = Vision::named(d.color);
        QVBoxLayout* cardColumn = nullptr;
        QWidget* box = card(owner, QMargins(8, 8, 8, 8), 4, &cardColumn);
        box->setProperty("dimension", d.name);
        QHBoxLayout* top = Kit::row(nullptr, {}, 8);
        top->addWidget(new SymbolView(d.icon, 10, tint, box));
        top->addWidget(Kit::label(d.name, 9, ORYNFontWeight::medium, ZODColor::textPrimary(), false, box), 1);
        top->addWidget(Kit::label(AIScoreResult::grade(d.score), 9, ORYNFontWeight::bold, tint, false, box));
        cardColumn->addLayout(top);
        cardColumn->addWidget(bar(d.score, tint, box));
        cardColumn->addWidget(
            Kit::label(whole(d.score), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, box));
        grid->addWidget(box, int(i / 2), int(i % 2));
    }
    // Equal stretch factors share the spare width evenly between the two columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* gridBox = new QWidget(owner);
    gridBox->setLayout(grid);
    m_resultColumn->addWidget(gridBox);

    // Without recommendations the heading is left out too.
    if (!r.topRecommendations.isEmpty()) {
        auto* recommendations = new QWidget(owner);
        recommendations->setObjectName(QStringLiteral("recommendations"));
        QVBoxLayout* list = Kit::column(recommendations, {}, 8);
        list->addWidget(Kit::label(QStringLiteral("Recommendations"), 10, ORYNFontWeight::semibold,
                                   ZODColor::textPrimary(), false, recommendations));
        for (const QString& text : r.topRecommendations) {
            QVBoxLayout* rowColumn = nullptr;
            QWidget* rowBox = card(recommendations, QMargins(8, 8, 8, 8), 0, &rowColumn);
            QHBoxLayout* row = Kit::row(nullptr, {}, 8);
            // Top alignment keeps the bulb beside the first line when the advice wraps.
            row->addWidget(new SymbolView(QStringLiteral("lightbulb.fill"), 9, ZODColor::yellow(), rowBox), 0,
                           Qt::AlignTop);
            QLabel* advice = Kit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowBox);
            advice->setWordWrap(true);
            row->addWidget(advice, 1);
            rowColumn->addLayout(row);
            list->addWidget(rowBox);
        }
        m_resultColumn->addWidget(recommendations);
    }
    // Takes the spare height below the cards, so that they stay together at the top instead of
    // spreading out.
    m_resultColumn->addStretch(1);
}

// Redraws the strip only when its key changes. The key is the result ids in order, followed by the
// selected id: results a and b with b selected give a, b, b, and choosing a gives a, b, a, which
// differs and so moves the highlight.
void ORYNAIScorePanel::rebuildHistory()
{
    QStringList shown;
    for (const AIScoreResult& r : m_scoreStore->results())
        shown.append(r.id);
    const QString selected = m_scoreStore->selectedResult() ? m_scoreStore->selectedResult()->id : QString();
    shown.append(selected);
    if (shown == m_shownHistory)
        return;
    m_shownHistory = shown;
    Kit::clear(m_historyRow, 1);
    QWidget* owner = m_historyRow->parentWidget();
    int at = 0;
    for (const AIScoreResult& r : m_scoreStore->results()) {
        const bool chosen = r.id == selected;
        const QColor tint = Vision::named(r.gradeColor());
        auto* chip = new QPushButton(owner);
        chip->setObjectName(QStringLiteral("historyChip"));
        chip->setProperty("chosen", chosen);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedWidth(48);
        // The chosen chip is filled with its grade colour, so its texts turn black; on the others
        // the grade itself carries the colour.
        Kit::styleFilledButton(chip, chosen ? tint : ZODColor::bgPanel(), 8);
        QVBoxLayout* inside = Kit::column(chip, QMargins(2, 4, 2, 4), 4);
        QLabel* grade = Kit::label(AIScoreResult::grade(r.overallScore), 11, ORYNFontWeight::bold,
                                   chosen ? QColor(Qt::black) : tint, false, chip);
        grade->setAlignment(Qt::AlignCenter);
        // The labels cover most of the chip, so mouse events are let through to the button
        // beneath.
        grade->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a styled button the label's palette gives way to the sheet: colour it there.
        Kit::styleBareText(grade, chosen ? QColor(Qt::black) : tint);
        inside->addWidget(grade);
        QLabel* name = Kit::label(r.clipName, 7, ORYNFontWeight::regular,
                                  chosen ? QColor(0, 0, 0, int(0.7 * 255)) : ZODColor::textSecondary(), false, chip);
        name->setAlignment(Qt::AlignCenter);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        Kit::styleBareText(name, chosen ? QColor(0, 0, 0, int(0.7 * 255)) : ZODColor::textSecondary());
        // Shortened only after the label has its style, so the metrics are those of the final
        // font. 44 is the chip's width of 48 less the side margins of 2.
        name->setText(name->fontMetrics().elidedText(r.clipName, Qt::ElideRight, 44));
        inside->addWidget(name);
        // A push button's size hint comes from its own text and icon, of which it has none here,
        // so the height is taken from the layout inside.
        chip->setMinimumHeight(inside->sizeHint().height());
        // The click may come long after this loop, so the handler keeps its own copy of the id and
        // no reference to the result.
        const QString id = r.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { m_scoreStore->selectResult(id); });
        // Counting up from 0 keeps the chips in the store's order.
        m_historyRow->insertWidget(at++, chip);
    }
}

// Derives every visible state from the two stores and keeps none of its own, so it may run at any
// time and any number of times.
void ORYNAIScorePanel::sync()
{
    const AIScoreStore& s = *m_scoreStore;
    m_scoreClip->setEnabled(!s.isScoring());
    m_scoreAll->setEnabled(!s.isScoring() && !m_store.clips().isEmpty());
    m_progressBox->setVisible(s.isScoring());
    // The progress fraction is passed on in thousandths: 0.25 becomes 250.
    m_progress->setValue(int(s.scoringProgress() * 1000));
    m_progressText->setText(QStringLiteral("Analyzing clip\u2026 ") + Vision::percent(s.scoringProgress()));
    // While scoring runs, an earlier result stays selected but gives way to the progress box. This
    // flag also guards the access to the optional below.
    const bool shown = !s.isScoring() && s.selectedResult().has_value();
    m_resultScroll->setVisible(shown);
    if (shown)
        showResult(*s.selectedResult());
    // A single result is already on show above, so the strip appears from the second one on.
    const bool history = shown && s.results().size() >= 2;
    m_historyDivider->setVisible(history);
    m_history->setVisible(history);
    rebuildHistory();
    m_empty->setVisible(!s.isScoring() && !shown);
    m_status->setVisible(!s.statusMessage().isEmpty());
    m_status->setText(s.statusMessage());
}

} // namespace oryn
