#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QSlider;

namespace oryn {

struct Clip;

/// Sets one constant speed and a frame-interpolation quality. Shows a copy of
/// the clip taken when it was built; its own state (speed in percent, quality,
/// the ripple and pitch options) lives only while it is shown. Apply (or
/// Return) hands (percent ÷ 100, quality) to `onApply`; Cancel, the close
/// button and Escape call `onCancel`. The sheet never closes itself.
class ORYNRetimeEditorSheet : public QWidget {
    Q_OBJECT
public:
    struct Preset {
        QString label;
        double rate;
    };
    struct Quality {
        QString id, title, description;
    };
    static QList<Preset> presets();
    static QList<Quality> qualities();

    ORYNRetimeEditorSheet(const Clip& clip, std::function<void(double speed, const QString& quality)> onApply,
                          std::function<void()> onCancel, QWidget* parent = nullptr);

    double speedPercent() const { return m_speedPercent; }
    QString retimeQuality() const { return m_quality; }
    QLineEdit* speedField() const { return m_field; }
    QSlider* slider() const { return m_slider; }
    QList<QPushButton*> presetButtons() const { return m_presetButtons; }
    QList<QAbstractButton*> qualityButtons() const { return m_qualityButtons; }
    QCheckBox* rippleOption() const { return m_ripple; }
    QCheckBox* pitchOption() const { return m_pitch; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The preset shown as current, or -1.
    int currentPreset() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void setSpeedPercent(double percent, bool fromField = false);
    void refresh();
    void apply();
    QWidget* buildHead(const std::function<void()>& cancel);
    QWidget* buildSections(const Clip& clip, QWidget* parent);
    QLayout* buildSpeed(QWidget* content);
    QLayout* buildPresets(QWidget* content);
    QLayout* buildOptions(QWidget* content);
    QLayout* buildQualities(QWidget* content);
    QLayout* buildFooter(const std::function<void()>& cancel);

    std::function<void(double, const QString&)> m_onApply;
    double m_speedPercent = 100;
    QString m_quality;
    QLineEdit* m_field = nullptr;
    QSlider* m_slider = nullptr;
    QCheckBox* m_ripple = nullptr;
    QCheckBox* m_pitch = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<QPushButton*> m_presetButtons;
    QList<QAbstractButton*> m_qualityButtons;
};

} // namespace oryn
