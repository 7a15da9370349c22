#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oryn {

/// The floating "Find & Replace Title Text" panel: a find field bound to the
/// window's search text, a live count of the titles that hold it, a replacement
/// field, "Case Sensitive", and Replace / Replace All. It changes nothing itself:
/// the editor replaces, as one undo step. The replacement and the case box start
/// afresh at every showing; the find text is the window's.
class ORYNFindReplacePanel : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        /// The number of titles holding the text (matching case when asked).
        std::function<qsizetype(const QString& find, bool caseSensitive)> matchCount;
        std::function<void(const QString& find, const QString& replacement, bool all, bool caseSensitive)> onReplace;
        std::function<void()> onDismiss;
    };

    ORYNFindReplacePanel(Binding<QString> findText, Callbacks callbacks, QWidget* parent = nullptr);

    /// Recounts (the timeline or the find text changed).
    void refresh();
    /// The replace action: nothing for an empty find text.
    void replace(bool all);

    QLineEdit* findField() const { return m_find; }
    QLineEdit* replaceField() const { return m_replace; }
    QLabel* countBadge() const { return m_badge; }
    QCheckBox* caseBox() const { return m_case; }
    QPushButton* replaceButton() const { return m_replaceOne; }
    QPushButton* replaceAllButton() const { return m_replaceAll; }
    qsizetype matchCount() const { return m_count; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sync();

    Binding<QString> m_findText;
    Callbacks m_callbacks;
    qsizetype m_count = 0;
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QLabel* m_badge;
    QCheckBox* m_case;
    QPushButton* m_replaceOne;
    QPushButton* m_replaceAll;
};

} // namespace oryn
