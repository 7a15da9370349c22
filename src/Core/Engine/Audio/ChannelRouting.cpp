/*
 * Stores a clip's channel routes inside its effect list, reads them back, and turns routes or a
 * named configuration into stereo gains. withRoutes writes the same field names that routesOf
 * reads, so a field added to one must be added to the other. Both work on the first routing effect
 * in the list. Reading is tolerant: bad fields fall back to defaults and out-of-range levels are
 * clamped. matrix and configurationMatrix share one layout, n left gains followed by n right
 * gains. No state is kept between calls.
 */
#include "Core/Engine/Audio/ChannelRouting.h"

#include "Core/Models/CodableNumber.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::ChannelRouting {

namespace {

bool isRouting(const Effect& effect)
{
    return effect.type == kEffectType;
}

} // namespace

QList<ChannelRoute> routesOf(const QList<Effect>& effects)
{
    QList<ChannelRoute> routes;
    const auto at = std::find_if(effects.begin(), effects.end(), isRouting);
    // A disabled routing effect reads the same as none at all, whatever routes it stores.
    if (at == effects.end() || !at->enabled)
        return routes;
    const CodableValue list = at->parameters.value(QStringLiteral("routes"));
    const CodableValue::Array* items = list.asArray();
    if (!items)
        return routes;
    for (const CodableValue& item : *items) {
        const CodableValue::Object* o = item.asObject();
        if (!o)
            continue;
        ChannelRoute r;
        const auto text = [&](const char* key) {
            const CodableValue v = o->value(QString::fromLatin1(key));
            const QString* s = v.asString();
            return s ? *s : QString();
        };
        const auto number = [&](const char* key, double fallback) {
            return CodableNumber::finite(o->value(QString::fromLatin1(key))).value_or(fallback);
        };
        r.id = text("id");
        r.name = text("name");
        // The fallback of -1 marks a missing source, which the check below drops, while a missing
        // output merely becomes 0. The cast cuts fractions, so 1.9 reads as channel 1.
        r.sourceChannel = qint64(number("sourceChannel", -1));
        r.outputChannel = qint64(number("outputChannel", 0));
        r.role = enumFromRaw<ChannelAudioRole>(text("role")).value_or(ChannelAudioRole::mixed);
        r.volumeDB = std::clamp(number("volumeDB", 0), -96.0, 12.0);
        r.pan = std::clamp(number("pan", 0), -1.0, 1.0);
        const CodableValue enabled = o->value(QStringLiteral("enabled"));
        // A missing or non-boolean value counts as enabled; only an explicit false turns the route
        // off.
        r.enabled = !enabled.asBool() || *enabled.asBool();
        if (r.sourceChannel < 0)
            continue;
        routes.append(r);
    }
    return routes;
}

QList<Effect> withRoutes(QList<Effect> effects, const QList<ChannelRoute>& routes)
{
    const auto at = std::find_if(effects.begin(), effects.end(), isRouting);
    if (routes.isEmpty()) {
        if (at != effects.end())
            effects.erase(at);
        return effects;
    }
    CodableValue::Array items;
    for (const ChannelRoute& r : routes) {
        CodableValue::Object o;
        o.insert(QStringLiteral("id"), CodableValue(r.id));
        o.insert(QStringLiteral("name"), CodableValue(r.name));
        o.insert(QStringLiteral("sourceChannel"), CodableValue(r.sourceChannel));
        o.insert(QStringLiteral("outputChannel"), CodableValue(r.outputChannel));
        o.insert(QStringLiteral("role"), CodableValue(rawValue(r.role)));
        o.insert(QStringLiteral("volumeDB"), CodableValue(r.volumeDB));
        o.insert(QStringLiteral("pan"), CodableValue(r.pan));
        o.insert(QStringLiteral("enabled"), CodableValue(r.enabled));
        items.append(CodableValue(std::move(o)));
    }
    // Starting from a copy of the existing effect keeps its id and its other parameters; only the
    // type, the enabled flag and the routes are overwritten.
    Effect effect = at != effects.end() ? *at : Effect{};
    if (effect.id.isEmpty())
        effect.id = newUuidString();
    effect.type = kEffectType;
    effect.enabled = true;
    effect.parameters.insert(QStringLiteral("routes"), CodableValue(std::move(items)));
    // Assigning in place keeps the effect's position in the list. The iterator is still valid here
    // because nothing has changed the list since the search.
    if (at != effects.end())
        *at = effect;
    else
        effects.append(effect);
    return effects;
}

