/*
 * Shows a round floating button that unfolds a column of action rows taken from the activity log.
 * A press on the button first refetches the actions and rebuilds the rows, then flips the expanded
 * state. A press on a row hands its command string to the callback and folds the menu. Folding
 * hides the menu widget and resizes the whole widget to what is left, so its size changes with its
 * state. The two button classes paint themselves: the main one from a cached picture, the rows
 * afresh each time.
 */
#include "App/HubFeatures/UI/ORYNQuickActionFAB.h"

#include "App/HubFeatures/HabitTracker.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace oryn {

namespace {

constexpr int kMenuSize = 6;

/// The round main button, with its drop shadow painted beneath it.
class FabButton : public QAbstractButton {
public:
    explicit FabButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(ORYNQuickActionFAB::kButtonSize, ORYNQuickActionFAB::kButtonSize);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Quick actions — adapts to your most-used commands"));
        setAccessibleName(QStringLiteral("Quick Actions"));
    }
    // A plain field that schedules no repaint, so whoever changes it must call update()
    // afterwards, as setExpanded() does.
    QString symbol = QStringLiteral("sparkles");

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The button floats over the window, so it is drawn again with every
        // redraw beneath it: its soft shadow is drawn once into a picture.
        const qreal dpr = devicePixelRatioF();
        // Colours are fetched on each paint and compared with those in the picture, so a changed
        // palette shows at the next repaint.
        const QColor fill = ZODColor::primary();
        const QColor ink = ZODColor::ink6();
        if (m_drawn.isNull() || m_drawn.devicePixelRatio() != dpr || m_drawnFill != fill || m_drawnInk != ink
            || m_drawnSymbol != symbol) {
            // The picture is sized in device pixels and then given the ratio, so the painter below
            // keeps using logical units. At a ratio of 1.5 the 36 × 36 button gets a 54 × 54
            // picture.
            m_drawn = QPixmap((QSizeF(size()) * dpr).toSize());
            m_drawn.setDevicePixelRatio(dpr);
            m_drawn.fill(Qt::transparent);
            QPainter p(&m_drawn);
            p.setRenderHint(QPainter::Antialiasing);
            // With a 36 px box the circle is 28 px wide. It leaves 4 px at the sides, 3 above and
            // 5 below, which holds the shadow: its widest ring ends at 3 + 28 + 1 + 2 = 34.
            const double d = ORYNQuickActionFAB::kButtonSize - 8;
            const QRectF circle(4, 3, d, d);
            // Four faint ellipses are stacked from widest to narrowest, each with alpha 22, so the
            // overlap darkens towards the circle and the edge fades out.
            for (int i = 4; i > 0; --i) { // a soft shadow, 1 down
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, int(0.35 * 255 / 4)));
                p.drawEllipse(circle.translated(0, 1).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0));
            }
            p.setBrush(fill);
            p.drawEllipse(circle);
            OrynSymbols::paint(p, circle, symbol, 14, ink);
            m_drawnFill = fill;
            m_drawnInk = ink;
            m_drawnSymbol = symbol;
        }
        QPainter(this).drawPixmap(0, 0, m_drawn);
    }

private:
    QPixmap m_drawn;
    QColor m_drawnFill;
    QColor m_drawnInk;
    QString m_drawnSymbol;
};

