#include "Views/Panels/Organization/ClipRating/ORYNClipRatingBrowser.h"

#include "Core/Store/ClipMetadata/ClipRatingBrowserModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QColor flagColor(ClipFlag flag)
{
    switch (flag) {
    case ClipFlag::none: return ZODColor::bgLift();
    case ClipFlag::red: return ZODColor::withOpacity(Kit::systemRed(), 0.8);
    case ClipFlag::orange: return ZODColor::withOpacity(Kit::systemOrange(), 0.8);
    case ClipFlag::yellow: return ZODColor::withOpacity(QColor(255, 204, 0), 0.8);
    case ClipFlag::green: return ZODColor::withOpacity(Kit::systemGreen(), 0.8);
    case ClipFlag::blue: return ZODColor::withOpacity(Kit::systemBlue(), 0.8);
    case ClipFlag::purple: return ZODColor::withOpacity(QColor(175, 82, 222), 0.8);
    }
    return ZODColor::bgLift();
}

QString flagMenuName(ClipFlag flag)
{
    return flag == ClipFlag::none ? QStringLiteral("No Flag") : rawValue(flag);
}

/// A row that opens its asset on a double click outside its controls.
class RatingRow : public QWidget {
public:
    RatingRow(std::function<void()> open, QWidget* parent)
        : QWidget(parent)
        , m_open(std::move(open))
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_open)
            m_open();
    }

private:
    std::function<void()> m_open;
};

} // namespace

