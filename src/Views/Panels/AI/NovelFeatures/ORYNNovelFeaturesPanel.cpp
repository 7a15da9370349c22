/*
 * Builds the hub's widgets once and afterwards only refreshes them from the model. Clicks on
 * pills, cards and the back button change the model, not the widgets. The change signals of the
 * store, the model and the engine then ask a shared coalescer for a sync, which ends in syncNow.
 * That updates the header and the filter bar, then the one stacked page that shows: the card grid
 * when no feature is selected, the detail when one is. Pills and cards are found by their position
 * in lists, so the order in which they are built matters.
 */
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"

#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/NovelFeatures/NovelFeatureCard.h"
#include "Views/Panels/AI/NovelFeatures/NovelTierSymbol.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
using Model = NovelFeaturesPanelModel;

namespace {

// One filter button: the tier it passes to the model and its label. An empty tier stands for no
// filter.
struct TierPill {
    std::optional<int> tier;
    const char* label;
};
// The status line's room beside the titles.
constexpr int kStatusWidth = 230;

// syncFilterBar pairs entry i with button i, so buildFilterBar must make one button for each
// entry, in this order.
constexpr TierPill kPills[] = {{std::nullopt, "All"}, {1, "Flagship"}, {2, "Intelligence"}, {3, "Production"}};

// Gives the same text for the same state and theme colours, which lets syncFilterBar compare it
// with the sheet already set.
QString pillStyle(bool selected)
{
    return Kit::lookSheet({Kit::typeSelector(QPushButton::staticMetaObject)},
                          {.normal = {.text = selected ? ZODColor::bgDeep() : ZODColor::textSecond(),
                                      .fill = selected ? ZODColor::aiPurple() : ZODColor::bgLift(),
                                      .edge = Kit::SheetEdge::nothing(),
                                      .radius = 4,
                                      .padding = {4, 8}}});
}

} // namespace

// The model is made before the body runs because buildGrid reads each card's look from it. The
// widgets come next, then the signals, and last a first sync.
ORYNNovelFeaturesPanel::ORYNNovelFeaturesPanel(NovelFeaturesStore& store, EditorStore* editor, QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<Model>(store, editor))
{
    setObjectName(u"novelFeaturesPanel"_s);
    setMinimumSize(360, 420);
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::column(this);
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(ZODColor::border(), this));
    column->addWidget(buildFilterBar());
    column->addWidget(Kit::divider(ZODColor::borderSoft(), this));

    m_content = new QStackedWidget(this);
    // The order of adding fixes the page numbers that syncNow uses: the grid is 0 and the detail
    // is 1.
    m_content->addWidget(buildGrid());
    m_detail = new QWidget;
    m_detailColumn = Kit::column(m_detail, QMargins(16, 16, 16, 16), 16);
    m_detailScroll = Kit::scrollArea(m_detail, m_content);

    m_detailScroll->setObjectName(u"detailScroll"_s);
    m_content->addWidget(m_detailScroll);
    column->addWidget(m_content, 1);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(&store, &NovelFeaturesStore::changed);
    m_sync->observe(m_model.get(), &Model::changed);
    // The engine's progress shows while its run is under way, not only at its ends.
    EditLikeThisVideoEngine* editLike = store.engines().editLikeThis;
    m_sync->observe(editLike, &EditLikeThisVideoEngine::progressMessageChanged);
    m_sync->observe(editLike, &EditLikeThisVideoEngine::progressPercentChanged);
    m_sync->observe(editLike, &EditLikeThisVideoEngine::isProcessingChanged);
    // The editor may be null. Playhead moves count only while the ghost cursor feature is open;
    // otherwise playback would ask for a sync at each frame for nothing.
    if (editor) {
        connect(editor, &EditorStore::playheadFrameChanged, this, [this] {
            if (m_model->store().selectedFeature() == NovelFeatureID::ghostCursor)
                requestSync();
        });
    }
    // No signal has arrived yet, so this call gives the status line, the pills and the grid their
    // first state. Until it runs, no card has a place in the grid layout.
    syncNow();
}

// Defined here, where the model's type is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
ORYNNovelFeaturesPanel::~ORYNNovelFeaturesPanel() = default;

void ORYNNovelFeaturesPanel::requestSync()
{
    m_sync->request();
}

