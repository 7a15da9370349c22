// How a clip's sound effects read as the effect chain panel's nodes, and how each
// edit is written back where the node lives: an older project's chain container,
// an effects rack, or a plain effect.
#include "Core/Store/Audio/ClipSoundChain.h"

#include "Core/Engine/Audio/Effects/EffectsRackSettings.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

namespace C = ClipSoundChain;

Effect effectOf(const char* id, const char* type, QMap<QString, CodableValue> parameters = {})
{
    Effect e;
    e.id = QString::fromLatin1(id);
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.parameters = std::move(parameters);
    return e;
}

// An older project's chain container holding entries of these kinds.
Effect container(std::initializer_list<const char*> kinds, bool enabled = true)
{
    // Each entry gets an id from a running count (n0, n1, ...) and is stored as enabled. The
    // enabled argument reaches only the container, which keeps the two switches apart: a test can
    // hold back all the entries without touching their own flags.
    CodableValue::Array nodes;
    int n = 0;
    for (const char* kind : kinds) {
        CodableValue::Object node;
        node.insert(QStringLiteral("id"), CodableValue(QStringLiteral("n%1").arg(n++)));
        node.insert(QStringLiteral("type"), CodableValue(QString::fromLatin1(kind)));
        node.insert(QStringLiteral("enabled"), CodableValue(true));
        node.insert(QStringLiteral("parameters"), CodableValue(CodableValue::Object{}));
        nodes.append(CodableValue(node));
    }
    Effect e = effectOf("chain", "audio_effect_chain", {{QStringLiteral("nodes"), CodableValue(nodes)}});
    e.enabled = enabled;
    return e;
}

// Stores the entries as JSON text in a single parameter, unlike the nested values of the chain
// container. An entry's id is the first three characters of its name, so names used together must
// differ there: Room Reverb gives Roo, Tape Saturator gives Tap.
Effect rack(const QStringList& names, bool bypass = false)
{
    EffectsRackSettings settings;
    settings.masterBypass = bypass;
    for (const QString& name : names) {
        AudioEffect entry;
        entry.id = name.left(3);
        entry.name = name;
        entry.enabled = true;
        settings.effects.append(entry);
    }
    return effectOf("rack", "audio_effects_rack",
                    {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*encodeValue(settings)))}});
}

QList<C::Node> nodesOf(const QList<Effect>& effects)
{
    Clip clip;
    clip.editDetails().effects = effects;
    return C::nodes(clip);
}

// "Name" or "Name: why not heard", "(off)" when switched off.
QStringList shown(const QList<Effect>& effects)
{
    QStringList out;
    for (const C::Node& n : nodesOf(effects))
        out << n.name + (n.notHeard.isEmpty() ? QString() : QStringLiteral(": ") + n.notHeard)
                + (n.enabled ? QString() : QStringLiteral(" (off)"));
    return out;
}

// The index counts listed nodes, not places in the effect stack, so a blur in front is skipped.
// QList::value gives a default node for an index out of range, so a wrong index yields that node's
// key and does not trip an assertion.
QString key(const QList<Effect>& effects, int node)
{
    return nodesOf(effects).value(node).key;
}

