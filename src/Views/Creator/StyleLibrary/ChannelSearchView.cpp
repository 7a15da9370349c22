/*
 * Builds the channel search panel and keeps it in step with a ChannelReferenceClient that it does
 * not own. The constructor creates the fixed widgets once; afterwards sync() writes the client's
 * loading flag, error and current style DNA into them, while syncRows() throws the hit rows away
 * and makes new ones. User actions go to the client, and their outcome comes back through its two
 * signals or, for a style DNA, through a callback. The view keeps no copy of hits or errors, so a
 * change in the client becomes visible only when one of the sync methods runs.
 */
#include "Views/Creator/StyleLibrary/ChannelSearchView.h"

#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/ChannelReferenceClient.h"
#include "Creator/ChannelSearchTexts.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Creator/StyleLibrary/StyleLibraryKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace oryn {

namespace {

// Makes one footer figure with its caption underneath. The caption is fixed here, while the figure
// starts empty and is handed back through `value`, so that syncFooter() can fill it later. `value`
// must not be null.
QWidget* miniStat(const QString& label, QLabel** value, QWidget* parent)
{
    auto* stat = new QWidget(parent);
    QVBoxLayout* column = PanelKit::column(stat, {}, 1);
    *value = PanelKit::label(QString(), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), true, stat);
    (*value)->setAlignment(Qt::AlignHCenter);
    QLabel* caption = PanelKit::label(label, 8, ORYNFontWeight::medium, ZODColor::textSecondary(), false, stat);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(*value);
    column->addWidget(caption);
    return stat;
}

} // namespace

ChannelSearchView::ChannelSearchView(ChannelReferenceClient& client, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
{
    QVBoxLayout* column = PanelKit::column(this);

    QHBoxLayout* barRow = nullptr;
    QWidget* bar = PanelKit::bar(this, QMargins(16, 10, 16, 10), 8, &barRow, ZODColor::bgDeep());
    barRow->addWidget(StyleLibraryKit::symbolLabel(QStringLiteral("play.rectangle"), 13, ZODColor::aiPurple(), bar));
    m_query = new QLineEdit(bar);
    m_query->setObjectName(QStringLiteral("channelSearchQuery"));
    m_query->setPlaceholderText(QStringLiteral("Search YouTube channels or paste URL..."));
    m_query->setFrame(false);
    m_query->setFont(ORYNType::systemFont(12));
    PanelKit::styleBareLineEdit(m_query, ZODColor::textPrimary());
    barRow->addWidget(m_query, 1);
    // The busy bar sits in the row permanently and is only shown or hidden by sync(); a hidden
    // widget takes no room in a Qt layout, so the query field gets the width back when nothing is
    // loading.
    m_spinner = StyleLibraryKit::busyBar(ZODColor::aiPurple(), bar);
    barRow->addWidget(m_spinner);
    m_search = StyleLibraryKit::pillButton(QStringLiteral("Search"), QString(), 11, ZODColor::textPrimary(),
                                           ZODColor::aiPurple(), bar, Qt::transparent, 12, 5);
    barRow->addWidget(m_search);
    column->addWidget(bar);
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    m_errorStrip = new QWidget(this);
    m_errorStrip->setObjectName(QStringLiteral("channelSearchError"));
    m_errorStrip->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(m_errorStrip, ZODColor::withOpacity(ZODColor::orange(), 0.08));
    QHBoxLayout* errorRow = PanelKit::row(m_errorStrip, QMargins(16, 6, 16, 6), 6);
    errorRow->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("exclamationmark.triangle"), 10, ZODColor::orange(), m_errorStrip));
    m_errorText = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::orange(), false, m_errorStrip);
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorText, 1);
    column->addWidget(m_errorStrip);

    // The hint and the result list below are both added with stretch 1 and occupy the same area in
    // turn. sync() shows exactly one of them; with both visible the height would be split between
    // them.
    m_hint = new QWidget(this);
    QVBoxLayout* hintColumn = PanelKit::column(m_hint, QMargins(24, 24, 24, 24), 10);
    hintColumn->addStretch(1);
    hintColumn->addWidget(StyleLibraryKit::symbolLabel(QStringLiteral("play.rectangle.on.rectangle"), 32,
                                                       ZODColor::textSecondary(), m_hint),
                          0, Qt::AlignHCenter);
    hintColumn->addWidget(PanelKit::label(QStringLiteral("Search for any YouTube channel"), 13,
                                          ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_hint),
                          0, Qt::AlignHCenter);
    QLabel* explain = PanelKit::label(QStringLiteral("Paste a channel URL, handle, or search by name.\nORYN analyzes "
                                                     "their editing style from metadata \u2014 no downloads needed."),
                                      11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_hint);
    explain->setAlignment(Qt::AlignHCenter);
    explain->setWordWrap(true);
    explain->setFixedWidth(360);
    // A wrapped label's height depends on its width. The width is fixed at 360 and wrapping is on
    // by now, so the measured height covers all wrapped lines, and setting it as the minimum keeps
    // the layout from cutting the text when the panel is low.
    explain->setMinimumHeight(explain->heightForWidth(360));
    hintColumn->addWidget(explain, 0, Qt::AlignHCenter);
    hintColumn->addStretch(1);
    column->addWidget(m_hint, 1);

    auto* list = new QWidget;
    PanelKit::fill(list, ZODColor::bgPanel());
    m_resultRows = PanelKit::column(list, QMargins(0, 4, 0, 4), 4);
    // The stretch stays the last item of the list and keeps a few rows at the top instead of
    // spreading them over the height. rows() and syncRows() both have to allow for this item,
    // which is not a widget.
    m_resultRows->addStretch(1);
    QScrollArea* scroll = PanelKit::scrollArea(list, this);
    scroll->setStyleSheet(PanelKit::controlStyleSheet(11));
    m_results = scroll;
    column->addWidget(m_results, 1);

    m_footerDivider = PanelKit::divider(ZODColor::border(), this);
    column->addWidget(m_footerDivider);
    column->addWidget(makeFooter());

    connect(m_query, &QLineEdit::returnPressed, this, &ChannelSearchView::performSearch);
    connect(m_query, &QLineEdit::textChanged, this, &ChannelSearchView::sync);
    connect(m_search, &QPushButton::clicked, this, &ChannelSearchView::performSearch);
    // The two signals are kept apart because their cost differs: `changed`, like each typed
    // character, only updates existing widgets, whereas `searchResultsChanged` rebuilds the rows.
    // syncRows() does not choose between hint and list, so that switch depends on sync() running
    // as well.
    connect(&m_client, &ChannelReferenceClient::changed, this, &ChannelSearchView::sync);
    connect(&m_client, &ChannelReferenceClient::searchResultsChanged, this, &ChannelSearchView::syncRows);
    // The client may already hold hits, an error or a style DNA when the view is created, and no
    // signal will repeat them. Both calls need all the widgets, the footer included, so they come
    // last.
    syncRows();
    sync();
}

