#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace oryn {

class ORYNSidebarItem;
class SymbolView;

/// One collapsible sidebar group: a header with a chevron and the upper-cased
/// title, and while expanded one row per item that contains the search query.
/// Starts expanded; the expansion is the group's own state.
class ORYNSidebarGroup : public QWidget {
    Q_OBJECT
public:
    ORYNSidebarGroup(const QString& title, const QString& icon, const QStringList& items, const QString& selectedItem,
                     const QString& searchQuery, std::function<void(const QString&)> onItemTap,
                     std::function<void(const QString&)> onItemInsert, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    /// New selection and search: the rows are rebuilt, the expansion stays.
    void setSelection(const QString& selectedItem, const QString& searchQuery);
    bool expanded() const { return m_expanded; }
    void toggle();
    /// The rows shown now (none while collapsed).
    QList<ORYNSidebarItem*> rows() const;
    QWidget* header() const { return m_header; }

private:
    void buildRows();

    QString m_title;
    QStringList m_items;
    QString m_selected;
    QString m_query;
    std::function<void(const QString&)> m_onItemTap;
    std::function<void(const QString&)> m_onItemInsert;
    bool m_expanded = true;
    QWidget* m_header;
    SymbolView* m_chevron;
    QWidget* m_rows;
};

} // namespace oryn
