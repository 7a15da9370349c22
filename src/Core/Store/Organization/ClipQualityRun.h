#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace oryn {

class EditorStore;

/// One run of the clip quality panel: its clips are analysed one after another
/// (each clip's media file, never a proxy) and the reports are merged into the
/// editor's once, at the end. Clips without media are skipped, and so are files
/// that cannot be measured: what they had before stays.
///
/// The run belongs to the editor session, not to the panel, so a panel that closes
/// during a run still has its reports merged. It deletes itself when it is done.
class ClipQualityRun : public QObject {
    Q_OBJECT

public:
    using Analyzer =
        std::function<QFuture<std::optional<ClipQualityReport>>(const QString& clipID, const QString& path)>;

    /// Starts a run owned by `owner`; an empty analyzer is the local ClipQualityAnalyzer.
    static ClipQualityRun* start(EditorStore& store, QList<Clip> clips, QList<MediaAsset> assets, QObject* owner,
                                 Analyzer analyzer = {});

    /// Clips analysed so far, and of how many.
    int done() const { return m_done; }
    int total() const { return m_total; }

Q_SIGNALS:
    void progressed();
    /// After the merge, just before the run goes.
    void finished();

private:
    ClipQualityRun(EditorStore& store, QList<Clip> clips, QList<MediaAsset> assets, Analyzer analyzer, QObject* owner);
    void step();
    void finish();

    QPointer<QObject> m_storeGuard;
    EditorStore& m_store;
    QList<Clip> m_clips;
    QList<MediaAsset> m_assets;
    Analyzer m_analyzer;
    QMap<QString, ClipQualityReport> m_reports;
    int m_done = 0;
    int m_total = 0;
};

} // namespace oryn