ChannelSearchView::~ChannelSearchView() = default;

// Reads the rows back from the layout instead of keeping a second list. The trailing stretch has
// no widget and is skipped: three rows and the stretch make four items, of which three are
// returned.
QList<QWidget*> ChannelSearchView::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_resultRows->count(); ++i)
        if (QWidget* w = m_resultRows->itemAt(i)->widget())
            out << w;
    return out;
}

// Shared by the Search button and the Return key. Nothing is returned here; hits, loading state
// and errors show up through the client's signals.
void ChannelSearchView::performSearch()
{
    m_client.searchChannels(m_query->text(), this);
}

// Builds the row for one hit. `index` must be valid in the client's current results. The row is
// made without a parent and gets one when syncRows() inserts it into the list's layout.
QWidget* ChannelSearchView::makeRow(qsizetype index)
{
    // Taken as a copy, so the row's texts and the ids captured below do not depend on the client's
    // list, which a later search may replace.
    const ChannelReferenceClient::ChannelSearchResult hit = m_client.searchResults().at(index);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("channelSearchRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(row, ZODColor::bgPanel());
    QHBoxLayout* line = PanelKit::row(row, QMargins(16, 8, 16, 8), 10);

    QLabel* avatar = PanelKit::label(ChannelSearchTexts::avatarLetter(hit.channelName), 15, ORYNFontWeight::bold,
                                     ZODColor::textSecondary(), false, row);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    // The box declarations are appended to the sheet the label already has, because a new style
    // sheet replaces the old one and would drop what was set before. The niche label below is
    // handled the same way.
    PanelKit::setSheet(avatar,
                       avatar->styleSheet() + PanelKit::boxDeclarations({.fill = ZODColor::bgLift(), .radius = 8}));
    line->addWidget(avatar);

    auto* identity = new QWidget(row);
    QVBoxLayout* lines = PanelKit::column(identity, {}, 3);
    QLabel* name =
        PanelKit::label(hit.channelName, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, identity);
    lines->addWidget(name);
    auto* facts = new QWidget(identity);
    QHBoxLayout* factRow = PanelKit::row(facts, {}, 8);
    // Handles come with or without their "@"; either way it is shown once.
    const QString handle = hit.handle.startsWith(QLatin1Char('@')) ? hit.handle : QStringLiteral("@") + hit.handle;
    // The order here is the order on screen. A handle of "abc" and one of "@abc" both give "@abc"
    // as the first text.
    const QStringList factTexts = {handle, QString(hit.formattedSubscribers() + QStringLiteral(" subs")),
                                   ChannelSearchTexts::videoCountText(hit.videoCount)};
    for (const QString& text : factTexts)
        factRow->addWidget(PanelKit::label(text, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, facts));
    factRow->addStretch(1);
    lines->addWidget(facts);
    line->addWidget(identity, 1);

    QLabel* niche = PanelKit::label(hit.niche.toUpper(), 8, ORYNFontWeight::bold, ZODColor::aiPurple(), true, row);
    PanelKit::setSheet(
        niche,
        niche->styleSheet()
            + PanelKit::boxDeclarations(
                {.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.1), .radius = 4, .padding = {2, 5}}));
    // A long niche name must not push the buttons out of the row: the label stops at 120 wide, and
    // the Maximum policy keeps it from growing beyond its own text when there is room to spare.
    niche->setMaximumWidth(120);
    niche->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    line->addWidget(niche, 0, Qt::AlignVCenter);

    QPushButton* analyze =
        StyleLibraryKit::pillButton(QStringLiteral("Analyze Style"), QString(), 10, ZODColor::textPrimary(),
                                    ZODColor::aiPurple(), row, Qt::transparent, 10, 5);
    analyze->setObjectName(QStringLiteral("channelSearchAnalyze"));
    line->addWidget(analyze);
    QPushButton* editLike =
        StyleLibraryKit::pillButton(QStringLiteral("Edit Like This"), QStringLiteral("bolt.fill"), 10,
                                    ZODColor::textPrimary(), ZODColor::aiMag(), row, Qt::transparent, 10, 5);
    editLike->setObjectName(QStringLiteral("channelSearchEditLikeThis"));
    // Decided once, when the row is made. That is why setEditLikeThis() has to rebuild the rows.
    editLike->setEnabled(bool(m_editLikeThis));
    line->addWidget(editLike);

    // The hit's id goes straight to the style DNA request: it is not an address to resolve.
    connect(analyze, &QPushButton::clicked, this, [this, id = hit.channelId] {
        // The id is captured by value since the click comes long after `hit` is gone. An empty
        // result applies nothing here; what the user sees of a failure is the client's error,
        // shown by sync().
        m_client.analyzeStyleDNA(id, this, [this](std::optional<RemoteStyleDNA> dna) {
            if (dna)
                m_client.applyStyleDNA(*dna);
        });
    });
    // "Edit Like This" fetches and applies the hit's DNA as "Analyze Style" does, then
    // hands it on for the production.
    connect(editLike, &QPushButton::clicked, this, [this, id = hit.channelId] {
        m_client.analyzeStyleDNA(id, this, [this](std::optional<RemoteStyleDNA> dna) {
            if (!dna)
                return;
            m_client.applyStyleDNA(*dna);
            // Checked again although the button was enabled: the handler may have been replaced or
            // cleared between the click and the arrival of the result. The DNA is applied before
            // it is handed on, so the handler can count on that order.
            if (m_editLikeThis)
                m_editLikeThis(*dna);
        });
    });
    return row;
}

