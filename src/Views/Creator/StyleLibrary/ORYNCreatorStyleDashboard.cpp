/*
 * Shows the creator style library as a fixed-size panel with a header, a segment bar and a body
 * that switches between a card list and a channel search. The widgets hold little state of their
 * own: clicks and typing go to the model, its changed signal queues one sync(), and sync() redraws
 * the tabs, sorting, indicator, cards and delete box from the model. Cards are matched to profiles
 * by id, so they survive a redraw. The blend, add-channel and delete boxes lie over the panel as
 * dimmed overlays, held in member pointers that become null on closing.
 */
#include "Views/Creator/StyleLibrary/ORYNCreatorStyleDashboard.h"

#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionPlan.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/ChannelReferenceClient.h"
#include "Creator/EditLikeThisVideoChoice.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Creator/StyleLibrary/AddChannelSheet.h"
#include "Views/Creator/StyleLibrary/ChannelSearchView.h"
#include "Views/Creator/StyleLibrary/ChannelStyleCard.h"
#include "Views/Creator/StyleLibrary/StyleBlendSheet.h"
#include "Views/Creator/StyleLibrary/StyleLibraryKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QUuid>

namespace oryn {

namespace {

using Segment = CreatorStyleDashboardModel::DashSegment;
using Order = CreatorStyleDashboardModel::SortOrder;

// How long a status message stays up, in milliseconds; showStatus() starts the timer.
constexpr int kStatusMs = 4000;

QPushButton* outlinedSquare(const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(28, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 12, ZODColor::textPrimary(), 2.0)));
    button->setIconSize(QSize(13, 13));
    PanelKit::styleLook(
        button,
        {.normal = {.fill = ZODColor::bgLift(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 6}});
    return button;
}

} // namespace

// Builds the model first and the widgets after it, then draws once by hand. The optional services
// may be null: library and client then fall back to their shared instances, and editLikeThis()
// copes with a missing store.
ORYNCreatorStyleDashboard::ORYNCreatorStyleDashboard(DashboardServices services, std::function<void()> dismiss,
                                                     QWidget* parent)
    : QFrame(parent)
    , m_services(std::move(services))
    , m_dismiss(std::move(dismiss))
{
    LocalCreatorStyleLibrary& library = m_services.library ? *m_services.library : LocalCreatorStyleLibrary::shared();
    ChannelReferenceClient& client = m_services.client ? *m_services.client : ChannelReferenceClient::shared();
    // Must exist before makeHeader() and makeSegmentBar() run, because both connect their controls
    // straight to m_model. As a child of the dashboard it is destroyed with it.
    m_model = new CreatorStyleDashboardModel(library, m_services.store, m_services.learning, m_services.random, this);

    setObjectName(QStringLiteral("creatorStyleDashboard"));
    setFixedSize(700, 560);
    QVBoxLayout* column = PanelKit::column(this);
    column->addWidget(makeHeader());
    column->addWidget(PanelKit::divider(ZODColor::border(), this));
    column->addWidget(makeSegmentBar());
    column->addWidget(PanelKit::divider(ZODColor::border(), this));
    m_status = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::warning(), false, this);
    m_status->setObjectName(QStringLiteral("creatorStyleStatus"));
    m_status->setContentsMargins(16, 6, 16, 6);
    m_status->setWordWrap(true);
    m_status->hide();
    column->addWidget(m_status);

    // The order of the pages matters: sync() selects them by index, 0 for the card list and 1 for
    // the channel search.
    m_body = new QStackedWidget(this);
    m_body->addWidget(makeListArea());
    m_searchView = new ChannelSearchView(client, m_body);
    // The search view gets this action only when there is a production panel to open. That is why
    // editLikeThis() can call openProductionPanel without testing it.
    if (m_services.openProductionPanel)
        m_searchView->setEditLikeThis([this](const RemoteStyleDNA& dna) { editLikeThis(dna); });
    m_body->addWidget(m_searchView);
    column->addWidget(m_body, 1);

    connect(m_model, &CreatorStyleDashboardModel::changed, this, [this] {
        // Several notices in one turn (a delete publishes twice) are drawn once.
        if (m_syncQueued)
            return;
        // Set before the timer is queued, so further notices in the same turn return early. With
        // two notices in a row, the first queues the redraw, the second finds the flag set, and
        // sync() runs once.
        m_syncQueued = true;
        // A zero timeout runs sync() from the event loop, after the code that changed the model
        // has returned. With the dashboard as context, the call is dropped if the dashboard is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before sync(), so that a change announced while drawing queues another pass
            // instead of being lost.
            m_syncQueued = false;
            sync();
        });
    });
    // The first draw is direct, since no notice has arrived yet; it fills the labels, tabs and
    // cards that were built empty.
    sync();
}