QWidget* ORYNNovelFeaturesPanel::buildHeader()
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(16, 12, 16, 12), 12, &row);
    header->setObjectName(u"hubHeader"_s);
    auto* sparkles = new NovelTierSymbol(u"sparkles"_s, 14, 18, true, ZODColor::aiPurple(), header);
    sparkles->setObjectName(u"hubSymbol"_s);
    row->addWidget(sparkles);
    auto* titles = new QWidget(header);
    QVBoxLayout* t = Kit::column(titles, {}, 1);
    t->addWidget(
        Kit::label(tr("Novel Features"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, titles));
    t->addWidget(Kit::label(tr("10 capabilities no other editor has"), 10, ORYNFontWeight::medium,
                            ZODColor::textSecond(), false, titles));
    row->addWidget(titles);
    row->addStretch(1);

    auto* status = new QWidget(header);
    QHBoxLayout* s = Kit::row(status, {}, 4);
    QProgressBar* spinner = Kit::progressLine(16, status);
    // An equal minimum and maximum turn the bar into a busy indicator with no percentage.
    spinner->setRange(0, 0);
    spinner->setObjectName(u"statusSpinner"_s);
    Kit::styleProgressBar(spinner, ZODColor::bgLift(), ZODColor::aiPurple());
    m_statusSpinner = spinner;
    s->addWidget(spinner, 0, Qt::AlignVCenter);
    // The label starts empty; syncHeader sets its text, font, colour and visibility from the
    // model's status.
    m_statusText = Kit::label({}, 9, ORYNFontWeight::medium, ZODColor::green(), false, status);
    m_statusText->setObjectName(u"statusLine"_s);
    m_statusText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s->addWidget(m_statusText);
    row->addWidget(status);
    return header;
}

QWidget* ORYNNovelFeaturesPanel::buildFilterBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = Kit::bar(this, QMargins(16, 8, 16, 8), 8, &row, ZODColor::withOpacity(ZODColor::bgPanel(), 0.5));
    bar->setObjectName(u"filterBar"_s);
    for (const TierPill& pill : kPills) {
        auto* button = Kit::chipButton(QString::fromLatin1(pill.label),
                                       ORYNType::systemFont(9, ORYNFontWeight::semibold), 8, 4, bar);
        button->setObjectName(u"pill_"_s + QString::fromLatin1(pill.label));
        // The click handler keeps its own copy of the tier, since it runs long after this loop has
        // ended.
        const std::optional<int> tier = pill.tier;
        connect(button, &QPushButton::clicked, this, [this, tier] { m_model->setFilterTier(tier); });
        m_pills.append(button);
        row->addWidget(button);
    }
    // The stretch keeps the pills at the left and pushes the back button to the right edge.
    row->addStretch(1);
    // Text and symbol are the button's own: labels inside a styled button lose their colours.
    m_back = new QPushButton(tr("All Features"), bar);
    m_back->setObjectName(u"backToAll"_s);
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFont(ORYNType::systemFont(10, ORYNFontWeight::medium));
    m_back->setIcon(QIcon(OrynSymbols::pixmap(u"chevron.left"_s, 10, ZODColor::accent(), 2.0)));
    m_back->setIconSize(QSize(10, 10));
    Kit::styleFlatTextButton(m_back, ZODColor::accent(), 0);
    // Opening no feature clears the selection, and the next sync returns to the grid page.
    connect(m_back, &QPushButton::clicked, this, [this] { m_model->open(std::nullopt); });
    row->addWidget(m_back);
    return bar;
}

QWidget* ORYNNovelFeaturesPanel::buildGrid()
{
    // The content goes into its scroll area before its labels are made: moving
    // labels under the panel's style sheet afterwards would reset their colours.
    auto* content = new QWidget;
    QScrollArea* scroll = Kit::scrollArea(content, this);
    scroll->setObjectName(u"gridScroll"_s);
    auto* outer = Kit::column(content, QMargins(16, 16, 16, 16), 0);
    auto* gridBox = new QWidget(content);
    gridBox->setObjectName(u"featureGrid"_s);
    m_grid = new QGridLayout(gridBox);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    // syncGrid finds a card by its feature's enum value, so the catalogue must list the features
    // in enum order, starting at zero. The cards are only created here; syncGrid places them.
    for (NovelFeatureID feature : NovelFeatureCatalogue::all())
        m_cards.append(featureCard(feature, gridBox));
    outer->addWidget(gridBox);
    outer->addStretch(1);
    return scroll;
}

