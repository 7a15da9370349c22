/*
 * Exercises the audio mixer model together with the code that stores it and feeds it. The model
 * starts from built-in defaults, is written to a package directory as a hash keyed by timeline,
 * and is looked up again with those defaults as the fallback for whatever is absent or does not
 * decode. Further tests hold effect parameters to their ranges, flatten a clip's effect chain into
 * a plain list, and turn free-form clip roles into mixer roles. Tests that touch the disk work in
 * temporary directories of their own.
 */
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Engine/Audio/AudioEffectChainCodec.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Models/Audio/AudioEffectType.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace oryn {
namespace {

TEST(AudioPostModel, DefaultsHaveThreeBusesAndTheStreamingMaster)
{
    const AudioPostModel m = AudioPostModel::defaults();
    ASSERT_EQ(m.buses.size(), 3);
    EXPECT_EQ(m.buses[0].id, QLatin1String("bus_dia"));
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the roles would otherwise split the macro's arguments.
    EXPECT_EQ(m.buses[0].roles, (QList<APSAudioRole>{APSAudioRole::dialogue, APSAudioRole::narration}));
    EXPECT_EQ(m.buses[1].volume, 0.8);
    EXPECT_EQ(m.buses[1].roles, (QList<APSAudioRole>{APSAudioRole::music, APSAudioRole::ambience}));
    EXPECT_EQ(m.buses[2].roles, (QList<APSAudioRole>{APSAudioRole::effects}));
    EXPECT_EQ(m.masterBus.id, QLatin1String("master"));
    EXPECT_EQ(m.masterBus.loudnessTarget, APSLoudnessTarget::streaming);
    // The raw value holds an en dash, U+2013, so the same text with an ordinary hyphen does not
    // compare equal.
    EXPECT_EQ(rawValue(APSLoudnessTarget::streaming),
              QStringLiteral("Streaming \u2013"
                             "14 LUFS"));
    EXPECT_TRUE(m.masterBus.limiterEnabled);
    EXPECT_EQ(m.masterBus.limiterCeiling, -1.0);
    // The custom target still has a number behind it, -16 LUFS, so code asking for a level gets
    // one for this choice too.
    EXPECT_EQ(targetLUFS(APSLoudnessTarget::custom), -16);
}

TEST(AudioPostModel, MixersRoundTripThroughThePackageFile)
{
    auto dir = test::makeTempDir();
    // The edits reach into nested parts: a send, an output routing, a custom role and the master.
    // A field lost on the way to disk shows up in the whole-model comparison; a dropped limiter
    // ceiling, for instance, could come back as the default -1.0 instead of -2.0.
    AudioPostModel edited = AudioPostModel::defaults();
    edited.buses[0].volume = 0.5;
    edited.buses[1].sends.append({QStringLiteral("s1"), QStringLiteral("bus_sfx"), 0.25, true});
    edited.buses[2].outputBusID = QStringLiteral("bus_dia");
    edited.buses[2].customRoles = {QStringLiteral("Room Tone")};
    edited.masterBus.loudnessTarget = APSLoudnessTarget::broadcast;
    edited.masterBus.limiterCeiling = -2.0;
    const QHash<QString, AudioPostModel> mixers{{QStringLiteral("t1"), edited}};
    ASSERT_TRUE(AudioMixFile::write(dir->path(), mixers).has_value());
    const auto read = AudioMixFile::read(dir->path());
    EXPECT_EQ(read, mixers);
    EXPECT_EQ(AudioMixFile::mixerFor(read, QStringLiteral("t1")), edited);
    // A timeline without an entry, and a package without the file, get the defaults.
    EXPECT_EQ(AudioMixFile::mixerFor(read, QStringLiteral("t2")), AudioPostModel::defaults());
    // A directory with no mix file reads as an empty hash rather than as an error, and the lookup
    // then supplies the defaults.
    auto empty = test::makeTempDir();
    EXPECT_TRUE(AudioMixFile::read(empty->path()).isEmpty());
}

TEST(AudioPostModel, ADamagedFileGivesTheDefaultsAndKeepsWhatDecodes)
{
    // `text` is written to the mix file as it stands, and `kept` is the number of timelines that
    // must survive reading it.
    struct Case {
        const char* tag;
        QByteArray text;
        qsizetype kept;
    };
    // Damage is contained per timeline. In the third case "bad" has a number where its bus list
    // belongs and is dropped, while "good" beside it decodes, so one is kept. In the last case the
    // target "Loud" matches no known value, and the timeline is left out as a whole instead of
    // being kept with a substitute target.
    const Case cases[] = {
        {"not JSON", "{\"timelines\": {", 0},
        {"wrong shape", "[1, 2, 3]", 0},
        {"one bad timeline",
         "{\"version\":1,\"timelines\":{\"bad\":{\"buses\":7},\"good\":{\"buses\":[],\"masterBus\":{\"id\":\"master\","
         "\"volume\":1,\"loudnessTarget\":\"Custom\",\"limiterEnabled\":false,\"limiterCeiling\":0}}}}",
         1},
        {"unknown target",
         "{\"timelines\":{\"t\":{\"buses\":[],\"masterBus\":{\"id\":\"master\",\"volume\":1,"
         "\"loudnessTarget\":\"Loud\",\"limiterEnabled\":false,\"limiterCeiling\":0}}}}",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        auto dir = test::makeTempDir();
        QFile file(QDir(dir->path()).filePath(QString::fromLatin1(AudioMixFile::kFileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        // Closing flushes QFile's buffer; without it the reader could open a file that is still
        // empty or cut short.
        file.close();
        const auto read = AudioMixFile::read(dir->path());
        EXPECT_EQ(read.size(), c.kept);
        // No case leaves an entry named "bad": either nothing was kept, or the surviving timeline
        // has another name. The lookup therefore has to fall back to the defaults each time.
        EXPECT_EQ(AudioMixFile::mixerFor(read, QStringLiteral("bad")), AudioPostModel::defaults());
    }
}

TEST(AudioPostModel, TheDeEssersReductionIsInDecibels)
{
    // Its default of 6 dB lies inside its slider's range; the noise reduction's
    // "reduction" stays a fraction.
    const auto deEsser = defaultParameters(AudioEffectType::deEsser);
    // Parameters come as a list of key and value pairs, so the key is found by a linear search.
    const auto reduction = std::find_if(deEsser.begin(), deEsser.end(),
                                        [](const auto& p) { return p.first == QLatin1String("reduction"); });
    // This must stop the test on failure, because the lines below dereference the iterator.
    ASSERT_NE(reduction, deEsser.end());
    const auto range = parameterRange(QStringLiteral("reduction"), AudioEffectType::deEsser);
    EXPECT_GE(reduction->second, range.first);
    EXPECT_LE(reduction->second, range.second);
    EXPECT_EQ(range, (std::pair{0.0, 24.0}));
    // The range depends on the effect type as well as the key: the same "reduction" runs to 24 for
    // the de-esser and to 1 for the noise reduction. Looking a range up by key alone would mix the
    // two units.
    EXPECT_EQ(parameterRange(QStringLiteral("reduction"), AudioEffectType::denoise), (std::pair{0.0, 1.0}));
    // Sweeps all effect types, so a new effect whose default lies outside its own range fails here
    // without a test being added. Both ends of a range count as inside.
    for (AudioEffectType type : allCases<AudioEffectType>()) {
        for (const auto& [key, value] : defaultParameters(type)) {
            const auto r = parameterRange(key, type);
            EXPECT_TRUE(value >= r.first && value <= r.second) << key.toStdString();
        }
    }
}

TEST(AudioPostModel, AClipChainIsOneEffectThatExpandsInOrder)
{
    Effect chain;
    chain.id = QStringLiteral("chain");
    chain.type = EffectTypeName::audioEffectChain;
    // Builds one chain node in its stored form. The kind serves as both id and type, and `enabled`
    // belongs to the node, separate from the flag on the chain effect that holds it.
    const auto node = [](const char* kind, bool enabled) {
        return CodableValue(CodableValue::Object{
            {QStringLiteral("id"), CodableValue(QString::fromLatin1(kind))},
            {QStringLiteral("type"), CodableValue(QString::fromLatin1(kind))},
            {QStringLiteral("enabled"), CodableValue(enabled)},
            {QStringLiteral("parameters"),
             CodableValue(CodableValue::Object{{QStringLiteral("ratio"), CodableValue(4.0)}})},
        });
    };
    chain.parameters.insert(QStringLiteral("nodes"),
                            CodableValue(CodableValue::Array{node("compressor", true), node("deEsser", false)}));
    Effect gain;
    gain.type = EffectTypeName::audioGain;
    // The gain passes through in its place and the chain is replaced by its two nodes, giving 1 +
    // 2 = 3 effects in their original order. A disabled node is still listed, with its flag off.
    const QList<Effect> expanded = AudioEffectChainCodec::expand({gain, chain});
    ASSERT_EQ(expanded.size(), 3);
    EXPECT_EQ(expanded[0].type, EffectTypeName::audioGain);
    EXPECT_EQ(expanded[1].type, EffectTypeName::audioCompressor);
    EXPECT_TRUE(expanded[1].enabled);
    EXPECT_EQ(expanded[2].type, EffectTypeName::audioDeEsser);
    EXPECT_FALSE(expanded[2].enabled);
    // Switching off the chain itself is different from switching off a node: nothing of it is
    // expanded, not even the enabled compressor.
    chain.enabled = false;
    EXPECT_EQ(AudioEffectChainCodec::expand({chain}).size(), 0);
}

TEST(AudioRoles, ClipRolesMapOntoTheMixersRoles)
{
    struct Case {
        const char* clipRole;
        std::optional<APSAudioRole> role;
    };
    // Clip roles are loose text: letter case is ignored, and "sfx" and "voiceover" are accepted as
    // other words for effects and narration. A custom role such as "Room Tone", or no role, maps
    // to nothing instead of to a default.
    const Case cases[] = {
        {"dialogue", APSAudioRole::dialogue},
        {"Dialogue", APSAudioRole::dialogue},
        {"MUSIC", APSAudioRole::music},
        {"effects", APSAudioRole::effects},
        {"sfx", APSAudioRole::effects},
        {"voiceover", APSAudioRole::narration},
        {"ambience", APSAudioRole::ambience},
        {"Room Tone", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roleFromClipRole(QString::fromLatin1(c.clipRole)), c.role) << c.clipRole;
    // The raw-value lookup is strict where the clip-role mapping is lenient: "dialogue" fails and
    // "Dialogue" succeeds. Passing clip roles straight to it would lose the lower-case ones.
    EXPECT_FALSE(enumFromRaw<APSAudioRole>(QStringView(u"dialogue")).has_value());
    EXPECT_EQ(enumFromRaw<APSAudioRole>(QStringView(u"Dialogue")), APSAudioRole::dialogue);
}

} // namespace
} // namespace oryn
