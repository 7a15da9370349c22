#pragma once

#include "Core/Models/Color/GradeParams.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ColorGradePresetStore;
class SyncCoalescer;
struct ColorGradePreset;

/// The two colours of a preset's swatch (top-left, bottom-right): a hint of the
/// grade's character from its temperature, saturation, exposure and shadows.
std::pair<QColor, QColor> gradePresetSwatch(const GradeParams& grade);

/// The floating "Color Grade Presets" panel over the one grade preset list: each
/// preset with Apply and delete, and a name field that saves the selected clip's
/// grade. The panel decides nothing itself; the editor saves, applies and deletes.
class ORYNColorGradePresetsPanel : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        /// The selected clip's grade now; none without one.
        std::function<std::optional<GradeParams>()> currentGrade;
        /// Save the selected clip's grade under the trimmed name.
        std::function<void(const QString& name)> onSave;
        std::function<void(const ColorGradePreset& preset)> onApply;
        std::function<void(const QString& id)> onDelete;
        std::function<void()> onDismiss;
    };

    ORYNColorGradePresetsPanel(std::shared_ptr<ColorGradePresetStore> presets, Callbacks callbacks,
                               QWidget* parent = nullptr);
    ~ORYNColorGradePresetsPanel() override;

    /// Trims spaces and tabs from the name field; a name left empty does nothing,
    /// otherwise onSave gets it and the field empties. Return in the field runs it too.
    void savePreset();
    /// The selected clip may have changed: enables Save again.
    void refresh();
    void syncNow();

private:
    void sync();
    void syncSave();

    std::shared_ptr<ColorGradePresetStore> m_presets;
    Callbacks m_callbacks;
    SyncCoalescer* m_sync;
    QStackedWidget* m_content = nullptr;
    QWidget* m_listArea = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace oryn