// Title, badge, symbol and subtitle are read from the model once, when the card is made. Only the
// outline is refreshed later, so a look that can change while the panel lives needs its own update
// in syncGrid.
NovelFeatureCard* ORYNNovelFeaturesPanel::featureCard(NovelFeatureID feature, QWidget* parent)
{
    const Model::CardLook look = m_model->card(feature);
    auto* card = new NovelFeatureCard(parent);
    card->setObjectName(u"featureCard"_s);
    card->setProperty("feature", rawValue(feature));
    card->setAccessibleName(look.title);
    QVBoxLayout* column = Kit::column(card, QMargins(12, 12, 12, 12), 8);
    auto* top = new QWidget(card);
    // The row lets the mouse through, as the subtitle does below, so that a click anywhere on the
    // card reaches the card itself.
    top->setAttribute(Qt::WA_TransparentForMouseEvents);
    QHBoxLayout* row = Kit::row(top, {}, 8);
    row->addWidget(new NovelTierSymbol(look.icon, 16, 28, look.gradientSymbol, look.symbolColor, top));
    auto* names = new QWidget(top);
    QVBoxLayout* n = Kit::column(names, {}, 4);
    n->addWidget(Kit::label(look.title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, names));
    QLabel* badge = Kit::label(look.badge, 8, ORYNFontWeight::bold, look.badgeColor, true, names);
    badge->setObjectName(u"tierBadge"_s);
    n->addWidget(badge);
    row->addWidget(names, 1);
    row->addWidget(new SymbolView(u"chevron.right"_s, 9, ZODColor::textTertiary(), top));
    column->addWidget(top);
    QLabel* subtitle = Kit::label(look.subtitle, 10, ORYNFontWeight::regular, ZODColor::textSecond(), false, card);
    subtitle->setWordWrap(true);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Two lines at most: the subtitles are short, the height is that of two lines.
    subtitle->setFixedHeight(subtitle->fontMetrics().lineSpacing() * 2);
    column->addWidget(subtitle);
    // Taken after all the rows are in, so the hint covers them and the grid cannot squeeze the
    // card below its content.
    card->setMinimumHeight(column->sizeHint().height());
    connect(card, &NovelFeatureCard::clicked, this, [this, feature] { m_model->open(feature); });
    return card;
}

// Only the page on show is synced. The other may be out of date, but it is brought up to date here
// when the selection changes.
void ORYNNovelFeaturesPanel::syncNow()
{
    syncHeader();
    syncFilterBar();
    const bool detail = m_model->store().selectedFeature().has_value();
    m_content->setCurrentIndex(detail ? 1 : 0);
    if (detail)
        syncDetail();
    else
        syncGrid();
}

void ORYNNovelFeaturesPanel::syncHeader()
{
    const Model::StatusLook look = m_model->status();
    m_statusSpinner->setVisible(look.spinner);
    m_statusText->setVisible(!look.text.isEmpty());
    // The font must be set before the text is cut, because the cut is measured with the label's
    // current font metrics.
    m_statusText->setFont(ORYNType::systemFont(9, ORYNFontWeight::medium, look.spinner));
    // A long message keeps to the header's width; the whole of it is the tip.
    m_statusText->setText(m_statusText->fontMetrics().elidedText(look.text, Qt::ElideRight, kStatusWidth));
    m_statusText->setToolTip(look.text);
    QPalette palette = m_statusText->palette();
    palette.setColor(QPalette::WindowText, look.color);
    m_statusText->setPalette(palette);
}

void ORYNNovelFeaturesPanel::syncFilterBar()
{
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        const bool selected = m_model->filterTier() == kPills[i].tier;
        const QString style = pillStyle(selected);
        // Setting a sheet makes Qt work out the button's style again, so an unchanged one is left
        // alone.
        if (m_pills[i]->styleSheet() != style)
            m_pills[i]->setStyleSheet(style);
        m_pills[i]->setProperty("selected", selected);
    }
    m_back->setVisible(m_model->store().selectedFeature().has_value());
}

// Lays the cards out again only when the list of visible features has changed; outlines are
// refreshed on every call.
void ORYNNovelFeaturesPanel::syncGrid()
{
    const QList<NovelFeatureID> visible = m_model->visibleFeatures();
    if (m_shownFeatures.update(visible)) {
        for (NovelFeatureCard* card : std::as_const(m_cards)) {
            // Taking a card out of the layout neither hides nor deletes it, so it is hidden too.
            // All the cards stay alive and are reused when the filter changes.
            m_grid->removeWidget(card);
            card->hide();
        }
        for (qsizetype i = 0; i < visible.size(); ++i) {
            NovelFeatureCard* card = m_cards[qsizetype(visible[i])];
            // Cards fill two columns row by row: index 2 goes to row 1, column 0, and index 3 to
            // row 1, column 1. The position comes from the filtered list, while the card itself is
            // looked up by feature, so filtering leaves no gaps.
            m_grid->addWidget(card, int(i / 2), int(i % 2));
            card->show();
        }
    }
    for (NovelFeatureID feature : visible) {
        const Model::CardLook look = m_model->card(feature);
        m_cards[qsizetype(feature)]->setOutline(ZODColor::withOpacity(look.outline, look.outlineOpacity));
    }
}

} // namespace oryn
