#include "Views/Editor/Timeline/Panel/ORYNCompoundBreadcrumb.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QHBoxLayout>

namespace oryn {

ORYNCompoundBreadcrumb::ORYNCompoundBreadcrumb(QList<CompoundCrumb> crumbs, std::function<void(const QString&)> onTap,
                                               std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , m_crumbs(std::move(crumbs))
    , m_onTap(std::move(onTap))
    , m_onExit(std::move(onExit))
{
    setFixedHeight(22);
    PanelKit::fill(this, ZODColor::withOpacity(ZODColor::bgDeep(), 0.85));
    PanelKit::row(this);
    rebuild();
}

void ORYNCompoundBreadcrumb::setCrumbs(QList<CompoundCrumb> crumbs)
{
    if (crumbs == m_crumbs)
        return;
    m_crumbs = std::move(crumbs);
    rebuild();
}

void ORYNCompoundBreadcrumb::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    PanelKit::clear(row);
    m_buttons.clear();
    const auto separator = [] { return new SymbolView(QStringLiteral("chevron.right"), 9, ZODColor::textDisabled()); };
    PanelButtonLook exit;
    exit.symbol = QStringLiteral("chevron.left");
    exit.symbolSize = 9;
    exit.symbolColor = ZODColor::accent();
    exit.text = QStringLiteral("Exit");
    exit.textSize = 10;
    exit.weight = ORYNFontWeight::medium;
    exit.textColor = ZODColor::accent();
    m_exit = new PanelButton(exit, [this] {
        if (m_onExit)
            m_onExit();
    });
    m_exit->setToolTip(QStringLiteral("Exit compound clip (Ctrl+Alt+Shift+E)"));
    row->addWidget(m_exit);
    row->addWidget(separator());
    const std::optional<CompoundCrumb> last = m_crumbs.isEmpty() ? std::nullopt : std::optional(m_crumbs.last());
    for (const CompoundCrumb& crumb : m_crumbs) {
        const bool current = crumb == last;
        PanelButtonLook look;
        look.text = crumb.displayName;
        look.textSize = 10;
        look.weight = current ? ORYNFontWeight::semibold : ORYNFontWeight::regular;
        look.textColor = current ? ZODColor::textPrimary() : ZODColor::textSecondary();
        if (current)
            look.fill = ZODColor::bgHover();
        look.elideMiddle = true;
        auto* button = new PanelButton(look, [this, id = crumb.timelineId] {
            if (m_onTap)
                m_onTap(id);
        });
        button->setToolTip(QStringLiteral("Return to \"") + crumb.displayName + QStringLiteral("\""));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
        if (!current)
            row->addWidget(separator());
    }
    row->addStretch(1);
    auto* badge = new QWidget;
    auto* b = PanelKit::row(badge, {0, 0, 12, 0}, 4);
    b->addWidget(
        new SymbolView(QStringLiteral("rectangle.stack.fill"), 9, ZODColor::withOpacity(ZODColor::accent(), 0.7)));
    b->addWidget(PanelKit::label(QStringLiteral("Compound"), 9, ORYNFontWeight::regular, ZODColor::textDisabled()));
    row->addWidget(badge);
}

} // namespace oryn
