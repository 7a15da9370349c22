#pragma once

#include "Core/Models/Review/ReviewComment.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace oryn {

/// The callbacks of one comment row; each menu item calls only its own.
struct CommentRowActions {
    std::function<void()> onJump;
    std::function<void()> onResolve;
    std::function<void()> onReopen;
    std::function<void()> onDelete;
    std::function<void()> onToggleExpand;
    std::function<void()> onReply;
};

/// One review comment in the collaboration list: a summary (priority dot, author,
/// timecode, "Resolved" badge, text cut to two lines) that a click expands to the
/// replies and a reply field, and a menu with jump, resolve or reopen, and delete.
/// It keeps no state: the panel rebuilds it with the expansion and the shared reply
/// draft. Texts are plain text.
class CommentRow : public QWidget {
    Q_OBJECT
public:
    CommentRow(const ReviewComment& comment, bool expanded, QString* replyDraft, CommentRowActions actions,
               QWidget* parent = nullptr);

    const QString& commentID() const { return m_comment.id; }
    /// The menu's item titles, in order ("" for the divider).
    QStringList menuTitles() const;
    /// Runs the menu item with this title.
    void trigger(const QString& title);
    QLineEdit* replyField() const { return m_replyField; }
    QPushButton* replyButton() const { return m_replyButton; }

    static QColor priorityColor(ReviewCommentPriority priority);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildSummary(const ReviewComment& comment, bool expanded);
    QLabel* summaryText(const ReviewComment& comment, bool expanded);
    QToolButton* buildMenuButton();
    QHBoxLayout* replyLine(const ReviewCommentReply& reply);
    QHBoxLayout* buildReplyInput(QString* replyDraft);
    ReviewComment m_comment;
    bool m_expanded = false;
    CommentRowActions m_actions;
    QLineEdit* m_replyField = nullptr;
    QPushButton* m_replyButton = nullptr;
    QWidget* m_summary = nullptr;
};

} // namespace oryn
