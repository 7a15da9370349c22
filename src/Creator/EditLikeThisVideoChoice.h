#pragma once

#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Core/Models/AI/ProductionStyle.h"

#include <QString>

#include <optional>

namespace oryn {

/// What the edit-like-this-video flow takes from a reference channel's style DNA
/// for the production that copies it: the production style, the platform, the
/// target length and the director's first log line.
struct EditLikeThisVideoChoice {
    ProductionStyle style = ProductionStyle::custom;
    TargetPlatform targetPlatform = TargetPlatform::youtube;
    /// Whole seconds; none when the DNA's average length is not positive.
    std::optional<qint64> targetDurationSeconds;
    /// "Production plan created: Viral Short → YouTube Shorts".
    QString logLine;

    /// The choice for a style DNA: the style by exact niche text ("education" and
    /// "science" educational, "film" and "photography" cinematic, "podcast",
    /// "documentary"; otherwise a viral short when more than half of the channel's
    /// videos are short, else custom), Shorts when more than half are short.
    static EditLikeThisVideoChoice from(const RemoteStyleDNA& dna);
    /// "Viral Short", "Educational", "Cinematic", "Podcast", "Documentary", "Custom".
    static QString displayName(ProductionStyle style);

    bool operator==(const EditLikeThisVideoChoice&) const = default;
};

/// What the edit-like-this-video flow hands back.
struct EditLikeThisVideoResult {
    RemoteStyleDNA dna;
    EditLikeThisVideoChoice choice;
    bool operator==(const EditLikeThisVideoResult&) const = default;
};

} // namespace oryn
