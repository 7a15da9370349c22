/*
 * Lays out a search sheet and connects its query field to the index and the result model. Each
 * text change runs refresh(), which searches, stores the hits in the model and shows either the
 * list or the empty state. The highlighted row lives in the model, not in the view's own
 * selection, so hover, click, Return and the row painter share one value. Activation takes the hit
 * at that row, dismisses the sheet and calls the callback that fits the hit's payload type.
 */
#include "App/HubFeatures/UI/ORYNUniversalSearch.h"

#include "App/HubFeatures/UI/UniversalSearchModel.h"
#include "App/HubFeatures/UniversalSearchIndex.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace oryn {

namespace {

using Category = UniversalSearchHit::Category;

// Has no default case, so a compiler can warn when a new category lacks a symbol. The empty string
// after the switch is for a value outside the enum.
QString categorySymbol(Category category)
{
    switch (category) {
    case Category::asset: return QStringLiteral("film");
    case Category::clip: return QStringLiteral("rectangle.fill");
    case Category::transcript: return QStringLiteral("text.bubble");
    case Category::marker: return QStringLiteral("flag.fill");
    case Category::command: return QStringLiteral("bolt.fill");
    case Category::setting: return QStringLiteral("gearshape.fill");
    case Category::roadmap: return QStringLiteral("map.fill");
    }
    return {};
}

// One height for every row, which the list's uniform item sizes rely on.
constexpr int kRowHeight = 44;

/// Draws one result row: symbol, title over subtitle, the category badge.
class SearchRowDelegate : public QStyledItemDelegate {
public:
    explicit SearchRowDelegate(const UniversalSearchModel& model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The hit is read straight from the model rather than through data(), which exposes just
        // the title and subtitle. The index must therefore belong to this same model.
        const UniversalSearchHit& hit = m_model.hits().at(index.row());
        const bool selected = index.row() == m_model.selected();
        // The view uses one painter for all its rows, so pen, font and render hints are put back
        // at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The highlight is inset within the row: 40 of the 44 px in height, with 8 px free at each
        // side.
        const QRectF row = QRectF(option.rect).adjusted(8, 2, -8, -2);
        if (selected) {
            QPainterPath path;
            path.addRoundedRect(row, 8, 8);
            painter->fillPath(path, ZODColor::withOpacity(ZODColor::primary(), 0.15));
        }
        const QRectF icon(row.left() + 12, row.top(), 18, row.height());
        OrynSymbols::paint(*painter, icon, categorySymbol(hit.category), 12,
                           selected ? ZODColor::primary() : ZODColor::ink5());

        const QString badge = rawValue(hit.category).toUpper();
        const QFont badgeFont = ORYNType::systemFont(8, ORYNFontWeight::semibold);
        const QFontMetricsF badgeMetrics(badgeFont);
        // The 12 px is split into 6 on each side of the centred text. The badge is measured before
        // the title because its left edge limits the title's width.
        const double badgeWidth = badgeMetrics.horizontalAdvance(badge) + 12;
        const QRectF badgeRect(row.right() - 12 - badgeWidth, row.center().y() - 8, badgeWidth, 16);
        QPainterPath capsule;
        capsule.addRoundedRect(badgeRect, 4, 4);
        painter->fillPath(capsule, ZODColor::ink1());
        painter->setPen(QPen(ZODColor::ink4(), 1));
        painter->drawPath(capsule);
        painter->setFont(badgeFont);
        painter->setPen(ZODColor::ink5());
        painter->drawText(badgeRect, Qt::AlignCenter, badge);

        const double textLeft = icon.right() + 12;
        // What remains between icon and badge, less a 12 px gap. In a row 600 px wide the text
        // starts at 8 + 12 + 18 + 12 = 50; a 60 px badge starts at 592 - 12 - 60 = 520, so the
        // text gets 520 - 12 - 50 = 458 px before it is elided.
        const double textWidth = badgeRect.left() - 12 - textLeft;
        const QFont titleFont = ORYNType::systemFont(12, ORYNFontWeight::semibold);
        const QFont subtitleFont = ORYNType::systemFont(10);
        const QFontMetricsF titleMetrics(titleFont);
        const QFontMetricsF subtitleMetrics(subtitleFont);
        // Centres both lines as one block with 2 px between them. Heights of 16 and 13 make 31, so
        // the title starts 15.5 px above the row's middle.
        const double top = row.center().y() - (titleMetrics.height() + subtitleMetrics.height() + 2) / 2;
        painter->setFont(titleFont);
        painter->setPen(ZODColor::ink6());
        painter->drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(hit.title, Qt::ElideRight, textWidth));
        painter->setFont(subtitleFont);
        painter->setPen(ZODColor::ink5());
        painter->drawText(QRectF(textLeft, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(hit.subtitle, Qt::ElideRight, textWidth));
        painter->restore();
    }

private:
    const UniversalSearchModel& m_model;
};

} // namespace

