/*
 * Shows a clickable header above a list of item rows. The constructor, and setSelection() when
 * something changed, call buildRows(), which filters the full item list by the query and makes new
 * row widgets. toggle() only shows or hides their container, so rows can be rebuilt while the
 * group is collapsed and appear up to date when it opens.
 */
#include "Views/Editor/Browser/ORYNSidebarGroup.h"

#include "Core/Style/ORYNType.h"
#include "Media/Browser/SidebarCatalog.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Browser/ORYNSidebarItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oryn {

ORYNSidebarGroup::ORYNSidebarGroup(const QString& title, const QString&, const QStringList& items,
                                   const QString& selectedItem, const QString& searchQuery,
                                   std::function<void(const QString&)> onItemTap,
                                   std::function<void(const QString&)> onItemInsert, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_items(items)
    , m_selected(selectedItem)
    , m_query(searchQuery)
    , m_onItemTap(std::move(onItemTap))
    , m_onItemInsert(std::move(onItemInsert))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new ClickArea([this] { toggle(); }, this);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(12, 12, 12, 4);
    head->setSpacing(4);
    const QColor chevronColor = QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    m_chevron = new SymbolView(QStringLiteral("chevron.right"), 8, chevronColor, m_header);
    m_chevron->setFixedWidth(10);
    // A right-pointing chevron turned by 90 degrees points down, matching m_expanded, which starts
    // true; toggle() keeps the two in step.
    m_chevron->setRotation(90);
    head->addWidget(m_chevron);
    auto* label = new QLabel(title.toUpper(), m_header);
    label->setTextFormat(Qt::PlainText);
    QFont f = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    label->setFont(f);
    PanelKit::styleBox(
        label, {.text = PanelKit::SheetColour::rgb(QColor(97, 97, 97)), .fill = PanelKit::SheetColour::transparent()});
    head->addWidget(label);
    head->addStretch(1);
    column->addWidget(m_header);

    m_rows = new QWidget(this);
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Needs m_rows to have its layout already, since buildRows() fetches it from there.
    buildRows();
    column->addWidget(m_rows);
}

void ORYNSidebarGroup::setSelection(const QString& selectedItem, const QString& searchQuery)
{
    if (selectedItem == m_selected && searchQuery == m_query)
        return;
    m_selected = selectedItem;
    m_query = searchQuery;
    buildRows();
}

void ORYNSidebarGroup::buildRows()
{
    QLayout* rows = m_rows->layout();
    // takeAt() hands over the layout item but not its widget, so each is freed separately. The
    // widget goes through deleteLater() because this may run from a row's own click handler.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QString& name : SidebarCatalog::filteredItems(m_items, m_query)) {
        std::function<void()> insert;
        // The closure holds copies of the callback and the name, so it does not reach back into
        // the group. Without a callback, insert stays empty and the row receives an empty
        // function.
        if (m_onItemInsert)
            insert = [onInsert = m_onItemInsert, name] { onInsert(name); };
        rows->addWidget(new ORYNSidebarItem(
            name, name == m_selected, m_query,
            [onTap = m_onItemTap, name] {
                if (onTap)
                    onTap(name);
            },
            insert, m_rows));
    }
}

void ORYNSidebarGroup::toggle()
{
    m_expanded = !m_expanded;
    m_chevron->setRotation(m_expanded ? 90 : 0);
    m_rows->setVisible(m_expanded);
}

QList<ORYNSidebarItem*> ORYNSidebarGroup::rows() const
{
    QList<ORYNSidebarItem*> out;
    if (!m_expanded)
        return out;
    // Rows replaced by buildRows() remain children until their deferred deletion, so hidden ones
    // are skipped to avoid returning widgets about to vanish.
    for (ORYNSidebarItem* r : m_rows->findChildren<ORYNSidebarItem*>(Qt::FindDirectChildrenOnly))
        if (!r->isHidden())
            out.append(r);
    return out;
}

} // namespace oryn
