/*
 * Shows a search field over one column of sections, and hides or shows them to suit the state of
 * the search store. User actions change the store, its changed signal reaches sync() through the
 * coalescer, and sync() copies the store back into the widgets. The filtered hits are kept in
 * m_shown, which the painted list and its click handler both read by row index. Painting and hit
 * testing share timeButtonRect(), so the drawn time and its clickable area stay together.
 */
#include "Views/Panels/AI/SemanticSearch/ORYNAISemanticSearch.h"

#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SemanticSearchStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SearchKit/RowPainting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Less the 2 px gaps this leaves a 54 px card, and less its 8 px padding 38 px of content. The
// offsets in paintRow() are fitted to this height, and the click handler uses it too.
constexpr int kRowHeight = 58;

struct SourceLook {
    QString symbol;
    QColor colour;
};

// There is no default label, so a compiler can warn when a new source type lacks a case. A value
// outside the listed ones falls through to the transcript look.
SourceLook lookOf(SearchSourceType type)
{
    switch (type) {
    case SearchSourceType::transcript: return {QStringLiteral("text.bubble"), Kit::systemBlue()};
    case SearchSourceType::annotation: return {QStringLiteral("pencil.tip"), Kit::systemOrange()};
    case SearchSourceType::tag: return {QStringLiteral("tag.fill"), Kit::systemPurple()};
    case SearchSourceType::markerNote: return {QStringLiteral("mappin"), Kit::systemRed()};
    case SearchSourceType::clipNote: return {QStringLiteral("note.text"), ZODColor::accent()};
    case SearchSourceType::chapterTitle: return {QStringLiteral("list.number"), Kit::systemGreen()};
    }
    return {QStringLiteral("text.bubble"), Kit::systemBlue()};
}

// Takes a fraction and rounds it to a whole percentage: 0.876 gives "88%". Nothing is clamped
// here, so 1.2 would read "120%".
QString percent(double score)
{
    return QString::asprintf("%.0f%%", score * 100);
}

// One decimal and no minutes: 75.5 gives "75.5s". timeButtonRect() measures this same text, so a
// change of format also changes the size of the button.
QString seconds(double value)
{
    return QString::asprintf("%.1fs", value);
}

} // namespace

// The build calls run in the order the sections appear from top to bottom. All of them must be
// done before the closing sync(), which uses the widgets they create and sets which sections are
// visible at first.
ORYNAISemanticSearch::ORYNAISemanticSearch(EditorStore& store, JumpHandler onJumpToResult, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_search(new SemanticSearchStore(this))
    , m_onJump(std::move(onJumpToResult))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("semanticSearchPanel"));
    setStyleSheet(Kit::controlStyleSheet(11));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 520));

    buildSearchBar(column);
    column->addWidget(Kit::divider(this));

    buildRecentSearches(column);
    buildResultsArea(column);
    buildProgress(column);
    buildNoResults(column);
    // Takes up the spare height while the results area is hidden, which keeps the other sections
    // at the top. sync() shows exactly one of the two.
    m_filler = new QWidget(this);
    m_filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(m_filler, 1);

    connect(m_search, &SemanticSearchStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNAISemanticSearch::buildSearchBar(QVBoxLayout* column)
{
    QHBoxLayout* bar = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &bar));
    bar->addWidget(new SymbolView(QStringLiteral("sparkle.magnifyingglass"), 11, ZODColor::aiPurple(), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("semanticQuery"));
    m_field->setPlaceholderText(QStringLiteral("Search transcripts, tags, notes, markers…"));
    m_field->setFont(ORYNType::systemFont(11));
    // textEdited fires for typing but not for setText(), so text that sync() writes into the field
    // does not come back here as a new query.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_search->setQuery(text); });
    connect(m_field, &QLineEdit::returnPressed, this, &ORYNAISemanticSearch::startSearch);
    bar->addWidget(m_field, 1);
    m_clear = EditorChrome::symbolButton(
        QStringLiteral("xmark.circle.fill"), 11, ZODColor::textSecondary(), QStringLiteral("Clear"),
        [this] {
            // Both calls are needed: the results area depends on the results alone, so an empty
            // query would not hide it. The field itself is emptied by sync().
            m_search->setQuery(QString());
            m_search->clearResults();
        },
        this);
    m_clear->setObjectName(QStringLiteral("clearQuery"));
    bar->addWidget(m_clear);
    m_go = EditorChrome::symbolButton(
        QStringLiteral("return"), 11, ZODColor::aiPurple(), QStringLiteral("Search"), [this] { startSearch(); }, this);
    m_go->setObjectName(QStringLiteral("runSearch"));
    bar->addWidget(m_go);
    // The bar is the panel's top row: its corner is the frame's close button's.
    Kit::leaveRoomForClose(bar);
}

