#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace oryn {

/// The editor's keyboard reference: a fixed cheat sheet of shortcut rows in
/// titled groups, in two columns. The text is static: keys the user remapped
/// are not reflected. "Done" dismisses; "Customize…" opens the shortcut
/// remapper when one is given and is disabled otherwise.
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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPushButton* m_done = nullptr;
    QPushButton* m_customize = nullptr;
};

} // namespace oryn
