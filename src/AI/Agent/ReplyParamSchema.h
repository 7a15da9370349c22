#pragma once

#include "Core/Models/CodableValue.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// How a language model's parameters are read before anything is checked or
/// applied: every key is written the one way the checks know it, whatever the
/// reply's spelling ("sourceClipId", "source-clip-id" and "source_clip_id" are one
/// key; "reference" is the reference clip, "targets" the clips to change), so no
/// key that names a clip, lane, marker or asset slips past its check by being
/// spelled otherwise. A key the edits do not take that holds project ids (by its
/// name or by its value) is a fault, not a parameter to ignore. The reply is read
/// as a tree: a value that refers to an object (one of this project's ids, an id
/// of any form of any project, such as a UUID or "p2-clip-7", a clip's name, or
/// anything under a key word such as "from", "src", "target" or "selection")
/// anywhere but directly under a key whose ids the checks look up
/// ("source.clip.id", "selection": {"clip_ids": …}, a list of objects) is a fault
/// too, and so is a nested value under such a key.
namespace ReplyParamSchema {

struct Reading {
    /// The parameters under the schema's spellings.
    QMap<QString, CodableValue> params;
    /// Why the parameters cannot be read as one edit's: an unknown key holding
    /// ids, or two spellings of one key.
    std::optional<QString> fault;
};

Reading read(const QMap<QString, CodableValue>& params, const Timeline& timeline, const QList<QString>& assetIDs);

/// What an intent's edit reaches: the whole timeline (a trim, the removal of
/// silences, a new order of the storyline, which without one stays as it is), the
/// clips the reply names under the command's own keys (every storyline clip only
/// when the typed line says so), or what its fixed phrase reaches (the selection,
/// the project).
enum class Reach { timeline, namedClips, phrase };

/// One command of the reply schema: the intent the model names, the keys its edit
/// reads (in the schema's spelling) and what it reaches.
struct Command {
    QString intent;
    QList<QString> keys;
    Reach reach = Reach::phrase;
};

/// Every intent a reply may name, "unknown" left out.
const QList<Command>& commands();
/// The command of `intent` (compared exactly), or none.
const Command* command(const QString& intent);

/// Whether `typed` says the command is meant for every clip ("all clips", "every
/// shot", "each of the clips", "the whole timeline") and leaves none out ("all
/// clips except the intro", "every clip but two" do not).
bool saysEveryClip(const QString& typed);

/// The schema's spelling of `key`: its synonym's, else snake case ("overlayClipId"
/// is "overlay_clip_id").
QString schemaKey(const QString& key);

} // namespace ReplyParamSchema
} // namespace oryn
