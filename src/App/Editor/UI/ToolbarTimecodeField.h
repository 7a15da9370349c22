#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace oryn {

/// The toolbar's timecode element: shows the playhead as a timecode and, when
/// clicked, turns into a field where a timecode or a frame number is typed.
/// Return seeks (never below 0) and closes the field; Escape closes it without
/// seeking; losing focus keeps it open. Text that names no frame closes the
/// field without a seek. Rules: ToolbarTimecode.
class ToolbarTimecodeField : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarTimecodeField(std::function<void(qint64)> onSeek, QWidget* parent = nullptr);

    /// The playhead and rate shown while not editing.
    void setPlayhead(qint64 frame, double frameRate);
    bool isEditing() const { return m_editing; }
    QAbstractButton* displayButton() const { return m_display; }
    QLineEdit* editor() const { return m_editor; }

    /// Display clicked: pre-fills the editor with the shown timecode and focuses it.
    void startEditing();
    /// Return: parses, seeks when the text names a frame, closes the editor.
    void commit();
    /// Escape: closes the editor without seeking.
    void cancel();
    /// Told why typed text that is a label the rate cannot have was not sought to;
    /// the editor then stays open on the text.
    void setOnRefused(std::function<void(const QString&)> onRefused) { m_onRefused = std::move(onRefused); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMode();

    std::function<void(qint64)> m_onSeek;
    std::function<void(const QString&)> m_onRefused;
    qint64 m_frame = 0;
    double m_rate = 30;
    bool m_editing = false;
    QAbstractButton* m_display = nullptr;
    QLineEdit* m_editor = nullptr;
};

} // namespace oryn
