/*
 * Repoints an existing asset at a file picked in a panel and keeps its id, so the clips that refer
 * to it need no change. relinkSelection() decides which asset is meant and hands over to
 * relinkMissingAsset(), which asks for the file, finds the record and commits the change.
 */
#include "App/Editor/MediaRelinkHandler.h"

#include "App/Editor/EditorFileDialogs.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/MediaImportHandler.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/EditorStore.h"

namespace oryn {

MediaRelinkHandler::MediaRelinkHandler(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void MediaRelinkHandler::relinkMissingAsset(const QString& assetID, const QString& clipName)
{
    EditorFileDialogs::OpenRequest request;
    request.title = QStringLiteral("Relink Media: ") + clipName;
    QStringList patterns;
    for (const QString& extension : MediaImportHandler::mediaExtensions())
        patterns << QStringLiteral("*.") + extension;
    request.nameFilters = {QStringLiteral("Media (%1)").arg(patterns.join(u' '))};
    const QStringList chosen = m_session.fileDialogs().chooseFilesToOpen(request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString path = chosen.first();
    EditorStore& store = m_session.store();
    const auto& project = store.project();
    qsizetype index = -1;
    // The first match ends the loop. Without a project, or without a match, the index stays -1 and
    // the blocked message follows.
    for (qsizetype i = 0; project && i < project->mediaAssets.size() && index < 0; ++i)
        if (project->mediaAssets.at(i).id == assetID)
            index = i;
    if (index < 0) {
        m_session.showStatus(QStringLiteral("Could not find asset record to relink."), WorkspaceActionTone::blocked);
        return;
    }
    // The index still fits here, since nothing changes the asset list between the lookup and this
    // commit.
    store.commitProjectChange([&](Project& p) {
        MediaAsset& asset = p.mediaAssets[index];
        asset.filePath = path;
        asset.proxyFilePath.reset();
    });
    m_session.showStatus(QStringLiteral("\"%1\" relinked successfully.").arg(clipName), WorkspaceActionTone::success);
}

void MediaRelinkHandler::relinkSelection()
{
    const EditorStore& store = m_session.store();
    // A selected clip without an asset, such as one that has no media file, falls through to the
    // browser's item.
    if (const std::optional<Clip> clip = store.selectedClip(); clip && clip->assetId) {
        relinkMissingAsset(*clip->assetId, clip->name);
        return;
    }
    const QString browserAsset = m_session.windowState().selectedBrowserAssetID;
    for (const MediaAsset& asset : store.mediaAssets()) {
        // With nothing selected in the browser no asset matches, and a selected id that has left
        // the pool also ends at the message below.
        if (!browserAsset.isEmpty() && asset.id == browserAsset) {
            relinkMissingAsset(asset.id, asset.name);
            return;
        }
    }
    m_session.showStatus(QStringLiteral("Select a clip or a browser item to relink its media."),
                         WorkspaceActionTone::blocked);
}

} // namespace oryn
