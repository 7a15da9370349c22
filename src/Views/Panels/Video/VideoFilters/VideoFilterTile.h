#pragma once

#include "Core/Models/Effects/VideoFilter.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

class SymbolView;

/// One catalogue entry in the video filters grid: its face (icon, applied mark),
/// name and favourite heart. A click selects, a double click applies (and is not
/// taken as a selection), the context menu applies or toggles the favourite.
class VideoFilterTile : public QWidget {
public:
    struct Actions {
        std::function<void()> select;
        std::function<void()> favorite;
        std::function<void()> apply;
    };
    VideoFilterTile(Actions actions, QWidget* parent = nullptr);

    void show(const VideoFilter& filter, bool selected);
    const VideoFilter& filter() const { return m_filter; }
    QPushButton* heart() const { return m_heart; }
    /// The context menu's items as they read now, in order.
    QStringList menuItems() const;
    /// Runs the context menu item at `index`.
    void runMenuItem(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Actions m_actions;
    VideoFilter m_filter;
    bool m_selected = false;
    bool m_doubleClicked = false;
    QWidget* m_face = nullptr;
    SymbolView* m_icon = nullptr;
    SymbolView* m_check = nullptr;
    QLabel* m_name = nullptr;
    QPushButton* m_heart = nullptr;
};

} // namespace oryn