// Builds just the title and an empty layout; sync() fills in the rows from the store's history.
void ORYNAISemanticSearch::buildRecentSearches(QVBoxLayout* column)
{
    m_history = new QWidget(this);
    QVBoxLayout* history = Kit::column(m_history, {}, 8);
    auto* historyTitle = Kit::label(QStringLiteral("Recent Searches"), 9, ORYNFontWeight::semibold,
                                    ZODColor::textSecondary(), false, m_history);
    historyTitle->setContentsMargins(12, 8, 12, 0);
    history->addWidget(historyTitle);
    // Created without a parent widget; addLayout() below makes it part of the section.
    m_historyRows = Kit::column(nullptr, {}, 0);
    history->addLayout(m_historyRows);
    column->addWidget(m_history);
}

/// The chips, a divider and the painted list.
void ORYNAISemanticSearch::buildResultsArea(QVBoxLayout* column)
{
    m_resultsArea = new QWidget(this);
    QVBoxLayout* results = Kit::column(m_resultsArea, {}, 0);
    auto* chipStrip = new QWidget;
    Kit::fill(chipStrip, ZODColor::bgPanel());
    m_chips = Kit::row(chipStrip, QMargins(12, 4, 12, 4), 8);
    auto* chipScroll = new QScrollArea(m_resultsArea);
    chipScroll->setWidget(chipStrip);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    // Scroll bars would take space from the strip's fixed 30 px, so both are turned off.
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(30);
    Kit::fill(chipScroll, ZODColor::bgPanel());
    results->addWidget(chipScroll);
    results->addWidget(Kit::divider(m_resultsArea));
    m_list = new PaintedRowList(
        kRowHeight, [this](QPainter& p, const QRect& r, int i) { paintRow(p, r, i); }, m_resultsArea);
    m_list->setObjectName(QStringLiteral("semanticResults"));
    // Clicks matter only on the time button; the rest of the row does nothing.
    m_list->onClick([this](int index, const QPoint& at) {
        if (index < 0 || index >= m_shown.size())
            return;
        // A copy, so the hit stays valid even if the jump handler leads to a sync that replaces
        // m_shown.
        const SearchResult hit = m_shown.at(index);
        // The click point is relative to the row, so the row is rebuilt at the origin with the
        // size it was painted at.
        const QRectF row(QPointF(0, 0), QSizeF(m_list->viewport()->width(), kRowHeight));
        if (hit.timeSeconds && timeButtonRect(row, hit).contains(at) && m_onJump)
            m_onJump(hit);
    });
    results->addWidget(m_list, 1);
    column->addWidget(m_resultsArea, 1);
}

void ORYNAISemanticSearch::buildProgress(QVBoxLayout* column)
{
    m_progress = new QWidget(this);
    QVBoxLayout* progress = Kit::column(m_progress, QMargins(0, 40, 0, 40), 8);
    auto* spinner = new QProgressBar(m_progress);
    // An empty range makes QProgressBar show a busy animation instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    progress->addWidget(spinner, 0, Qt::AlignHCenter);
    progress->addWidget(Kit::label(QStringLiteral("Searching across all project content…"), 10, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, m_progress),
                        0, Qt::AlignHCenter);
    column->addWidget(m_progress);
}