ORYNCreatorStyleDashboard::~ORYNCreatorStyleDashboard() = default;

// Builds the title, the counts, the search box and the buttons. The counts label and the
// visibility of the clear button are left to sync().
QWidget* ORYNCreatorStyleDashboard::makeHeader()
{
    auto* header = new QWidget(this);
    QHBoxLayout* row = PanelKit::row(header, QMargins(16, 12, 12, 12), 10);
    row->addWidget(StyleLibraryKit::symbolLabel(QStringLiteral("sparkles.tv.fill"), 18, ZODColor::primary(), header));
    auto* titles = new QWidget(header);
    QVBoxLayout* titleColumn = PanelKit::column(titles, {}, 2);
    titleColumn->addWidget(PanelKit::label(QStringLiteral("Creator Style Library"), 14, ORYNFontWeight::semibold,
                                           ZODColor::textPrimary(), false, titles));
    m_counts = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, titles);
    titleColumn->addWidget(m_counts);
    row->addWidget(titles);
    row->addStretch(1);

    auto* searchBox = new QWidget(header);
    searchBox->setObjectName(QStringLiteral("creatorStyleSearchBox"));
    searchBox->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(
        searchBox,
        {.normal = {.fill = ZODColor::bgLift(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 6}});
    QHBoxLayout* searchRow = PanelKit::row(searchBox, QMargins(8, 4, 6, 4), 4);
    searchRow->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("creatorStyleSearch"));
    m_search->setPlaceholderText(QStringLiteral(u"Search channels\u2026"));
    m_search->setFixedWidth(120);
    m_search->setFrame(false);
    m_search->setFont(ORYNType::systemFont(11));
    PanelKit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    searchRow->addWidget(m_search);
    m_searchClear =
        PanelKit::symbolButton(QStringLiteral("xmark.circle.fill"), 10, ZODColor::textSecondary(), searchBox);
    m_searchClear->setToolTip(QStringLiteral("Clear search"));
    searchRow->addWidget(m_searchClear);
    row->addWidget(searchBox);

    m_shuffle = outlinedSquare(QStringLiteral("shuffle"), header);
    m_shuffle->setToolTip(QStringLiteral("Apply a random creator style to your edit"));
    row->addWidget(m_shuffle);
    m_add = StyleLibraryKit::pillButton(QStringLiteral("Add Channel"), QStringLiteral("plus"), 11,
                                        ZODColor::textPrimary(), ZODColor::primary(), header, Qt::transparent, 10, 6);
    m_add->setToolTip(QStringLiteral("Add a channel and analyze your imported clips from it"));
    row->addWidget(m_add);
    m_close = PanelKit::symbolButton(QStringLiteral("xmark"), 12, ZODColor::textSecondary(), header);
    m_close->setFixedSize(24, 24);
    m_close->setToolTip(QStringLiteral("Close"));
    row->addWidget(m_close);

    // textChanged also fires for changes made by code, so the clear button needs no path of its
    // own: QLineEdit::clear empties the field, and the model receives the empty text through this
    // same connection.
    connect(m_search, &QLineEdit::textChanged, m_model, &CreatorStyleDashboardModel::setSearchText);
    connect(m_searchClear, &QPushButton::clicked, m_search, &QLineEdit::clear);
    connect(m_shuffle, &QPushButton::clicked, m_model, &CreatorStyleDashboardModel::shuffleStyle);
    connect(m_add, &QPushButton::clicked, this, &ORYNCreatorStyleDashboard::openAddChannel);
    connect(m_close, &QPushButton::clicked, this, [this] { m_dismiss(); });
    return header;
}