TEST(ClipSoundChain, WhatIsListedAndWhyANodeIsNotHeard)
{
    Effect routing = effectOf("route", "audio_channel_routing");
    Effect shift = effectOf("shift", "audio_sync_offset");
    // A lone opening brace is not complete JSON, so reading the rack's settings fails.
    Effect unreadable =
        effectOf("broken", "audio_effects_rack", {{QStringLiteral("settingsJSON"), CodableValue(QStringLiteral("{"))}});
    const struct {
        const char* name;
        QList<Effect> effects;
        QStringList expected;
    } cases[] = {
        {"picture effects, routing and sync offsets are not sound treatments",
         {effectOf("b", "gaussian_blur"), routing, shift, effectOf("eq", "audio_eq")},
         {"EQ"}},
        {"a rack lists its entries in order; a name the rack cannot play is not heard",
         {rack({QStringLiteral("Room Reverb"), QStringLiteral("Tape Saturator")})},
         {"Room Reverb", "Tape Saturator: the mix has no processor for it"}},
        {"a bypassed rack plays none of its entries",
         {rack({QStringLiteral("Chorus")}, true)},
         {"Chorus: the rack's Bypass All is on"}},
        {"a rack record that does not read is one node, not heard",
         {unreadable},
         {"Effects Rack: its stored settings could not be read"}},
        {"an older chain's entries, off with their container",
         {container({"compressor", "deEsser"}, false)},
         {"Compressor (off)", "De-esser (off)"}},
        {"plain effects the panel added and other panels wrote, in stack order",
         {effectOf("g", "gain_staging"), effectOf("c", "audio_compressor"), effectOf("x", "audio_room_tone")},
         {"Gain Staging", "Compressor", "Room Tone: the mix has no processor for it"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.effects), c.expected) << c.name;

    // One node for each group: Chorus is heard, EQ is off through its container, and Tape
    // Saturator has no processor. The groups come in the order heard, off, not heard, whatever the
    // node order: EQ is listed last but named before Tape Saturator.
    EXPECT_EQ(C::summary(nodesOf(
                  {rack({QStringLiteral("Chorus"), QStringLiteral("Tape Saturator")}), container({"eq"}, false)})),
              QStringLiteral("Heard in playback and export: Chorus. Off: EQ. Not heard: Tape Saturator (the mix has "
                             "no processor for it)."));
    EXPECT_EQ(C::summary({}), QString());
}

TEST(ClipSoundChain, AnOlderChainIsEditedInPlaceAndGoesWhenItEmpties)
{
    // The blur is at stack position 0 and the container at 1, but the blur is not listed, so node
    // 0 is the compressor and node 1 the EQ.
    const QList<Effect> start{effectOf("b", "gaussian_blur"), container({"compressor", "eq"}, false)};

    // An edit leaves the given list alone and returns a name together with a new list, or nothing
    // when it is refused. A parameter can be changed while its node is off, and the size of two
    // shows that no extra effect was added.
    auto tuned = C::setParameter(start, key(start, 1), QStringLiteral("midGain"), 6);
    ASSERT_TRUE(tuned);
    EXPECT_EQ(tuned->name, QStringLiteral("Change EQ Mid Gain"));
    ASSERT_EQ(tuned->effects.size(), 2);
    EXPECT_EQ(C::parameter(nodesOf(tuned->effects)[1], QStringLiteral("midGain")), 6.0);

    // Turning an entry on turns its container on; the other entry stays off.
    auto on = C::setEnabled(start, key(start, 0), true);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->name, QStringLiteral("Turn On Compressor"));
    // EQ carries no "(off)" here. Both entries were stored with their own flag on and only the
    // container held them back, so both read as on once it is enabled.
    EXPECT_EQ(shown(on->effects), (QStringList{"Compressor", "EQ"}));
    EXPECT_TRUE(on->effects[1].enabled);

    // Works from start again, where the container is still off, so the EQ that is left reads as
    // off.
    auto one = C::remove(start, key(start, 0));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->name, QStringLiteral("Remove Compressor"));
    EXPECT_EQ(shown(one->effects), QStringList{"EQ (off)"});
    // The key is taken from the new list, because removing the compressor moved the EQ from the
    // second entry to the first.
    auto none = C::remove(one->effects, key(one->effects, 0));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->effects, QList<Effect>{effectOf("b", "gaussian_blur")}) << "the emptied container goes";
}

// An edit names a node by where it was listed: a key from before the clip changed,
// a key of something that is not a sound node, or a change to what already is,
// changes nothing.
TEST(ClipSoundChain, EditsThatWouldChangeNothingAreRefused)
{
    const QList<Effect> effects{effectOf("b", "gaussian_blur"), effectOf("c", "audio_compressor"),
                                rack({QStringLiteral("Chorus")})};
    const QString compressor = key(effects, 0);
    const QString chorus = key(effects, 1);
    // After the swap the compressor is still in the clip, but at position 0. Its old key must be
    // refused, or the edit could land on the effect that now stands in its former place.
    QList<Effect> moved = effects;
    moved.move(1, 0);
    EXPECT_FALSE(C::remove(moved, compressor)) << "a stale key";
    // Position 0 does hold "b", but that is the blur and not a sound node; the next key names a
    // position that this list of three does not have.
    EXPECT_FALSE(C::remove(effects, QStringLiteral("0:b")));
    EXPECT_FALSE(C::remove(effects, QStringLiteral("9:c")));
    EXPECT_FALSE(C::setEnabled(effects, compressor, true)) << "already on";
    EXPECT_FALSE(C::setParameter(effects, chorus, QStringLiteral("mix"), 0.5)) << "a rack entry plays its preset";
    // NaN and infinity are refused outright, so neither can end up among the clip's stored
    // parameters.
    EXPECT_FALSE(C::setParameter(effects, compressor, QStringLiteral("ratio"), std::nan("")));
    EXPECT_FALSE(C::setParameter(effects, compressor, QStringLiteral("ratio"), INFINITY));

    // Chorus was the rack's only entry, so the rack effect goes with it and three effects become
    // two.
    auto removed = C::remove(effects, chorus);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->name, QStringLiteral("Remove Chorus"));
    EXPECT_EQ(removed->effects.size(), 2) << "the rack emptied goes";
}

} // namespace
} // namespace oryn
