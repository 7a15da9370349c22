/*
 * Builds a scrolling page once and then refills the parts that follow the counts. The constructor
 * lays out the fixed sections and the empty plan area and grid; refresh() reads the counts into
 * m_counts, updates the bell and has both rebuild steps draw from that one copy. Each of the three
 * sheets has a flag and a host bound to it: a setter changes the flag at once and queues the
 * host's sync(). Showing the page with an initial card lights that card, scrolls to the features
 * section after a delay and clears the light later.
 */
#include "Views/Creator/CreatorOSDashboard.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/Scheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/Presentation.h"
#include "Views/Creator/DashboardButtonStyles.h"
#include "Views/Creator/DashboardFeatureCardView.h"
#include "Views/Creator/ORYNBriefLabSheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

namespace oryn {

namespace {

// Left and right margin shared by the sections, so that their edges line up down the page.
constexpr int kSide = 28;

QLabel* text(const QString& value, double size, ORYNFontWeight weight, const QColor& color, QWidget* parent)
{
    return PanelKit::label(value, size, weight, color, false, parent);
}

QWidget* fadedDivider(QWidget* parent, QMargins margins)
{
    auto* holder = new QWidget(parent);
    auto* row = PanelKit::row(holder, margins);
    row->addWidget(PanelKit::divider(ZODColor::withOpacity(ZODColor::border(), 0.3), holder));
    return holder;
}

/// A title over a detail line, beside a flexible space and one button.
QWidget* actionRow(QWidget* parent, QWidget* lead, QLabel* title, QLabel* detail, QPushButton* button, QMargins margins)
{
    auto* row = new QWidget(parent);
    auto* line = PanelKit::row(row, margins, 12);
    if (lead)
        line->addWidget(lead, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(detail);
    line->addLayout(texts);
    line->addStretch(1);
    line->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// The links are owned here, but the brief store and the scheduler are kept as references and must
// outlive the widget. The plan area, the grid and the bell have to exist before the closing
// refresh(), which fills them without null checks.
CreatorOSDashboard::CreatorOSDashboard(CreatorOSDashboardLinks links, CreatorBriefStore& briefs, Scheduler& scheduler,
                                       QWidget* parent)
    : QWidget(parent)
    , m_links(std::move(links))
    , m_briefs(briefs)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("creatorOSDashboard"));
    PanelKit::fill(this, ZODColor::ink1());
    auto* root = PanelKit::column(this);
    // Has no parent yet: setWidget() below hands it to the scroll area, which then owns it.
    auto* content = new QWidget();
    PanelKit::fill(content, ZODColor::ink1());
    auto* column = PanelKit::column(content);
    column->addWidget(makeHeader(content));
    column->addWidget(fadedDivider(content, QMargins(kSide, 0, kSide, 0)));
    column->addWidget(makeSectionLabel(QStringLiteral("AI Plan"), QStringLiteral("sparkles"), content));
    // The plan rows get a holder of their own, so a rebuild can empty this layout without
    // disturbing the sections around it.
    auto* planHolder = new QWidget(content);
    m_planArea = PanelKit::column(planHolder);
    column->addWidget(planHolder);
    m_featuresLabel = makeSectionLabel(QStringLiteral("AI Features"), QStringLiteral("cpu.fill"), content);
    m_featuresLabel->setObjectName(QStringLiteral("section-features"));
    column->addWidget(m_featuresLabel);
    auto* gridHolder = new QWidget(content);
    m_grid = new QGridLayout(gridHolder);
    m_grid->setContentsMargins(kSide, 0, kSide, 8 + 4);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(12);
    // Equal stretch for three columns; the count goes with the division by 3 in
    // rebuildFeatureGrid() and has to change with it.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    column->addWidget(gridHolder);
    column->addWidget(fadedDivider(content, QMargins(kSide, 0, kSide, 0)));
    column->addWidget(makeSectionLabel(QStringLiteral("Projects"), QStringLiteral("folder.fill"), content));
    column->addWidget(makeProjectsRow(content));
    column->addWidget(makeSafetyBanner(content));
    // The content grows with a tall viewport; the stretch takes up the spare height, so the
    // sections stay together at the top.
    column->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("creatorOSScroll"));
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still holds the range and value, so the wheel works and the animation
    // below can drive it.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(m_scroll);

