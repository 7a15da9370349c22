#pragma once

#include "Core/Models/Media/IngestSource.h"
#include "Media/Management/IngestedFile.h"
#include "Views/Panels/Media/MediaPathChooser.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class JobRegistry;
class MediaIngestStore;
class SyncCoalescer;

/// The floating "Media Ingest" panel: sources added from folders with their
/// measured clips and size, the ingest options, and "Start Ingest", which copies
/// and checks their media into the project's media folder and then hands the
/// sources and the checked copies to `onIngestComplete`.
class ORYNMediaIngestPanel : public QWidget {
    Q_OBJECT
public:
    using IngestComplete = std::function<void(const QList<IngestSource>& sources, const QList<IngestedFile>& files)>;

    ORYNMediaIngestPanel(EditorStore& store, std::unique_ptr<MediaIngestStore> ingest, IngestComplete onIngestComplete,
                         MediaPathChooser chooser = {}, QWidget* parent = nullptr);
    ~ORYNMediaIngestPanel() override;

    MediaIngestStore& ingestStore() const { return *m_ingest; }
    void addSource();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildOptions(QVBoxLayout* column);
    void buildSourceList(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<MediaIngestStore> m_ingest;
    MediaPathChooser m_chooser;
    SyncCoalescer* m_sync;
    QCheckBox* m_toggles[4] = {};
    QWidget* m_binRow = nullptr;
    QComboBox* m_binNaming = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_demo = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_shownRows;
};

} // namespace oryn