ORYNUniversalSearch::ORYNUniversalSearch(UniversalSearchIndex& index, UniversalSearchCallbacks callbacks,
                                         std::function<void()> onDismiss, QWidget* parent)
    : ORYNSheetSurface(ZODColor::ink2(), parent)
    , m_index(index)
    , m_callbacks(std::move(callbacks))
    , m_dismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("ORYNUniversalSearch"));
    setFixedSize(680, 460);
    auto* column = PanelKit::column(this);

    auto* header = new QWidget(this);
    auto* head = PanelKit::row(header, {16, 12, 16, 12}, 12);
    head->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 14, ZODColor::primary(), header));
    m_query = new QLineEdit(header);
    m_query->setPlaceholderText(QStringLiteral("Search assets, clips, transcript words, markers, settings…"));
    m_query->setFont(ORYNType::systemFont(14));
    m_query->setFrame(false);
    PanelKit::styleBareLineEdit(m_query, ZODColor::ink6());
    // Focus given to the sheet itself lands in the query field.
    setFocusProxy(m_query);
    head->addWidget(m_query, 1);
    QLabel* keys = PanelKit::label(QStringLiteral("Ctrl+Shift+F"), 9, ORYNFontWeight::semibold, ZODColor::ink5(), true);
    PanelKit::styleLook(keys,
                        {.normal = {.fill = ZODColor::ink1(),
                                    .edge = PanelKit::SheetEdge(1, ZODColor::ink4()),
                                    .radius = 4,
                                    .padding = {4, 8}}});
    head->addWidget(keys);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(ZODColor::ink4(), this));

    // This widget and the list both take the stretch below the header; refresh() shows exactly one
    // of them at a time.
    m_empty = new QWidget(this);
    auto* empty = PanelKit::column(m_empty, {16, 48, 16, 48}, 8);
    m_emptySymbol = new SymbolView(QStringLiteral("sparkle.magnifyingglass"), 24, ZODColor::ink5(), m_empty);
    empty->addWidget(m_emptySymbol, 0, Qt::AlignHCenter);
    m_emptyText = PanelKit::label({}, 11, ORYNFontWeight::regular, ZODColor::ink5());
    m_emptyText->setAlignment(Qt::AlignHCenter);
    m_emptyText->setWordWrap(true);
    empty->addWidget(m_emptyText);
    empty->addStretch(1);
    column->addWidget(m_empty, 1);

    m_model = new UniversalSearchModel(this);
    m_list = new QListView(this);
    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted along with the list.
    m_list->setItemDelegate(new SearchRowDelegate(*m_model, m_list));
    m_list->setUniformItemSizes(true);
    // Without mouse tracking the view would emit entered() only while a button is held, and
    // hovering would not move the highlight.
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // The model keeps the highlighted row and the delegate paints it, so the view's own selection
    // is off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Keeps the focus in the query field when the list is clicked, so typing can go on.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    PanelKit::styleLook(m_list, {.normal = {.fill = PanelKit::SheetColour::transparent(), .padding = {8, 0}}});
    m_list->viewport()->setAutoFillBackground(false);
    column->addWidget(m_list, 1);
    connect(m_list, &QListView::entered, this, [this](const QModelIndex& at) { select(at.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& at) {
        // activateSelected() acts on the model's row, so the clicked row has to be set first.
        select(at.row());
        activateSelected();
    });
    connect(m_query, &QLineEdit::textChanged, this, &ORYNUniversalSearch::refresh);
    connect(m_query, &QLineEdit::returnPressed, this, &ORYNUniversalSearch::activateSelected);
    // No text change has happened yet, so the first state is set up by hand. It needs the model,
    // the list and the empty state to exist already.
    refresh();
}

