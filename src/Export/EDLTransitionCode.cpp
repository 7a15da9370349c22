#include "Export/EDLTransitionCode.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/Timeline/TransitionEffect.h"

#include <array>

namespace oryn {

namespace {

struct WipePattern {
    const char* kernel;
    int smpte;
    /// The kernel runs the pattern backwards (right to left, closing).
    bool reversed;
};

// The drawn wipes that are SMPTE 258M patterns: the bar wipes (1, 2), the
// diagonal from the top left corner (41), the box and circle irises (101, 119)
// and the clock wipe from twelve o'clock (201).
constexpr std::array<WipePattern, 9> kWipes{{
    {"wipe_right", 1, false},
    {"wipe_left", 1, true},
    {"wipe_down", 2, false},
    {"wipe_up", 2, true},
    {"diagonal", 41, false},
    {"center_wipe", 101, false},
    {"iris_in", 119, false},
    {"iris_out", 119, true},
    {"clock_wipe", 201, false},
}};

// The drawn mixes of the two pictures with nothing else: a dissolve.
constexpr std::array<const char*, 2> kDissolves{{"crossfade", "dissolve"}};
// Mixes of the two pictures alone that a dissolve only approximates: the eased
// mix and the additive one.
constexpr std::array<const char*, 2> kPlainDissolves{{"flow", "additive"}};
// The drawn passes through black: out to black over the first half, in over the second.
constexpr std::array<const char*, 2> kDipsToBlack{{"dip_black", "fade_black"}};

} // namespace

std::optional<QString> EDLTransitionCode::kernelOf(const QString& type)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(type, EffectNode::Role::transition);
    if (!node || !node->kernel)
        return std::nullopt;
    return node->type;
}

std::optional<EDLTransitionCode> EDLTransitionCode::of(const TransitionEffect& transition, bool sound)
{
    const auto kernel = kernelOf(transition.type);
    if (!kernel)
        return std::nullopt;
    if (sound)
        return EDLTransitionCode{QStringLiteral("D"), false, false};
    for (const char* dissolve : kDissolves)
        if (*kernel == QLatin1String(dissolve))
            return EDLTransitionCode{QStringLiteral("D"), false, false};
    for (const char* mix : kPlainDissolves)
        if (*kernel == QLatin1String(mix))
            return EDLTransitionCode{QStringLiteral("D"), false, false, true};
    for (const char* dip : kDipsToBlack)
        if (*kernel == QLatin1String(dip))
            return EDLTransitionCode{QStringLiteral("D"), false, true};
    for (const WipePattern& wipe : kWipes) {
        if (*kernel != QLatin1String(wipe.kernel))
            continue;
        return EDLTransitionCode{QStringLiteral("W%1").arg(wipe.smpte, 3, 10, QLatin1Char('0')), wipe.reversed, false};
    }
    return std::nullopt;
}

} // namespace oryn