ORYNClipRatingBrowser::ORYNClipRatingBrowser(std::unique_ptr<ClipRatingBrowserModel> model, OpenHandler onSelect,
                                             QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_onSelect(std::move(onSelect))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipRatingBrowser"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 520));
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("star.fill"), ZODColor::yellow(), QStringLiteral("Clip Ratings"), &row));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("ratingSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search…"));
    m_search->setFixedWidth(110);
    m_search->setMaxLength(int(ClipRatingBrowserModel::kMaxSearchLength));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { m_model->setSearchText(t); });
    row->addWidget(m_search);
    QStringList sorts;
    for (ClipRatingSortMode mode : allCases<ClipRatingSortMode>())
        sorts << rawValue(mode);
    m_sort = Kit::picker(sorts, 10, this);
    m_sort->setObjectName(QStringLiteral("ratingSort"));
    m_sort->setFixedWidth(80);
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_model->setSortMode(allCases<ClipRatingSortMode>()[i]);
    });
    row->addWidget(m_sort);
    column->addWidget(Kit::divider(this));
    QWidget* filters = Kit::bar(this, QMargins(12, 8, 12, 8), 4, &m_filters);
    column->addWidget(filters);
    column->addWidget(Kit::divider(this));

    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    column->addWidget(Kit::scrollArea(list, this), 1);

    QHBoxLayout* batchRow = nullptr;
    m_batch = new QWidget(this);
    QVBoxLayout* batchColumn = Kit::column(m_batch);
    batchColumn->addWidget(Kit::divider(m_batch));
    batchColumn->addWidget(Kit::bar(m_batch, QMargins(12, 8, 12, 8), 6, &batchRow));
    m_batchCount = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_batch);
    batchRow->addWidget(m_batchCount);
    batchRow->addStretch(1);
    for (int n = 1; n <= 5; ++n) {
        QPushButton* rate = Kit::plainButton(QStringLiteral("Rate %1").arg(n), 10, ZODColor::yellow(), m_batch);
        rate->setObjectName(QStringLiteral("batchRate%1").arg(n));
        connect(rate, &QPushButton::clicked, this, [this, n] { m_model->rateSelected(n); });
        batchRow->addWidget(rate);
    }
    QPushButton* reject = Kit::plainButton(QStringLiteral("Reject"), 10, ZODColor::red(), m_batch);
    reject->setObjectName(QStringLiteral("batchReject"));
    connect(reject, &QPushButton::clicked, this, [this] { m_model->rejectSelected(); });
    batchRow->addWidget(reject);
    column->addWidget(m_batch);
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setContentsMargins(12, 4, 12, 4);
    column->addWidget(m_status);

    connect(m_model.get(), &ClipRatingBrowserModel::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNClipRatingBrowser::~ORYNClipRatingBrowser() = default;

void ORYNClipRatingBrowser::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNClipRatingBrowser::sync()
{
    {
        const QSignalBlocker block(m_sort);
        m_sort->setCurrentIndex(int(allCases<ClipRatingSortMode>().indexOf(m_model->sortMode())));
    }
    rebuildFilters();
    rebuildRows();
    m_batch->setVisible(!m_model->selectedIDs().isEmpty());
    m_batchCount->setText(QStringLiteral("%1 selected").arg(m_model->selectedIDs().size()));
    QString status = m_model->status();
    if (!m_model->problems().isEmpty())
        status = m_model->problems().join(u' ');
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
}

void ORYNClipRatingBrowser::rebuildFilters()
{
    Kit::clear(m_filters);
    QWidget* owner = m_filters->parentWidget();
    for (RatingFilter filter : allCases<RatingFilter>()) {
        const bool current = m_model->ratingFilter() == filter;
        QFont font = ORYNType::systemFont(9, current ? ORYNFontWeight::semibold : ORYNFontWeight::regular);
        QPushButton* chip = Kit::chipButton(rawValue(filter), font, 8, 4, owner);
        chip->setObjectName(QStringLiteral("ratingFilter"));
        Kit::setChipLook(chip, current ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                         current ? ZODColor::bgLift() : QColor(Qt::transparent));
        connect(chip, &QPushButton::clicked, this, [this, filter] { m_model->setRatingFilter(filter); });
        m_filters->addWidget(chip);
    }
    m_filters->addWidget(Kit::divider(ZODColor::border(), owner, Qt::Vertical));
    for (ClipFlag flag : allCases<ClipFlag>()) {
        auto* dot = new QPushButton(owner);
        dot->setObjectName(QStringLiteral("flagFilter"));
        dot->setFixedSize(16, 16);
        dot->setCursor(Qt::PointingHandCursor);
        dot->setToolTip(flag == ClipFlag::none ? QStringLiteral("No flag") : rawValue(flag));
        const bool current = m_model->flagFilter() == flag && flag != ClipFlag::none;
        Kit::styleLook(
            dot,
            {.normal = {.fill = flagColor(flag),
                        .edge = current ? Kit::SheetEdge(1.5, ZODColor::textPrimary()) : Kit::SheetEdge::nothing(),
                        .radius = 8}});
        connect(dot, &QPushButton::clicked, this, [this, flag] { m_model->chooseFlagFilter(flag); });
        m_filters->addWidget(dot);
    }
    m_filters->addStretch(1);
}

void ORYNClipRatingBrowser::rebuildRows()
{
    Kit::clear(m_rows);
    QWidget* owner = m_rows->parentWidget();
    const QList<MediaAsset> shown = m_model->filteredAssets();
    for (const MediaAsset& asset : shown)
        m_rows->addWidget(makeRow(asset, owner));
    if (shown.isEmpty()) {
        QLabel* empty = Kit::label(QStringLiteral("No clips match the current filter."), 11, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, owner);
        empty->setObjectName(QStringLiteral("ratingEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        m_rows->addWidget(empty);
    }
    m_rows->addStretch(1);
}

QWidget* ORYNClipRatingBrowser::makeRow(const MediaAsset& asset, QWidget* owner)
{
    const QString id = asset.id;
    const bool selected = m_model->selectedIDs().contains(id);
    const bool rejected = asset.assetRating == AssetRangeRating::rejected;
    auto* rowWidget = new RatingRow(
        [this, asset] {
            if (m_onSelect)
                m_onSelect(asset);
        },
        owner);
    rowWidget->setObjectName(QStringLiteral("ratingRow"));
    rowWidget->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(rowWidget,
                                   selected ? ZODColor::withOpacity(ZODColor::accent(), 0.08) : ZODColor::bgPanel(), 6);
    QHBoxLayout* line = Kit::row(rowWidget, QMargins(8, 4, 8, 4), 8);
    auto* tick = new QCheckBox(rowWidget);
    tick->setObjectName(QStringLiteral("ratingSelect"));
    tick->setChecked(selected);
    connect(tick, &QCheckBox::clicked, this, [this, id] { m_model->toggleSelected(id); });
    line->addWidget(tick);
    auto* dot = new QWidget(rowWidget);
    dot->setFixedSize(8, 8);
    dot->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(dot, flagColor(m_model->flag(id)), 4);
    line->addWidget(dot);
    QVBoxLayout* text = Kit::column(nullptr, {}, 1);
    QLabel* name = Kit::label(ShownText::escaped(asset.name), 10, ORYNFontWeight::medium,
                              rejected ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, rowWidget);
    QFont font = name->font();
    font.setStrikeOut(rejected);
    name->setFont(font);
    name->setMaximumWidth(200);
    text->addWidget(name);
    text->addWidget(Kit::label(ClipRatingBrowserModel::durationText(asset.durationFrames, m_model->frameRate()), 8,
                               ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget));
    line->addLayout(text);
    line->addStretch(1);
    const bool favourite = asset.assetRating == AssetRangeRating::favorite;
    for (int n = 1; n <= 5; ++n) {
        auto* star = new QToolButton(rowWidget);
        star->setObjectName(QStringLiteral("ratingStar%1").arg(n));
        star->setAutoRaise(true);
        star->setIcon(QIcon(OrynSymbols::pixmap(favourite ? QStringLiteral("star.fill") : QStringLiteral("star"), 10,
                                                ZODColor::yellow(), 2.0)));
        star->setIconSize(QSize(10, 10));
        Kit::styleFlatButton(star, 0);
        connect(star, &QToolButton::clicked, this, [this, id, n] { m_model->rateAsset(id, n); });
        line->addWidget(star);
    }
    if (rejected) {
        QLabel* badge = Kit::label(QStringLiteral("✕"), 9, ORYNFontWeight::bold, ZODColor::red(), false, rowWidget);
        badge->setContentsMargins(4, 0, 4, 0);
        Kit::styleRoundedBackground(badge, ZODColor::withOpacity(ZODColor::red(), 0.15), 4);
        line->addWidget(badge);
    }
    auto* more = new QToolButton(rowWidget);
    more->setObjectName(QStringLiteral("ratingMenu"));
    more->setAutoRaise(true);
    more->setText(QStringLiteral("⋯"));
    more->setToolTip(QStringLiteral("More"));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setFixedWidth(20);
    Kit::styleLook(more,
                   {.normal = {.text = ZODColor::textSecondary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .fontPx = 14},
                    .menuIndicator = Kit::SheetMenuIndicator::hidden});
    auto* menu = new QMenu(more);
    menu->addAction(QStringLiteral("Open"), this, [this, asset] {
        if (m_onSelect)
            m_onSelect(asset);
    });
    menu->addSeparator();
    QMenu* flags = menu->addMenu(QStringLiteral("Set Flag"));
    for (ClipFlag flag : allCases<ClipFlag>())
        flags->addAction(flagMenuName(flag), this, [this, id, flag] { m_model->flagAsset(id, flag); });
    QMenu* ratings = menu->addMenu(QStringLiteral("Set Rating"));
    for (int n = 1; n <= 5; ++n)
        ratings->addAction(CountText::of(n, u"Star"), this, [this, id, n] { m_model->rateAsset(id, n); });
    ratings->addAction(QStringLiteral("Clear Rating"), this, [this, id] { m_model->rateAsset(id, 0); });
    menu->addAction(rejected ? QStringLiteral("Unreject") : QStringLiteral("Reject"), this,
                    [this, id] { m_model->rejectAsset(id); });
    more->setMenu(menu);
    line->addWidget(more);
    return rowWidget;
}

} // namespace oryn
