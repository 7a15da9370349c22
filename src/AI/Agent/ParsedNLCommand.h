#pragma once

#include "Core/Models/AI/AIEditType.h"
#include "Core/Models/CodableValue.h"

#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// The language model's reading of one typed command: a named intent with its
/// parameters, how sure the model is, and a sentence for the user (plain text,
/// never markup).
struct ParsedNLCommand {
    QString intent;
    QMap<QString, CodableValue> params;
    double confidence = 0.5;
    QString friendlySummary;
    /// Why the reply cannot be trusted as it stands (a confidence that is not a
    /// number from 0 to 1, more intents than one command takes); none when it reads
    /// cleanly. Not part of the reading itself, so readings compare without it.
    std::optional<QString> replyFault;

    /// Reads the model's reply text, which must be one JSON object and nothing
    /// around it, holding a string "intent". Missing or odd parameters, confidence
    /// and summary take their defaults (no parameters, 0.5, the intent text).
    static std::optional<ParsedNLCommand> fromReply(QByteArrayView text);
    /// Reads a chat-completion reply body: the first choice's message content, read
    /// as fromReply() reads it; none for a body of any other shape.
    static std::optional<ParsedNLCommand> fromCompletion(QByteArrayView body);

    /// The edit the command names over `timeline`, or none: below 0.4 confidence,
    /// for "unknown" and for any name not known exactly (case matters), and for a
    /// colour match on an empty storyline. Clip edits take the reply's "clip_ids"
    /// when it names them (checked by refusalOver()), else the storyline in order; a
    /// colour match takes "source_clip_id" and "target_clip_ids" first. Parameters out of their sane ranges
    /// take the defaults: a target of 1 s to 24 h (else 60 s), a shortest silence
    /// of 1 frame to 10 minutes (else 30 frames).
    std::optional<AIEditType> toEditType(const Timeline& timeline) const;
    /// The edit for the line as `typed`: as toEditType(timeline), but a colour match
    /// or a reframe whose reply names no clip takes every storyline clip when the
    /// line says every clip (refusalOver() refuses it otherwise).
    std::optional<AIEditType> toEditType(const Timeline& timeline, const QString& typed) const;

    /// Why the reading must not be applied to `timeline`, or none: a fault of the
    /// reply (params that are not an object among them), a parameter of the wrong
    /// type or out of its range, or a key naming clips ("clip_id", "clip_ids",
    /// "*_clip_id", "*_clip_ids"), lanes or places on the timeline ("*_frame",
    /// "start_seconds", …) that the timeline does not have. Unlike toEditType(),
    /// nothing is replaced by a default.
    /// Keys are read in the schema's spelling whatever the reply's (ReplyParamSchema),
    /// markers are checked against `timeline`, assets against `assetIDs`, and a
    /// key no edit takes that holds project ids refuses. Every key the intent's
    /// command does not have (ReplyParamSchema::commands()) refuses by its name,
    /// whatever its value, and a clip edit whose reply names no clip under its own
    /// keys refuses unless the line as `typed` says every clip.
    std::optional<QString> refusalOver(const Timeline& timeline, const QList<QString>& assetIDs,
                                       const QString& typed) const;

    /// The undo-step and toast name of the edit the intent names: fixed per
    /// intent, never the reply's own text.
    QString editName() const;

    bool operator==(const ParsedNLCommand& other) const
    {
        return intent == other.intent && params == other.params && confidence == other.confidence
            && friendlySummary == other.friendlySummary;
    }

    /// How many intents one reply may carry.
    static constexpr qsizetype kMaxIntents = 1;

    static constexpr double kMinConfidence = 0.4;
    static constexpr qint64 kDefaultSilenceFrames = 30;
    static constexpr double kDefaultTargetSeconds = 60.0;
    static constexpr double kMinTargetSeconds = 1.0;
    static constexpr double kMaxTargetSeconds = 24.0 * 3600.0;
    static constexpr double kMaxSilenceSeconds = 600.0;
};

} // namespace oryn
