#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

/// The sheet that asks before an AI edit removes most of the programme. It names
/// what would go (the clips removed and cut short, and how many seconds of the
/// programme's) and reports the answer: each button calls its callback once and
/// does nothing else; its host applies or drops the edit and closes the sheet.
/// Cancel is the default answer; Remove never takes Return.
class ORYNAIRemovalConfirmationSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    /// Clip names listed per group before the rest are counted.
    static constexpr qsizetype kListedClips = 6;

    /// What the sheet says, as plain text.
    struct Contents {
        /// The edit, as its undo step is named ("Trim to Duration").
        QString editName;
        /// "Trim to Duration would remove 6.0 s of the programme's 8.0 s."
        QString summary;
        QStringList removed;
        QStringList shortened;
    };

    ORYNAIRemovalConfirmationSheet(Contents contents, std::function<void()> onRemove, std::function<void()> onCancel,
                                   QWidget* parent = nullptr);

    /// Shows other contents (a newer question replaced the one shown).
    void setContents(const Contents& contents);

    QPushButton* removeButton() const { return m_remove; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The lines that name the clips, as shown.
    QStringList clipLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onRemove;
    std::function<void()> m_onCancel;
    QPushButton* m_remove = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_removed = nullptr;
    QLabel* m_shortened = nullptr;
};

} // namespace oryn
