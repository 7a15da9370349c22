/*
 * Builds the list of files that timelines play and tests an export path against it. sourcesOf
 * joins clips to their assets by id and keeps the first clip that names each path. refusal walks
 * that list in order, so the first match supplies the clip name in the message. Two paths match by
 * their resolved text first, then by device and inode.
 */
#include "Export/ExportTargetGuard.h"

#include "Core/Engine/SafeFileName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

namespace oryn {

namespace {

// Both numbers are needed, since inode numbers repeat from one device to another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

/// The file a path leads to (links followed), when there is one.
std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st { };
    // A target that does not exist yet fails here and has no identity, which leaves the comparison
    // of paths alone to decide.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

bool isSameFile(const QString& canonicalTarget, const std::optional<FileIdentity>& targetID, const QString& source)
{
    // Equal paths count even when stat finds no file, so the path of footage that is offline is
    // still refused.
    if (canonicalOrCleanPath(source) == canonicalTarget)
        return true;
    if (!targetID)
        return false;
    const auto sourceID = identityOf(source);
    return sourceID && sourceID->device == targetID->device && sourceID->inode == targetID->inode;
}

QString clipLabel(const Clip& clip, const MediaAsset& asset)
{
    // Trimming serves the test alone; the name is returned as typed. A clip named with spaces and
    // an asset named "Beach" give "Beach".
    if (!clip.name.trimmed().isEmpty())
        return clip.name;
    if (!asset.name.trimmed().isEmpty())
        return asset.name;
    return QFileInfo(asset.filePath).fileName();
}

} // namespace

QList<ExportSourceFile> ExportTargetGuard::sourcesOf(const QList<Timeline>& timelines, const QList<MediaAsset>& assets)
{
    // The pointers lead into `assets`, which must stay unchanged while the clips are walked. If
    // two assets share an id, the later one is used.
    QHash<QString, const MediaAsset*> byID;
    for (const MediaAsset& asset : assets)
        byID.insert(asset.id, &asset);
    QList<ExportSourceFile> sources;
    QSet<QString> listed;
    const auto add = [&](const QString& path, const QString& clipName, ExportSourceFile::Role role) {
        // Duplicates are found by the path as written, and the first entry keeps its clip name and
        // role. Two spellings of one file both stay listed, and refusal resolves each of them.
        if (path.isEmpty() || listed.contains(path))
            return;
        listed.insert(path);
        sources.append({path, clipName, role});
    };
    for (const Timeline& timeline : timelines) {
        for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips}) {
            for (const Clip& clip : *clips) {
                const MediaAsset* asset = clip.assetId ? byID.value(*clip.assetId) : nullptr;
                if (!asset)
                    continue;
                add(asset->filePath, clipLabel(clip, *asset), ExportSourceFile::Role::media);
                if (asset->proxyFilePath)
                    add(*asset->proxyFilePath, clipLabel(clip, *asset), ExportSourceFile::Role::proxy);
            }
        }
    }
    return sources;
}

std::optional<QString> ExportTargetGuard::refusal(const QString& target, const QList<ExportSourceFile>& sources)
{
    if (target.isEmpty() || sources.isEmpty())
        return std::nullopt;
    const QString canonicalTarget = canonicalOrCleanPath(target);
    const auto targetID = identityOf(target);
    for (const ExportSourceFile& source : sources) {
        if (!isSameFile(canonicalTarget, targetID, source.path))
            continue;
        const QString name = QFileInfo(target).fileName();
        if (source.role == ExportSourceFile::Role::proxy)
            return QStringLiteral("Cannot export onto “%1”: it is the proxy of the clip “%2”. Choose another name "
                                  "or folder.")
                .arg(name, source.clipName);
        return QStringLiteral("Cannot export onto “%1”: the clip “%2” plays it. Choose another name or folder.")
            .arg(name, source.clipName);
    }
    return std::nullopt;
}

} // namespace oryn
