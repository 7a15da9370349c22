#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/StemSepAudioStem.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class StemSeparatorStore;
class SyncCoalescer;

/// The floating "Stem Separator" panel: separates the selected clip's audio into
/// stems (files beside its media), shows each stem's real waveform and share of
/// the mix, and hands the chosen stems to the editor, which adds them as clips.
class ORYNStemSepAudioStemSeparator : public QWidget {
    Q_OBJECT
public:
    using Export = std::function<void(const QList<StemSepAudioStem>&)>;
    ORYNStemSepAudioStemSeparator(std::optional<MediaAsset> clip, Export onExportStems, QWidget* parent = nullptr);
    ~ORYNStemSepAudioStemSeparator() override;
    ORYNStemSepAudioStemSeparator(const ORYNStemSepAudioStemSeparator&) = delete;
    ORYNStemSepAudioStemSeparator& operator=(const ORYNStemSepAudioStemSeparator&) = delete;

    StemSeparatorStore& stemStore() { return *m_stems; }
    void separate();
    void exportStems();
    void syncNow();

private:
    void sync();
    void rebuildRows();

    std::optional<MediaAsset> m_clip;
    Export m_onExport;
    StemSeparatorStore* m_stems;
    SyncCoalescer* m_sync;
    QPushButton* m_separate = nullptr;
    BoundMenuPicker* m_mode = nullptr;
    QStackedWidget* m_area = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_export = nullptr;
    struct Row;
    QList<Row*> m_rowWidgets;
    QList<QString> m_shownIds;
};

} // namespace oryn
