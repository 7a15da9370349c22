#pragma once

#include "Core/Models/Color/ColorVersion.h"
#include "Core/Store/AdvancedColorState.h"
#include "Media/Viewer/ScopePixelData.h"
#include "Media/Viewer/ViewerOptions.h"
#include "Views/Panels/Color/AdvancedColor/LUTPickerPopover.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace oryn {

class CustomLUTLibrary;
class BoundMenuPicker;
class VideoScopeCanvas;

/// The advanced colour panel of one clip: the scope of the measured frame, the LUT
/// stack (added through the LUT picker; each entry enabled, weighted, moved and
/// removed), the secondary corrections (added, edited in their rows, removed) and
/// the colour versions (saved, restored). It edits its state in place and hands
/// every change to the host as the whole state; the host records the clip's grade.
/// A drag hands on continuous changes. Versions and scope data are the host's: it
/// shows them through showVersions() and setScopeData().
///
/// Floating it is 520 × 640 and scrolls; inside the Video tab it takes the tab's
/// width and the height of its sections.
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
        /// "Save" pressed: the host saves the current state as a new version.
        std::function<void()> onSaveVersion;
        /// "Restore" pressed on a version.
        std::function<void(const ColorVersion& version)> onRestoreVersion;
    };

    enum class Placement { floating, inTab };

    ORYNAdvancedColorPanel(CustomLUTLibrary& library, AdvancedColorState state, AdvancedColorActions actions,
                           QWidget* parent = nullptr, Placement placement = Placement::floating);

    const AdvancedColorState& state() const { return m_state; }
    /// Shows a state that changed outside the panel (an undo, another clip
    /// selected); ignored while the panel's own change is being recorded.
    void showState(const AdvancedColorState& state);
    ColorScopeType selectedScope() const { return m_scope; }
    void setSelectedScope(ColorScopeType scope);
    /// The measured frame the scope area shows; none shows "Analyze clip to show scopes".
    void setScopeData(const std::optional<ScopePixelData>& measured);
    const std::optional<ScopePixelData>& scopeData() const { return m_scopeData; }
    /// The saved versions (oldest first) and the one last saved or restored.
    void showVersions(const QList<ColorVersion>& versions, const std::optional<QString>& activeID);
    const QList<ColorVersion>& versions() const { return m_versions; }
    bool versionsExpanded() const { return m_expandVersions; }
    void setVersionsExpanded(bool expanded);
    void saveVersion();
    /// Hands the version of that id to the host; nothing when there is none.
    void restoreVersion(const QString& id);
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
    void buildScopesSection(QWidget* content, QVBoxLayout* column);
    void buildLUTSection(QWidget* content, QVBoxLayout* column);
    void buildSecondariesSection(QWidget* content, QVBoxLayout* column);
    void buildVersionsSection(QWidget* content, QVBoxLayout* column);
    void rebuildLUTRows();
    void rebuildSecondaryRows();
    void rebuildVersionRows();
    void showScope();
    void changed(bool continuous);

    CustomLUTLibrary& m_library;
    AdvancedColorState m_state;
    AdvancedColorActions m_actions;
    Placement m_placement;
    ColorScopeType m_scope = ColorScopeType::histogram;
    std::optional<ScopePixelData> m_scopeData;
    QList<ColorVersion> m_versions;
    std::optional<QString> m_activeVersion;
    bool m_expandVersions = false;
    bool m_expandSecondaries = false;
    bool m_recording = false;
    bool m_expandScopes = true;
    QWidget* m_scopeCanvas = nullptr;
    QStackedLayout* m_scopeStack = nullptr;
    VideoScopeCanvas* m_scopeView = nullptr;
    BoundMenuPicker* m_scopePicker = nullptr;
    QPushButton* m_scopeChevron = nullptr;
    QPushButton* m_addLUT = nullptr;
    QVBoxLayout* m_lutRows = nullptr;
    QPushButton* m_secondaryChevron = nullptr;
    QWidget* m_secondaryBody = nullptr;
    QVBoxLayout* m_secondaryRows = nullptr;
    QPushButton* m_versionChevron = nullptr;
    QWidget* m_versionBody = nullptr;
    QVBoxLayout* m_versionRows = nullptr;
    QPointer<LUTPickerPopover> m_picker;
};

} // namespace oryn