void ORYNAISemanticSearch::buildNoResults(QVBoxLayout* column)
{
    m_noResults = new QWidget(this);
    QVBoxLayout* none = Kit::column(m_noResults, QMargins(0, 32, 0, 32), 12);
    auto* glass = new SymbolView(QStringLiteral("magnifyingglass"), 40,
                                 ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), m_noResults);
    none->addWidget(glass, 0, Qt::AlignHCenter);
    m_noResultsText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_noResults);
    m_noResultsText->setObjectName(QStringLiteral("noResults"));
    m_noResultsText->setWordWrap(true);
    m_noResultsText->setAlignment(Qt::AlignHCenter);
    none->addWidget(m_noResultsText);
    column->addWidget(m_noResults);
}

ORYNAISemanticSearch::~ORYNAISemanticSearch() = default;

// The field's text is stored first so the search runs on what the user sees. The host is made from
// the editor store anew for each search.
void ORYNAISemanticSearch::startSearch()
{
    m_search->setQuery(m_field->text());
    m_search->search(MediaSearchHost::of(m_store));
}

void ORYNAISemanticSearch::syncNow()
{
    m_sync->flush();
}

// Works for a row at any origin: paintRow() passes viewport coordinates, the click handler a row
// at 0,0. For a row 440 px wide and text 40 px wide, the card's right edge is 432, so the button
// runs from x 378 to 424 and from y 26 to 40. Without a time just the 6 px padding is left, so
// callers check timeSeconds first.
QRectF ORYNAISemanticSearch::timeButtonRect(const QRectF& row, const SearchResult& result)
{
    const QFont font = ORYNType::systemFont(8, ORYNFontWeight::regular, true);
    const QString text = result.timeSeconds ? seconds(*result.timeSeconds) : QString();
    const double w = RowPainting::width(text, font) + 6;
    const QRectF card = row.adjusted(8, 2, -8, -2);
    return QRectF(card.right() - 8 - w, card.top() + 8 + 16, w, 14);
}

