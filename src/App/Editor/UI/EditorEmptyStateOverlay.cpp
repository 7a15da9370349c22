/*
 * Lays a card and an import button over a dimmed scrim as one block of fixed size, with a close
 * button pinned to the corner. The two callbacks go straight into the buttons, so the overlay
 * itself never acts on a click. Both a new clear area and a resize end in placeContent(), which
 * alone positions the block. The resize also moves the close button, and painting reads that
 * button's geometry to draw the circle behind it.
 */
#include "App/Editor/UI/EditorEmptyStateOverlay.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QVBoxLayout>

namespace oryn {

namespace {

constexpr QSize kCardSize(320, 180);

// The drop card: only a dashed border, its texts centred.
class DropCard : public QWidget {
public:
    explicit DropCard(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(kCardSize);
        auto* column = new QVBoxLayout(this);
        column->setSpacing(12);
        column->setAlignment(Qt::AlignCenter);
        auto* symbol = new SymbolView(QStringLiteral("film.stack"), 40, ZODColor::textDisabled(), this);
        column->addWidget(symbol, 0, Qt::AlignHCenter);
        column->addWidget(EditorChrome::label(QStringLiteral("Import media to begin"),
                                              ORYNType::systemFont(15, ORYNFontWeight::semibold),
                                              ZODColor::textPrimary(), this),
                          0, Qt::AlignHCenter);
        column->addWidget(EditorChrome::label(QStringLiteral("Drag files here, or press Ctrl+I to import"),
                                              ORYNType::systemFont(11), ZODColor::textSecondary(), this),
                          0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(ZODColor::borderStrong(), 1.5);
        // Qt counts dash lengths in pen widths, so the pixel lengths are divided by the pen's 1.5:
        // 6 / 1.5 = 4 widths draws a 6-pixel dash, and 4 / 1.5 a 4-pixel gap. A new pen width must
        // be changed in both places.
        pen.setDashPattern({6 / 1.5, 4 / 1.5});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Half the pen width is taken off each side, because the stroke is centred on its path;
        // without the inset its outer half would be clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
    }
};

} // namespace

EditorEmptyStateOverlay::EditorEmptyStateOverlay(std::function<void()> onImport, std::function<void()> onClose,
                                                 QWidget* parent)
    : QWidget(parent)
{
    // The card and its button, placed as one piece (see placeContent).
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->setAlignment(Qt::AlignCenter);
    m_card = new DropCard(m_content);
    column->addWidget(m_card, 0, Qt::AlignHCenter);
    m_import =
        EditorChrome::flatButton(QStringLiteral("Import Media"), ORYNType::systemFont(12, ORYNFontWeight::semibold),
                                 ZODColor::textPrimary(), ZODColor::primary(), 8, 16, 8, std::move(onImport));
    m_import->setIcon(OrynSymbols::pixmap(QStringLiteral("plus.circle.fill"), 12, ZODColor::textPrimary(), 2.0));
    m_import->setIconSize(QSize(12, 12));
    column->addWidget(m_import, 0, Qt::AlignHCenter);
    // Measured only once both widgets are in the column. placeContent() moves the block by this
    // size and never changes it, so anything added to the column later needs a new measurement.
    m_content->setFixedSize(column->sizeHint().expandedTo(kCardSize));

    // A child of the overlay and not of m_content, so it keeps its corner when the block is moved.
    m_close = EditorChrome::symbolButton(QStringLiteral("xmark"), 10, ZODColor::textSecondary(), QString(),
                                         std::move(onClose), this);
    m_close->setFixedSize(26, 26);
}

void EditorEmptyStateOverlay::setClearArea(const QRect& area)
{
    if (area == m_clearArea)
        return;
    m_clearArea = area;
    placeContent();
}

void EditorEmptyStateOverlay::placeContent()
{
    // The clear area is cut to the overlay, since it may reach past the edges or date from before
    // a resize. If nothing of it is left, the block is centred horizontally in the overlay and the
    // limits below bring it to the top.
    const QRect area = m_clearArea.isEmpty() ? rect() : (m_clearArea & rect());
    // Centred in the clear area; where that is too low for it, as high as the
    // overlay allows, so it still ends above what the area keeps clear.
    QRect placed(QPoint(0, 0), m_content->size());
    placed.moveCenter(area.isEmpty() ? rect().center() : area.center());
    // With a block 226 high and an area from y 100 to 299, centring puts the bottom at 312, so it
    // is lifted to 299 and the top lands at 74.
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    // Runs last and therefore wins over the limit above: the block's top stays visible even if its
    // bottom then passes the area's.
    if (placed.top() < 0)
        placed.moveTop(0);
    m_content->setGeometry(placed);
}

void EditorEmptyStateOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In an overlay 800 wide the 26-pixel button starts at x = 800 - 12 - 26 = 762.
    const QPoint corner(width() - 12 - m_close->width(), 12);
    m_close->move(corner);
    placeContent();
}

void EditorEmptyStateOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.6));
    // The close button's circle, drawn here under the button.
    const QRectF circle = QRectF(m_close->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The half-pixel inset keeps the one-pixel outline inside the button's bounds. Child widgets
    // paint after their parent, so the symbol ends up on top of the disc.
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    p.drawEllipse(circle);
}

} // namespace oryn