// Builds one tab for each segment, then the sort picker and the active-style indicator. Which tab
// is lit, which order is chosen and whether the indicator shows are decided in sync().
QWidget* ORYNCreatorStyleDashboard::makeSegmentBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = PanelKit::bar(this, QMargins(8, 0, 12, 0), 0, &row, ZODColor::bgPanel());
    for (const Segment segment : allCases<Segment>()) {
        auto* tab = new QWidget(bar);
        QVBoxLayout* tabColumn = PanelKit::column(tab);
        auto* button = new QPushButton(rawValue(segment), tab);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        tabColumn->addWidget(button);
        QWidget* underline = PanelKit::divider(ZODColor::primary(), tab);
        underline->setFixedHeight(2);
        tabColumn->addWidget(underline);
        row->addWidget(tab);
        // m_tabs and m_tabBars run in parallel, both in the order of allCases<Segment>(). sync()
        // relies on this when it finds the active tab by index, so a tab added elsewhere or out of
        // order would light the wrong one.
        m_tabs << button;
        m_tabBars << underline;
        connect(button, &QPushButton::clicked, m_model, [this, segment] { m_model->setActiveSegment(segment); });
    }
    row->addStretch(1);
    row->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("arrow.up.arrow.down"), 10, ZODColor::textSecondary(), bar));
    row->addSpacing(4);
    QStringList orders;
    for (const Order order : allCases<Order>())
        orders << rawValue(order);
    m_sort = PanelKit::picker(orders, 11, bar);
    m_sort->setObjectName(QStringLiteral("creatorStyleSort"));
    m_sort->setFixedWidth(90);
    m_sort->setStyleSheet(PanelKit::controlStyleSheet(11));
    m_sort->setAccessibleName(QStringLiteral("Sort"));
    row->addWidget(m_sort);
    // The picker's index is a position in allCases<Order>(), the list its titles came from, so the
    // two must stay in the same order. An index outside the list, such as the -1 of a picker with
    // no selection, falls back to sorting by name.
    connect(m_sort, &QComboBox::currentIndexChanged, m_model,
            [this](int index) { m_model->setSortOrder(allCases<Order>().value(index, Order::name)); });

    // Names the active creator style and offers a button to clear it. sync() hides the whole
    // widget while the model's override text is empty.
    m_indicator = new QWidget(bar);
    QHBoxLayout* indicatorRow = PanelKit::row(m_indicator, QMargins(12, 0, 0, 0), 5);
    auto* dot = new QWidget(m_indicator);
    dot->setFixedSize(6, 6);
    PanelKit::styleRoundedBackground(dot, ZODColor::primary(), 3);
    indicatorRow->addWidget(dot);
    m_indicatorText = PanelKit::label(QString(), 10, ORYNFontWeight::semibold, ZODColor::primary(), false, m_indicator);
    m_indicatorText->setMaximumWidth(180);
    indicatorRow->addWidget(m_indicatorText);
    m_indicatorClear =
        PanelKit::symbolButton(QStringLiteral("xmark.circle.fill"), 10, ZODColor::textSecondary(), m_indicator);
    m_indicatorClear->setToolTip(QStringLiteral("Clear the active creator style"));
    indicatorRow->addWidget(m_indicatorClear);
    row->addWidget(m_indicator);
    connect(m_indicatorClear, &QPushButton::clicked, m_model, &CreatorStyleDashboardModel::clearOverride);
    return bar;
}

