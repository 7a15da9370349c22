#pragma once

#include "Core/Store/MulticamSync/McSyncCandidate.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace oryn {

/// One camera angle of the multicam sync panel: its checkbox, editable label, the
/// asset's name, a mini waveform of its first 10 s and, once measured, its offset
/// and confidence ("No match" when its sound matched nothing). Keeps no state of
/// its own: the panel hands it the candidate again after every change.
class McSyncCandidateRow : public QWidget {
    Q_OBJECT
public:
    struct Edits {
        std::function<void(bool)> setEnabled;
        /// Called with the new label on every change the user makes.
        std::function<void(const QString&)> onLabelChange;
    };
    McSyncCandidateRow(const McSyncCandidate& candidate, Edits edits, QWidget* parent = nullptr);

    void setCandidate(const McSyncCandidate& candidate);
    const McSyncCandidate& candidate() const { return m_candidate; }

    /// "Reference", "+12 f" / "-3 f", or "No match".
    static QString offsetText(const McSyncCandidate& candidate);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    McSyncCandidate m_candidate;
    Edits m_edits;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_label = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_waveform = nullptr;
    QWidget* m_result = nullptr;
    QLabel* m_offset = nullptr;
    QLabel* m_confidence = nullptr;
};

} // namespace oryn
