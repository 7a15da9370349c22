#pragma once

#include "Core/Models/Color/ColorMatchAnalysis.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class ColorMatchStore;
class JobRegistry;
class SyncCoalescer;
struct PanelApplyContext;

/// The floating "Color Match" panel: picks a reference (a project asset or a
/// picture or movie file), measures the selected clip against it, shows the
/// proposed adjustments, and hands the effective match to the editor. Thin over
/// its ColorMatchStore.
class ORYNColorMatchPanel : public QWidget {
    Q_OBJECT
public:
    using Assets = std::function<QList<MediaAsset>()>;
    /// The file-open panel: a chosen path, or empty when cancelled.
    using ChooseFile = std::function<QString()>;
    using Apply = std::function<void(const ColorMatchAnalysis&)>;
    ORYNColorMatchPanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> source, Assets assets,
                        ChooseFile chooseFile, Apply onApply, QWidget* parent = nullptr);
    ~ORYNColorMatchPanel() override;

    ColorMatchStore& matchStore() { return *m_store; }
    void analyze();
    void applyMatch();
    void showAssetPicker(bool shown);
    void importFrame();
    void syncNow();

    /// What the host does with "Apply Color Match": a "color_match" effect on the clip.
    static void recordMatch(const PanelApplyContext& context, const ColorMatchAnalysis& analysis);

private:
    QHBoxLayout* buildReferenceRow(QWidget* content);
    QWidget* buildResults(QWidget* content);
    QHBoxLayout* buildBadges();
    QHBoxLayout* buildMatchToggles();
    QHBoxLayout* buildStrengthRow();
    void buildAssetPicker();
    void sync();
    void rebuildPicker();

    std::optional<ClipAnalysisSource> m_source;
    Assets m_assets;
    ChooseFile m_chooseFile;
    Apply m_onApply;
    ColorMatchStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_swatch = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_error = nullptr;
    QLabel* m_errorText = nullptr;
    QLabel* m_busy = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_badges[4] = {};
    BoundToggle* m_toggles[3] = {};
    BoundSlider* m_strength = nullptr;
    QLabel* m_strengthText = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_picker = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_pickerRows = nullptr;
};

} // namespace oryn