// Paints the icon on the left, then the score and time on the right, and gives the middle what is
// left. The index is checked because m_shown is replaced just before the list learns its new
// count.
void ORYNAISemanticSearch::paintRow(QPainter& p, const QRect& rect, int index) const
{
    if (index < 0 || index >= m_shown.size())
        return;
    const SearchResult& hit = m_shown.at(index);
    const SourceLook look = lookOf(hit.sourceType);
    // These insets must match the ones in timeButtonRect(), or the time would drift away from the
    // card's edge.
    const QRectF card = QRectF(rect).adjusted(8, 2, -8, -2);
    RowPainting::fillRounded(p, card, ZODColor::bgPanel(), 4);
    const QRectF inner = card.adjusted(8, 8, -8, -8);

    OrynSymbols::paint(p, QRectF(inner.left(), inner.top() + (inner.height() - 16) / 2, 16, 16), look.symbol, 11,
                       look.colour);

    // Trailing column: relevance over the time button.
    const QFont scoreFont = ORYNType::systemFont(9, ORYNFontWeight::bold, true);
    const QString score = percent(hit.relevanceScore);
    // The wider of the score and the time button sets the column. The 6 px repeats the padding in
    // timeButtonRect(), so the middle text ends before the button.
    const double scoreWidth = std::max(
        RowPainting::width(score, scoreFont),
        hit.timeSeconds
            ? RowPainting::width(seconds(*hit.timeSeconds), ORYNType::systemFont(8, ORYNFontWeight::regular, true)) + 6
            : 0.0);
    const QRectF trailing(inner.right() - scoreWidth, inner.top(), scoreWidth, inner.height());
    p.setFont(scoreFont);
    // Scores from 0.8 upwards, that value included, are green.
    p.setPen(hit.relevanceScore >= 0.8 ? Kit::systemGreen() : ZODColor::accent());
    p.drawText(QRectF(trailing.left(), trailing.top(), trailing.width(), 14), Qt::AlignRight | Qt::AlignVCenter, score);
    if (hit.timeSeconds) {
        const QRectF button = timeButtonRect(QRectF(rect), hit);
        p.setFont(ORYNType::systemFont(8, ORYNFontWeight::regular, true));
        p.setPen(ZODColor::accent());
        p.drawText(button, Qt::AlignRight | Qt::AlignVCenter, seconds(*hit.timeSeconds));
    }

    // Middle column: name and badge, then the context.
    const double left = inner.left() + 16 + 8;
    // For a row 440 px wide, the content runs from 16 to 424 and the middle starts at 40. A 46 px
    // trailing column starts at 378, which leaves 330 px after the 8 px gap.
    const double middleWidth = trailing.left() - 8 - left;
    const QFont nameFont = ORYNType::systemFont(10, ORYNFontWeight::medium);
    const QFont badgeFont = ORYNType::systemFont(7);
    const QString badgeText = rawValue(hit.sourceType);
    const double badgeWidth = RowPainting::width(badgeText, badgeFont) + 8;
    // Room for the badge is set aside first, so a long clip name is elided rather than pushing the
    // badge out: 330 px with a 40 px badge leaves 286 for the name. A very narrow row gives 0, not
    // a negative width.
    const double nameRoom = std::max(0.0, middleWidth - badgeWidth - 4);
    const QString name = QFontMetricsF(nameFont).elidedText(hit.clipName, Qt::ElideRight, nameRoom);
    p.setFont(nameFont);
    p.setPen(ZODColor::textPrimary());
    const double nameWidth = RowPainting::width(name, nameFont);
    p.drawText(QRectF(left, inner.top(), nameWidth + 1, 14), Qt::AlignLeft | Qt::AlignVCenter, name);
    // Placed by the width of the elided name, so the badge follows short names closely.
    RowPainting::badge(p, QPointF(left + nameWidth + 4, inner.top() + 1), badgeText, badgeFont, look.colour);
    RowPainting::textLines(p, QRectF(left, inner.top() + 18, middleWidth, 24), hit.context, ORYNType::systemFont(8),
                           ZODColor::textSecondary(), 2);
}

