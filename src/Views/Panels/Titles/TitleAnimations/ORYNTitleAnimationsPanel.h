#pragma once

#include "Core/Models/Titles/TitleAnimationSettings.h"

#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

class Scheduler;
class TitleAnimationsStore;

/// The floating "Title Animations" panel: the twenty presets by category or name,
/// a selected one tuned by trigger, duration, stagger and strength, a preview that
/// plays the real animation on a sample title, and "Apply Animation" handing the
/// settings to `onApplyAnimation`.
class ORYNTitleAnimationsPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const TitleAnimationSettings&)>;

    ORYNTitleAnimationsPanel(Scheduler& scheduler, ApplyHandler onApplyAnimation, QWidget* parent = nullptr);
    ~ORYNTitleAnimationsPanel() override;

    TitleAnimationsStore& animStore() { return *m_store; }
    QList<QPushButton*> chips() const { return m_chips; }
    QList<QWidget*> tiles() const { return m_tiles; }
    QWidget* settingsSection() const { return m_settings; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* applyButton() const { return m_apply; }
    QList<QLabel*> valueTexts() const { return m_values; }
    QList<QSlider*> sliders() const { return m_sliders; }
    QWidget* previewView() const { return m_previewView; }

private:
    void buildHeader(QVBoxLayout* column);
    void buildCategoryChips(QVBoxLayout* column);
    void buildGrid(QVBoxLayout* column);
    /// The "Customize" block: trigger, sliders and the preview.
    void buildSettings(QVBoxLayout* column);
    void buildTriggerRow(QVBoxLayout* settings);
    void buildSliderRows(QVBoxLayout* settings);
    void buildPreview(QVBoxLayout* settings);
    void buildActions(QVBoxLayout* column);
    void rebuildGrid();
    void sync();

    TitleAnimationsStore* m_store;
    ApplyHandler m_onApply;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<QWidget*> m_tiles;
    QWidget* m_settings = nullptr;
    QWidget* m_settingsDivider = nullptr;
    QComboBox* m_trigger = nullptr;
    QList<QSlider*> m_sliders;
    QList<QLabel*> m_values;
    QWidget* m_previewView = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_apply = nullptr;
    QString m_shownFilter;
};

} // namespace oryn