    m_scrollAnimation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(400);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);

    // The binding reads and writes the flag in place, so the host and isBriefSheetShown() share
    // one state. The layer passed to the builder becomes the sheet's parent.
    m_briefHost = new SheetHost(
        this, Binding<bool>{[this] { return m_showBriefSheet; }, [this](bool shown) { m_showBriefSheet = shown; }},
        [this](QWidget* layer) -> QWidget* {
            // Both of the sheet's callbacks end in setBriefSheetShown(false); the brief handed to
            // the first is not used here.
            return new ORYNBriefLabSheet(
                QString::fromLatin1(CreatorOSHome::kBriefProjectID), std::nullopt, m_briefs,
                [this](const CreatorBrief&) { setBriefSheetShown(false); }, [this] { setBriefSheetShown(false); },
                layer);
        });
    m_inboxHost = new SheetHost(
        this,
        Binding<bool>{[this] { return m_showApprovalInbox; }, [this](bool shown) { m_showApprovalInbox = shown; }},
        [this](QWidget* layer) -> QWidget* {
            // Called without a check, since setApprovalInboxShown() turns down a request to show
            // while this link is empty.
            return m_links.makeApprovalInbox(layer, [this] { setApprovalInboxShown(false); });
        });
    m_planRoomHost = new SheetHost(
        this, Binding<bool>{[this] { return m_showPlanRoom; }, [this](bool shown) { m_showPlanRoom = shown; }},
        [this](QWidget* layer) -> QWidget* {
            // Needs makePlanRoom to be set, as calling an empty std::function throws. The disabled
            // "View Plan" button keeps to this; setPlanRoomShown() does not check, so a new caller
            // must.
            QWidget* room = m_links.makePlanRoom(layer);
            room->setMinimumSize(520, 500);
            return room;
        });
    // The plan changes from any copy of the plan room; the row follows on the next turn.
    connect(&AIPlanRoom::shared(), &AIPlanRoom::cardsChanged, this, &CreatorOSDashboard::refresh, Qt::QueuedConnection);
    // Comes last, once everything it fills exists, so the page has its counts before it is first
    // shown.
    refresh();
}

CreatorOSDashboard::~CreatorOSDashboard() = default;

QWidget* CreatorOSDashboard::planRoomSheet() const
{
    return m_planRoomHost->sheet();
}

// The flag changes at once, while the host follows on a later event, after the click that asked
// has returned. The queued call carries no value: the host has the state through its binding. With
// this widget as context, Qt drops the call if the widget is destroyed first.
void CreatorOSDashboard::setPlanRoomShown(bool shown)
{
    m_showPlanRoom = shown;
    QMetaObject::invokeMethod(
        this, [this] { m_planRoomHost->sync(); }, Qt::QueuedConnection);
}

QWidget* CreatorOSDashboard::briefSheet() const
{
    return m_briefHost->sheet();
}

QWidget* CreatorOSDashboard::makeHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = PanelKit::row(header, QMargins(kSide, 20, kSide, 20), 16);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    auto* names = new QHBoxLayout();
    names->setSpacing(8);
    QFont brand = ORYNType::systemFont(22, ORYNFontWeight::bold);
    brand.setStyleHint(QFont::SansSerif);
    names->addWidget(PanelKit::label(QStringLiteral("ORYN"), brand, ZODColor::primary(), header));
    QFont light = ORYNType::systemFont(22);
    light.setWeight(QFont::Light);
    names->addWidget(PanelKit::label(QStringLiteral("Creator OS"), light, ZODColor::ink6(), header));
    names->addStretch(1);
    titles->addLayout(names);
    titles->addWidget(text(QStringLiteral("Local-first AI creator operating system"), 11, ORYNFontWeight::regular,
                           ZODColor::ink5(), header));
    row->addLayout(titles);
    row->addStretch(1);
    // Left without icon, tooltip or enabled state here: refresh() sets them, as they depend on the
    // counts and the links.
    m_bell = new QPushButton(header);
    m_bell->setObjectName(QStringLiteral("approvalBell"));
    m_bell->setFixedSize(30, 30);
    m_bell->setIconSize(QSize(16, 16));
    m_bell->setCursor(Qt::PointingHandCursor);
    PanelKit::styleFlatButton(m_bell);
    connect(m_bell, &QPushButton::clicked, this, [this] { setApprovalInboxShown(true); });
    // A child of the bell outside any layout, so refresh() has to size and place it by hand.
    m_bellBadge = PanelKit::label(QString(), 8, ORYNFontWeight::bold, ZODColor::bgDeep(), false, m_bell);
    m_bellBadge->setObjectName(QStringLiteral("approvalBellBadge"));
    m_bellBadge->setAlignment(Qt::AlignCenter);
    PanelKit::styleBox(m_bellBadge, {.fill = ZODColor::warning(), .radius = 7, .padding = {0, 3}});
    row->addWidget(m_bell, 0, Qt::AlignVCenter);
    return header;
}

