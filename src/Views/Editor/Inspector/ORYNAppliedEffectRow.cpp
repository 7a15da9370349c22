/*
 * Draws one effect as a rounded card: a header of buttons and, while expanded, a parameter editor
 * under it. A change of effect, hover or expansion is stored in a field and then passed through
 * sync(), which works out the look of the children again from those fields. Clicks on the check
 * box, the cross or the context menu do not touch m_effect; they call the functions in m_actions,
 * and the row shows the result once setEffect brings the changed effect. Expansion is decided by
 * the row itself.
 */
#include "Views/Editor/Inspector/ORYNAppliedEffectRow.h"

#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oryn {

namespace {

/// A borderless symbol button whose symbol and colour follow the row's state.
class AppliedRowSymbolButton : public QAbstractButton {
public:
    AppliedRowSymbolButton(double size, QWidget* parent)
        : QAbstractButton(parent)
        , m_size(size)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    void setLook(const QString& symbol, const QColor& color)
    {
        // sync() calls this on every hover change, so an unchanged look returns without a repaint.
        if (symbol == m_symbol && color == m_color)
            return;
        m_symbol = symbol;
        m_color = color;
        setAccessibleName(symbol);
        update();
    }
    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {int(m_size) + 6, int(m_size) + 6}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_symbol == u"checkmark.square.fill" || m_symbol == u"square") {
            // The check box is drawn here: the symbol set has no square glyphs.
            const QRectF box =
                QRectF(QPointF(), QSizeF(m_size, m_size)).translated((width() - m_size) / 2, (height() - m_size) / 2);
            // The inset is half the 1.2 pen width, so the hollow box has the same outer size as
            // the filled one.
            if (m_symbol == u"square") {
                p.setPen(QPen(m_color, 1.2));
                p.drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 2.5, 2.5);
                return;
            }
            p.setPen(Qt::NoPen);
            p.setBrush(m_color);
            p.drawRoundedRect(box, 2.5, 2.5);
            QPainterPath check;
            // The points are fractions of the box: at size 11 the tick goes from (2.64, 5.72) down
            // to (4.73, 7.92) and up to (8.58, 3.3), measured from the box corner.
            check.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
            check.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
            check.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
            return;
        }
        OrynSymbols::paint(p, QRectF(rect()), m_symbol, m_size, m_color);
    }

private:
    double m_size;
    QString m_symbol;
    QColor m_color;
};

// The cast is unchecked and holds only because m_check, m_expand and m_remove are all created as
// AppliedRowSymbolButton; the class has no Q_OBJECT, so qobject_cast cannot test for it.
AppliedRowSymbolButton* look(QAbstractButton* b)
{
    return static_cast<AppliedRowSymbolButton*>(b);
}

} // namespace

ORYNAppliedEffectRow::ORYNAppliedEffectRow(const Effect& effect, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_effect(effect)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("appliedEffectRow"));
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    auto* grip = new SymbolView(QStringLiteral("line.3.horizontal"), 9,
                                ZODColor::withOpacity(ZODColor::textDisabled(), 0.5), m_header);
    // ORYNAppliedEffectsStack finds the drag handle by this name and reaches the row through two
    // parents, so the grip has to stay a direct child of m_header, and m_header of the row.
    grip->setObjectName(QStringLiteral("grip"));
    grip->setFixedWidth(12);
    grip->setCursor(Qt::OpenHandCursor);
    row->addWidget(grip);
    m_check = new AppliedRowSymbolButton(11, m_header);
    m_check->setObjectName(QStringLiteral("checkBox"));
    connect(m_check, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the action is tested first.
        if (m_actions.onToggle)
            m_actions.onToggle();
    });
    row->addWidget(m_check);
    m_typeSymbol = new SymbolView(QStringLiteral("sparkles"), 10, ZODColor::textSecondary(), m_header);
    row->addWidget(m_typeSymbol);
    m_title = inspectorText(QString(), 11, ZODColor::textPrimary(), m_header, ORYNFontWeight::medium);
    // Ignored keeps a long title from widening the row; the label takes the width left over, and
    // the tooltip set in sync() holds the full title.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    m_expand = new AppliedRowSymbolButton(8, m_header);
    m_expand->setObjectName(QStringLiteral("expandButton"));
    connect(m_expand, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    row->addWidget(m_expand);
    m_remove = new AppliedRowSymbolButton(9, m_header);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    m_remove->setToolTip(QStringLiteral("Remove Effect"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onRemove)
            m_actions.onRemove();
    });
    row->addWidget(m_remove);
    column->addWidget(m_header);
    sync();
}

