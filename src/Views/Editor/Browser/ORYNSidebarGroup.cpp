#include "Views/Editor/Browser/ORYNSidebarGroup.h"

#include "Core/Style/ORYNType.h"
#include "Media/Browser/SidebarCatalog.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Browser/ORYNSidebarItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oryn {

namespace {
class GroupHeader : public QWidget {
public:
    GroupHeader(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
} // namespace

ORYNSidebarGroup::ORYNSidebarGroup(const QString& title, const QString&, const QStringList& items,
                                   const QString& selectedItem, const QString& searchQuery,
                                   std::function<void(const QString&)> onItemTap,
                                   std::function<void(const QString&)> onItemInsert, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new GroupHeader([this] { toggle(); }, this);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(12, 12, 12, 4);
    head->setSpacing(4);
    const QColor chevronColor = QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    m_chevron = new SymbolView(QStringLiteral("chevron.right"), 8, chevronColor, m_header);
    m_chevron->setFixedWidth(10);
    m_chevron->setRotation(90);
    head->addWidget(m_chevron);
    auto* label = new QLabel(title.toUpper(), m_header);
    label->setTextFormat(Qt::PlainText);
    QFont f = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgb(97,97,97); background: transparent;"));
    head->addWidget(label);
    head->addStretch(1);
    column->addWidget(m_header);

    m_rows = new QWidget(this);
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const QString& name : SidebarCatalog::filteredItems(items, searchQuery)) {
        std::function<void()> insert;
        if (onItemInsert)
            insert = [onItemInsert, name] { onItemInsert(name); };
        rows->addWidget(new ORYNSidebarItem(
            name, name == selectedItem, searchQuery,
            [onItemTap, name] {
                if (onItemTap)
                    onItemTap(name);
            },
            insert, m_rows));
    }
    column->addWidget(m_rows);
}

void ORYNSidebarGroup::toggle()
{
    m_expanded = !m_expanded;
    m_chevron->setRotation(m_expanded ? 90 : 0);
    m_rows->setVisible(m_expanded);
}

QList<ORYNSidebarItem*> ORYNSidebarGroup::rows() const
{
    if (!m_expanded)
        return {};
    return m_rows->findChildren<ORYNSidebarItem*>(Qt::FindDirectChildrenOnly);
}

} // namespace oryn