QWidget* CreatorOSDashboard::makeSectionLabel(const QString& title, const QString& icon, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = PanelKit::row(holder, QMargins(kSide, 16, kSide, 8), 8);
    row->addWidget(PanelKit::symbolLabel(icon, 10, ZODColor::primary(), holder));
    QFont font = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    row->addWidget(PanelKit::label(title.toUpper(), font, ZODColor::ink5(), holder));
    row->addStretch(1);
    return holder;
}

QWidget* CreatorOSDashboard::makeProjectsRow(QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8("Projects →"), parent);
    button->setObjectName(QStringLiteral("openProjectBrowser"));
    DashboardButtonStyles::applyPrimary(button);
    connect(button, &QPushButton::clicked, this, [this] {
        // The link is optional; without it the button stays enabled and a click does nothing.
        if (m_links.onOpenProjectBrowser)
            m_links.onOpenProjectBrowser();
    });
    return actionRow(parent, nullptr,
                     text(QStringLiteral("Open Project Browser"), 13, ORYNFontWeight::medium, ZODColor::ink6(), parent),
                     text(QStringLiteral("Create, open, or import projects from your local library."), 11,
                          ORYNFontWeight::regular, ZODColor::ink5(), parent),
                     button, QMargins(kSide, 0, kSide, 4));
}

