#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QFrame>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace oryn {

class LearningModuleStore;
class LocalCreatorStyleLibrary;
class StyleBlendModel;
class StyleMeterCell;

/// The 440 × 560 "Style Blend" sheet: mixes the card's profile (A) with a target
/// picked from the library (B) at a weight, previews four measures of the mix and
/// installs it as the learning override with "Apply Blend", then closes itself
/// 1.8 s later. A thin view over StyleBlendModel.
class StyleBlendSheet : public QFrame {
    Q_OBJECT

public:
    StyleBlendSheet(LocalCreatorStyleLibrary& library, ChannelStyleProfile base, LearningModuleStore* learning,
                    std::function<void()> dismiss, QWidget* parent = nullptr);
    ~StyleBlendSheet() override;

    StyleBlendModel& model() const { return *m_model; }
    QComboBox* targetPicker() const { return m_picker; }
    QSlider* weightSlider() const { return m_slider; }
    QLabel* shareLabel() const { return m_share; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* previewBlock() const { return m_preview; }
    QWidget* weightBlock() const { return m_weightBlock; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The sheet's parts from top to bottom, and what its controls do.
    QWidget* makeHeader(QPushButton*& close);
    QWidget* makeChips(QWidget* body);
    QWidget* makeTargetPicker(QWidget* body);
    QWidget* makeWeightBlock(QWidget* body);
    QWidget* makePreview(QWidget* body);
    QWidget* makeFooter();
    void connectControls(QPushButton* close, LocalCreatorStyleLibrary& library);
    QWidget* makeChip(QWidget* parent, QLabel** icon, QLabel** letter, QLabel** name);
    void fillPicker();
    void sync();

    StyleBlendModel* m_model = nullptr;
    std::function<void()> m_dismiss;

    QWidget* m_chipB = nullptr;
    QLabel* m_chipBIcon = nullptr;
    QLabel* m_chipBName = nullptr;
    QLabel* m_chipBLetter = nullptr;
    QComboBox* m_picker = nullptr;
    QWidget* m_weightBlock = nullptr;
    QLabel* m_share = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_nameB = nullptr;
    QWidget* m_previewDivider = nullptr;
    QWidget* m_preview = nullptr;
    QList<StyleMeterCell*> m_meters;
    QLabel* m_transition = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