/// One menu row: label, use count, the action's symbol in a small circle, on a capsule.
class FabRow : public QAbstractButton {
public:
    FabRow(HabitAction action, QWidget* parent)
        : QAbstractButton(parent)
        , m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(m_action.displayLabel);
        const QFontMetrics label(ORYNType::systemFont(11, ORYNFontWeight::semibold));
        const QFontMetrics count(ORYNType::systemFont(9, ORYNFontWeight::semibold));
        // Left padding, label, gap, symbol circle and right padding, in the order paintEvent()
        // lays them out; change both together. A 70 px label with a 20 px count gives 122 + 28 =
        // 150, and the circle then ends 4 px inside the capsule.
        int width = 12 + label.horizontalAdvance(m_action.displayLabel) + 8 + 28 + 4;
        if (m_action.useCount >= 1)
            width += count.horizontalAdvance(countText()) + 8;
        // The extra 8 px leaves 4 on each side of the capsule; the extra 6 leaves 2 above and 4
        // below, where the shadow shifted down by 2 needs room.
        setFixedSize(width + 8, 36 + 6);
    }
    QString countText() const { return QString::number(m_action.useCount) + QStringLiteral("×"); }
    const HabitAction& action() const { return m_action; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule(4, 2, width() - 8, 36);
        QPainterPath shadow;
        shadow.addRoundedRect(capsule.translated(0, 2), 18, 18);
        p.fillPath(shadow, QColor(0, 0, 0, int(0.3 * 255)));
        QPainterPath path;
        path.addRoundedRect(capsule, 18, 18);
        p.fillPath(path, ZODColor::ink2());
        p.setPen(QPen(ZODColor::ink4(), 1));
        p.drawPath(path);
        double x = capsule.left() + 12;
        const QFont labelFont = ORYNType::systemFont(11, ORYNFontWeight::semibold);
        p.setFont(labelFont);
        p.setPen(ZODColor::ink6());
        const double labelWidth = QFontMetricsF(labelFont).horizontalAdvance(m_action.displayLabel);
        p.drawText(QRectF(x, capsule.top(), labelWidth + 1, capsule.height()), Qt::AlignVCenter, m_action.displayLabel);
        x += labelWidth + 8;
        // Must stay the same test as in the constructor, or the row's width would not match what
        // is drawn.
        if (m_action.useCount >= 1) {
            const QFont countFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
            p.setFont(countFont);
            p.setPen(ZODColor::ink5());
            const double w = QFontMetricsF(countFont).horizontalAdvance(countText());
            p.drawText(QRectF(x, capsule.top(), w + 1, capsule.height()), Qt::AlignVCenter, countText());
            x += w + 8;
        }
        const QRectF dot(x, capsule.top() + 4, 28, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::ink2().lighter(130));
        p.drawEllipse(dot);
        OrynSymbols::paint(p, dot, m_action.icon, 12, ZODColor::primary());
    }

private:
    HabitAction m_action;
};

} // namespace

ORYNQuickActionFAB::ORYNQuickActionFAB(ActivityCenter& activity, std::function<void(const QString&)> onCommand,
                                       QWidget* parent)
    : QWidget(parent)
    , m_activity(activity)
    , m_onCommand(std::move(onCommand))
{
    setObjectName(QStringLiteral("ORYNQuickActionFAB"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = PanelKit::column(this, {}, 8);
    m_menu = new QWidget(this);
    m_menuRows = PanelKit::column(m_menu, {}, 8);
    // A layout gives a hidden widget no space, so the folded size is that of the main button
    // alone.
    m_menu->hide();
    column->addWidget(m_menu, 0, Qt::AlignRight);
    auto* main = new FabButton(this);
    m_main = main;
    // Reloading comes first, so the menu unfolds with rows that already reflect the latest
    // entries.
    connect(main, &QAbstractButton::clicked, this, [this] {
        reload();
        setExpanded(!m_expanded);
    });
    column->addWidget(main, 0, Qt::AlignRight);
    reload();
}

QList<QAbstractButton*> ORYNQuickActionFAB::rows() const
{
    QList<QAbstractButton*> out;
    // Layout items that hold no widget, or one that is not a button, are skipped.
    for (int i = 0; i < m_menuRows->count(); ++i)
        if (auto* button = qobject_cast<QAbstractButton*>(m_menuRows->itemAt(i)->widget()))
            out.append(button);
    return out;
}

void ORYNQuickActionFAB::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

void ORYNQuickActionFAB::reload()
{
    m_actions = HabitTracker::menuActions(m_activity.entries(), kMenuSize);
    PanelKit::clear(m_menuRows);
    for (const HabitAction& action : std::as_const(m_actions)) {
        auto* row = new FabRow(action, m_menu);
        // Copied for the lambda, because the loop's reference into m_actions ends with the loop
        // while the row can be clicked much later.
        const QString command = action.aiCommand;
        connect(row, &QAbstractButton::clicked, this, [this, command] {
            if (m_onCommand)
                m_onCommand(command);
            setExpanded(false);
        });
        m_menuRows->addWidget(row, 0, Qt::AlignRight);
        // The layout leaves hidden widgets out of its size, so the row is shown before
        // adjustSize() measures the content.
        row->show();
    }
    adjustSize();
}

void ORYNQuickActionFAB::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_menu->setVisible(expanded);
    // The cast holds because the constructor assigns nothing but a FabButton to m_main.
    static_cast<FabButton*>(m_main)->symbol = expanded ? QStringLiteral("xmark") : QStringLiteral("sparkles");
    m_main->update();
    // The host's anchor places the new size with the bottom-right corner where it was.
    adjustSize();
}

} // namespace oryn
