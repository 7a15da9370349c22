#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

struct TitleAnimationConfig;
class Scheduler;
class TitleAnimatorStore;

/// The floating "Title Animator" panel: a title's entrance and exit (types,
/// durations, delay, direction, easing, splitting, motion blur), the end they apply
/// to, and a preview of the real animation on a sample title. "Apply Animation"
/// keeps the settings and says that no clip was changed, and why (`onStatus`).
class ORYNTitleAnimatorPanel : public QWidget {
    Q_OBJECT
public:
    using StatusHandler = std::function<void(const QString& message)>;

    /// `whyKept` says, when Apply is pressed, why no clip changed (none: just that it did not).
    ORYNTitleAnimatorPanel(Scheduler& scheduler, StatusHandler onStatus, std::function<QString()> whyKept = {},
                           QWidget* parent = nullptr);
    ~ORYNTitleAnimatorPanel() override;

    TitleAnimatorStore& store() { return *m_store; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* applyButton() const { return m_apply; }
    QList<QPushButton*> inTiles() const { return m_inTiles; }
    QList<QPushButton*> outTiles() const { return m_outTiles; }
    QWidget* directionRow() const { return m_directionRow; }
    QList<QLabel*> valueTexts() const { return m_values; }
    QList<QSlider*> sliders() const { return m_sliders; }

private:
    void buildPreview(QVBoxLayout* column);
    void buildTriggerPicker(QWidget* content, QVBoxLayout* sections);
    QWidget* buildInCard();
    QWidget* buildOutCard();
    QWidget* buildTimingCard();
    QWidget* buildBehaviourCard();
    void buildActions(QVBoxLayout* column);
    /// A labelled slider from `low` to `high` on `owner`'s card; `write` puts its value in the settings.
    void addSliderRow(QWidget* owner, const QString& label, double low, double high, const QColor& accent,
                      std::function<void(TitleAnimationConfig&, double)> write);
    /// A labelled picker on `owner`'s card that writes the chosen text to `field`.
    QWidget* pickerRow(QWidget* owner, const QString& label, const QStringList& options,
                       QString TitleAnimationConfig::*field, QComboBox** picker);
    QWidget* card(const QString& caption, const QColor& captionColour);
    QWidget* typeGrid(bool entrance, QList<QPushButton*>& tiles);
    void sync();

    TitleAnimatorStore* m_store;
    StatusHandler m_onStatus;
    std::function<QString()> m_whyKept;
    QWidget* m_previewArea = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_apply = nullptr;
    QList<QPushButton*> m_triggers;
    QList<QPushButton*> m_inTiles;
    QList<QPushButton*> m_outTiles;
    QWidget* m_directionRow = nullptr;
    QComboBox* m_direction = nullptr;
    QComboBox* m_ease = nullptr;
    QList<QSlider*> m_sliders;
    QList<QLabel*> m_values;
    QList<QCheckBox*> m_switches;
};

} // namespace oryn
