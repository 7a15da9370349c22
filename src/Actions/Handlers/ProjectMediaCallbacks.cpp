/*
 * Turns the choices made in media and macro panels into changes of the open project or into a
 * command run. File paths from a panel are checked first, then gathered, and the document is
 * changed through the store's commitProjectChange in one call per panel result. Ingesting changes
 * nothing itself: it hands back the accepted paths for its caller to import. Relinking and
 * reconnecting share one test of a replacement file, and refusals go to the status banner when the
 * context has one.
 */
#include "Actions/Handlers/ProjectMediaCallbacks.h"

#include "Core/Models/Media/IngestSource.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Workspace/MacroStep.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace oryn {
namespace {

// Counted in UTF-8 bytes, not characters: 2,000 characters of three bytes each make 6,000 and are
// refused.
constexpr qsizetype kLongestPath = 4096;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString kindName(NLEMediaAssetType type)
{
    switch (type) {
    case NLEMediaAssetType::audio: return QStringLiteral("audio");
    case NLEMediaAssetType::image: return QStringLiteral("image");
    case NLEMediaAssetType::video: return QStringLiteral("video");
    }
    // Reached when the value is none of the enumerators; without it such a value would run off the
    // end of the function, which is undefined.
    return QStringLiteral("video");
}

/// Why `path` cannot become the file of an asset of `type`; none when it can.
std::optional<QString> unusable(const QString& path, NLEMediaAssetType type)
{
    // A path ending in a slash has no file name, so the message falls back to the whole path.
    const QString name = fileName(path).isEmpty() ? path : fileName(path);
    // The text of the path is tested before the disk is touched. The name is cut to 80 characters
    // here because an overlong path may carry a very long one.
    if (path.isEmpty() || path.toUtf8().size() > kLongestPath || path.contains(QChar(0)))
        return QStringLiteral("'") + name.left(80) + QStringLiteral("' is not a usable file path.");
    if (const auto checked = RegularFile::check(path); !checked)
        return QStringLiteral("'") + name + QStringLiteral("' is not a readable file.");
    // The kind comes from the extension alone, so the content is not examined; an unknown or
    // missing extension counts as video.
    if (ProjectMediaCallbacks::kindOf(path) != type)
        return QStringLiteral("'") + name + QStringLiteral("' is not ")
            + (type == NLEMediaAssetType::video ? "a " : "an ") + kindName(type) + QStringLiteral(" file.");
    return std::nullopt;
}

} // namespace

NLEMediaAssetType ProjectMediaCallbacks::kindOf(const QString& path)
{
    // Built once, on the first call, and shared by later ones. Entries must be lower case, since
    // the extension is lowered before the lookup.
    static const QSet<QString> audio{QStringLiteral("mp3"),  QStringLiteral("aac"),  QStringLiteral("wav"),
                                     QStringLiteral("aif"),  QStringLiteral("aiff"), QStringLiteral("m4a"),
                                     QStringLiteral("flac"), QStringLiteral("ogg"),  QStringLiteral("opus")};
    static const QSet<QString> image{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("tiff"), QStringLiteral("tif"),  QStringLiteral("heic"),
                                     QStringLiteral("heif"), QStringLiteral("bmp"),  QStringLiteral("gif"),
                                     QStringLiteral("webp")};
    // The suffix is what follows the last dot: "take.final.WAV" gives "wav" and so audio.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (audio.contains(extension))
        return NLEMediaAssetType::audio;
    if (image.contains(extension))
        return NLEMediaAssetType::image;
    return NLEMediaAssetType::video;
}

QStringList ProjectMediaCallbacks::ingestPaths(const PanelApplyContext& context, const QList<IngestSource>& sources)
{
    const std::optional<Project>& project = context.store.project();
    if (!project || sources.isEmpty())
        return {};
    // Starts with the project's own paths and grows with each accepted one, so a single lookup
    // catches both files already in the project and repeats within the sources. With /a.mov in the
    // project, the sources /a.mov, /b.mov, /b.mov yield just /b.mov.
    QSet<QString> taken;
    taken.reserve(project->mediaAssets.size() + sources.size());
    for (const MediaAsset& asset : project->mediaAssets)
        taken.insert(asset.filePath);
    QStringList paths;
    QStringList refused;
    for (const IngestSource& source : sources) {
        const QString& path = source.path;
        if (path.isEmpty() || path.toUtf8().size() > kLongestPath || path.contains(QChar(0))) {
            refused << (fileName(path).isEmpty() ? path : fileName(path)).left(80);
            continue;
        }
        // Paths are compared as exact strings, and a known one is passed over without being listed
        // as refused.
        if (taken.contains(path))
            continue;
        taken.insert(path);
        paths << path;
    }
    // Refusals don't hold back the rest: the accepted paths are still returned after the warning.
    if (!refused.isEmpty() && context.showStatus)
        context.showStatus(QStringLiteral("Not ingested (not a usable file path): ")
                               + refused.join(QStringLiteral(", ")) + QStringLiteral("."),
                           WorkspaceActionTone::warning);
    return paths;
}

