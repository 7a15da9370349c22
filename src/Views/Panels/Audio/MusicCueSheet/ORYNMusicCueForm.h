#pragma once

#include "Core/Models/Audio/MusicCue.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace oryn {

/// The cue sheet's add and edit form, drawn over the panel: every field of a cue
/// (number, title, composer, publisher, performer, licence and its number, usage,
/// start and duration in seconds, background flag, notes). Save hands the edited
/// cue to `onSave`; Cancel to `onCancel`.
class ORYNMusicCueForm : public QWidget {
    Q_OBJECT
public:
    ORYNMusicCueForm(std::function<void(const MusicCue&)> onSave, std::function<void()> onCancel,
                     QWidget* parent = nullptr);

    /// Fills the fields from `cue` (its id kept for the save).
    void edit(const MusicCue& cue);
    MusicCue cue() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MusicCue m_cue;
    QSpinBox* m_number = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_composer = nullptr;
    QLineEdit* m_publisher = nullptr;
    QLineEdit* m_performer = nullptr;
    QComboBox* m_license = nullptr;
    QLineEdit* m_licenseNumber = nullptr;
    QComboBox* m_usage = nullptr;
    QDoubleSpinBox* m_start = nullptr;
    QDoubleSpinBox* m_duration = nullptr;
    QCheckBox* m_background = nullptr;
    QLineEdit* m_notes = nullptr;
};

} // namespace oryn
