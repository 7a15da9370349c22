#pragma once

#include "Core/Models/Review/ReviewCommentPriority.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ReviewCommentStore;
class SyncCoalescer;

/// The collaboration panel: review comments pinned to the playhead frame of the
/// open timeline, filtered by resolved state, with replies, jump, resolve or
/// reopen and delete. A thin view over the session's ReviewCommentStore (which
/// outlives the panel and syncs with the review service); it shows the sync's
/// status and each refused change with "Keep theirs" and "Apply mine again".
class ORYNCollaborationPanel : public QWidget {
    Q_OBJECT
public:
    /// `showStatus` reports a jump that could not be made.
    ORYNCollaborationPanel(EditorStore& store, ReviewCommentStore& comments,
                           std::function<void(const QString&)> showStatus, QWidget* parent = nullptr);
    ~ORYNCollaborationPanel() override;

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 540;

    /// Adds the draft as a comment at the playhead (the "Post" button).
    void post();
    void sync();

    QLineEdit* draftField() const { return m_draft; }
    QComboBox* priorityPicker() const { return m_priority; }
    QPushButton* postButton() const { return m_post; }
    const std::optional<QString>& expandedCommentID() const { return m_expanded; }

private:
    void toggleExpanded(const QString& id);
    void rebuildList();
    void rebuildConflicts();

    EditorStore& m_store;
    ReviewCommentStore& m_comments;
    std::function<void(const QString&)> m_showStatus;
    SyncCoalescer* m_sync = nullptr;

    std::optional<QString> m_expanded;
    QString m_replyDraft;

    QLabel* m_openCount = nullptr;
    QLineEdit* m_draft = nullptr;
    QComboBox* m_priority = nullptr;
    QLabel* m_playhead = nullptr;
    QPushButton* m_post = nullptr;
    QList<QPushButton*> m_filterButtons;
    QLabel* m_shownCount = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_conflictBox = nullptr;
    QVBoxLayout* m_conflicts = nullptr;
    QVBoxLayout* m_list = nullptr;
};

} // namespace oryn
