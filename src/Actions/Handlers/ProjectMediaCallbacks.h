#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <utility>

namespace oryn {

struct IngestSource;
struct MacroStep;
enum class NLEMediaAssetType;

/// The media-management and macro panels' results. The media ones change the
/// project's media pool as a document change (saved with the project, not an undo
/// step) and leave their panels open.
struct ProjectMediaCallbacks {
    /// The kind of media a path names by its extension (case ignored): audio, image,
    /// else video.
    static NLEMediaAssetType kindOf(const QString& path);

    /// The ingested paths that are new to the project, each once (the first of a
    /// repeated path wins), for the media import to probe and add off the GUI
    /// thread. A path that cannot name a file (empty, over 4,096 bytes, holding a
    /// NUL) is refused by name in the banner.
    static QStringList ingestPaths(const PanelApplyContext& context, const QList<IngestSource>& sources);

    /// Points offline assets at the files the reconnect panel found: an entry (old
    /// path, new path) relinks every asset at the old path that no longer finds its
    /// file there, when the new path is an existing regular file of the asset's
    /// kind; a repeated old path counts at its first entry. Assets it could not
    /// relink are named in one warning. Linear in the entries and the assets.
    static void relink(const PanelApplyContext& context, const QList<std::pair<QString, QString>>& found);

    /// Points one asset at a new file, when that is an existing regular file of the
    /// asset's kind; otherwise says why, naming the file (`blocked`).
    static void reconnect(const PanelApplyContext& context, const QString& assetID, const QString& path);

    /// Runs a macro step: its action as the command slot of that name when there is
    /// one (`runSlot` answers none for a name that names no slot), otherwise its
    /// description (or its action name, when the description is empty) as a typed
    /// editor command. Returns why the step could not run.
    static std::expected<void, QString>
    executeMacroStep(const MacroStep& step,
                     const std::function<std::optional<std::expected<void, QString>>(const QString& name)>& runSlot,
                     const std::function<std::expected<void, QString>(const QString& text)>& runCommandText);
};

} // namespace oryn
