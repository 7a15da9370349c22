/*
 * Compares two clips metric by metric, with everything shown read from a ComparativeAnalysisStore
 * that the panel owns. The buttons call the store, whose changed signal reaches sync() through the
 * coalescer. sync() refreshes the buttons and both clip boxes, then picks one of three stacked
 * pages: hint, progress or result. Choosing the result page runs rebuildResult(), which adds one
 * metricRow() per metric, each holding two barLine() bars. An unmeasured score travels as NaN,
 * which the helpers show as a dash and never as a lead.
 */
#include "Views/Panels/Organization/ComparativeAnalysis/ORYNComparativeAnalysisPanel.h"

#include "Core/Store/Organization/ComparativeAnalysisStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/AnalysisKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const QString kSymbol = QStringLiteral("rectangle.on.rectangle.angled");
// Shared by the empty clip boxes, the Analyze tooltip and the hint page, so the wording stays the
// same in all three.
const QString kSelectText = QStringLiteral("Select two clips and tap Analyze");

QColor metricColour(CompareMetric metric)
{
    switch (metric) {
    case CompareMetric::pacing: return Kit::systemBlue();
    case CompareMetric::exposure: return QColor(255, 204, 0);
    case CompareMetric::colorBalance: return QColor(175, 82, 222);
    case CompareMetric::audioLevels: return Kit::systemGreen();
    case CompareMetric::stability: return Kit::systemOrange();
    case CompareMetric::sharpness: return QColor(50, 173, 230);
    }
    return ZODColor::accent();
}

// Rounds to a whole number, so 72.6 reads "73"; a score that is NaN or infinite becomes a dash.
QString scoreText(double score)
{
    return std::isfinite(score) ? QString::number(score, 'f', 0) : QStringLiteral("\u2014");
}

// Builds one side of the selector: a picture with its letter on top and the clip's name below.
// Without a clip the swatch stays bare and the name gives way to the select prompt.
QWidget* clipBox(const std::optional<CompareClip>& clip, const QString& letter, const QColor& swatch, QWidget* parent)
{
    auto* box = new QWidget(parent);
    QVBoxLayout* column = Kit::column(box, {}, 4);
    const QImage thumbnail = clip ? clip->thumbnail : QImage();
    // The painter runs after this function returns, so the image, letter and colour are captured
    // by value; a QImage copy shares its pixels and costs little.
    auto* picture = new PaintedView(
        [thumbnail, letter, swatch](QPainter& p, const QRectF& r) {
            QPainterPath path;
            path.addRoundedRect(r, 8, 8);
            // The clip has to be set before the swatch and image are drawn, or they would cover
            // the rounded corners.
            p.setClipPath(path);
            p.fillRect(r, swatch);
            if (!thumbnail.isNull()) {
                // Scales the image to cover the box and crops what sticks out. A 1920 by 1080
                // thumbnail in a box 200 by 44 becomes 200 by 112.5, and centring it cuts 34.25
                // off both top and bottom.
                const QSizeF scaled = QSizeF(thumbnail.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
                p.drawImage(QRectF(r.center().x() - scaled.width() / 2, r.center().y() - scaled.height() / 2,
                                   scaled.width(), scaled.height()),
                            thumbnail);
            }
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.5));
            p.setFont(ORYNType::systemFont(18, ORYNFontWeight::bold));
            p.drawText(r, Qt::AlignCenter, letter);
        },
        box);
    picture->setFixedHeight(44);
    column->addWidget(picture);
    QLabel* name = Kit::label(clip ? clip->name : kSelectText, 8, ORYNFontWeight::regular,
                              clip ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, box);
    name->setObjectName(QStringLiteral("compareName") + letter);
    // With the width hint ignored, a long clip name cannot widen its box and upset the even split
    // between A and B.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(name);
    return box;
}

