#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"
#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace oryn {

class EditorStore;
struct Clip;

/// The dynamics panels' edits of a settings record stored on a clip as an effect
/// of one type: the record's JSON text in "settingsJSON", beside whatever plain
/// numbers the effect also carries.
///
///     before: clip effects [grade, pitch_shift{settingsJSON: "{…+3…}"}]
///     write(+5):           [grade, pitch_shift{settingsJSON: "{…+5…}", semitones: 5, …}]
///
/// A clip without the effect gets it at the end of its effects on the first write;
/// an existing one keeps its id, place and on/off flag.
namespace ClipEffectRecordEdits {

/// What the clip stores for `type`.
struct Stored {
    bool present = false; ///< the clip has an effect of the type
    std::optional<Json> record; ///< its "settingsJSON", parsed; none when missing or unreadable
};
Stored stored(const Clip& clip, EffectType type);
/// The same for the clip `clipID` of the store's current timeline; nothing present
/// when the clip is not there.
Stored stored(const EditorStore& store, const QString& clipID, EffectType type);

/// Writes the effect's parameters (replaced as a whole) as one undoable step named
/// `name`, folded into the newest step under a non-empty `mergeKey` (a slider drag
/// is one step). False when the clip is not on the current timeline or nothing
/// changed.
bool write(EditorStore& store, const QString& clipID, EffectType type, const QMap<QString, CodableValue>& parameters,
           const QString& name, const QString& mergeKey = {});

} // namespace ClipEffectRecordEdits

} // namespace oryn
