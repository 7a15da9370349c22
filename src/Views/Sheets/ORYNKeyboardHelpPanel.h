#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace oryn {

/// The editor's keyboard reference: a fixed cheat sheet of shortcut rows in
/// titled groups, in two columns. The text is static: keys the user remapped
/// are not reflected. "Done" dismisses; "Customize…" opens the shortcut
/// remapper when one is given and is disabled otherwise.
///
/// The rows are one painted list placed once per width, not a widget per key cap
/// and description: 140 rows of labels took over 100 ms to build, polish and lay
/// out, in one turn, each time the sheet opened.
class ORYNKeyboardHelpPanel : public QWidget {
    Q_OBJECT
public:
    struct ShortcutGroup {
        QString title;
        /// Key text, then what it does; key texts are unique within a group.
        QList<QPair<QString, QString>> shortcuts;
    };
    /// The groups in display order: the first three fill the left column.
    static QList<ShortcutGroup> groups();

    explicit ORYNKeyboardHelpPanel(std::function<void()> dismiss, std::function<void()> openRemapper = {},
                                   QWidget* parent = nullptr);
    QPushButton* doneButton() const { return m_done; }
    QPushButton* customizeButton() const { return m_customize; }

    /// Where one shortcut row is drawn, in the scrolled list's coordinates.
    struct RowPlacement {
        QString key;
        QString description;
        QRect cap;
        /// The key text at its own width, inside the cap.
        QRect keyText;
        /// The box the description wraps in.
        QRect descriptionText;
    };
    /// Every row as the list draws it at its current width, in display order.
    QList<RowPlacement> rowPlacements() const;
    /// The scrolled list's size: every row lies inside it.
    QSize listSize() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class RowList;
    RowList* m_list = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_customize = nullptr;
};

} // namespace oryn
