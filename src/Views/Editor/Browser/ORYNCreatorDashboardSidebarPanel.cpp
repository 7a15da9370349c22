/*
 * Shows a foldable card with a health score, project figures and quick links, and keeps it in step
 * with the stores. The constructor builds the header and the links once; refresh() then runs on
 * account, timeline and selection changes, computes a CreatorDashboardSummary and rebuilds only
 * the block of names and tiles above the links. The last summary shown is kept in m_shown, so an
 * edit that changes no figure costs just the comparison. Clicks leave through the destination
 * callbacks, and the card opened last is remembered in m_cardID for the link to all features.
 */
#include "Views/Editor/Browser/ORYNCreatorDashboardSidebarPanel.h"

#include "Core/Store/AccountStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/CreatorDashboardSummary.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/ORYNMetricTile.h"
#include "Views/Components/PanelKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

using PanelKit::css;

namespace {

QColor grey(double v)
{
    return PanelKit::grey(v);
}

QLabel* text(QWidget* parent, const QString& s, const QFont& f, const QColor& c)
{
    auto* l = new QLabel(s, parent);
    // Qt would otherwise guess the format and could render a project name that contains tags as
    // rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    PanelKit::styleBareText(l, c);
    return l;
}

class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(5, 5);
    }
    // A plain field: setting it repaints nothing, so whoever changes it must call update() too.
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(rect()));
    }
};

} // namespace

// The store may be null; then no timeline signals are connected and the summary is computed from a
// null store. Without an accounts argument the shared one is used, and in both cases it is held by
// reference.
ORYNCreatorDashboardSidebarPanel::ORYNCreatorDashboardSidebarPanel(EditorStore* store, Destinations destinations,
                                                                   AccountStore* accounts, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_destinations(std::move(destinations))
    , m_accounts(accounts ? *accounts : AccountStore::shared())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 4);
    outer->setSpacing(0);

    auto* header = new ClickArea([this] { toggle(); }, this);
    auto* head = new QHBoxLayout(header);
    head->setContentsMargins(12 + 8, 12, 12 + 8, 4);
    head->setSpacing(4);
    m_chevron = new SymbolView(QStringLiteral("chevron.right"), 8, grey(0.3), header);
    m_chevron->setFixedWidth(10);
    // The same angle toggle() sets for the open state; folded is 0.
    m_chevron->setRotation(90);
    head->addWidget(m_chevron);
    QFont titleFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    head->addWidget(text(header, QStringLiteral("CREATOR OVERVIEW"), titleFont, grey(0.38)));
    head->addStretch(1);
    m_pill = new QWidget(header);
    m_pill->setObjectName(QStringLiteral("healthPill"));
    auto* pill = new QHBoxLayout(m_pill);
    pill->setContentsMargins(4, 2, 4, 2);
    pill->setSpacing(4);
    m_scoreDot = new Dot(m_pill);
    pill->addWidget(m_scoreDot);
    m_scoreLabel = text(m_pill, QString(), ORYNType::systemFont(9, ORYNFontWeight::bold), Qt::white);
    pill->addWidget(m_scoreLabel);
    head->addWidget(m_pill);
    outer->addWidget(header);

    m_body = new QWidget(this);
    // The layout attaches itself to m_body. buildLinks() and refresh() fetch it from there and
    // cast it to QVBoxLayout, so it must exist before either runs and must keep that type.
    new QVBoxLayout(m_body);
    buildLinks();
    outer->addWidget(m_body);
    connect(&m_accounts, &AccountStore::changed, this, [this] { refresh(); });
    // The figures count the timeline's clips: every edit may change them (the
    // refresh rebuilds nothing when they stay the same).
    if (m_store) {
        // With this as the context object, Qt drops the connection when the panel is destroyed, so
        // the lambda cannot run on a dead panel.
        connect(m_store.data(), &EditorStore::timelineChanged, this, [this] { refresh(); });
        connect(m_store.data(), &EditorStore::selectedTimelineIDChanged, this, [this] { refresh(); });
    }
    // Fills the card for the first time, after the links are in place, because the summary is
    // inserted above them.
    refresh();
}

void ORYNCreatorDashboardSidebarPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.13));
    // The insets repeat the outer layout's margins 8, 8, 8 and 4, so the painted card lies exactly
    // behind the content. Change both together.
    p.drawRoundedRect(QRectF(rect()).adjusted(8, 8, -8, -4), 8, 8);
}

void ORYNCreatorDashboardSidebarPanel::toggle()
{
    m_expanded = !m_expanded;
    m_chevron->setRotation(m_expanded ? 90 : 0);
    m_body->setVisible(m_expanded);
}

void ORYNCreatorDashboardSidebarPanel::openQuickLink(const QString& label)
{
    // Links are found by their label, which is also the button's text and object name, so the
    // labels need to be distinct: the loop does not stop at the first match.
    for (const CreatorQuickLink& link : CreatorDashboardSummary::quickLinks()) {
        if (link.label != label)
            continue;
        if (link.cardID) {
            if (!m_destinations.openCreatorOS)
                return;
            // The card is stored only when it can be opened, so openAllFeatures() later returns to
            // the card last shown.
            m_cardID = link.cardID;
            m_destinations.openCreatorOS(m_cardID);
        } else if (m_destinations.openApprovalInbox) {
            m_destinations.openApprovalInbox();
        }
    }
}

void ORYNCreatorDashboardSidebarPanel::openAllFeatures()
{
    if (m_destinations.openCreatorOS)
        m_destinations.openCreatorOS(m_cardID);
}

void ORYNCreatorDashboardSidebarPanel::buildLinks()
{
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    auto* links = new QWidget(m_body);
    auto* linkGrid = new QGridLayout(links);
    linkGrid->setContentsMargins(8 + 8, 0, 8 + 8, 0);
    linkGrid->setSpacing(4);
    int index = 0;
    for (const CreatorQuickLink& link : CreatorDashboardSummary::quickLinks()) {
        auto* b = new QToolButton(links);
        b->setIcon(QIcon(OrynSymbols::pixmap(link.icon, 10, ZODColor::textSecondary(), 2.0)));
        b->setIconSize(QSize(11, 11));
        b->setText(link.label);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        b->setObjectName(link.label);
        b->setToolTip(link.label);
        b->setFont(ORYNType::systemFont(8, ORYNFontWeight::medium));
        b->setStyleSheet(PanelKit::buttonStyle(grey(0.16), grey(0.45), 4, 4, 2));
        // Decided once, while building: a link with a card needs openCreatorOS, one without needs
        // openApprovalInbox. This relies on the destinations being set before buildLinks() runs.
        b->setEnabled(link.cardID ? bool(m_destinations.openCreatorOS) : bool(m_destinations.openApprovalInbox));
        const QString label = link.label;
        // The label is captured by value because the link is a reference that ends with the loop
        // pass, long before a click.
        connect(b, &QToolButton::clicked, this, [this, label] { openQuickLink(label); });
        // Three to a row: index 4 goes to row 1, column 1.
        linkGrid->addWidget(b, index / 3, index % 3);
        ++index;
    }
    body->addWidget(links);

    auto* all = new QPushButton(QStringLiteral("See All Features \u2192"), m_body);
    all->setFont(ORYNType::systemFont(9));
    all->setStyleSheet(
        PanelKit::buttonStyle(Qt::transparent, ZODColor::withOpacity(ZODColor::accent(), 0.75), 0, 0, 0));
    all->setEnabled(bool(m_destinations.openCreatorOS));
    connect(all, &QPushButton::clicked, this, [this] { openAllFeatures(); });
    auto* allRow = new QWidget(m_body);
    auto* allBox = new QHBoxLayout(allRow);
    allBox->setContentsMargins(12 + 8, 0, 12 + 8, 8);
    all->setParent(allRow);
    allBox->addWidget(all);
    allBox->addStretch(1);
    body->addWidget(allRow);
}

