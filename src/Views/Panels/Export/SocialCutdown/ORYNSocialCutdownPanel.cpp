/*
 * Lays out one card per social platform, two to a row, and keeps each card's length, button and
 * spinner in step with SocialCutdownRequests. The constructor draws what stays fixed and records
 * the changing widgets in a CardViews per card; sync then rewrites only those. A click asks the
 * requests object to generate for that platform, and its changed signal leads back to sync. The
 * lookups at the end find a card's widgets by platform.
 */
#include "Views/Panels/Export/SocialCutdown/ORYNSocialCutdownPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Export/SocialCutdown/SocialCutdownRequests.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/TurningArc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oryn {

namespace {

// Made once on first use, so that a reference can be returned; it marks a fitting length and its
// button text alike.
const QColor& fitGreen()
{
    static const QColor green = QColor::fromRgbF(0.2f, 0.75f, 0.35f);
    return green;
}

} // namespace

// The widgets of one card that change after construction. They belong to their Qt parents; the
// panel owns just this record.
struct ORYNSocialCutdownPanel::CardViews {
    SocialPlatform platform;
    QLabel* current = nullptr;
    QPushButton* button = nullptr;
    QLabel* label = nullptr;
    QWidget* spinner = nullptr;
};

ORYNSocialCutdownPanel::ORYNSocialCutdownPanel(EditorStore& store, std::function<void(const QString&)> onAICommand,
                                               Scheduler& scheduler, bool floating, QWidget* parent)
    : QWidget(parent)
    , m_requests(new SocialCutdownRequests(store, std::move(onAICommand), scheduler, this))
{
    setObjectName(QStringLiteral("ORYNSocialCutdownPanel"));
    QVBoxLayout* column = nullptr;
    if (floating) {
        column = PanelKit::panelColumn(this, QSize(kWidth, kHeight));
        column->setContentsMargins(12, 12, 12, 12);
    } else {
        // Embedded, the panel takes its size from its surroundings and adds only a little space
        // above and below.
        column = PanelKit::column(this, QMargins(0, 2, 0, 6), 0);
    }
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    // Name, icon, aspect, target and accent are read from this list once. A later change to them
    // would not reach the cards, as sync does not touch them.
    const QList<SocialCutdownCard> cards = m_requests->cards();
    for (int i = 0; i < cards.size(); ++i) {
        const SocialCutdownCard& c = cards[i];
        auto* card = new QWidget(this);
        card->setObjectName(QStringLiteral("cutdownCard"));
        card->setAttribute(Qt::WA_StyledBackground);
        PanelKit::styleOwnLook(card,
                               {.normal = {.fill = ZODColor::bgPanel(),
                                           .edge = PanelKit::SheetEdge(1, ZODColor::withOpacity(c.accent, 0.25)),
                                           .radius = 6}});
        QVBoxLayout* body = PanelKit::column(card, QMargins(8, 8, 8, 8), 6);
        auto* header = new QHBoxLayout();
        header->setSpacing(5);
        auto* icon = new SymbolView(c.icon, 11, c.accent, card);
        icon->setFixedWidth(icon->sizeHint().width());
        header->addWidget(icon);
        // A narrow column (the inspector's) wraps a long name rather than squeeze the icon.
        QLabel* name = PanelKit::label(c.name, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, card);
        name->setWordWrap(true);
        header->addWidget(name, 1);
        QLabel* badge = PanelKit::label(c.aspect, 8, ORYNFontWeight::semibold, c.accent, false, card);
        PanelKit::styleBadge(badge, c.accent, ZODColor::withOpacity(c.accent, 0.12), 3, 1, 4);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        header->addWidget(badge, 0, Qt::AlignTop);
        body->addLayout(header);
        auto* lengths = new QHBoxLayout();
        lengths->addWidget(PanelKit::label(QStringLiteral("Target: %1s").arg(c.targetSeconds), 9,
                                           ORYNFontWeight::regular, ZODColor::textDisabled(), false, card));
        lengths->addStretch(1);
        // Appended to m_cards below and freed by the destructor, since no Qt parent looks after a
        // plain struct.
        auto* views = new CardViews{c.platform};
        views->current = PanelKit::label({}, 9, ORYNFontWeight::medium, fitGreen(), false, card);
        views->current->setObjectName(QStringLiteral("currentLength"));
        lengths->addWidget(views->current);
        body->addLayout(lengths);
        views->button = new QPushButton(card);
        views->button->setObjectName(QStringLiteral("cutdownButton"));
        views->button->setMinimumHeight(24);
        views->button->setCursor(Qt::PointingHandCursor);
        // Spinner and text are child widgets laid out inside the button, with a stretch on each
        // side to centre them; the button's own text stays empty.
        QHBoxLayout* inside = PanelKit::row(views->button, QMargins(6, 2, 6, 2), 5);
        inside->addStretch(1);
        views->spinner = new TurningArc(10, 1.5, 270, c.accent, QColor(), views->button);
        views->spinner->setObjectName(QStringLiteral("cutdownSpinner"));
        views->spinner->hide();
        inside->addWidget(views->spinner);
        views->label = PanelKit::label({}, 10, ORYNFontWeight::semibold, c.accent, false, views->button);
        // The label lies on top of the button, so it must let the mouse through for clicks on the
        // text to count.
        views->label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(views->label);
        inside->addStretch(1);
        PanelKit::styleOwnLook(views->button,
                               {.normal = {.fill = ZODColor::withOpacity(c.accent, 0.12),
                                           .edge = PanelKit::SheetEdge::nothing(),
                                           .radius = 5}});
        // Copied because c refers into a list that is gone once the constructor returns, while the
        // click handler lives on.
        const SocialPlatform platform = c.platform;
        connect(views->button, &QPushButton::clicked, this, [this, platform] { m_requests->generate(platform); });
        body->addWidget(views->button);
        // Fills the grid row by row: the card at index 3 goes to row 1, column 1.
        grid->addWidget(card, i / 2, i % 2);
        m_cards << views;
    }
    // Equal stretch keeps both columns the same width whatever their cards hold.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);

    // Connected after all cards exist; the direct call then fills in the texts that were created
    // empty.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(m_requests, &SocialCutdownRequests::changed);
    sync();
}

