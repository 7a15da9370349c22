#pragma once

#include "Core/Store/AdvancedColorState.h"
#include "Media/Viewer/ViewerOptions.h"
#include "Views/Panels/Color/AdvancedColor/LUTPickerPopover.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class QPushButton;

namespace oryn {

class CustomLUTLibrary;

/// The advanced colour panel of one clip (520 × 640): a scope area, the LUT stack
/// (added through the LUT picker; each entry enabled, weighted, moved and removed)
/// and the secondary corrections (added, edited in their rows, removed). It edits
/// its state in place and hands every change to the host as the whole state; the
/// host records the clip's grade. A drag hands on continuous changes.
class ORYNAdvancedColorPanel : public QWidget {
    Q_OBJECT

public:
    struct AdvancedColorActions {
        /// The state changed; `continuous` while a slider or a mask is dragged.
        std::function<void(const AdvancedColorState& state, bool continuous)> onChange;
        /// A LUT was picked and appended: `state` holds the new entry.
        std::function<void(const ColorLUT& lut, const AdvancedColorState& state)> onAddLUT;
        /// The LUT file the user picks to import; empty when cancelled.
        std::function<QString()> chooseFile;
        /// Shows an import failure.
        std::function<void(const QString& message)> onError;
    };

    ORYNAdvancedColorPanel(CustomLUTLibrary& library, AdvancedColorState state, AdvancedColorActions actions,
                           QWidget* parent = nullptr);

    const AdvancedColorState& state() const { return m_state; }
    /// Shows a state that changed outside the panel (an undo, another clip
    /// selected); ignored while the panel's own change is being recorded.
    void showState(const AdvancedColorState& state);
    ColorScopeType selectedScope() const { return m_scope; }
    bool secondariesExpanded() const { return m_expandSecondaries; }
    void setSecondariesExpanded(bool expanded);
    bool scopesExpanded() const { return m_expandScopes; }
    void setScopesExpanded(bool expanded);

    void toggleLUT(const QString& id);
    void setLUTIntensity(const QString& id, double value, bool continuous = false);
    void removeLUT(const QString& id);
    void moveLUT(const QString& id, int offset);
    void addLUT(const ColorLUT& lut);
    QString addSecondary();
    void removeSecondary(const QString& id);

    /// Shows the LUT picker under the add button; picking adds the LUT and closes it.
    void showLUTPicker();
    LUTPickerPopover* lutPicker() const { return m_picker; }

private:
    void rebuildLUTRows();
    void rebuildSecondaryRows();
    void changed(bool continuous);

    CustomLUTLibrary& m_library;
    AdvancedColorState m_state;
    AdvancedColorActions m_actions;
    ColorScopeType m_scope = ColorScopeType::histogram;
    bool m_expandSecondaries = false;
    bool m_recording = false;
    bool m_expandScopes = true;
    QWidget* m_scopeCanvas = nullptr;
    QPushButton* m_scopeChevron = nullptr;
    QPushButton* m_addLUT = nullptr;
    QVBoxLayout* m_lutRows = nullptr;
    QPushButton* m_secondaryChevron = nullptr;
    QWidget* m_secondaryBody = nullptr;
    QVBoxLayout* m_secondaryRows = nullptr;
    QPointer<LUTPickerPopover> m_picker;
};

} // namespace oryn