// Draws one side's score as letter, bar and number. The leading side gets the full metric colour,
// the other a 40 percent tint and a grey number.
QWidget* barLine(const QString& letter, double score, bool leads, const QColor& colour, QWidget* parent)
{
    auto* line = new QWidget(parent);
    QHBoxLayout* row = Kit::row(line, {}, 8);
    QLabel* name = Kit::label(letter, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
    name->setFixedWidth(10);
    row->addWidget(name);
    // Scores run to 100 and the bar takes a fraction, so 72 becomes 0.72. A non-finite score is
    // passed on undivided as the mark of a missing measurement.
    row->addWidget(AnalysisKit::bar(std::isfinite(score) ? score / 100.0 : score,
                                    leads ? colour : ZODColor::withOpacity(colour, 0.4), ZODColor::bgLift(), 0, 8, 2, 0,
                                    line),
                   1);
    QLabel* value = Kit::label(scoreText(score), 8, ORYNFontWeight::regular, leads ? colour : ZODColor::textSecondary(),
                               true, line);
    value->setObjectName(QStringLiteral("compareScore") + letter);
    // The fixed widths of letter and number make the A and B bars start and end at the same
    // positions, so their lengths can be compared.
    value->setFixedWidth(24);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    return line;
}

QWidget* metricRow(CompareMetric metric, double a, double b, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("metricRow"));
    // Every row has the same object name; this property tells them apart.
    card->setProperty("metric", rawValue(metric));
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
    QVBoxLayout* column = Kit::column(card, QMargins(8, 8, 8, 8), 4);
    const QColor colour = metricColour(metric);
    // A ties, and an unmeasured side never leads.
    const bool bLeads = std::isfinite(b) && (!std::isfinite(a) || b > a);
    // With 70 against 70 A leads, with 70 against 80 B does, and with NaN against 40 B does. When
    // both are NaN neither leads and no trophy is drawn.
    const bool aLeads = std::isfinite(a) && !bLeads;
    QHBoxLayout* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(new SymbolView(compareMetricSymbol(metric), 10, colour, card));
    header->addWidget(
        Kit::label(compareMetricLabel(metric), 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, card));
    header->addStretch(1);
    if (aLeads || bLeads) {
        QLabel* mark = Kit::label(aLeads ? QStringLiteral("A") : QStringLiteral("B"), 9, ORYNFontWeight::bold,
                                  ZODColor::yellow(), false, card);
        mark->setObjectName(QStringLiteral("leader"));
        auto* trophy = new SymbolView(QStringLiteral("trophy.fill"), 9, ZODColor::yellow(), card);
        // The trophy sits on the outer side of the letter, before "A" but after "B".
        if (aLeads) {
            header->addWidget(trophy);
            header->addWidget(mark);
        } else {
            header->addWidget(mark);
            header->addWidget(trophy);
        }
    }
    column->addLayout(header);
    column->addWidget(barLine(QStringLiteral("A"), a, aLeads, colour, card));
    column->addWidget(barLine(QStringLiteral("B"), b, bLeads, colour, card));
    return card;
}

} // namespace

ORYNComparativeAnalysisPanel::ORYNComparativeAnalysisPanel(std::unique_ptr<ComparativeAnalysisStore> store,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("comparativeAnalysisPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 560));
    // Filled in by Kit::header(), so the button can be added to the title row afterwards.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, kSymbol, ZODColor::accent(), QStringLiteral("Comparative Analysis"), &row));
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("compareAnalyze"));
    connect(m_analyze, &QPushButton::clicked, this, [this] { m_store->analyze(); });
    row->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));

    auto* selector = new QWidget(this);
    Kit::fill(selector, ZODColor::bgPanel());
    QHBoxLayout* boxes = Kit::row(selector, QMargins(12, 12, 12, 12), 8);
    m_swap = new QPushButton(selector);
    m_swap->setObjectName(QStringLiteral("compareSwap"));
    m_swap->setFlat(true);
    m_swap->setToolTip(QStringLiteral("Swap A and B"));
    m_swap->setIcon(
        QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.left.arrow.right"), 12, ZODColor::textSecondary(), 2.0)));
    Kit::styleFlatButton(m_swap);
    connect(m_swap, &QPushButton::clicked, this, [this] { m_store->swap(); });
    // These two holders last as long as the panel; sync() replaces just their contents, so the
    // swap button keeps its place between them.
    for (int i = 0; i < 2; ++i) {
        m_boxes[i] = new QWidget(selector);
        Kit::column(m_boxes[i], {}, 0);
    }
    boxes->addWidget(m_boxes[0], 1);
    boxes->addWidget(m_swap);
    boxes->addWidget(m_boxes[1], 1);
    column->addWidget(selector);
    column->addWidget(Kit::divider(this));

    // The order in which pages are added fixes their indexes: 0 for the hint, 1 for progress, 2
    // for the result. sync() relies on these numbers.
    m_content = new QStackedWidget(this);
    auto* empty = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(32, 32, 32, 32), 8);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new SymbolView(kSymbol, 32, ZODColor::withOpacity(ZODColor::textSecondary(), 0.4), empty), 0,
                           Qt::AlignHCenter);
    QLabel* hint = Kit::label(kSelectText + QStringLiteral("\nto compare quality metrics"), 10, ORYNFontWeight::regular,
                              ZODColor::textSecondary(), false, empty);
    hint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    auto* progress = new QWidget(m_content);
    QVBoxLayout* progressColumn = Kit::column(progress, QMargins(32, 32, 32, 32), 12);
    progressColumn->addStretch(1);
    auto* busy = Kit::progressLine(120, progress);
    // A range of 0 to 0 puts a QProgressBar in its busy state, with movement but no percentage.
    busy->setRange(0, 0);
    progressColumn->addWidget(busy, 0, Qt::AlignHCenter);
    QLabel* running = Kit::label(QStringLiteral("Analyzing clips…"), 10, ORYNFontWeight::regular,
                                 ZODColor::textSecondary(), false, progress);
    running->setAlignment(Qt::AlignCenter);
    progressColumn->addWidget(running);
    progressColumn->addStretch(1);
    m_content->addWidget(progress);
    auto* result = new QWidget;
    m_result = Kit::column(result, QMargins(12, 12, 12, 12), 12);
    m_content->addWidget(Kit::scrollArea(result, m_content));
    column->addWidget(m_content, 1);

    // Observed once all widgets exist, since sync() uses them without null checks; the direct call
    // then fills in the first state.
    m_sync->observe(m_store.get(), &ComparativeAnalysisStore::changed);
    sync();
}

