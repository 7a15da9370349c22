#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"
#include "Core/Activity/ActivityEntry.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class ActivityCenter;

/// The sheet that reads the activity log: newest entries first, each with its
/// kind's symbol and tint, title, detail and time; Clear empties the log for the
/// whole application, the close button dismisses the sheet. It keeps no state of
/// its own and follows the log while it is open. 480 × 420.
class ORYNActivityCenter : public ORYNSheetSurface {
    Q_OBJECT

public:
    ORYNActivityCenter(ActivityCenter& center, std::function<void()> onDismiss, QWidget* parent = nullptr);

    /// The symbol and tint every drawn entry of `kind` carries.
    static QString symbol(ActivityEntry::Kind kind);
    static QColor tint(ActivityEntry::Kind kind);

    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* closeButton() const { return m_close; }
    int rowCount() const;

private:
    void rebuild();

    ActivityCenter& m_center;
    QLabel* m_count = nullptr;
    QAbstractButton* m_clear = nullptr;
    QAbstractButton* m_close = nullptr;
    QWidget* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
