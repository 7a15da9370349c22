#pragma once

#include "Core/Store/GradePresetLibrary.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class ColorGradePresetStore;
class SyncCoalescer;

/// What the grade preset panel asks of the editor.
struct GradePresetPanelActions {
    /// "Apply" on a tile: the preset on the selected clip, as one undo step.
    std::function<void(const ClipColorGradePreset& preset)> onApplyPreset;
    /// The selected clip's grade as a preset to save (its adjustments; neutral
    /// without a graded clip).
    std::function<ClipColorGradePreset()> onSaveCurrentGrade;
    /// The `.oryncg` file to import; empty when the user cancels.
    std::function<QString()> chooseFile;
    /// A refused import's message.
    std::function<void(const QString& message)> onError;
    /// "Preview on hover": the preset under the pointer shown on the viewer's frame
    /// without an edit; null when the pointer leaves (or the panel goes).
    std::function<void(const ClipColorGradePreset* preset)> onPreviewPreset;
};

/// The floating "Grade Presets" panel: the library's presets as a grid of
/// swatches with category chips, a favourites filter and a search field; a
/// tile's star marks a favourite, its "Apply" applies it, a user preset's bin
/// removes it; "Save Current Grade…" and "Import .oryncg" add user presets. Saved
/// and imported presets and favourite marks are kept with the one grade-preset list.
class ORYNColorGradePresetPanel : public QWidget {
    Q_OBJECT
public:
    ORYNColorGradePresetPanel(std::shared_ptr<ColorGradePresetStore> store, GradePresetPanelActions actions,
                              QWidget* parent = nullptr);
    ~ORYNColorGradePresetPanel() override;

    GradePresetLibrary& library() { return *m_library; }
    void syncNow();
    /// The pointer rests on the tile of `preset` (null: on none); previews it when
    /// "Preview on hover" is ticked.
    void hoverPreset(const ClipColorGradePreset* preset);

    /// The tiles shown, in order (each tile's object name is its preset's id).
    QList<QWidget*> tiles() const;
    QPushButton* favoritesButton() const { return m_favorites; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* categoryChip(std::optional<ClipColorGradePreset::GradeCategory> category) const;
    QPushButton* saveButton() const { return m_saveOpen; }
    QPushButton* importButton() const { return m_import; }
    QCheckBox* previewBox() const { return m_preview; }
    QWidget* saveSheet() const { return m_sheet; }
    QLineEdit* saveNameField() const { return m_sheetName; }
    QPushButton* sheetSaveButton() const { return m_sheetSave; }
    QPushButton* sheetCancelButton() const { return m_sheetCancel; }
    /// What a tile shows and does, for tests and the tiles themselves.
    void applyPreset(const QString& id);
    void importPreset();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    QScrollArea* buildCategoryChips();
    QWidget* buildPresetGrid();
    void buildSaveBar(QVBoxLayout* column);
    void buildSaveSheet();
    void sync();

    GradePresetLibrary* m_library;
    GradePresetPanelActions m_actions;
    SyncCoalescer* m_sync;
    QPushButton* m_favorites = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_gridHolder = nullptr;
    QGridLayout* m_grid = nullptr;
    QCheckBox* m_preview = nullptr;
    bool m_previewing = false;
    QPushButton* m_saveOpen = nullptr;
    QPushButton* m_import = nullptr;
    QWidget* m_sheet = nullptr;
    QLineEdit* m_sheetName = nullptr;
    QPushButton* m_sheetSave = nullptr;
    QPushButton* m_sheetCancel = nullptr;
};

} // namespace oryn