void ORYNCreatorDashboardSidebarPanel::refresh()
{
    const CreatorDashboardSummary s = CreatorDashboardSummary::of(m_store.data(), m_accounts.session());
    // m_shown is empty before the first call, so the first summary counts as different and the
    // card gets built.
    if (m_shown == s)
        return;
    const QColor health = CreatorDashboardSummary::healthColor(s.healthScore);
    // Has to be worked out before m_shown is overwritten, since it compares the old colour with
    // the new one. Styles are set again only when the colour differs, not for every change of
    // score.
    const bool restyle = !m_shown || CreatorDashboardSummary::healthColor(m_shown->healthScore) != health;
    m_shown = s;
    m_score = s.healthScore;
    // The cast holds because the constructor puts a Dot into m_scoreDot; a widget of another type
    // there would break it.
    static_cast<Dot*>(m_scoreDot)->color = health;
    m_scoreDot->update();
    m_scoreLabel->setText(QString::number(s.healthScore));
    // A score of an empty timeline measures nothing: it shows once there is a clip to judge.
    const bool measured = s.clipCount > 0;
    m_pill->setVisible(measured);
    if (restyle) {
        PanelKit::styleBareText(m_scoreLabel, health);
        PanelKit::styleOwnRoundedBackground(m_pill, ZODColor::withOpacity(health, 0.12), 4);
    }

    // Only the names and the tiles show the project; the links below them stay.
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    if (m_summary) {
        // Deletion waits for the event loop, so the old block is taken out of the layout and
        // hidden at once. Otherwise it could still be seen beside its replacement.
        body->removeWidget(m_summary);
        m_summary->hide();
        m_summary->deleteLater();
    }
    m_summary = new QWidget(m_body);
    auto* summaryCol = new QVBoxLayout(m_summary);
    summaryCol->setContentsMargins(0, 0, 0, 0);
    summaryCol->setSpacing(8);

    auto* names = new QWidget(m_summary);
    auto* namesCol = new QVBoxLayout(names);
    namesCol->setContentsMargins(12 + 8, 0, 12 + 8, 0);
    namesCol->setSpacing(4);
    namesCol->addWidget(text(names, ShownText::escaped(s.projectName), ORYNType::systemFont(11, ORYNFontWeight::medium),
                             ZODColor::textPrimary()));
    namesCol->addWidget(text(names, s.handle, ORYNType::systemFont(10), ZODColor::textSecondary()));
    summaryCol->addWidget(names);

    auto* metrics = new QWidget(m_summary);
    auto* metricGrid = new QGridLayout(metrics);
    metricGrid->setContentsMargins(8 + 8, 0, 8 + 8, 0);
    metricGrid->setHorizontalSpacing(4);
    metricGrid->setVerticalSpacing(4);
    // No earlier score is kept, so the tile shows no trend.
    if (measured)
        metricGrid->addWidget(new ORYNMetricTile(QStringLiteral("Health"), QString::number(s.healthScore),
                                                 QStringLiteral("project score"), std::nullopt,
                                                 QStringLiteral("heart.fill"), health, metrics),
                              0, 0);
    // Without a clip there is no Health tile, and Clips moves from column 1 to column 0 so that no
    // gap is left at the start.
    metricGrid->addWidget(new ORYNMetricTile(QStringLiteral("Clips"), QString::number(s.clipCount),
                                             CountText::of(s.assetCount, u"asset"), std::nullopt,
                                             QStringLiteral("film.stack"), ZODColor::accent(), metrics),
                          0, measured ? 1 : 0);
    summaryCol->addWidget(metrics);
    // Index 0 keeps the summary above the links, which were added to the layout first.
    body->insertWidget(0, m_summary);

    // Applies the fold state again after the rebuild, so an edit does not open a folded card.
    m_body->setVisible(m_expanded);
}

} // namespace oryn
