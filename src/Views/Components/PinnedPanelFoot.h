#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <Qt>

class QBoxLayout;
class QWidget;

namespace oryn {

/// Keeps a panel's action bar (the panel kit's, at the foot of its column) in sight
/// while the rest of the panel scrolls: pinned, the bar leaves the panel's layout
/// for `holder` (the frame around the scroll area), which places it under the area;
/// released, it goes back to its place in the layout. While it is pinned the panel
/// is height() shorter (its holder sees to that), or, where the bar keeps its place,
/// an empty stand-in of the bar's size holds its room in the column, so the panel's
/// layout is as it was and its holder lays the bar over that room.
class PinnedPanelFoot {
public:
    enum class Room { givenUp, kept };

    /// The bar of buttons that ends `content`'s column (the kit's action bar, a row
    /// of the panel's own as short as one, or a button alone); null otherwise.
    static QWidget* footOf(const QWidget* content);
    /// The height `content` needs when only its empty space (stretches, spacers, lists
    /// that scroll themselves) gives way; no more than its size hint.
    static int leastHeight(const QWidget* content);

    PinnedPanelFoot(QWidget* content, QWidget* holder, Room room = Room::givenUp);
    ~PinnedPanelFoot();

    bool canPin() const { return m_foot && m_column; }
    bool isPinned() const { return m_pinned; }
    QWidget* foot() const { return m_foot; }
    /// The height the pinned bar takes under the area; 0 while it is in the panel.
    int height() const;
    void setPinned(bool pinned);
    /// While pinned with its room kept, the stand-in in the panel where the bar was.
    QWidget* standIn() const { return m_standIn; }
    /// The panel's spacing above the bar.
    int spacingBefore() const { return m_spacingBefore; }

private:
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_holder;
    QPointer<QWidget> m_foot;
    QPointer<QBoxLayout> m_column;
    Room m_room;
    QPointer<QWidget> m_standIn;
    int m_index = -1;
    int m_stretch = 0;
    Qt::Alignment m_alignment;
    int m_spacingBefore = 0;
    QString m_ownStyle;
    bool m_pinned = false;
};

} // namespace oryn