// Rebuilds the view from the store and can be run again at any time. Results take priority: while
// there are some, history, progress and the empty message stay hidden, even during a new search.
// Without results, history can appear together with either of the other two.
void ORYNAISemanticSearch::sync()
{
    const SemanticSearchStore& s = *m_search;
    // Written only when it differs, because setText() moves the cursor to the end and would
    // disturb someone typing in the middle.
    if (m_field->text() != s.query()) {
        const QSignalBlocker block(m_field);
        m_field->setText(s.query());
    }
    m_clear->setVisible(!s.query().isEmpty());
    m_go->setEnabled(!s.isSearching());

    const bool hasResults = !s.results().isEmpty();
    const bool showHistory = !s.searchHistory().isEmpty() && !hasResults;
    m_history->setVisible(showHistory);
    // Old rows go even when the section is being hidden, so repeated syncs do not pile up
    // duplicates.
    Kit::clear(m_historyRows);
    if (showHistory) {
        for (const QString& entry : s.searchHistory()) {
            auto* row = new ClickArea(
                [this, entry] {
                    m_search->setQuery(entry);
                    // startSearch() reads the query back from the field, so the field must hold
                    // the entry before the call; otherwise the old text would be searched.
                    m_field->setText(entry);
                    startSearch();
                },
                m_history);
            row->setObjectName(QStringLiteral("recentSearch"));
            QHBoxLayout* line = Kit::row(row, QMargins(12, 4, 12, 4), 8);
            line->addWidget(new SymbolView(QStringLiteral("clock"), 9, ZODColor::textSecondary(), row));
            line->addWidget(Kit::label(entry, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row), 1);
            line->addWidget(new SymbolView(QStringLiteral("arrow.up.left"), 9, ZODColor::textSecondary(), row));
            m_historyRows->addWidget(row);
        }
    }

    m_resultsArea->setVisible(hasResults);
    m_filler->setVisible(!hasResults);
    m_progress->setVisible(!hasResults && s.isSearching());
    m_noResults->setVisible(!hasResults && !s.isSearching() && !s.query().isEmpty());
    m_noResultsText->setText(QStringLiteral("No results found for \"") + s.query() + QStringLiteral("\"."));

    if (hasResults) {
        // Chips are rebuilt just when there are results; otherwise the old ones stay in the hidden
        // area until the next results arrive.
        Kit::clear(m_chips);
        for (const QString& filter : SemanticSearchStore::sourceFilters()) {
            qsizetype count = 0;
            // Counts run over the unfiltered results, so choosing a chip does not change the
            // numbers on the others. With 3 transcript hits and 2 tag hits, "All" shows 5.
            for (const SearchResult& r : s.results())
                count += (filter == u"All" || rawValue(r.sourceType) == filter) ? 1 : 0;
            const bool chosen = s.selectedSource() == filter;
            const QColor ink = chosen ? QColor(Qt::black) : ZODColor::textSecondary();
            // The chip's text and its count are two labels in a row: the count is smaller and,
            // on the chosen chip, fainter than the text.
            QPushButton* chip =
                Kit::chipButton({}, ORYNType::systemFont(9, ORYNFontWeight::medium), 8, 4, m_chips->parentWidget());
            chip->setObjectName(QStringLiteral("chip:") + filter);
            chip->setAccessibleName(filter);
            Kit::setChipLook(chip, ink, chosen ? ZODColor::aiPurple() : ZODColor::bgPanel());
            auto* content = new QHBoxLayout(chip);
            content->setContentsMargins(8, 4, 8, 4);
            content->setSpacing(4);
            // The chip's style sheet reaches its labels: their colours are set the same way.
            const auto inked = [](QLabel* label, const QColor& colour) {
                Kit::styleBareText(label, colour);
                label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
            };
            QLabel* text = Kit::label(filter, 9, ORYNFontWeight::medium, ink, false, chip);
            inked(text, ink);
            text->setObjectName(QStringLiteral("chipText"));
            // Mouse events pass through the label to the chip beneath it.
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            content->addWidget(text, 0, Qt::AlignVCenter);
            // A source without hits keeps its chip but shows no number.
            if (count >= 1) {
                const QColor countInk =
                    chosen ? ZODColor::withOpacity(QColor(Qt::black), 0.6) : ZODColor::textSecondary();
                QLabel* number = Kit::label(QString::number(count), 8, ORYNFontWeight::regular, countInk, false, chip);
                inked(number, countInk);
                number->setObjectName(QStringLiteral("chipCount"));
                number->setAttribute(Qt::WA_TransparentForMouseEvents);
                content->addWidget(number, 0, Qt::AlignVCenter);
            }
            // The button has no text of its own and QPushButton does not measure a layout placed
            // inside it, so the size comes from the labels.
            chip->setMinimumSize(content->sizeHint());
            connect(chip, &QPushButton::clicked, this, [this, filter] { m_search->setSelectedSource(filter); });
            m_chips->addWidget(chip);
        }
        m_chips->addStretch(1);
    }
    // Must come before setRowCount(), which makes the list paint from m_shown. An equal count
    // still repaints, so switching between two filters with 4 hits each shows the new ones.
    m_shown = s.filteredResults();
    m_list->setRowCount(int(m_shown.size()));
}

} // namespace oryn
