/*
 * Shows the store's B-roll suggestions as a painted list and turns clicks into confirm, skip,
 * select or insert. The controls write to m_broll; its changed signal asks m_sync for an update,
 * and sync() reads the store back into the controls and rebuilds m_rows, the flat list of headers
 * and suggestions that painting, row heights and clicks all index. The static button rectangles
 * serve both paintRow() and clicked(), so a button is hit where it is drawn. Insertions leave
 * through two callbacks, and the store is told of them before either runs. The constructor
 * connects the store and calls sync() last, because sync() uses the widgets without null checks.
 */
#include "Views/Panels/AI/SmartBRoll/ORYNSmartBRollPanel.h"

#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartBRollStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SearchKit/RowPainting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// A card uses all 92 pixels: 2 of gap and 8 of padding at top and bottom leave 72, which
// paintRow() spends as 17 for the time line, 18 for the keyword, 22 for a two-line reason, 4 of
// gap and 11 for the clip. A change to those steps needs a change here.
constexpr int kRowHeight = 92;
constexpr int kHeaderHeight = 22;

// One decimal and the unit, so 12.34 becomes "12.3s"; asprintf() writes a point whatever the
// locale.
QString seconds(double value)
{
    return QString::asprintf("%.1fs", value);
}

// Centres the items under a 32 pixel top margin, with a closing stretch that takes the spare
// height. Items may come without a parent, as the layout gives them one.
QWidget* centredColumn(QWidget* parent, const QList<QWidget*>& items)
{
    auto* box = new QWidget(parent);
    QVBoxLayout* column = Kit::column(box, QMargins(0, 32, 0, 32), 12);
    for (QWidget* item : items)
        column->addWidget(item, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

ORYNSmartBRollPanel::ORYNSmartBRollPanel(EditorStore& store, InsertOne onInsertBRoll, InsertAll onInsertAll,
                                         QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_broll(new SmartBRollStore(this))
    , m_onInsertOne(std::move(onInsertBRoll))
    , m_onInsertAll(std::move(onInsertAll))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("smartBRollPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 540));
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("sparkles.tv.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("Smart B-Roll"), &header));
    m_pending = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_pending->setObjectName(QStringLiteral("pendingCount"));
    header->addWidget(m_pending);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze"), this, Kit::ButtonSize::mini);
    Kit::setProminentTint(m_analyze, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("analyzeBRoll"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNSmartBRollPanel::analyze);
    header->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* options = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 8, &options));
    options->addWidget(
        Kit::label(QStringLiteral("Min score"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    m_score = new QSlider(Qt::Horizontal, this);
    m_score->setObjectName(QStringLiteral("minimumScore"));
    // The range is set before the handler is connected: it lifts the slider from 0 to 400, and
    // that jump would otherwise overwrite the store's minimum.
    m_score->setRange(400, 950);
    m_score->setFixedWidth(70);
    m_score->setStyleSheet(Kit::tintedSliderStyleSheet(ZODColor::aiPurple()));
    // The slider counts in thousandths, so 400 to 950 stand for scores of 0.4 to 0.95.
    connect(m_score, &QSlider::valueChanged, this, [this](int v) { m_broll->setMinimumScore(v / 1000.0); });
    options->addWidget(m_score);
    m_scoreText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, this);
    m_scoreText->setObjectName(QStringLiteral("minimumScoreText"));
    options->addWidget(m_scoreText);
    options->addStretch(1);
    QStringList scopes;
    for (const BRollSearchScope scope : allCases<BRollSearchScope>())
        scopes.append(rawValue(scope));
    m_scope = Kit::picker(scopes, 9, this);
    m_scope->setObjectName(QStringLiteral("searchScope"));
    // Connected after the picker is filled, so that filling it can't change the store's scope. The
    // index is a position in allCases, and a combo box reports -1 when nothing is chosen.
    connect(m_scope, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < allCases<BRollSearchScope>().size())
            m_broll->setSearchScope(allCases<BRollSearchScope>().at(i));
    });
    options->addWidget(m_scope);
    column->addWidget(Kit::divider(this));

    // sync() picks these pages by number, so they have to be added in this order: 0 while
    // analyzing, 1 for the suggestions, 2 for the hint.
    m_body = new QStackedWidget(this);
    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(140, 5);
    m_body->addWidget(
        centredColumn(m_body,
                      {spinner,
                       Kit::label(QStringLiteral("Extracting keywords from transcript and matching media…"), 10,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), false),
                       Kit::label(QStringLiteral("All analysis runs locally — no data sent to servers"), 9,
                                  ORYNFontWeight::regular, ZODColor::textSecondary(), false)}));

    auto* listPage = new QWidget;
    QVBoxLayout* listColumn = Kit::column(listPage, {}, 0);
    m_list = new PaintedRowList(
        kRowHeight, [this](QPainter& p, const QRect& r, int i) { paintRow(p, r, i); }, listPage);
    m_list->setObjectName(QStringLiteral("suggestionList"));
    // An index outside m_rows gets the card height instead of a read past the end.
    m_list->setRowHeights(
        [this](int i) { return i >= 0 && i < m_rows.size() && m_rows.at(i).header ? kHeaderHeight : kRowHeight; });
    m_list->setContentsMargins(0, 4, 0, 4);
    m_list->onClick([this](int index, const QPoint& at) { clicked(index, at); });
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(Kit::divider(listPage));
    QHBoxLayout* actions = nullptr;
    listColumn->addWidget(Kit::actionBar(listPage, &actions));
    actions->addStretch(1);
    m_skipAll = Kit::plainButton(QStringLiteral("Skip All Remaining"), 10, ZODColor::textSecondary(), listPage);
    m_skipAll->setObjectName(QStringLiteral("skipAllRemaining"));
    connect(m_skipAll, &QPushButton::clicked, this, [this] {
        for (const BRollSuggestion& s : m_broll->pendingSuggestions())
            m_broll->skip(s.id);
    });
    actions->addWidget(m_skipAll);
    m_insertAll = Kit::prominentButton(QStringLiteral("Insert All Confirmed"), listPage);
    Kit::setProminentTint(m_insertAll, ZODColor::aiPurple());
    m_insertAll->setObjectName(QStringLiteral("insertAllConfirmed"));
    connect(m_insertAll, &QPushButton::clicked, this, [this] {
        // A row's confirm already inserted its suggestion: only the rest go now.
        const QList<BRollSuggestion> remaining = m_broll->confirmedNotInserted();
        // Marked before the callback, because after it this panel and m_broll may be gone.
        for (const BRollSuggestion& s : remaining)
            m_broll->markInserted(s.id);
        if (m_onInsertAll)
            m_onInsertAll(remaining); // may close (and delete) the panel
    });
    actions->addWidget(m_insertAll);
    m_body->addWidget(listPage);

    auto* sparkle = new SymbolView(QStringLiteral("sparkles.tv"), 40, ZODColor::withOpacity(ZODColor::aiPurple(), 0.2));
    m_emptyText = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false);
    m_emptyText->setAlignment(Qt::AlignHCenter);
    m_emptyText->setObjectName(QStringLiteral("brollEmpty"));
    m_body->addWidget(centredColumn(m_body, {sparkle, m_emptyText}));
    column->addWidget(m_body, 1);

    connect(m_broll, &SmartBRollStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNSmartBRollPanel::~ORYNSmartBRollPanel() = default;

// Asks for an analysis with or without a timeline; without one the frame rate is passed as an
// empty optional.
void ORYNSmartBRollPanel::analyze()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    m_broll->analyze(MediaSearchHost::of(m_store),
                     timeline ? std::optional<double>(timeline->frameRate) : std::nullopt);
}

void ORYNSmartBRollPanel::syncNow()
{
    m_sync->flush();
}

QColor ORYNSmartBRollPanel::scoreColour(double score)
{
    if (score >= 0.85)
        return Kit::systemGreen();
    if (score >= 0.7)
        return ZODColor::accent();
    return Kit::systemOrange();
}

// Measured from the card, which is the row less 8 at the sides and 2 above and below, the same
// inset paintRow() uses. In a 400 by 92 row the button is at x 366, y 27 and ends at y 45.
QRectF ORYNSmartBRollPanel::confirmButtonRect(const QRectF& row)
{
    const QRectF card = row.adjusted(8, 2, -8, -2);
    return QRectF(card.right() - 8 - 18, card.center().y() - 19, 18, 18);
}

// Shares the confirm button's column: in a 400 by 92 row it is at x 366 and runs from y 48 to 64.
// A click between the two, at y 46 or 47, hits neither and selects the row.
QRectF ORYNSmartBRollPanel::skipButtonRect(const QRectF& row)
{
    const QRectF card = row.adjusted(8, 2, -8, -2);
    return QRectF(card.right() - 8 - 18, card.center().y() + 2, 18, 16);
}

void ORYNSmartBRollPanel::clicked(int index, const QPoint& at)
{
    if (index < 0 || index >= m_rows.size() || m_rows.at(index).header)
        return;
    // A copy, since the store calls below can lead to m_rows being rebuilt while s is still
    // needed.
    const BRollSuggestion s = m_rows.at(index).suggestion;
    if (s.confirmed)
        return; // confirmed rows do nothing
    // The row is placed at 0, 0 because the click position is taken in the row's own coordinates.
    const QRectF row(QPointF(0, 0), QSizeF(m_list->viewport()->width(), kRowHeight));
    if (confirmButtonRect(row).contains(at)) {
        m_broll->confirm(s.id);
        // Noted as inserted before the callback, so that "Insert All Confirmed" leaves this
        // suggestion out.
        m_broll->markInserted(s.id);
        if (m_onInsertOne)
            m_onInsertOne(s);
    } else if (skipButtonRect(row).contains(at)) {
        m_broll->skip(s.id);
    } else {
        m_broll->setSelectedID(s.id);
    }
}

void ORYNSmartBRollPanel::paintRow(QPainter& p, const QRect& rect, int index) const
{
    if (index < 0 || index >= m_rows.size())
        return;
    const ListRow& row = m_rows.at(index);
    if (row.header) {
        p.setFont(ORYNType::systemFont(9, ORYNFontWeight::semibold));
        p.setPen(ZODColor::textSecondary());
        p.drawText(QRectF(rect).adjusted(16, 6, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, row.title);
        return;
    }
    const BRollSuggestion& s = row.suggestion;
    // Confirming a selected row drops its highlight, whatever ID the store still holds as
    // selected.
    const bool selected = !s.confirmed && m_broll->selectedID() == s.id;
    const QRectF card = QRectF(rect).adjusted(8, 2, -8, -2);
    RowPainting::fillRounded(p, card,
                             selected ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.06) : ZODColor::bgPanel(), 8);
    const QRectF inner = card.adjusted(8, 8, -8, -8);
    const QColor colour = scoreColour(s.relevanceScore);
    RowPainting::ring(p, QRectF(inner.left(), inner.center().y() - 16, 32, 32), s.relevanceScore, colour);

    const double left = inner.left() + 32 + 8;
    // Keeps the text clear of the 18 pixel buttons. In a 400 wide row it runs from x 56 to 358,
    // which is 302 in all.
    const double right = inner.right() - 18 - 8;
    const double width = right - left;
    double y = inner.top();
    const QFont mono = ORYNType::systemFont(9, ORYNFontWeight::regular, true);
    const QFont small = ORYNType::systemFont(9);
    const QString at = QStringLiteral("@") + seconds(s.timelinePosition);
    p.setFont(mono);
    p.setPen(ZODColor::accent());
    p.drawText(QRectF(left, y, width, 13), Qt::AlignLeft | Qt::AlignVCenter, at);
    // Each piece starts where the last one ended, so its width has to be measured in the font it
    // was drawn with.
    double x = left + RowPainting::width(at, mono) + 4;
    p.setFont(small);
    p.setPen(ZODColor::textSecondary());
    p.drawText(QRectF(x, y, width, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u00b7"));
    x += RowPainting::width(QStringLiteral("\u00b7"), small) + 4;
    p.drawText(QRectF(x, y, right - x, 13), Qt::AlignLeft | Qt::AlignVCenter,
               seconds(s.insertDurationSeconds) + QStringLiteral(" B-roll"));
    y += 13 + 4;
    const QFont keywordFont = ORYNType::systemFont(10, ORYNFontWeight::medium);
    p.setFont(keywordFont);
    p.setPen(ZODColor::textPrimary());
    p.drawText(
        QRectF(left, y, width, 14), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(keywordFont).elidedText(QStringLiteral("Keyword: \"") + s.keyword + u'"', Qt::ElideRight, width));
    y += 14 + 4;
    y += RowPainting::textLines(p, QRectF(left, y, width, 22), s.reason, ORYNType::systemFont(8),
                                ZODColor::textSecondary(), 2);
    y += 4;
    if (s.suggestedClip)
        RowPainting::textLines(p, QRectF(left, y, width, 11), QStringLiteral("→ ") + s.suggestedClip->name,
                               ORYNType::systemFont(8), ZODColor::aiPurple(), 1);
    else
        RowPainting::textLines(p, QRectF(left, y, width, 11), QStringLiteral("→ No matching clip — import needed"),
                               ORYNType::systemFont(8), ZODColor::orange(), 1);

    if (s.confirmed) {
        // Stands alone in the button column, so it is centred on the card instead of sitting above
        // the middle like the confirm button.
        OrynSymbols::paint(p, QRectF(inner.right() - 18, inner.center().y() - 9, 18, 18),
                           QStringLiteral("checkmark.circle.fill"), 14, ZODColor::green());
    } else {
        OrynSymbols::paint(p, confirmButtonRect(QRectF(rect)).translated(0, 0), QStringLiteral("plus.circle.fill"), 14,
                           ZODColor::aiPurple());
        OrynSymbols::paint(p, skipButtonRect(QRectF(rect)), QStringLiteral("xmark.circle"), 12,
                           ZODColor::textSecondary());
    }
}

void ORYNSmartBRollPanel::sync()
{
    const SmartBRollStore& b = *m_broll;
    const QList<BRollSuggestion> pending = b.pendingSuggestions();
    const QList<BRollSuggestion> confirmed = b.confirmedSuggestions();
    // Hidden while there are no suggestions; once none of them is left to handle, it stays and
    // reads "0 pending".
    m_pending->setVisible(!b.suggestions().isEmpty());
    m_pending->setText(QString::number(pending.size()) + QStringLiteral(" pending"));
    m_analyze->setEnabled(!b.isAnalyzing());
    {
        // With signals on, showing the store's value would write it back, cut to the slider's
        // range. Rounding keeps a product just under a whole number from landing one step low.
        const QSignalBlocker block(m_score);
        m_score->setValue(int(std::lround(b.minimumScore() * 1000)));
    }
    // Whole percents only, although the slider moves in tenths: 0.652 reads "65%".
    m_scoreText->setText(QString::asprintf("%.0f%%", b.minimumScore() * 100));
    {
        const QSignalBlocker block(m_scope);
        m_scope->setCurrentIndex(int(allCases<BRollSearchScope>().indexOf(b.searchScope())));
    }
    m_insertAll->setEnabled(!confirmed.isEmpty());

    m_rows.clear();
    if (!pending.isEmpty()) {
        // Headers take up rows too, and only for sections that have suggestions, so a list index
        // is not an index into pending or confirmed.
        m_rows.append({true, QStringLiteral("Pending — ") + QString::number(pending.size()), {}});
        for (const BRollSuggestion& s : pending)
            m_rows.append({false, {}, s});
    }
    if (!confirmed.isEmpty()) {
        m_rows.append({true, QStringLiteral("Confirmed — ") + QString::number(confirmed.size()), {}});
        for (const BRollSuggestion& s : confirmed)
            m_rows.append({false, {}, s});
    }
    m_list->setRowCount(int(m_rows.size()));
    // The row count can stay the same while the headers move: three pending and one confirmed make
    // 6 rows with the second header at index 4, and confirming one more keeps 6 but puts it at 3.
    // The heights have to be asked for again.
    m_list->doItemsLayout();
    // A running analysis wins over suggestions left from before it.
    m_body->setCurrentIndex(b.isAnalyzing() ? 0 : !b.suggestions().isEmpty() ? 1 : 2);
    // After an analysis that found nothing the page says so, not how to start one.
    m_emptyText->setText(b.hasAnalyzed()
                             ? QStringLiteral("No media matched the transcript's keywords.\nLower the minimum score, "
                                              "widen the search or add media,\nthen run Analyze again.")
                             : QStringLiteral("Analyze your timeline to get keyword-driven\nB-roll suggestions from "
                                              "your media library.\nRun Analyze first to populate the transcript."));
}

} // namespace oryn