// Builds two pages that syncCards() picks by index: 0 is the scrolling list, 1 the message for an
// empty one.
QWidget* ORYNCreatorStyleDashboard::makeListArea()
{
    m_listPages = new QStackedWidget(this);
    auto* list = new QWidget;
    PanelKit::fill(list, ZODColor::bgPanel());
    m_listRows = PanelKit::column(list);
    // This stretch stays the last item in the layout for good. It pushes the rows to the top, and
    // syncCards() counts on it: it empties the layout down to one item and inserts the rows ahead
    // of it.
    m_listRows->addStretch(1);
    QScrollArea* scroll = PanelKit::scrollArea(list, m_listPages);
    // Hides the bars but not the scrolling: the list still moves with the wheel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listPages->addWidget(scroll);

    m_empty = new QWidget(m_listPages);
    QVBoxLayout* emptyColumn = PanelKit::column(m_empty, QMargins(24, 24, 24, 24), 12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        StyleLibraryKit::symbolLabel(QStringLiteral("sparkles.tv"), 34, ZODColor::textSecondary(), m_empty), 0,
        Qt::AlignHCenter);
    m_emptyTitle = PanelKit::label(QString(), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_empty);
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyHint = PanelKit::label(
        QStringLiteral("Add a channel and import clips from it \u2014 the AI analyzes editing patterns locally."), 11,
        ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setAlignment(Qt::AlignHCenter);
    m_emptyHint->setFixedWidth(300);
    // A wrapped label centred in a column gets one line unless asked for its height.
    m_emptyHint->setMinimumHeight(m_emptyHint->heightForWidth(300));
    emptyColumn->addWidget(m_emptyHint, 0, Qt::AlignHCenter);
    m_emptyAdd =
        StyleLibraryKit::pillButton(QStringLiteral("Add Channel"), QStringLiteral("plus"), 11, ZODColor::textPrimary(),
                                    ZODColor::primary(), m_empty, Qt::transparent, 14, 8);
    emptyColumn->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_listPages->addWidget(m_empty);
    connect(m_emptyAdd, &QPushButton::clicked, this, &ORYNCreatorStyleDashboard::openAddChannel);
    return m_listPages;
}

// Returns the cards from top to bottom by walking the layout, because m_cards is keyed by id and
// does not know the order on screen. The trailing stretch has no widget and is skipped. While the
// search page is open, the result is the list as last drawn.
QList<ChannelStyleCard*> ORYNCreatorStyleDashboard::cards() const
{
    QList<ChannelStyleCard*> out;
    for (int i = 0; i < m_listRows->count(); ++i)
        if (QWidget* entry = m_listRows->itemAt(i)->widget())
            if (auto* card = entry->findChild<ChannelStyleCard*>(QString(), Qt::FindDirectChildrenOnly))
                out << card;
    return out;
}

// Brings the widgets in line with the model. It may run at any time and any number of times,
// because it sets states rather than toggling them.
void ORYNCreatorStyleDashboard::sync()
{
    const CreatorStyleDashboardModel& m = *m_model;
    m_counts->setText(m.headerCounts());
    m_searchClear->setVisible(!m.searchText().isEmpty());
    const QList<Segment> segments = allCases<Segment>();
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const bool active = segments.value(i) == m.activeSegment();
        m_tabs[i]->setFont(ORYNType::systemFont(11, active ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        PanelKit::styleLook(m_tabs[i],
                            {.normal = {.text = active ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                                        .fill = PanelKit::SheetColour::transparent(),
                                        .edge = PanelKit::SheetEdge::nothing(),
                                        .padding = {9, 12}}});
        m_tabBars[i]->setVisible(active);
        // Keeps the tab's height when its bar is hidden.
        QSizePolicy policy = m_tabBars[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_tabBars[i]->setSizePolicy(policy);
    }
    {
        // Without the blocker, setCurrentIndex() would emit currentIndexChanged and send the order
        // back to the model in the middle of a redraw.
        const QSignalBlocker block(m_sort);
        m_sort->setCurrentIndex(int(allCases<Order>().indexOf(m.sortOrder())));
    }
    const QString active = m.activeOverrideText();
    m_indicator->setVisible(!active.isEmpty());
    m_indicatorText->setText(active);
    m_indicatorText->setToolTip(active);

    const bool searching = m.activeSegment() == Segment::youtube;
    m_body->setCurrentIndex(searching ? 1 : 0);
    // The cards are left as they were while the search page covers them; the sync that follows a
    // return to a list segment brings them up to date.
    if (!searching)
        syncCards();
    // Runs for all segments, since the box lies over the whole panel and not just over the list.
    syncDeleteConfirmation();
}

// Matches the rows to the model's displayed list. Existing cards are updated through setState()
// and not rebuilt, which lets them keep their "Applied" and "Staged" confirmations across a
// redraw.
void ORYNCreatorStyleDashboard::syncCards()
{
    const QList<ChannelStyleProfile> shown = m_model->displayedList();
    const bool user = m_model->activeSegment() == Segment::user;
    m_emptyTitle->setText(m_model->emptyTitle());
    m_emptyHint->setVisible(user);
    m_emptyAdd->setVisible(user);
    m_listPages->setCurrentIndex(shown.isEmpty() ? 1 : 0);

    // Take every entry out, then put back the listed ones in order; a card whose
    // profile is no longer listed goes.
    QMap<QString, QWidget*> entries;
    // Stops at one item to leave the trailing stretch in place. Entries are keyed by object name,
    // which is set to the profile id when the entry is made.
    while (m_listRows->count() > 1) {
        QLayoutItem* item = m_listRows->takeAt(0);
        if (QWidget* w = item->widget())
            entries.insert(w->objectName(), w);
        // takeAt() hands over the layout item, so it must be deleted here. That does not delete
        // the widget, which lives on under its parent and waits in entries.
        delete item;
    }
    QMap<QString, ChannelStyleCard*> kept;
    const QMap<QString, double>& progress = m_model->library().analysisProgress();
    int at = 0;
    for (const ChannelStyleProfile& p : shown) {
        // No entry in the map means that no analysis is running, which must stay distinct from a
        // running one at 0.0; hence the optional.
        const std::optional<double> running =
            progress.contains(p.id) ? std::optional<double>(progress.value(p.id)) : std::nullopt;
        // take() also removes the entry from the map, so whatever is left after the loop belongs
        // to profiles no longer listed.
        QWidget* entry = entries.take(p.id);
        ChannelStyleCard* card = m_cards.value(p.id);
        if (!entry || !card) {
            entry = new QWidget;
            entry->setObjectName(p.id);
            QVBoxLayout* entryColumn = PanelKit::column(entry);
            ChannelStyleCardActions actions;
            const QString id = p.id;
            // Looks the profile up by id at the moment of the click. A card outlives many redraws
            // while its actions are set just once, so a captured profile would grow stale. If the
            // profile has gone in the meantime, the result is empty and the actions do nothing.
            const auto current = [this, id]() -> std::optional<ChannelStyleProfile> {
                for (const ChannelStyleProfile& q : m_model->library().profiles())
                    if (q.id == id)
                        return q;
                return std::nullopt;
            };
            actions.onTap = [this, current] {
                if (const auto q = current())
                    m_model->tapCard(*q);
            };
            actions.onApplyStyle = [this, current] {
                if (const auto q = current())
                    m_model->applyStyle(*q);
            };
            // Returns 0 for a profile that no longer exists, which the card reads as an edit that
            // changed nothing.
            actions.onInspiredEdit = [this, current]() -> qint64 {
                const auto q = current();
                return q ? m_model->inspiredEdit(*q) : 0;
            };
            actions.onNothingEdited = [this](qint64) { showStatus(m_model->nothingEditedMessage()); };
            actions.onBlend = [this, current] {
                if (const auto q = current())
                    openBlend(*q);
            };
            // For other sources onDelete stays empty, which tells the card to offer no Delete
            // button.
            if (p.source == ChannelStyleProfile::ProfileSource::userAnalyzed)
                actions.onDelete = [this, current] {
                    if (const auto q = current())
                        m_model->requestDelete(*q);
                };
            card = new ChannelStyleCard(p, m_model->isSelected(p), running, std::move(actions), entry);
            entryColumn->addWidget(card);
            entryColumn->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::bgHover(), 0.6), entry));
        } else {
            card->setState(p, m_model->isSelected(p), running);
        }
        kept.insert(p.id, card);
        // Inserting at a rising index restores the listed order ahead of the stretch. With old
        // rows A, B, D and a new list B, A, C, row B goes to 0, A to 1 and a new C to 2; the
        // stretch ends at 3 and D remains in entries to be removed below.
        m_listRows->insertWidget(at++, entry);
        entry->show();
    }
    for (QWidget* gone : std::as_const(entries))
        gone->deleteLater();
    // Replaces the old map, so a later pass cannot find a card that is about to be deleted.
    m_cards = kept;
}