ORYNUniversalSearch::~ORYNUniversalSearch() = default;

int ORYNUniversalSearch::selectedIndex() const
{
    return m_model->selected();
}

qsizetype ORYNUniversalSearch::resultCount() const
{
    return m_model->hits().size();
}

QString ORYNUniversalSearch::emptyText() const
{
    // isVisibleTo() asks whether the widget would show if the sheet did, so the answer is right
    // even before the sheet is on screen.
    return m_empty->isVisibleTo(this) ? m_emptyText->text() : QString();
}

void ORYNUniversalSearch::refresh()
{
    // This also puts the selection back on row 0, even when the list is empty; selectedIndex() is
    // then 0 with no result behind it.
    m_model->setHits(m_index.search(m_query->text()));
    const bool none = m_model->hits().isEmpty();
    m_empty->setVisible(none);
    m_list->setVisible(!none);
    // This tests the raw text, while the index trims it. A query of spaces alone therefore finds
    // nothing and gets the "No matches" wording.
    if (m_query->text().isEmpty()) {
        m_emptySymbol->setSymbol(QStringLiteral("sparkle.magnifyingglass"));
        m_emptyText->setText(
            QStringLiteral("Start typing — search across assets, clips, transcript, markers, settings."));
    } else {
        m_emptySymbol->setSymbol(QStringLiteral("questionmark.circle"));
        m_emptyText->setText(QStringLiteral("No matches for \"") + m_query->text() + QStringLiteral("\"."));
    }
    // Row 0 is selected again, so the list is scrolled back to where it can be seen.
    m_list->scrollToTop();
}

void ORYNUniversalSearch::select(int row)
{
    m_model->setSelected(row);
}

void ORYNUniversalSearch::activateSelected()
{
    const int row = m_model->selected();
    // Covers Return on an empty list, where the selected row is 0 but there is no hit.
    if (row < 0 || row >= m_model->hits().size())
        return;
    // Taken by value, so the hit no longer depends on the model's list when the dismissal runs.
    const UniversalSearchHit hit = m_model->hits().at(row);
    // The sheet closes first; the callbacks may open another one.
    if (m_dismiss)
        m_dismiss();
    const UniversalSearchCallbacks callbacks = m_callbacks;
    // The branch is chosen by payload type, not by category: a clip and its keywords both carry
    // SelectClip, and transcript words and markers both carry JumpToFrame. The tests must be "if
    // constexpr", since each payload type has different members. An unset callback is skipped, and
    // the sheet is dismissed all the same.
    std::visit(
        [&callbacks](const auto& payload) {
            using P = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<P, UniversalSearchHit::OpenAsset>) {
                if (callbacks.onSelectClip)
                    callbacks.onSelectClip(payload.assetId);
            } else if constexpr (std::is_same_v<P, UniversalSearchHit::SelectClip>) {
                if (callbacks.onSelectClip)
                    callbacks.onSelectClip(payload.clipId);
            } else if constexpr (std::is_same_v<P, UniversalSearchHit::JumpToFrame>) {
                if (callbacks.onJumpToFrame)
                    callbacks.onJumpToFrame(payload.frame);
            } else if constexpr (std::is_same_v<P, UniversalSearchHit::RunCommand>) {
                if (callbacks.onRunCommand)
                    callbacks.onRunCommand(payload.command);
            } else if constexpr (std::is_same_v<P, UniversalSearchHit::OpenSettings>) {
                if (callbacks.onOpenSettings)
                    callbacks.onOpenSettings(payload.category);
            } else {
                // Only OpenRoadmap is left here. A new payload type without a "key" member will
                // not compile until it gets a branch of its own.
                if (callbacks.onOpenRoadmap)
                    callbacks.onOpenRoadmap(payload.key);
            }
        },
        hit.payload);
}

void ORYNUniversalSearch::keyPressEvent(QKeyEvent* event)
{
    // Keys that the focused query field does not accept travel up to the sheet. Escape ends here
    // and is not passed to the base class.
    if (event->key() == Qt::Key_Escape) {
        if (m_dismiss)
            m_dismiss();
        return;
    }
    ORYNSheetSurface::keyPressEvent(event);
}

void ORYNUniversalSearch::showEvent(QShowEvent* event)
{
    ORYNSheetSurface::showEvent(event);
    m_query->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
