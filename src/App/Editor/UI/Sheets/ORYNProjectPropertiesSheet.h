#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace oryn {

struct ProjectPropertiesSheetValues;

/// Sets the project's frame rate, frame size and colour space from preset lists
/// and the timeline's tempo. Edits private copies only and hands them back
/// through `onApply` (the tempo absent when its text spells no number); the
/// close button and "Cancel" call `onDismiss`. The sheet never closes itself.
class ORYNProjectPropertiesSheet : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(double fps, qint64 width, qint64 height, const QString& colorSpace,
                                     std::optional<double> bpm)>;

    ORYNProjectPropertiesSheet(const ProjectPropertiesSheetValues& values, Apply onApply,
                               std::function<void()> onDismiss, QWidget* parent = nullptr);

    QComboBox* ratePicker() const { return m_rate; }
    QComboBox* sizePicker() const { return m_size; }
    QComboBox* colorSpacePicker() const { return m_colorSpace; }
    QLineEdit* bpmField() const { return m_bpm; }
    QAbstractButton* clearBpmButton() const { return m_clearBpm; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QAbstractButton* closeButton() const { return m_close; }

    /// Keeps only characters that are numbers and full stops, in order.
    static QString filteredTempo(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // The fields of the sheet's rows, each with what it keeps in step.
    QComboBox* makeRatePicker(QWidget* parent);
    QComboBox* makeSizePicker(QWidget* parent);
    QComboBox* makeColorSpacePicker(QWidget* parent);
    QWidget* makeTempoField(const ProjectPropertiesSheetValues& values, QWidget* parent);
    void syncSize();

    double m_fps;
    qint64 m_width;
    qint64 m_height;
    QString m_colorSpaceValue;
    QComboBox* m_rate = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_colorSpace = nullptr;
    QLineEdit* m_bpm = nullptr;
    QAbstractButton* m_clearBpm = nullptr;
    QAbstractButton* m_close = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace oryn
