#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class ApprovalCenter;
class SymbolView;

/// The sheet in which a person approves or rejects pending requests, or looks
/// back over the latest 200 (the audit log). It opens on the pending list and
/// follows the register while open; a decision takes effect at once, without a
/// confirmation. 540 × 480.
class ORYNApprovalInbox : public ORYNSheetSurface {
    Q_OBJECT

public:
    ORYNApprovalInbox(ApprovalCenter& center, std::function<void()> onDismiss, QWidget* parent = nullptr);

    bool showsAuditLog() const { return m_audit; }
    QPushButton* modeButton() const { return m_mode; }
    QAbstractButton* closeButton() const { return m_close; }
    /// The list's rows, in order.
    QList<QWidget*> rows() const;

private:
    void rebuild();
    QWidget* makeRow(const struct ApprovalRecord& record);

    ApprovalCenter& m_center;
    bool m_audit = false;
    QLabel* m_title = nullptr;
    QPushButton* m_mode = nullptr;
    QAbstractButton* m_close = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QWidget* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