QAbstractButton* ORYNAppliedEffectRow::checkBox() const
{
    return m_check;
}

QAbstractButton* ORYNAppliedEffectRow::expandButton() const
{
    return m_expand;
}

QAbstractButton* ORYNAppliedEffectRow::removeButton() const
{
    return m_remove;
}

QString ORYNAppliedEffectRow::typeSymbol() const
{
    return m_typeSymbol->symbol();
}

// contextMenuEvent reads these by position, 0 to toggle and 1 to remove, so the order matters.
QStringList ORYNAppliedEffectRow::menuTitles() const
{
    return {m_effect.enabled ? QStringLiteral("Disable") : QStringLiteral("Enable"), QStringLiteral("Remove")};
}

void ORYNAppliedEffectRow::setEffect(const Effect& effect)
{
    m_effect = effect;
    sync();
}

void ORYNAppliedEffectRow::setExpanded(bool expanded)
{
    // A request to expand a type that is not editable turns into false, so on a collapsed row it
    // ends at the test below.
    expanded = expanded && EffectsCatalogue::isEditableType(m_effect.type);
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    sync();
}

void ORYNAppliedEffectRow::sync()
{
    const bool editable = EffectsCatalogue::isEditableType(m_effect.type);
    // setEffect may bring a type without an editor while the row is open; collapsing here, before
    // the chevron and the editor are handled, lets both follow.
    if (!editable)
        m_expanded = false;
    look(m_check)->setLook(m_effect.enabled ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                           m_effect.enabled ? ZODColor::accent() : ZODColor::textDisabled());
    m_check->setToolTip(m_effect.enabled ? QStringLiteral("Disable Effect") : QStringLiteral("Enable Effect"));
    const bool transition = EffectsCatalogue::isTransitionType(m_effect.type);
    m_typeSymbol->setSymbol(transition ? QStringLiteral("rectangle.split.2x1") : QStringLiteral("sparkles"));
    m_typeSymbol->setColor(transition ? ZODColor::accent() : ZODColor::textSecondary());
    const QString title = EffectsCatalogue::rowTitle(m_effect.type);
    m_title->setText(title);
    m_title->setToolTip(title);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, m_effect.enabled ? ZODColor::textPrimary() : ZODColor::textDisabled());
    m_title->setPalette(palette);
    m_expand->setVisible(editable);
    look(m_expand)->setLook(m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                            ZODColor::textSecondary());
    m_expand->setToolTip(m_expanded ? QStringLiteral("Hide Parameters") : QStringLiteral("Show Parameters"));
    look(m_remove)->setLook(QStringLiteral("xmark"), m_hovered ? ZODColor::textPrimary() : ZODColor::textDisabled());
    // The editor exists only while the row is expanded: it is made on opening, destroyed on
    // closing, and otherwise handed the current effect so that its values keep up.
    if (m_expanded && !m_editor) {
        m_editor = new ORYNEffectParamEditor(m_effect, m_actions.onUpdateEffect, this);
        // The left margin of 28 lines the editor up with the check box: header margin 8, grip 12,
        // spacing 8.
        m_editor->setContentsMargins(28, 0, 8, 8);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_editor);
    } else if (!m_expanded && m_editor) {
        // m_editor is a QPointer and turns null by itself here, so the next opening builds a new
        // editor.
        delete m_editor;
    } else if (m_editor) {
        m_editor->setEffect(m_effect);
    }
    updateGeometry();
    update();
}

void ORYNAppliedEffectRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, m_hovered ? ZODColor::bgHover() : ZODColor::withOpacity(ZODColor::bgDeep(), 0.55));
}

void ORYNAppliedEffectRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    // A repaint alone would not do: the cross takes its colour from m_hovered in sync().
    sync();
}

void ORYNAppliedEffectRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    sync();
}

void ORYNAppliedEffectRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const QStringList titles = menuTitles();
    QAction* toggle = menu.addAction(titles[0]);
    QAction* remove = menu.addAction(titles[1]);
    // exec() blocks until the menu closes and returns null when it is dismissed, which matches
    // neither action.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == toggle && m_actions.onToggle)
        m_actions.onToggle();
    else if (chosen == remove && m_actions.onRemove)
        m_actions.onRemove();
}

} // namespace oryn
