#pragma once

#include "Core/Models/Color/CurveAdjustment.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace oryn {

/// The colour curves composite: the curves editor on top, a divider, then the
/// "Cancel" / "Apply Curves" row. The editor edits the window's curves itself; this
/// widget only reads them when the user applies, so they stay as edited after the
/// panel closes and show again when it reopens.
class ORYNColorCurvesPanel : public QWidget {
public:
    struct Callbacks {
        /// The window's curves as they are now.
        std::function<CurveAdjustment()> curves;
        /// Writes the curves onto the inspector clip.
        std::function<void(const CurveAdjustment&)> apply;
        /// Closes the panel.
        std::function<void()> close;
    };

    /// `editor` becomes this widget's child.
    ORYNColorCurvesPanel(QWidget* editor, Callbacks callbacks, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* applyButton() const { return m_apply; }

private:
    Callbacks m_callbacks;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