void ChannelSearchView::setEditLikeThis(EditLikeThis editLikeThis)
{
    // The handler is stored before the rows are rebuilt, because makeRow() reads it to enable the
    // button. Passing an empty function turns "Edit Like This" off in all rows.
    m_editLikeThis = std::move(editLikeThis);
    syncRows();
}

QWidget* ChannelSearchView::makeFooter()
{
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("styleDNAFooter"));
    m_footer->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(m_footer, ZODColor::withOpacity(ZODColor::aiPurple(), 0.06));
    QHBoxLayout* row = PanelKit::row(m_footer, QMargins(16, 10, 16, 10), 12);
    auto* left = new QWidget(m_footer);
    QVBoxLayout* lines = PanelKit::column(left, {}, 4);
    auto* title = new QWidget(left);
    QHBoxLayout* titleRow = PanelKit::row(title, {}, 8);
    titleRow->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("checkmark.seal.fill"), 11, ZODColor::green(), title));
    m_footerName = PanelKit::label(QString(), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, title);
    titleRow->addWidget(m_footerName);
    titleRow->addWidget(PanelKit::label(QStringLiteral("Style DNA analyzed"), 10, ORYNFontWeight::regular,
                                        ZODColor::textSecondary(), false, title));
    titleRow->addStretch(1);
    lines->addWidget(title);
    auto* stats = new QWidget(left);
    QHBoxLayout* statRow = PanelKit::row(stats, {}, 12);
    // The value labels are collected in this order, and syncFooter() fills them by position.
    // Captions and the list from ChannelSearchTexts::footerStats() must therefore stay in the same
    // order.
    for (const char* label : {"Hook", "Pace", "Music", "Engage", "Growth"}) {
        QLabel* value = nullptr;
        statRow->addWidget(miniStat(QString::fromLatin1(label), &value, stats));
        m_footerValues << value;
    }
    statRow->addStretch(1);
    lines->addWidget(stats);
    row->addWidget(left, 1);
    QPushButton* apply =
        StyleLibraryKit::pillButton(QStringLiteral("Apply to Edit"), QString(), 11, ZODColor::textPrimary(),
                                    ZODColor::aiPurple(), m_footer, Qt::transparent, 12, 8);
    apply->setObjectName(QStringLiteral("styleDNAApply"));
    row->addWidget(apply);
    connect(apply, &QPushButton::clicked, this, [this] {
        // The click does nothing without a current DNA. The explicit copy gives applyStyleDNA() an
        // argument of its own, which stays intact even if the call changes the client's current
        // DNA.
        if (const auto& dna = m_client.currentStyleDNA())
            m_client.applyStyleDNA(RemoteStyleDNA(*dna));
    });
    return m_footer;
}