// Shows a message under the segment bar for four seconds. sync() does not touch this label, so
// redraws leave the message alone.
void ORYNCreatorStyleDashboard::showStatus(const QString& text)
{
    m_status->setText(text);
    m_status->show();
    // The timer hides the label only if it still shows the text it was started for. With message A
    // at 0 s and a different message B at 3 s, A's timer fires at 4 s, sees B and leaves it; B's
    // own timer hides it at 7 s.
    QTimer::singleShot(kStatusMs, m_status, [label = QPointer<QLabel>(m_status), text] {
        if (label && label->text() == text)
            label->hide();
    });
}

// Covers the dashboard with a dimmed layer and centres the content on it. The layer becomes the
// content's parent, so deleting the layer deletes both. The content must already have its size:
// the 320 by 110 delete box in the 700 by 560 panel lands at x 190, y 225.
QWidget* ORYNCreatorStyleDashboard::overlayFor(QWidget* content)
{
    auto* dim = new QWidget(this);
    dim->setObjectName(QStringLiteral("creatorStyleOverlay"));
    dim->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(dim, ZODColor::withOpacity(Qt::black, 0.45));
    dim->setGeometry(rect());
    // Reparenting hides a widget, so it comes before dim->show(), which then shows the content
    // along with the layer.
    content->setParent(dim);
    content->move((width() - content->width()) / 2, (height() - content->height()) / 2);
    dim->show();
    dim->raise();
    return dim;
}

