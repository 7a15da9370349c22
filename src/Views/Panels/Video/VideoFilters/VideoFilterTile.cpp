/*
 * Draws one filter as a tile and turns mouse and menu input into the three callbacks given at
 * construction. The tile changes no filter itself: it keeps the copy from the last show() call,
 * and the face, heart and menu wording follow that copy until show() is called again. Callbacks
 * may be empty, and each is tested before it is called.
 */
#include "Views/Panels/Video/VideoFilters/VideoFilterTile.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

VideoFilterTile::VideoFilterTile(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The face is a plain child that holds the two symbols and gives paintEvent() its rectangle.
    // It and the name let mouse events through, so clicks on them reach the tile, while the heart
    // takes its own clicks and does not select.
    m_face = new QWidget(this);
    m_face->setFixedHeight(48);
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* faceColumn = new QVBoxLayout(m_face);
    faceColumn->setContentsMargins(0, 6, 0, 6);
    faceColumn->setSpacing(4);
    m_icon = new SymbolView(QStringLiteral("sun.max"), 16, ZODColor::textSecondary(), m_face);
    faceColumn->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_check = new SymbolView(QStringLiteral("checkmark.circle.fill"), 8, ZODColor::accent(), m_face);
    faceColumn->addWidget(m_check, 0, Qt::AlignHCenter);
    column->addWidget(m_face);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    m_name = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textPrimary(), false, this);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(m_name, 1);
    m_heart = new QPushButton(this);
    m_heart->setFlat(true);
    m_heart->setObjectName(QStringLiteral("heartButton"));
    Kit::styleFlatButton(m_heart, 0);
    connect(m_heart, &QPushButton::clicked, this, [this] {
        if (m_actions.favorite)
            m_actions.favorite();
    });
    line->addWidget(m_heart);
    column->addLayout(line);
}

// This overload hides QWidget::show(), so a plain show() on a VideoFilterTile does not compile;
// use setVisible(true) or QWidget::show().
void VideoFilterTile::show(const VideoFilter& filter, bool selected)
{
    m_filter = filter;
    m_selected = selected;
    m_icon->setSymbol(filter.icon);
    m_icon->setColor(filter.isApplied ? ZODColor::accent() : ZODColor::textSecondary());
    m_check->setVisible(filter.isApplied);
    // The name is shortened for the tile's width at this call: 120 wide leaves 100 pixels, and 50
    // wide would leave 30 but gets the floor of 40. The tooltip keeps the full name.
    m_name->setText(QFontMetrics(m_name->font()).elidedText(filter.name, Qt::ElideRight, std::max(40, width() - 20)));
    m_name->setToolTip(filter.name);
    const QColor heart = filter.isFavorite ? QColor(255, 55, 95) : ZODColor::textSecondary();
    m_heart->setIcon(QIcon(OrynSymbols::pixmap(
        filter.isFavorite ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 8, heart, devicePixelRatioF())));
    update();
}

QStringList VideoFilterTile::menuItems() const
{
    return {QStringLiteral("Apply Filter"),
            m_filter.isFavorite ? QStringLiteral("Remove Favorite") : QStringLiteral("Add to Favorites")};
}

void VideoFilterTile::runMenuItem(int index)
{
    // Index 0 is apply and every other index is favourite, which must match the order in
    // menuItems().
    const std::function<void()>& action = index == 0 ? m_actions.apply : m_actions.favorite;
    if (action)
        action();
}

void VideoFilterTile::mousePressEvent(QMouseEvent* event)
{
    m_doubleClicked = false;
    event->accept();
}

void VideoFilterTile::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a double click is not a selection.
    if (event->button() == Qt::LeftButton && !m_doubleClicked && rect().contains(event->position().toPoint())
        && m_actions.select)
        m_actions.select();
    m_doubleClicked = false;
}

// Qt sends press, release, double click, release. The first release has already selected the tile,
// this handler applies the filter, and the flag makes the last release do nothing but clear it.
void VideoFilterTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_doubleClicked = true;
    if (m_actions.apply)
        m_actions.apply();
}

void VideoFilterTile::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const QStringList items = menuItems();
    for (int i = 0; i < items.size(); ++i)
        menu.addAction(items.at(i), this, [this, i] { runMenuItem(i); });
    menu.exec(event->globalPos());
}

void VideoFilterTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 1.5 pen, so the selection outline stays inside the face: a 100 wide
    // face gets a path from 0.75 to 99.25 and a stroke from 0 to 100.
    const QRectF face = QRectF(m_face->geometry()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(face, 8, 8);
    p.fillPath(path, ZODColor::bgLift());
    if (m_selected)
        p.strokePath(path, QPen(ZODColor::accent(), 1.5));
}

} // namespace oryn