// Defaulted in this source file, where ComparativeAnalysisStore is a complete type, as destroying
// the owned store requires.
ORYNComparativeAnalysisPanel::~ORYNComparativeAnalysisPanel() = default;

void ORYNComparativeAnalysisPanel::syncNow()
{
    sync();
}

// Brings the whole panel in line with the store and can be called at any time, as it keeps no
// state between calls.
void ORYNComparativeAnalysisPanel::sync()
{
    const bool can = m_store->canAnalyze();
    m_analyze->setEnabled(can);
    // The tooltip explains a disabled button. It stays empty while an analysis runs, because the
    // clips are already chosen then and the prompt would mislead.
    m_analyze->setToolTip(can || m_store->isAnalyzing() ? QString() : kSelectText);
    // Swapping needs both clips, and is held back during a run so that A and B keep their places
    // until it ends.
    m_swap->setEnabled(m_store->clipA() && m_store->clipB() && !m_store->isAnalyzing());
    const QColor swatches[] = {ZODColor::withOpacity(Kit::systemBlue(), 0.3),
                               ZODColor::withOpacity(QColor(175, 82, 222), 0.3)};
    for (int i = 0; i < 2; ++i) {
        Kit::clear(m_boxes[i]->layout());
        m_boxes[i]->layout()->addWidget(clipBox(i == 0 ? m_store->clipA() : m_store->clipB(),
                                                i == 0 ? QStringLiteral("A") : QStringLiteral("B"), swatches[i],
                                                m_boxes[i]));
    }
    // Tested before analyzed(), so a new run shows the progress page even if the store still holds
    // an earlier result.
    if (m_store->isAnalyzing()) {
        m_content->setCurrentIndex(1);
    } else if (m_store->analyzed()) {
        m_content->setCurrentIndex(2);
        // The result rows are rebuilt when their page is shown; behind the other pages they may be
        // out of date.
        rebuildResult();
    } else {
        m_content->setCurrentIndex(0);
    }
}

// Refills the result page from the store: an optional winner banner, then one row per metric in
// enum order.
void ORYNComparativeAnalysisPanel::rebuildResult()
{
    Kit::clear(m_result);
    QWidget* owner = m_result->parentWidget();
    // The overall winner comes from the store, while each row's leader is worked out in
    // metricRow(). Without a winner the banner and its button are left out.
    if (const auto winner = m_store->winner()) {
        auto* banner = new QWidget(owner);
        banner->setObjectName(QStringLiteral("winnerBanner"));
        banner->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(banner, ZODColor::withOpacity(ZODColor::yellow(), 0.1), 8);
        QHBoxLayout* row = Kit::row(banner, QMargins(8, 8, 8, 8), 8);
        row->addWidget(new SymbolView(QStringLiteral("trophy.fill"), 13, ZODColor::yellow(), banner));
        QLabel* text = Kit::label(QStringLiteral("Winner: ") + *winner, 11, ORYNFontWeight::semibold,
                                  ZODColor::textPrimary(), false, banner);
        text->setObjectName(QStringLiteral("winnerText"));
        row->addWidget(text, 1);
        QPushButton* use = Kit::prominentButton(QStringLiteral("Use Winner"), banner, Kit::ButtonSize::mini);
        use->setObjectName(QStringLiteral("useWinner"));
        connect(use, &QPushButton::clicked, this, [this] { m_store->useWinner(); });
        row->addWidget(use);
        m_result->addWidget(banner);
    }
    const double nan = std::nan("");
    for (const CompareMetric metric : allCases<CompareMetric>()) {
        // A missing clip or a metric without a score gives NaN rather than 0, so metricRow() can
        // tell "not measured" from a true zero. The row is still added, with a dash for that side.
        const double a = m_store->clipA() ? m_store->clipA()->scores.value(metric, nan) : nan;
        const double b = m_store->clipB() ? m_store->clipB()->scores.value(metric, nan) : nan;
        m_result->addWidget(metricRow(metric, a, b, owner));
    }
    // Clearing removed the previous stretch, so it is added again to keep the rows at the top.
    m_result->addStretch(1);
}

} // namespace oryn
