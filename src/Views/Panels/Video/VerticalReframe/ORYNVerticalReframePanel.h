#pragma once

#include "Core/Models/Video/ReframeSettings.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class JobRegistry;
class ReframePreview;
class SyncCoalescer;
class VerticalReframeStore;

/// The floating "Vertical Reframe" panel: picks the target aspect of the
/// selected clip, places the window, chooses what it follows, and finds the
/// subject in the clip to show where the window sits. Every change goes to the
/// editor at once (a drag folds into one undo step there), where the viewer and
/// the export draw the reframed clip. Thin over its VerticalReframeStore.
class ORYNVerticalReframePanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const ReframeSettings&)>;
    /// `pictureAspect` is the clip's width over height, as far as it is known.
    ORYNVerticalReframePanel(JobRegistry& jobs, ReframeSettings settings, std::optional<ClipAnalysisSource> clip,
                             double pictureAspect, Commit onCommit, QWidget* parent = nullptr);
    ~ORYNVerticalReframePanel() override;

    VerticalReframeStore& reframeStore() { return *m_store; }
    void analyze();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QVBoxLayout* buildAspectSection(QWidget* content);
    QWidget* buildCustomAspectRow(QWidget* content);
    QWidget* buildEnabledSections(QWidget* content);
    QVBoxLayout* buildPositionGroup();
    QVBoxLayout* buildTrackingGroup();
    QVBoxLayout* buildAnalysisGroup();
    void sync();
    void edit(const std::function<void(ReframeSettings&)>& change);
    void commitCustom(QLineEdit* field, double ReframeSettings::*term);

    std::optional<ClipAnalysisSource> m_clip;
    VerticalReframeStore* m_store;
    SyncCoalescer* m_sync;
    BoundToggle* m_enabled = nullptr;
    QList<QAbstractButton*> m_cards;
    QWidget* m_customRow = nullptr;
    QLineEdit* m_customWidth = nullptr;
    QLineEdit* m_customHeight = nullptr;
    ReframePreview* m_preview = nullptr;
    QWidget* m_enabledSections = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<std::pair<QLabel*, double ReframeSettings::*>> m_values;
    QList<BoundToggle*> m_toggles;
    QLabel* m_busy = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_analyze = nullptr;
};

} // namespace oryn
