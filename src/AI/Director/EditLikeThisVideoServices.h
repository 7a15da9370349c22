#pragma once

#include "AI/Director/ProductionPlan.h"
#include "Core/CreatorStyle/RemoteStyleDNA.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace oryn {

/// What the edit-like-this-video engine calls outside itself: the channel-reference
/// service (resolve, style DNA, adopting a style, its last error) and the AI
/// director, which takes the plan as its active one, empties its log and logs
/// `message` for the "director" stage at info level. The editor binds them to the
/// shared channel-reference client and the shared director. A completion is not
/// called once `context` is gone.
struct EditLikeThisVideoServices {
    using ResolveDone = std::function<void(std::optional<QString> channelId)>;
    using StyleDNADone = std::function<void(std::optional<RemoteStyleDNA> dna)>;

    std::function<void(const QString& url, QObject* context, ResolveDone done)> resolveURL;
    std::function<void(const QString& channelId, QObject* context, StyleDNADone done)> analyzeStyleDNA;
    std::function<void(const RemoteStyleDNA& dna)> applyStyleDNA;
    std::function<std::optional<QString>()> lastError;
    std::function<void(const ProductionPlan& plan, const QString& message)> installPlan;

    /// Every member is bound.
    bool isComplete() const { return resolveURL && analyzeStyleDNA && applyStyleDNA && lastError && installPlan; }
};

} // namespace oryn
