#include "Views/Panels/Audio/RolesEditor/ORYNRolesEditorPanel.h"

#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ColorDot.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QToolButton* symbolButton(const QString& symbol, const QColor& color, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, 12, color, 2)));
    b->setIconSize(QSize(12, 12));
    PanelKit::styleLook(b, {.normal = {.edge = PanelKit::SheetEdge::nothing(), .padding = 0}});
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QWidget* caption(const QString& text, QWidget* parent, int top)
{
    auto* w = new QWidget(parent);
    auto* l = Kit::row(w, QMargins(12, top, 12, 4));
    l->addWidget(Kit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textDisabled(), false, w));
    return w;
}

} // namespace

ORYNRolesEditorPanel::ORYNRolesEditorPanel(QStringList customRoles, std::function<void(const QString&)> onAdd,
                                           std::function<void(const QString&)> onDelete,
                                           std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_custom(std::move(customRoles))
    , m_onAdd(std::move(onAdd))
    , m_onDelete(std::move(onDelete))
    , m_onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("ORYNRolesEditorPanel"));
    setFixedWidth(240);
    setStyleSheet(Kit::controlStyleSheet(11));
    auto* col = Kit::column(this);
    QHBoxLayout* headRow = nullptr;
    QWidget* head = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &headRow, ZODColor::bgDeep());
    headRow->addWidget(new SymbolView(QStringLiteral("person.2.badge.gearshape"), 12, ZODColor::accent(), head));
    headRow->addWidget(
        Kit::label(QStringLiteral("Roles Editor"), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, head));
    headRow->addStretch(1);
    QToolButton* close = symbolButton(QStringLiteral("xmark"), ZODColor::textDisabled(), head);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
    });
    headRow->addWidget(close);
    col->addWidget(head);
    col->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3 * 0.3), this));

    auto* listHost = new QWidget(this);
    m_list = Kit::column(listHost, QMargins(0, 0, 0, 8), 4);
    QScrollArea* scroll = Kit::scrollArea(listHost, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(200);
    col->addWidget(scroll);
    col->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3 * 0.3), this));

    auto* addRow = new QWidget(this);
    auto* add = Kit::row(addRow, QMargins(12, 8, 12, 8), 8);
    m_field = new QLineEdit(addRow);
    m_field->setPlaceholderText(QStringLiteral("New role name\u2026"));
    m_field->setFrame(false);
    connect(m_field, &QLineEdit::returnPressed, this, &ORYNRolesEditorPanel::addRole);
    connect(m_field, &QLineEdit::textChanged, this, &ORYNRolesEditorPanel::syncAdd);
    add->addWidget(m_field, 1);
    auto* addButton = symbolButton(QStringLiteral("plus.circle.fill"), ZODColor::accent(), addRow);
    addButton->setObjectName(QStringLiteral("add"));
    m_add = addButton;
    connect(addButton, &QToolButton::clicked, this, &ORYNRolesEditorPanel::addRole);
    add->addWidget(addButton);
    col->addWidget(addRow);
    rebuild();
    syncAdd();
}

QColor ORYNRolesEditorPanel::roleColor(const QString& role)
{
    if (role == QLatin1String("dialogue"))
        return ZODColor::accent();
    if (role == QLatin1String("broll"))
        return ZODColor::green();
    if (role == QLatin1String("music"))
        return ZODColor::aiPurple();
    if (role == QLatin1String("sfx"))
        return ZODColor::orange();
    if (role == QLatin1String("title"))
        return ZODColor::aiMag();
    return ZODColor::textSecondary();
}

void ORYNRolesEditorPanel::setCustomRoles(QStringList roles)
{
    if (roles == m_custom)
        return;
    m_custom = std::move(roles);
    rebuild();
}

QAbstractButton* ORYNRolesEditorPanel::deleteButton(const QString& role) const
{
    for (auto* b : findChildren<QAbstractButton*>())
        if (b->objectName() == QStringLiteral("delete:") + role)
            return b;
    return nullptr;
}

void ORYNRolesEditorPanel::addRole()
{
    const QString name = CustomRoleStore::trimmedSpacesAndTabs(m_field->text());
    if (name.isEmpty())
        return;
    if (m_onAdd)
        m_onAdd(name);
    m_field->clear();
}

void ORYNRolesEditorPanel::syncAdd()
{
    const bool ok = !CustomRoleStore::trimmedSpacesAndTabs(m_field->text()).isEmpty();
    m_add->setEnabled(ok);
    static_cast<QToolButton*>(m_add)->setIcon(QIcon(OrynSymbols::pixmap(
        QStringLiteral("plus.circle.fill"), 12, ok ? ZODColor::accent() : ZODColor::textDisabled(), 2)));
}

void ORYNRolesEditorPanel::rebuild()
{
    Kit::clear(m_list);
    const auto roleRow = [&](const QString& role, bool builtIn) {
        auto* w = new QWidget(m_list->parentWidget());
        auto* r = Kit::row(w, QMargins(12, 4, 12, 4), 8);
        r->addWidget(new ColorDot(builtIn ? roleColor(role) : ZODColor::textDisabled(), 8, w));
        r->addWidget(Kit::label(AudioInspectorRules::roleName(role), 11, ORYNFontWeight::regular,
                                builtIn ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, w),
                     1);
        if (builtIn) {
            r->addWidget(Kit::label(QStringLiteral("Built-in"), 10, ORYNFontWeight::regular, ZODColor::textDisabled(),
                                    false, w));
        } else {
            QToolButton* del = symbolButton(QStringLiteral("minus.circle.fill"),
                                            ZODColor::withOpacity(ZODColor::destructive(), 0.7), w);
            del->setObjectName(QStringLiteral("delete:") + role);
            connect(del, &QToolButton::clicked, this, [this, role] {
                if (m_onDelete)
                    m_onDelete(role);
            });
            r->addWidget(del);
        }
        m_list->addWidget(w);
    };
    m_list->addWidget(caption(QStringLiteral("BUILT-IN"), m_list->parentWidget(), 8));
    for (const QString& role : CustomRoleStore::builtInRoles())
        roleRow(role, true);
    if (!m_custom.isEmpty()) {
        auto* rule = new QWidget(m_list->parentWidget());
        Kit::row(rule, QMargins(12, 4, 12, 4))
            ->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::textPrimary(), 0.2 * 0.3), rule));
        m_list->addWidget(rule);
        m_list->addWidget(caption(QStringLiteral("CUSTOM"), m_list->parentWidget(), 0));
        for (const QString& role : m_custom)
            roleRow(role, false);
    }
    m_list->parentWidget()->adjustSize();
    adjustSize();
}

void ORYNRolesEditorPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 12, 12);
    p.fillPath(shape, ZODColor::bgHover());
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.08), 0.5));
    p.drawPath(shape);
}

} // namespace oryn