void ChannelSearchView::sync()
{
    const bool loading = m_client.isLoading();
    m_spinner->setVisible(loading);
    // Search is offered only with some text and no request under way. This is why sync() also
    // listens to the query field and not just to the client.
    m_search->setEnabled(!m_query->text().isEmpty() && !loading);

    const auto& error = m_client.lastError();
    m_errorStrip->setVisible(error.has_value());
    m_errorText->setText(error.value_or(QString()));

    const auto& hits = m_client.searchResults();
    // The hint appears only when there are no hits and nothing is loading. During a first search
    // the empty list is shown instead, and during a repeated search the earlier hits stay visible
    // as long as the client keeps them.
    const bool showHint = hits.isEmpty() && !loading;
    m_hint->setVisible(showHint);
    m_results->setVisible(!showHint);
    syncFooter();
}

void ChannelSearchView::syncRows()
{
    // Old rows go first, then each hit is inserted at its own index. Three hits take positions 0,
    // 1 and 2, and the item kept by the clear, the stretch, ends up behind them.
    PanelKit::clear(m_resultRows, 1);
    for (qsizetype i = 0; i < m_client.searchResults().size(); ++i)
        m_resultRows->insertWidget(int(i), makeRow(i));
}

void ChannelSearchView::syncFooter()
{
    const auto& dna = m_client.currentStyleDNA();
    // Divider and footer belong together and are switched as a pair, so no stray line remains at
    // the bottom when there is no DNA.
    m_footerDivider->setVisible(dna.has_value());
    m_footer->setVisible(dna.has_value());
    if (!dna)
        return;
    m_footerName->setText(dna->channelName);
    const auto stats = ChannelSearchTexts::footerStats(*dna);
    // Bounded by both lists, so a differing number of stats cannot run past either end. Only the
    // second part of each stat is used, as the captions were fixed in makeFooter().
    for (qsizetype i = 0; i < stats.size() && i < m_footerValues.size(); ++i)
        m_footerValues[i]->setText(stats[i].second);
}

} // namespace oryn
