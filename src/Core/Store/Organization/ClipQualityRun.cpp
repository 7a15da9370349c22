#include "Core/Store/Organization/ClipQualityRun.h"

#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"

#include <QTimer>

namespace oryn {

ClipQualityRun* ClipQualityRun::start(EditorStore& store, QList<Clip> clips, QList<MediaAsset> assets, QObject* owner,
                                      Analyzer analyzer)
{
    auto* run = new ClipQualityRun(store, std::move(clips), std::move(assets), std::move(analyzer), owner);
    // The first step runs on the next turn, so the caller sees the run start.
    QTimer::singleShot(0, run, &ClipQualityRun::step);
    return run;
}

ClipQualityRun::ClipQualityRun(EditorStore& store, QList<Clip> clips, QList<MediaAsset> assets, Analyzer analyzer,
                               QObject* owner)
    : QObject(owner)
    , m_storeGuard(&store)
    , m_store(store)
    , m_clips(std::move(clips))
    , m_assets(std::move(assets))
    , m_analyzer(std::move(analyzer))
    , m_total(int(m_clips.size()))
{
    if (!m_analyzer)
        m_analyzer = [](const QString& clipID, const QString& path) {
            return ClipQualityAnalyzer::analyze(clipID, path);
        };
}

void ClipQualityRun::step()
{
    while (!m_clips.isEmpty()) {
        const Clip clip = m_clips.takeFirst();
        const MediaAsset* asset = nullptr;
        if (clip.assetId)
            for (const MediaAsset& a : m_assets)
                if (a.id == *clip.assetId) {
                    asset = &a;
                    break;
                }
        if (!asset || asset->filePath.isEmpty()) {
            ++m_done;
            continue;
        }
        FutureThen::onLater(m_analyzer(clip.id, asset->filePath), this,
                            [this, id = clip.id](std::optional<ClipQualityReport> report) {
                                if (report)
                                    m_reports.insert(id, *report);
                                ++m_done;
                                Q_EMIT progressed();
                                step();
                            });
        return;
    }
    finish();
}

void ClipQualityRun::finish()
{
    if (m_storeGuard && !m_reports.isEmpty()) {
        auto all = m_store.analysis().clipQualityReports();
        for (auto it = m_reports.cbegin(); it != m_reports.cend(); ++it)
            all.insert(it.key(), it.value());
        m_store.analysis().setClipQualityReports(std::move(all));
    }
    Q_EMIT finished();
    deleteLater();
}

} // namespace oryn