// Frees the records only. The widgets they point to are deleted later as the panel's children, and
// no record is used after this.
ORYNSocialCutdownPanel::~ORYNSocialCutdownPanel()
{
    qDeleteAll(m_cards);
}

// Matches cards to records by position, so the requests object must list the platforms in the same
// order each time. The second bound keeps a longer list from reading past the records.
void ORYNSocialCutdownPanel::sync()
{
    const QList<SocialCutdownCard> cards = m_requests->cards();
    for (int i = 0; i < cards.size() && i < m_cards.size(); ++i) {
        const SocialCutdownCard& c = cards[i];
        CardViews& v = *m_cards[i];
        v.current->setText(QStringLiteral("%1s now").arg(c.currentSeconds));
        PanelKit::setTextColour(v.current, c.fits ? fitGreen() : ZODColor::aiGold());
        v.label->setText(c.buttonLabel());
        // A fitting card turns green in both its length and its button text; otherwise the length
        // is gold and the button text takes the platform's accent.
        PanelKit::setTextColour(v.label, c.fits ? fitGreen() : c.accent);
        v.button->setEnabled(m_requests->canGenerate(c));
        // The explanation appears only when the timeline doesn't fit and no command can be sent.
        // In the other cases an empty string clears a tooltip set earlier.
        v.button->setToolTip(m_requests->canSend() || c.fits
                                 ? QString()
                                 : QStringLiteral("Cut-downs are asked of the AI from the editor window."));
        // With one generating platform at a time to compare against, the spinner turns on its card
        // and is hidden on the rest.
        v.spinner->setVisible(m_requests->generatingPlatform() == c.platform);
    }
}

namespace {

// CardViews is private to the panel and can't be named in a free function; as a template this one
// has the type deduced from the list it is given.
template <class Views>
const Views* cardOf(const QList<Views*>& cards, SocialPlatform platform)
{
    for (const Views* v : cards)
        if (v->platform == platform)
            return v;
    // The accessors below pass this null on, so their callers must expect it for a platform
    // without a card.
    return nullptr;
}

} // namespace

QPushButton* ORYNSocialCutdownPanel::button(SocialPlatform platform) const
{
    const CardViews* v = cardOf(m_cards, platform);
    return v ? v->button : nullptr;
}

QLabel* ORYNSocialCutdownPanel::currentLength(SocialPlatform platform) const
{
    const CardViews* v = cardOf(m_cards, platform);
    return v ? v->current : nullptr;
}

QLabel* ORYNSocialCutdownPanel::buttonLabel(SocialPlatform platform) const
{
    const CardViews* v = cardOf(m_cards, platform);
    return v ? v->label : nullptr;
}

QWidget* ORYNSocialCutdownPanel::spinner(SocialPlatform platform) const
{
    const CardViews* v = cardOf(m_cards, platform);
    return v ? v->spinner : nullptr;
}

} // namespace oryn