// Takes the member pointer by reference in order to null it, since the other methods read null as
// "not open". Closing an overlay that is not open does nothing.
void ORYNCreatorStyleDashboard::closeOverlay(QWidget*& overlay)
{
    if (!overlay)
        return;
    overlay->hide();
    // A sheet closes itself through a callback that ends up here, so its own code may still be
    // running. deleteLater() waits for the event loop, where an immediate delete would pull the
    // sheet away from under it.
    overlay->deleteLater();
    overlay = nullptr;
}

// Closes an open blend sheet first, so that m_blend never loses track of a layer. The new sheet
// has no parent until overlayFor() adopts it.
void ORYNCreatorStyleDashboard::openBlend(const ChannelStyleProfile& profile)
{
    closeOverlay(m_blend);
    auto* sheet =
        new StyleBlendSheet(m_model->library(), profile, &m_model->learning(), [this] { closeOverlay(m_blend); });
    m_blend = overlayFor(sheet);
}

void ORYNCreatorStyleDashboard::editLikeThis(const RemoteStyleDNA& dna)
{
    // A production plan in the channel's style becomes the director's active plan;
    // the production waits in the production panel for the user to start it.
    const EditLikeThisVideoChoice choice = EditLikeThisVideoChoice::from(dna);
    // Without a store or an open project, the plan gets a fresh random id in place of a project's.
    const std::optional<Project> project = m_services.store ? m_services.store->project() : std::nullopt;
    const QString projectId = project ? project->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    ProductionPlan plan = ProductionPlan::fresh(projectId, choice.style, choice.targetPlatform,
                                                InterventionMode::fullAuto, choice.targetDurationSeconds);
    // Attached before the plan is handed to the director, so that the active plan carries the
    // channel's style data.
    plan.remoteStyleDNA = dna;
    AIDirector& director = AIDirector::shared();
    director.setActivePlan(plan);
    director.log(QString(), choice.logLine, ProductionLogLevel::info);
    // Comes last, so the panel opens with the plan already active and the log line written.
    m_services.openProductionPanel();
}

