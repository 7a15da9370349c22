#pragma once

#include "Core/Store/AIVision/AIColorizeStore.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class EditorStore;
class JobRegistry;
class SyncCoalescer;
struct ColorHint;

/// The floating "AI Colorize" panel: a look, saturation and contrast, colour hints
/// for named regions, a frame count of the selected clip's media, and "Colorize
/// Clip", which hands the hints, the look and both strengths to the editor. Thin
/// over its AIColorizeStore; hiding the panel drops a running analysis.
class ORYNAIColorizePanel : public QWidget {
    Q_OBJECT
public:
    using Apply =
        std::function<void(const QList<ColorHint>& hints, ColorizationStyle style, double saturation, double contrast)>;

    ORYNAIColorizePanel(EditorStore& store, Apply onApplyColorize, JobRegistry* jobs = nullptr,
                        QWidget* parent = nullptr);
    ~ORYNAIColorizePanel() override;

    AIColorizeStore& colorStore() { return *m_colorStore; }
    void analyze();
    void colorize();
    void syncNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildStyleChips(QVBoxLayout* column);
    void buildStrengthSliders(QVBoxLayout* stack, QWidget* content);
    void buildColorHints(QVBoxLayout* stack, QWidget* content);
    void buildAnalysisResult(QVBoxLayout* stack, QWidget* content);
    void rebuildHints();

    EditorStore& m_store;
    Apply m_onApply;
    AIColorizeStore* m_colorStore;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QProgressBar* m_spinner = nullptr;
    QList<QPushButton*> m_styles;
    QList<std::pair<BoundSlider*, QLabel*>> m_strengths;
    QVBoxLayout* m_hintRows = nullptr;
    QLabel* m_hintHelp = nullptr;
    QStringList m_shownHints;
    QList<std::pair<BoundSlider*, QLabel*>> m_hintSliders;
    QWidget* m_result = nullptr;
    QLabel* m_resultText = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_colorizing = nullptr;
    QProgressBar* m_colorizeProgress = nullptr;
    QLabel* m_colorizeText = nullptr;
    QPushButton* m_colorize = nullptr;
};

} // namespace oryn