QWidget* CreatorOSDashboard::makeSafetyBanner(QWidget* parent)
{
    auto* outer = new QWidget(parent);
    auto* outerRow = PanelKit::row(outer, QMargins(kSide, 12, kSide, kSide));
    auto* banner = new QWidget(outer);
    banner->setObjectName(QStringLiteral("safetyBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnRoundedBackground(banner, ZODColor::ink2(), 8);
    auto* row = PanelKit::row(banner, QMargins(12, 12, 12, 12), 8);
    row->addWidget(PanelKit::symbolLabel(QStringLiteral("lock.shield.fill"), 11, ZODColor::primary(), banner));
    QLabel* words = text(QString::fromUtf8("Local-first · No auto-publish · No auto-train · Footage stays on device · "
                                           "All AI actions require approval"),
                         10, ORYNFontWeight::regular, ZODColor::ink5(), banner);
    // Wrapping lets the long line break in a narrow window rather than force the page wider than
    // its viewport, which has no horizontal scroll bar.
    words->setWordWrap(true);
    row->addWidget(words, 1);
    outerRow->addWidget(banner);
    return outer;
}

// Takes the counts first and stores them before the rebuilds, which read m_counts and not the
// sources. The rebuilds replace the plan rows and the tiles, so pointers to those widgets must not
// be kept across a call.
void CreatorOSDashboard::refresh()
{
    CreatorOSCounts counts;
    // A missing link counts as 0 and a negative result is raised to 0, so -1 shows no badge and no
    // approval section.
    counts.pendingApprovals = m_links.pendingApprovals ? std::max<qint64>(0, m_links.pendingApprovals()) : 0;
    const AIPlanRoom& room = AIPlanRoom::shared();
    counts.planTotal = room.cards().size();
    counts.planApproved = room.approvedCount();
    counts.planPending = room.pendingCount();
    m_counts = counts;

    const bool pending = counts.pendingApprovals > 0;
    m_bell->setIcon(QIcon(
        OrynSymbols::pixmap(QStringLiteral("bell.fill"), 16, pending ? ZODColor::warning() : ZODColor::ink5(), 2.0)));
    m_bell->setToolTip(CreatorOSHome::bellTooltip(counts.pendingApprovals));
    m_bell->setEnabled(bool(m_links.makeApprovalInbox));
    m_bellBadge->setVisible(pending);
    if (pending) {
        m_bellBadge->setText(QString::number(counts.pendingApprovals));
        // The order matters: the size follows the new text, the minimum widens a narrow badge to
        // 14, and the move then uses the final width. On the 30 pixel bell a badge 14 wide lands
        // at x = 16, flush with the right edge.
        m_bellBadge->adjustSize();
        m_bellBadge->setMinimumWidth(14);
        m_bellBadge->setFixedHeight(14);
        m_bellBadge->move(m_bell->width() - m_bellBadge->width(), 0);
    }
    rebuildPlanAndApprovals();
    rebuildFeatureGrid();
}

// Empties the plan area and fills it from m_counts: the plan row first, then the approval section
// if something waits.
void CreatorOSDashboard::rebuildPlanAndApprovals()
{
    PanelKit::clear(m_planArea);
    QWidget* owner = m_planArea->parentWidget();
    const CreatorOSCounts& c = m_counts;
    QPushButton* planButton = nullptr;
    // With no cards there is nothing to view, so the row offers the brief sheet; from the first
    // card on it opens the plan room.
    if (c.planTotal == 0) {
        planButton = new QPushButton(QStringLiteral("Create Brief"), owner);
        planButton->setObjectName(QStringLiteral("createBrief"));
        DashboardButtonStyles::applyPrimary(planButton);
        connect(planButton, &QPushButton::clicked, this, [this] { setBriefSheetShown(true); });
    } else {
        planButton = new QPushButton(QStringLiteral("View Plan"), owner);
        planButton->setObjectName(QStringLiteral("viewPlan"));
        DashboardButtonStyles::applySecondary(planButton);
        planButton->setEnabled(bool(m_links.makePlanRoom));
        connect(planButton, &QPushButton::clicked, this, [this] { setPlanRoomShown(true); });
    }
    // Turns to the warning colour just while cards are pending: three cards with one pending warn,
    // three with none pending do not.
    QLabel* detail = text(CreatorOSHome::planDetail(c), 11, ORYNFontWeight::regular,
                          c.planTotal > 0 && c.planPending > 0 ? ZODColor::warning() : ZODColor::ink5(), owner);
    detail->setObjectName(QStringLiteral("planDetail"));
    QLabel* title = text(CreatorOSHome::planTitle(c), 13, ORYNFontWeight::medium, ZODColor::ink6(), owner);
    title->setObjectName(QStringLiteral("planTitle"));
    m_planArea->addWidget(actionRow(owner, nullptr, title, detail, planButton, QMargins(kSide, 0, kSide, 4)));
    m_planArea->addWidget(fadedDivider(owner, QMargins(kSide, 4, kSide, 0)));
    // The approval heading, row and divider are left out altogether at a count of 0.
    if (c.pendingApprovals < 1)
        return;
    QWidget* label = makeSectionLabel(QStringLiteral("Approval Queue"), QStringLiteral("bell.badge.fill"), owner);
    label->setObjectName(QStringLiteral("section-inbox"));
    m_planArea->addWidget(label);
    auto* review = new QPushButton(QStringLiteral("Review"), owner);
    review->setObjectName(QStringLiteral("reviewApprovals"));
    DashboardButtonStyles::applyPrimary(review);
    review->setEnabled(bool(m_links.makeApprovalInbox));
    connect(review, &QPushButton::clicked, this, [this] { setApprovalInboxShown(true); });
    QLabel* approvals =
        text(CreatorOSHome::approvalTitle(c.pendingApprovals), 13, ORYNFontWeight::medium, ZODColor::ink6(), owner);
    approvals->setObjectName(QStringLiteral("approvalTitle"));
    m_planArea->addWidget(actionRow(
        owner, PanelKit::symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 14, ZODColor::warning(), owner),
        approvals,
        text(QStringLiteral("Publishing, model updates, or sensitive operations are waiting."), 11,
             ORYNFontWeight::regular, ZODColor::ink5(), owner),
        review, QMargins(kSide, 0, kSide, 4)));
    m_planArea->addWidget(fadedDivider(owner, QMargins(kSide, 4, kSide, 0)));
}

// Clears m_tiles together with the grid, because the highlight code walks those raw pointers and
// must meet current tiles alone.
void CreatorOSDashboard::rebuildFeatureGrid()
{
    PanelKit::clear(m_grid);
    m_tiles.clear();
    QWidget* owner = m_grid->parentWidget();
    const QList<DashboardFeatureCard> cards = CreatorOSHome::featureCards(m_counts);
    for (int i = 0; i < cards.size(); ++i) {
        const DashboardFeatureCard& card = cards[i];
        // Stays empty for an unavailable card, so its tile has no action to run. For the others
        // the lambda holds its own copy of the card, as the list ends with this function.
        std::function<void()> onTap;
        if (card.isAvailable)
            onTap = [this, card] { tapped(card); };
        // An unset highlight equals no id. Passing the state in here keeps the light on when a
        // refresh rebuilds the tiles before it is due to clear.
        auto* tile = new DashboardFeatureCardView(card, m_highlightedCardID == card.id, std::move(onTap), owner);
        // An explicit minimum takes the place of the tile's own minimum hint in the layout, so the
        // three columns can shrink with the window.
        tile->setMinimumWidth(10);
        // Fills row by row: the fifth card, i = 4, goes to row 1, column 1.
        m_grid->addWidget(tile, i / 3, i % 3);
        m_tiles.append(tile);
    }
}

// The card's id decides, not its availability: an id that opensBriefLab() turns down does nothing
// here.
void CreatorOSDashboard::tapped(const DashboardFeatureCard& card)
{
    if (CreatorOSHome::opensBriefLab(card.id))
        setBriefSheetShown(true);
}

void CreatorOSDashboard::setBriefSheetShown(bool shown)
{
    m_showBriefSheet = shown;
    // The sheet's own button may be asking: take it down after the event.
    QMetaObject::invokeMethod(
        this, [this] { m_briefHost->sync(); }, Qt::QueuedConnection);
}

void CreatorOSDashboard::setApprovalInboxShown(bool shown)
{
    // Only showing needs the link; a request to close goes through in any case.
    if (shown && !m_links.makeApprovalInbox)
        return;
    m_showApprovalInbox = shown;
    QMetaObject::invokeMethod(
        this, [this] { m_inboxHost->sync(); }, Qt::QueuedConnection);
}

void CreatorOSDashboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and do
    // not point again. A show made by the program does, each time.
    if (!event->spontaneous())
        pointAtInitialCard();
}

