#include "Views/Panels/Video/Generators/ORYNGeneratorsPanel.h"

#include "Core/Store/Compositing/GeneratorCatalog.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kColumns = 3;

QScrollArea* quietScroller(QWidget* content, QWidget* parent)
{
    QScrollArea* area = Kit::scrollArea(content, parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

} // namespace

GeneratorTile::GeneratorTile(GeneratorClipTemplate generator, QWidget* parent)
    : QPushButton(parent)
    , m_generator(std::move(generator))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_generator.name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GeneratorTile::sizeHint() const
{
    return {90, 8 + 44 + 4 + 28 + 4 + 12 + 8};
}

void GeneratorTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void GeneratorTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void GeneratorTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(whole, 8, 8);
    if (m_hovered) {
        p.fillPath(outline, ZODColor::ink3());
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::primary(), 0.4), 1));
        p.drawPath(outline);
    }
    const QRectF preview(8, 8, width() - 16, 44);
    QPainterPath block;
    block.addRoundedRect(preview, 8, 8);
    p.fillPath(block, m_hovered ? ZODColor::withOpacity(ZODColor::primary(), 0.22) : ZODColor::ink3());
    if (m_generator.color) {
        p.save();
        p.setOpacity(0.7);
        p.fillPath(
            block,
            QColor::fromRgbF(float(m_generator.color->r), float(m_generator.color->g), float(m_generator.color->b)));
        p.restore();
    }
    const QColor iconColour = m_hovered ? ZODColor::primary()
        : m_generator.color             ? ZODColor::textPrimary()
                                        : ZODColor::textSecondary();
    OrynSymbols::paint(p, preview, m_generator.icon, 18, iconColour);
    p.setPen(ZODColor::textPrimary());
    p.setFont(ORYNType::systemFont(10, ORYNFontWeight::medium));
    const QFontMetrics metrics(p.font());
    const QRectF room(4, preview.bottom() + 4, width() - 8, 2 * metrics.lineSpacing());
    // At most two lines, the second cut with an ellipsis.
    QString name = m_generator.name;
    if (metrics.boundingRect(room.toRect(), Qt::AlignHCenter | Qt::TextWordWrap, name).height() > room.height())
        name = metrics.elidedText(name, Qt::ElideRight, int(room.width() * 2 - 8));
    const int used = std::min(int(room.height()),
                              metrics.boundingRect(room.toRect(), Qt::AlignHCenter | Qt::TextWordWrap, name).height());
    const QRectF nameBox(room.left(), room.top(), room.width(), used);
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
    p.setPen(ZODColor::textSecondary());
    p.setFont(ORYNType::systemFont(9));
    p.drawText(QRectF(4, nameBox.bottom() + 2, width() - 8, 12), Qt::AlignHCenter | Qt::AlignVCenter,
               m_generator.category);
}

