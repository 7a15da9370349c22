#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

struct TimeSignatureChange;
struct TempoPoint;
class SyncCoalescer;
class TempoMapStore;

/// The floating "Tempo Map" panel: a tempo curve over bars, the tempo points as
/// cards, an editor for the selected point, the time signature changes and "Apply
/// Tempo Map". It owns its map; nothing it does reaches the timeline.
class ORYNTempoMapPanel : public QWidget {
    Q_OBJECT
public:
    /// `onStatus` hears what "Apply Tempo Map" did.
    explicit ORYNTempoMapPanel(std::function<void(const QString&)> onStatus = {}, QWidget* parent = nullptr);
    ~ORYNTempoMapPanel() override;

    TempoMapStore& store() { return *m_store; }
    void syncNow();

    /// Why the Snap switch takes no click, on it and on its label.
    static inline const QString kSnapUnavailable = QStringLiteral(
        "Snap is unavailable: the tempo map stays in this panel, so the timeline has no tempo grid to snap edits to.");
    /// Why the External Sync switch takes no click.
    static inline const QString kExternalSyncUnavailable =
        QStringLiteral("External Sync is unavailable: this editor has no MIDI clock or timecode input to follow.");

private:
    void buildHeader(QVBoxLayout* column);
    void buildCards(QVBoxLayout* column);
    void buildEditor(QVBoxLayout* column);
    void buildTimeSignatures(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);
    /// One point's card in the strip: its bar, tempo and ramp; a click selects it.
    QPushButton* tempoCard(const TempoPoint& point, bool isSelected);
    QWidget* pointTimingRow(const TempoPoint& point);
    QWidget* pointRampRow(const QString& id);
    QWidget* timeSignatureRow(const TimeSignatureChange& change);
    void sync();
    void rebuild();

    std::function<void(const QString&)> m_onStatus;
    TempoMapStore* m_store;
    SyncCoalescer* m_sync;
    QWidget* m_canvas = nullptr;
    QHBoxLayout* m_cards = nullptr;
    QWidget* m_editor = nullptr;
    QVBoxLayout* m_editorColumn = nullptr;
    QWidget* m_editorDivider = nullptr;
    QVBoxLayout* m_changes = nullptr;
    QList<QWidget*> m_built;
    // While the tempo slider is dragged the editor is not rebuilt under it.
    QPointer<QSlider> m_bpmSlider;
    QPointer<QLabel> m_bpmReadout;
};

} // namespace oryn