// Lights the card now and schedules two later steps. An id that matches no tile lights nothing,
// yet the page still scrolls to the features section.
void CreatorOSDashboard::pointAtInitialCard()
{
    if (!m_links.initialCardID)
        return;
    m_highlightedCardID = m_links.initialCardID;
    for (DashboardFeatureCardView* tile : m_tiles)
        tile->setHighlighted(tile->card().id == *m_highlightedCardID);
    scheduleFor(m_scheduler, CreatorOSHome::kScrollDelayMs, this, [this] {
        QScrollBar* bar = m_scroll->verticalScrollBar();
        // Read when the delay is over, so the position is that of the layout by then. The label is
        // a direct child of the content, so its y is also a scroll value; with y at 900 and a
        // maximum of 600 the target is 600.
        m_scrollTarget = std::clamp(m_featuresLabel->y(), bar->minimum(), bar->maximum());
        // A repeated show may find the last scroll still moving; the new one starts from wherever
        // the bar is.
        m_scrollAnimation->stop();
        m_scrollAnimation->setStartValue(bar->value());
        m_scrollAnimation->setEndValue(*m_scrollTarget);
        m_scrollAnimation->start();
    });
    // Resets the id before the tiles, so later rebuilds stay unlit too. It walks m_tiles as it is
    // then, which covers tiles rebuilt since; m_scrollTarget keeps its value.
    scheduleFor(m_scheduler, CreatorOSHome::kHighlightClearMs, this, [this] {
        m_highlightedCardID.reset();
        for (DashboardFeatureCardView* tile : m_tiles)
            tile->setHighlighted(false);
    });
}

} // namespace oryn