ORYNGeneratorsPanel::ORYNGeneratorsPanel(double frameRate, Insert onInsert, std::function<void()> onClose,
                                         QWidget* parent)
    : QWidget(parent)
    , m_frameRate(frameRate)
    , m_onInsert(std::move(onInsert))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("generatorsPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 380));
    Kit::fill(this, ZODColor::ink1());

    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::bar(this, QMargins(16, 12, 16, 12), 8, &head);
    Kit::fill(header, ZODColor::ink3());
    head->addWidget(new SymbolView(QStringLiteral("square.3.layers.3d"), 13, ZODColor::primary(), header));
    head->addWidget(
        Kit::label(QStringLiteral("Generators"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    head->addStretch(1);
    m_close = Kit::symbolButton(QStringLiteral("xmark"), 11, ZODColor::textSecondary(), header);
    m_close->setAccessibleName(QStringLiteral("Close"));
    head->addWidget(m_close);
    column->addWidget(header);

    QHBoxLayout* searchRow = nullptr;
    QWidget* search = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &searchRow);
    Kit::fill(search, ZODColor::ink2());
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), search));
    m_search = new QLineEdit(search);
    m_search->setPlaceholderText(QStringLiteral("Search generators\u2026"));
    m_search->setFont(ORYNType::systemFont(11));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:%1;}")
                                .arg(Kit::css(ZODColor::textPrimary())));
    searchRow->addWidget(m_search, 1);
    m_clear = Kit::symbolButton(QStringLiteral("xmark.circle.fill"), 10, ZODColor::textSecondary(), search);
    m_clear->setAccessibleName(QStringLiteral("Clear Search"));
    m_clear->hide();
    searchRow->addWidget(m_clear);
    column->addWidget(search);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));

    auto* content = new QWidget(this);
    QHBoxLayout* contentRow = Kit::row(content, {}, 0);
    auto* list = new QWidget(content);
    Kit::fill(list, ZODColor::ink2());
    QVBoxLayout* listColumn = Kit::column(list, QMargins(8, 8, 8, 8), 1);
    for (const QString& category : GeneratorCatalog::categories()) {
        auto* button = new QPushButton(category, list);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, category] { selectCategory(category); });
        listColumn->addWidget(button);
        m_categoryButtons.append(button);
    }
    listColumn->addStretch(1);
    QScrollArea* listScroller = quietScroller(list, content);
    listScroller->setFixedWidth(100);
    contentRow->addWidget(listScroller);
    contentRow->addWidget(Kit::divider(ZODColor::ink4(), content, Qt::Vertical));
    m_grid = new QWidget(content);
    Kit::fill(m_grid, ZODColor::ink1());
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(12, 12, 12, 12);
    m_gridLayout->setHorizontalSpacing(8);
    m_gridLayout->setVerticalSpacing(8);
    m_gridLayout->setAlignment(Qt::AlignTop);
    for (int c = 0; c < kColumns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
    contentRow->addWidget(quietScroller(m_grid, content), 1);
    column->addWidget(content, 1);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));

    QHBoxLayout* footRow = nullptr;
    QWidget* footer = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &footRow);
    Kit::fill(footer, ZODColor::ink2());
    footRow->addWidget(new SymbolView(QStringLiteral("hand.tap.fill"), 10, ZODColor::textSecondary(), footer));
    QLabel* hint =
        Kit::label(QStringLiteral("Double-click or press Return to insert at playhead. Duration defaults to 10s."), 10,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, footer);
    hint->setWordWrap(true);
    footRow->addWidget(hint, 1);
    column->addWidget(footer);

    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_clear, &QPushButton::clicked, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    rebuild();
}

void ORYNGeneratorsPanel::selectCategory(const QString& category)
{
    m_category = category;
    rebuild();
}

void ORYNGeneratorsPanel::rebuild()
{
    m_clear->setVisible(!m_search->text().isEmpty());
    for (QPushButton* button : std::as_const(m_categoryButtons)) {
        const bool on = button->text() == m_category;
        button->setFont(ORYNType::systemFont(11, on ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        button->setStyleSheet(
            QStringLiteral("QPushButton{text-align:left;padding:4px 12px;border:none;border-radius:4px;color:%1;"
                           "background:%2;}")
                .arg(Kit::css(on ? ZODColor::textPrimary() : ZODColor::textSecondary()),
                     on ? Kit::css(ZODColor::withOpacity(ZODColor::primary(), 0.7)) : QStringLiteral("transparent")));
    }
    // Deleted once the current event is done (a tile's own click may rebuild).
    for (GeneratorTile* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QList<GeneratorClipTemplate> shown = GeneratorCatalog::filtered(m_category, m_search->text());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* tile = new GeneratorTile(shown[i], m_grid);
        connect(tile, &QPushButton::clicked, this, [this, generator = shown[i]] {
            if (m_onInsert)
                m_onInsert(generator);
        });
        m_gridLayout->addWidget(tile, int(i / kColumns), int(i % kColumns));
        m_tiles.append(tile);
    }
}

} // namespace oryn
