#pragma once

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <functional>

namespace oryn {

/// A vertical grid of equal cells that builds a cell's widget only when the cell
/// scrolls into view, so a browser of thousands of assets creates a screenful of
/// tiles. Columns share the width (flexible columns, fixed spacing); every cell
/// of one grid has the same height, which may depend on the column width.
///
/// setItems() keeps the widget of a key that stays and refreshes it in place
/// (its hover state and any gesture in flight survive a selection change);
/// widgets of keys that go are deleted later, never inside their own event.
class LazyTileGrid : public QScrollArea {
    Q_OBJECT
public:
    struct Geometry {
        int columns = 1;
        int columnSpacing = 4;
        int rowSpacing = 4;
        QMargins margins{8, 8, 8, 8};
        /// Cell height for a column width.
        std::function<int(int columnWidth)> cellHeight = [](int) { return 40; };
    };
    using Create = std::function<QWidget*(int index, QWidget* parent)>;
    using Update = std::function<void(QWidget* widget, int index)>;

    explicit LazyTileGrid(QWidget* parent = nullptr);

    /// Replaces the cells: `keys` identify them in order.
    void setItems(const Geometry& geometry, const QStringList& keys, Create create, Update update);
    /// Refreshes every built cell in place.
    void refreshBuilt();
    /// Drops every built cell (the cells change kind), so the next setItems() builds afresh.
    void clearBuilt();

    int count() const { return int(m_keys.size()); }
    /// The built widget of a key (none while its cell is off screen).
    QWidget* widgetFor(const QString& key) const { return m_built.value(key); }
    /// The cell's rectangle in content coordinates.
    QRect cellRect(int index) const;
    int builtCount() const { return int(m_built.size()); }
    /// Scrolls so that the cell is visible (and therefore built).
    void revealCell(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void buildVisible();
    int columnWidth() const;

    Geometry m_geometry;
    QStringList m_keys;
    Create m_create;
    Update m_update;
    QWidget* m_content;
    QHash<QString, QPointer<QWidget>> m_built;
};

} // namespace oryn