void ProjectMediaCallbacks::relink(const PanelApplyContext& context, const QList<std::pair<QString, QString>>& found)
{
    const std::optional<Project>& project = context.store.project();
    if (!project)
        return;
    // Lets each found entry reach its assets by one lookup instead of a scan of the pool. The
    // value is a list because several assets may use the same file.
    QHash<QString, QList<qsizetype>> byPath; // old path -> assets there
    byPath.reserve(project->mediaAssets.size());
    for (qsizetype i = 0; i < project->mediaAssets.size(); ++i)
        byPath[project->mediaAssets.at(i).filePath].append(i);

    // New paths by asset index, gathered first so that the project is changed in one commit, or
    // not at all when nothing qualifies.
    QHash<qsizetype, QString> moves;
    QStringList problems;
    QSet<QString> seen;
    for (const auto& [oldPath, newPath] : found) {
        if (seen.contains(oldPath))
            continue; // the first entry for a path wins
        // Marked before any check, so a first entry that turns out unusable still uses up its old
        // path; a later entry for it is not tried.
        seen.insert(oldPath);
        const auto it = byPath.constFind(oldPath);
        if (it == byPath.constEnd())
            continue;
        // Only offline assets move: one whose file is still there keeps it.
        if (RegularFile::check(oldPath))
            continue;
        for (const qsizetype index : *it) {
            const MediaAsset& asset = project->mediaAssets.at(index);
            // Tested for each asset, since assets sharing a path may differ in type: one can move
            // to the new file while another is reported as a problem.
            if (const auto why = unusable(newPath, asset.type))
                problems << *why;
            else
                moves.insert(index, newPath);
        }
    }
    if (!moves.isEmpty()) {
        // The indexes were taken from the project as it stood before this call, hence the bounds
        // test on the project being changed.
        context.store.commitProjectChange([&](Project& changed) {
            for (auto move = moves.cbegin(); move != moves.cend(); ++move) {
                if (move.key() < changed.mediaAssets.size())
                    changed.mediaAssets[move.key()].filePath = move.value();
            }
        });
    }
    if (!problems.isEmpty() && context.showStatus) {
        // At most five reasons are spelled out: with seven problems the message ends in "(and 2
        // more)".
        const qsizetype shown = std::min<qsizetype>(problems.size(), 5);
        QString message = QStringLiteral("Not relinked: ") + problems.mid(0, shown).join(QStringLiteral(" "));
        if (problems.size() > shown)
            message += QStringLiteral(" (and ") + QString::number(problems.size() - shown) + QStringLiteral(" more)");
        context.showStatus(message, WorkspaceActionTone::warning);
    }
}

void ProjectMediaCallbacks::reconnect(const PanelApplyContext& context, const QString& assetID, const QString& path)
{
    const std::optional<Project>& project = context.store.project();
    if (!project)
        return;
    qsizetype index = -1;
    // The condition on index ends the loop at the first asset with this id.
    for (qsizetype i = 0; i < project->mediaAssets.size() && index < 0; ++i) {
        if (project->mediaAssets.at(i).id == assetID)
            index = i;
    }
    if (index < 0)
        return;
    // Unlike relinking, this doesn't ask whether the asset's present file is missing, so an online
    // asset can be pointed elsewhere too.
    if (const auto why = unusable(path, project->mediaAssets.at(index).type)) {
        if (context.showStatus)
            context.showStatus(*why, WorkspaceActionTone::blocked);
        return;
    }
    context.store.commitProjectChange([&](Project& changed) { changed.mediaAssets[index].filePath = path; });
}

std::expected<void, QString> ProjectMediaCallbacks::executeMacroStep(
    const MacroStep& step,
    const std::function<std::optional<std::expected<void, QString>>(const QString& name)>& runSlot,
    const std::function<std::expected<void, QString>(const QString& text)>& runCommandText)
{
    // Two layers of result: an empty optional means no such slot, and the step goes on to the
    // typed command. A slot that ran and failed returns its error as it is, so a failed action is
    // not tried a second time as text.
    if (!step.actionName.isEmpty() && runSlot) {
        if (auto ran = runSlot(step.actionName))
            return *ran;
    }
    if (!runCommandText)
        return std::unexpected(QStringLiteral("Typed commands cannot run here."));
    return runCommandText(step.description.isEmpty() ? step.actionName : step.description);
}

} // namespace oryn
