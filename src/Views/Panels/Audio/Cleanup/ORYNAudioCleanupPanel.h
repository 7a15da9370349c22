#pragma once

#include "Core/Store/Audio/AudioCleanupModule.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace oryn {

class AudioCleanupStore;
class EditorStore;
class SyncCoalescer;

/// The floating "Audio Cleanup" panel: repair modules with their strengths, an
/// analysis of the selected clip's audio, a learned noise profile and a render of
/// a cleaned copy beside the clip's media file. Thin over its AudioCleanupStore;
/// closing the panel stops whatever the store runs.
class ORYNAudioCleanupPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioCleanupPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNAudioCleanupPanel() override;

    AudioCleanupStore& cleanupStore() { return *m_cleanup; }
    void setExpanded(AudioCleanupModule module, bool expanded);
    void analyze();
    void learn();
    void apply();
    void resetAll();
    void syncNow();

private:
    struct Row;
    QWidget* makeRow(AudioCleanupModule module, QWidget* parent);
    QString selectedPath() const;
    void sync();

    EditorStore& m_store;
    AudioCleanupStore* m_cleanup;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_apply = nullptr;
    QMap<AudioCleanupModule, Row*> m_rows;
};

} // namespace oryn