QList<ChannelRoute> defaultRoutes(qint64 channelCount)
{
    static const char* const kSurroundNames[] = {"Front Left", "Front Right",   "Centre",
                                                 "LFE",        "Surround Left", "Surround Right"};
    static const double kSurroundPans[] = {-1, 1, 0, 0, -1, 1};
    QList<ChannelRoute> routes;
    const qint64 count = std::clamp<qint64>(channelCount, 0, 64);
    for (qint64 c = 0; c < count; ++c) {
        ChannelRoute r;
        // Ids count from 1 while channels count from 0, so "channel-1" has source channel 0. They
        // are the same on every call, not random.
        r.id = QStringLiteral("channel-%1").arg(c + 1);
        r.sourceChannel = c;
        r.outputChannel = c;
        if (count == 1) {
            r.name = QStringLiteral("Mono");
        } else if (count == 2) {
            r.name = c == 0 ? QStringLiteral("Left") : QStringLiteral("Right");
            r.pan = c == 0 ? -1 : 1;
        } else if (count == 6) {
            r.name = QString::fromLatin1(kSurroundNames[c]);
            r.pan = kSurroundPans[c];
            r.enabled = c != 3;
        } else {
            r.name = QStringLiteral("Channel %1").arg(c + 1);
            r.pan = c % 2 == 0 ? -1 : 1;
        }
        routes.append(r);
    }
    return routes;
}

std::vector<double> matrix(const QList<ChannelRoute>& routes, int channelCount, std::optional<ChannelAudioRole> role)
{
    const int n = std::max(channelCount, 0);
    std::vector<double> m(size_t(2 * n), 0.0);
    for (const ChannelRoute& r : routes) {
        if (!r.enabled || r.sourceChannel < 0 || r.sourceChannel >= n || (role && r.role != *role))
            continue;
        // The clamps are repeated here because routes may come from a caller rather than from
        // routesOf.
        const double gain = std::pow(10.0, std::clamp(r.volumeDB, -96.0, 12.0) / 20.0);
        const double pan = std::clamp(r.pan, -1.0, 1.0);
        // Pan only turns down the opposite side and never boosts: -6 dB at pan 0.5 gives about
        // 0.25 left and 0.50 right. Adding lets several routes from one source sum. If no route
        // matches, the result is all zeros, not empty.
        m[size_t(r.sourceChannel)] += gain * (pan > 0 ? 1 - pan : 1);
        m[size_t(n + r.sourceChannel)] += gain * (pan < 0 ? 1 + pan : 1);
    }
    return m;
}

std::vector<double> configurationMatrix(const std::optional<QString>& config, int channelCount)
{
    if (!config || channelCount < 1)
        return {};
    const int n = channelCount;
    std::vector<double> m(size_t(2 * n), 0.0);
    // With n = 6, output 1 and input 5 land at index 11, the last entry.
    const auto put = [&](int out, int in, double gain) { m[size_t(out * n + in)] += gain; };
    if (*config == QLatin1String("dual_mono")) {
        if (n < 2)
            return {};
        put(0, 0, 1);
        put(1, 1, 1);
    } else if (*config == QLatin1String("left_only")) {
        put(0, 0, 1);
        put(1, 0, 1);
    } else if (*config == QLatin1String("right_only")) {
        // A mono source has no second channel, so its only channel is used instead.
        const int ch = n >= 2 ? 1 : 0;
        put(0, ch, 1);
        put(1, ch, 1);
    } else if (*config == QLatin1String("surround_51")) {
        // Wider sources pass too, but their channels from index 6 up keep zero gain.
        if (n < 6)
            return {};
        constexpr double kMinus3dB = 0.7071067811865476;
        put(0, 0, 1);
        put(0, 2, kMinus3dB);
        put(0, 4, kMinus3dB);
        put(1, 1, 1);
        put(1, 2, kMinus3dB);
        put(1, 5, kMinus3dB);
    } else {
        return {};
    }
    return m;
}

} // namespace oryn::ChannelRouting
