#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace oryn {

class EditorStore;

namespace AgentEffects {

/// An enabled effect record without keyframes; a fresh UUID when `id` is empty.
Effect record(EffectType type, QMap<QString, CodableValue> parameters, const QString& id = {});

/// The assistant's denoise record: "audio_denoise" with "aggressiveness" (0 … 1),
/// the noise floor "floorDB" and "preserveSpeech"; the mix lowers noise by up to
/// aggressiveness × |floor| dB (see RepairProcessors).
Effect denoiseRecord(double aggressiveness, double floorDB);
/// A denoise record that lowers noise audibly (half a decibel or more).
bool isHeardDenoise(const Effect& record);
/// The same treatment: type, switch and parameters alike (numbers within 0.05),
/// whatever the ids.
bool sameSettings(const Effect& a, const Effect& b);

/// Appends each effect to the clip of its id on the store's current timeline (or
/// `fallback` without one) and executes the whole as one command named
/// `commandName`. Returns the ids of the clips that were found, in order.
QList<QString> addToClips(EditorStore& store, const Timeline& fallback,
                          const QList<std::pair<QString, Effect>>& effects, const QString& commandName,
                          bool isAIGenerated);

/// The parameter that names the feature which added an effect, so a re-run of
/// that feature can find its own effects.
QString sourceParameter();
/// `effect` tagged as added by the feature `source`.
Effect fromSource(Effect effect, const QString& source);
/// For each clip of `effects` (by id, on the store's current timeline or
/// `fallback`): puts the new effects where the first effect `source` added before
/// stood, removing all of those (appends them when there were none), all as one
/// command named `commandName`. Returns the ids found, in order.
QList<QString> replaceFromSource(EditorStore& store, const Timeline& fallback,
                                 const QList<std::pair<QString, QList<Effect>>>& effects, const QString& source,
                                 const QString& commandName, bool isAIGenerated);

} // namespace AgentEffects

} // namespace oryn