// Serves both Add Channel buttons, the one in the header and the one on the empty page. The name
// field takes the focus, so the user can type at once.
void ORYNCreatorStyleDashboard::openAddChannel()
{
    closeOverlay(m_addSheet);
    auto* sheet = new AddChannelSheet(
        m_model->library(), m_services.store, [this] { closeOverlay(m_addSheet); }, m_services.chooseVideos);
    m_addSheet = overlayFor(sheet);
    sheet->nameField()->setFocus();
}

// Makes the delete box follow the model's pending delete: present while there is one, closed when
// there is none. The decision lives in the model, and this method opens and closes nothing on its
// own account.
void ORYNCreatorStyleDashboard::syncDeleteConfirmation()
{
    const auto& pending = m_model->pendingDelete();
    if (!pending) {
        closeOverlay(m_confirm);
        return;
    }
    // The box is built once per request. Later syncs with the box open skip this block and just
    // refresh the title, so m_confirmTitle may be used only while m_confirm is set.
    if (!m_confirm) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("creatorStyleDeleteBox"));
        PanelKit::styleOwnLook(
            box,
            {.normal = {.fill = ZODColor::bgLift(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 10}});
        // overlayFor() centres by the content's size, so the size has to be fixed before the box
        // is passed on.
        box->setFixedSize(320, 110);
        QVBoxLayout* boxColumn = PanelKit::column(box, QMargins(16, 16, 16, 14), 14);
        m_confirmTitle = PanelKit::label(QString(), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, box);
        m_confirmTitle->setWordWrap(true);
        boxColumn->addWidget(m_confirmTitle);
        boxColumn->addStretch(1);
        auto* buttons = new QWidget(box);
        QHBoxLayout* buttonRow = PanelKit::row(buttons, {}, 8);
        buttonRow->addStretch(1);
        QPushButton* cancel =
            StyleLibraryKit::pillButton(QStringLiteral("Cancel"), QString(), 11, ZODColor::textSecondary(),
                                        ZODColor::bgPanel(), buttons, ZODColor::border(), 14, 6);
        cancel->setObjectName(QStringLiteral("creatorStyleDeleteCancel"));
        QPushButton* confirm =
            StyleLibraryKit::pillButton(QStringLiteral("Delete"), QString(), 11, ZODColor::textPrimary(),
                                        ZODColor::destructive(), buttons, Qt::transparent, 14, 6);
        confirm->setObjectName(QStringLiteral("creatorStyleDeleteConfirm"));
        buttonRow->addWidget(cancel);
        buttonRow->addWidget(confirm);
        boxColumn->addWidget(buttons);
        // Neither button closes the box. They tell the model, and the box goes when the next sync
        // finds no pending delete.
        connect(cancel, &QPushButton::clicked, m_model, &CreatorStyleDashboardModel::cancelDelete);
        connect(confirm, &QPushButton::clicked, m_model, &CreatorStyleDashboardModel::confirmDelete);
        m_confirm = overlayFor(box);
    }
    m_confirmTitle->setText(m_model->deleteDialogTitle());
}

// Keeps the dimmed layers as large as the panel. Closed overlays are null and are skipped.
void ORYNCreatorStyleDashboard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    for (QWidget* overlay : {m_blend, m_confirm, m_addSheet})
        if (overlay)
            overlay->setGeometry(rect());
}

// Paints the rounded panel itself and does not call QFrame's painting, so no frame style is drawn.
void ORYNCreatorStyleDashboard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen one pixel wide is centred on its path, so the half-pixel inset puts the border on
    // whole pixels inside the widget. At a width of 700 the path runs from 0.5 to 699.5 and the
    // line covers 0 to 1 and 699 to 700; without the inset, half of it would be cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, ZODColor::bgPanel());
    p.setPen(QPen(ZODColor::border(), 1));
    p.drawPath(shape);
}

} // namespace oryn
