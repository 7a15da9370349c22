/*
 * Pins down how a Clip is read from JSON, written back, compared, hashed and copied. minimalClip()
 * mirrors the text in kMinimal, while fullClip() fills the optional fields too. Decoding has two
 * tiers: a bad required key fails the clip and names that key, but a bad value elsewhere falls
 * back to a default or to absent and leaves the other keys as read. Some fields sit behind
 * details() for reading and editDetails() for writing; copies share them until one makes a change,
 * and the later tests check that this sharing does not show in equality or hash.
 */
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::errorText;

// Holds the eight required keys and nothing else. The failure cases start from this text and
// damage it, so it has to stay valid by itself.
constexpr const char* kMinimal =
    R"({"id":"C1","type":"video","name":"Shot","timelineStartFrame":10,"durationFrames":50,"sourceInFrame":5,"sourceOutFrame":55,"layerIndex":0})";

// Must stay equal to what kMinimal decodes to, so change the two together. layerIndex is not set
// here: the JSON says 0, and the comparison relies on a new Clip having 0 as well.
Clip minimalClip()
{
    Clip c;
    c.id = QStringLiteral("C1");
    c.type = NLEClipType::video;
    c.name = QStringLiteral("Shot");
    c.timelineStartFrame = 10;
    c.durationFrames = 50;
    c.sourceInFrame = 5;
    c.sourceOutFrame = 55;
    return c;
}

// Gives a value to each of the 32 optional fields and moves many of the others off their defaults,
// so that a field lost on the way shows up as a difference. Each call builds the clip from
// scratch: two results are equal but do not share their details, which the sharing tests depend
// on.
Clip fullClip()
{
    Clip c = minimalClip();
    c.assetId = QStringLiteral("A1");
    c.type = NLEClipType::multicam;
    c.layerIndex = -2;
    c.parentClipId = QStringLiteral("P");
    c.connectionFrame = 12;
    c.selected = true;
    c.disabled = true;
    c.locked = true;
    c.editDetails().effects = {Effect{
        QStringLiteral("E"),
        EffectTypeName::lut,
        true,
        {{QStringLiteral("k"), CodableValue(2)}},
        {Keyframe{QStringLiteral("K"), QStringLiteral("k"), 3, CodableValue(0.5), KeyframeInterpolation::ease}}}};
    c.editDetails().transform.scale = 1.5;
    c.editDetails().transform.blendMode = QStringLiteral("screen");
    c.editDetails().audio.volume = 0.25;
    c.editDetails().audio.phaseInverted = true;
    c.editDetails().relationshipType = ClipRelationshipType::syncLocked;
    c.editDetails().syncGroupID = QStringLiteral("S");
    c.editDetails().lanePriority = 3;
    // One duration bound is set and the other left absent, so a round trip covers both forms.
    c.editDetails().constraints = ClipConstraints{true, false, true, 10, std::nullopt};
    // An optional set to false is still present. It has to be written as a key, unlike an optional
    // without a value.
    c.editDetails().aiGenerated = false;
    c.editDetails().semanticRole = QStringLiteral("music");
    c.editDetails().subrole = QStringLiteral("score");
    c.editDetails().titleText = QStringLiteral("Hello");
    c.editDetails().speed = 0.5;
    c.editDetails().reversed = true;
    c.editDetails().retimeQuality = QStringLiteral("best");
    c.editDetails().multicamGroupID = QStringLiteral("MG");
    c.editDetails().multicamAngleID = QStringLiteral("MA");
    c.editDetails().colorVersionID = QStringLiteral("CV");
    c.editDetails().lutStackID = QStringLiteral("LS");
    c.editDetails().generativeJobID = QStringLiteral("GJ");
    c.editDetails().audioDetached = true;
    c.editDetails().audioEditOffset = -4;
    c.editDetails().auditionGroupID = QStringLiteral("AG");
    c.editDetails().auditionPickIndex = 1;
    // Deliberately not in alphabetical order: a round trip that sorted the keywords would no
    // longer compare equal.
    c.editDetails().keywords = QList<QString>{QStringLiteral("b"), QStringLiteral("a")};
    c.editDetails().colorLabel = QStringLiteral("red");
    c.editDetails().notes = QStringLiteral("n");
    c.editDetails().rating = 4;
    c.editDetails().compoundTimelineId = QStringLiteral("T2");
    c.editDetails().transitionOut = TransitionEffect{QStringLiteral("crossfade"), 30, {}, QStringLiteral("centered")};
    c.editDetails().objectTrackerData = ObjectTrackerData{7, {QStringLiteral("E")}};
    c.editDetails().speedKeyframes = {SpeedKeyframe{QStringLiteral("SK"), 4, 2.0, true}};
    c.editDetails().retimerQuality = RetimerQuality::opticalFlow;
    c.editDetails().storyGroupID = QStringLiteral("SG");
    return c;
}

TEST(Clip, OnlyRequiredKeysGiveEveryDefault)
{
    const auto clip = test::decodeText<Clip>(kMinimal);
    ASSERT_TRUE(clip) << errorText(clip.error());
    EXPECT_EQ(*clip, minimalClip());
    // minimalClip() leaves these fields alone too, so the comparison above would pass even if both
    // sides held the same unexpected default. These lines name the defaults themselves.
    EXPECT_EQ(clip->details().transform, Transform());
    EXPECT_EQ(clip->details().audio, AudioSettings::neutral());
    EXPECT_TRUE(clip->details().effects.isEmpty());
    EXPECT_TRUE(clip->details().speedKeyframes.isEmpty());
    // Without the key the keywords are absent, which is a different value from an empty list.
    EXPECT_FALSE(clip->details().keywords);
}

// Each case damages the minimal JSON and expects the whole decode to fail with the path of the
// offending key. Values are not converted to fit: the string "50" is no frame count, and 1e20 is
// refused because a signed 64-bit integer ends near 9.2e18.
TEST(Clip, RequiredKeysFailTheClip)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* errorPath;
    };
    const Case cases[] = {
        {"missing layerIndex", [](Json& j) { j.erase("layerIndex"); }, "layerIndex"},
        {"missing id", [](Json& j) { j.erase("id"); }, "id"},
        {"type outside the nine", [](Json& j) { j["type"] = "still"; }, "type"},
        {"type in another case", [](Json& j) { j["type"] = "Video"; }, "type"},
        {"null name", [](Json& j) { j["name"] = nullptr; }, "name"},
        {"fractional start", [](Json& j) { j["timelineStartFrame"] = 1.5; }, "timelineStartFrame"},
        {"duration as string", [](Json& j) { j["durationFrames"] = "50"; }, "durationFrames"},
        {"source out beyond 64 bits", [](Json& j) { j["sourceOutFrame"] = 1e20; }, "sourceOutFrame"},
        // The first failing key in declaration order is the one reported.
        {"two bad keys",
         [](Json& j) {
             // layerIndex is removed first, yet name is the key reported, because the order of
             // declaration decides and not the order of the damage.
             j.erase("layerIndex");
             j["name"] = 3;
         },
         "name"},
    };
    for (const auto& c : cases) {
        // Parsed anew for each case, so that damage from one case does not carry over into the
        // next.
        Json j = Json::parse(kMinimal);
        c.edit(j);
        Clip clip;
        const auto status = fromJson(j, clip);
        // Has to stop the test on an unexpected success, since the next line reads the error,
        // which exists only after a failure.
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what << ": " << errorText(status.error());
    }
}

// Each case replaces one non-required key in the JSON of a full clip. A composite value falls back
// as a whole: one malformed effect also drops the valid effect beside it, and a single missing
// transform key resets the entire transform.
TEST(Clip, OtherKeysFallBackOnTheirOwn)
{
    // Starting from the full clip makes a fallback visible. The rating goes from 4 to absent here,
    // whereas in a minimal clip it would be absent before and after.
    const Clip full = fullClip();
    struct Case {
        const char* what;
        const char* key;
        Json value;
        std::function<void(Clip&)> expect; // applied to the full clip to get what reads back
    };
    const Case cases[] = {
        {"one malformed effect empties effects", "effects",
         Json::parse(R"([{"id":"E","type":"lut","enabled":true,"parameters":{},"keyframes":[]},{"id":"E2"}])"),
         [](Clip& c) { c.editDetails().effects.clear(); }},
        {"transform missing a key is the identity", "transform",
         [] {
             // Takes a valid transform and removes a single key, so nothing else can be the cause
             // of the fallback. The scale of 1.5 that is still in the JSON must be gone from the
             // result.
             Json t = toJson(fullClip().details().transform);
             t.erase("cornerBRY");
             return t;
         }(),
         [](Clip& c) { c.editDetails().transform = Transform(); }},
        {"audio without volumeKeyframes is neutral", "audio",
         Json::parse(
             R"({"volume":0.5,"pan":0,"fadeInFrames":0,"fadeOutFrames":0,"role":"music","muted":true,"solo":false})"),
         [](Clip& c) { c.editDetails().audio = AudioSettings::neutral(); }},
        {"audio of the wrong type is neutral", "audio", Json("loud"),
         [](Clip& c) { c.editDetails().audio = AudioSettings::neutral(); }},
        {"constraints without a flag are absent", "constraints", Json::parse(R"({"locked":true,"preserveSync":false})"),
         [](Clip& c) { c.editDetails().constraints.reset(); }},
        {"constraints with a bad bound are absent", "constraints",
         Json::parse(R"({"locked":true,"preserveSync":false,"protectedRegion":true,"minDurationFrames":"5"})"),
         [](Clip& c) { c.editDetails().constraints.reset(); }},
        {"constraints with null bounds read", "constraints",
         Json::parse(R"({"locked":false,"preserveSync":true,"protectedRegion":false,"maxDurationFrames":null})"),
         [](Clip& c) {
             // The minimum is missing from the JSON and the maximum is null; both read as absent
             // without invalidating the constraints.
             c.editDetails().constraints = ClipConstraints{false, true, false, std::nullopt, std::nullopt};
         }},
        {"retimer quality by case name is absent", "retimerQuality", Json("frameBlend"),
         [](Clip& c) { c.editDetails().retimerQuality.reset(); }},
        {"retimer quality by stored string", "retimerQuality", Json("frame_blend"),
         [](Clip& c) { c.editDetails().retimerQuality = RetimerQuality::frameBlend; }},
        {"unknown relationship is absent", "relationshipType", Json("Connected"),
         [](Clip& c) { c.editDetails().relationshipType.reset(); }},
        {"selected as number is false", "selected", Json(1), [](Clip& c) { c.selected = false; }},
        {"locked null is false", "locked", Json(nullptr), [](Clip& c) { c.locked = false; }},
        {"speed as string is absent", "speed", Json("fast"), [](Clip& c) { c.editDetails().speed.reset(); }},
        {"rating fractional is absent", "rating", Json(3.5), [](Clip& c) { c.editDetails().rating.reset(); }},
        {"keywords with a number are absent", "keywords", Json::parse(R"(["a",1])"),
         [](Clip& c) { c.editDetails().keywords.reset(); }},
        {"empty keywords stay empty", "keywords", Json::array(),
         [](Clip& c) { c.editDetails().keywords = QList<QString>(); }},
        {"transition without parameters is absent", "transitionOut",
         Json::parse(R"({"type":"crossfade","durationFrames":30,"alignment":"centered"})"),
         [](Clip& c) { c.editDetails().transitionOut.reset(); }},
        {"tracker data missing a key is absent", "objectTrackerData", Json::parse(R"({"trackPointCount":3})"),
         [](Clip& c) { c.editDetails().objectTrackerData.reset(); }},
        {"one bad speed keyframe empties the list", "speedKeyframes",
         Json::parse(R"([{"id":"S","timelineOffset":0,"velocity":1}])"),
         [](Clip& c) { c.editDetails().speedKeyframes.clear(); }},
        {"story group as object is absent", "storyGroupID", Json::object(),
         [](Clip& c) { c.editDetails().storyGroupID.reset(); }},
        {"connection frame as bool is absent", "connectionFrame", Json(true),
         [](Clip& c) { c.connectionFrame.reset(); }},
    };
    for (const auto& c : cases) {
        Json j = toJson(full);
        // fullClip() causes each of these keys to be written, so this overwrites an existing
        // value.
        j[c.key] = c.value;
        Clip read;
        const auto status = fromJson(j, read);
        // A bad value under one of these keys must not fail the clip, in contrast to the required
        // keys.
        ASSERT_TRUE(status) << c.what << ": " << errorText(status.error());
        Clip expected = full;
        c.expect(expected);
        // Comparing whole clips also proves that the untouched keys were read as usual.
        EXPECT_EQ(read, expected) << c.what;
    }
}

TEST(Clip, RoundTripKeepsAll47Fields)
{
    const Clip full = fullClip();
    const auto back = test::roundTrip(full);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, full);
    // The 15 keys of a minimal clip plus 32 optionals make 47. A new optional field must also be
    // set in fullClip(), or it is not written and this count does not notice it.
    EXPECT_EQ(test::writtenKeys(full).size(), 47);
    // The stored string differs from the enumerator's name, so renaming the enumerator must not
    // change the JSON.
    EXPECT_EQ(toJson(full)["retimerQuality"], "optical_flow");
}

TEST(Clip, AbsentOptionalsWriteNoKeys)
{
    // Eight required keys, then seven fields that are not optional and so are written even at
    // their defaults.
    EXPECT_EQ(test::writtenKeys(minimalClip()),
              QStringList({"id", "type", "name", "timelineStartFrame", "durationFrames", "sourceInFrame",
                           "sourceOutFrame", "layerIndex", "selected", "disabled", "locked", "effects", "transform",
                           "audio", "speedKeyframes"}));
    const Json j = toJson(minimalClip());
    // An empty list is written as an empty array instead of being left out or written as null.
    EXPECT_TRUE(j["effects"].is_array() && j["effects"].empty());
    EXPECT_TRUE(j["speedKeyframes"].is_array() && j["speedKeyframes"].empty());
}

TEST(Clip, EqualityCoversEveryField)
{
    Clip a = fullClip();
    Clip b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    b.selected = false;
    EXPECT_NE(a, b);
    // Different clips are allowed to share a hash in general. This pair differs in selected alone,
    // so the line shows that selected feeds the hash.
    EXPECT_NE(qHash(a), qHash(b));

    // An empty keyword list and no keyword list must stay distinct, in line with decoding, which
    // keeps an empty array as an empty list.
    Clip c = a;
    c.editDetails().keywords = QList<QString>();
    Clip d = a;
    d.editDetails().keywords.reset();
    EXPECT_NE(c, d);

    // Negative and positive zero compare equal although their bits differ. Hashing the raw bits
    // would give equal clips different hashes and break lookups in a QHash or QSet.
    Clip e = a;
    e.editDetails().speed = -0.0;
    Clip f = a;
    f.editDetails().speed = 0.0;
    EXPECT_EQ(e, f);
    EXPECT_EQ(qHash(e), qHash(f));
}

TEST(Clip, CopiesShareDetailsUntilOneOfThemChangesThem)
{
    const Clip original = fullClip();
    // The start frame and the selection lie outside the shared details, so moving or selecting a
    // clip does not need a copy of them.
    Clip moved = original;
    moved.timelineStartFrame += 100;
    moved.selected = false;
    // Reading, even through a writable clip, leaves the details shared.
    EXPECT_EQ(std::as_const(moved).details().notes, QStringLiteral("n"));
    EXPECT_TRUE(moved.sharesDetails(original));

    // The write goes to a private copy of the details, so the original keeps its notes.
    Clip noted = original;
    noted.editDetails().notes = QStringLiteral("changed");
    EXPECT_FALSE(noted.sharesDetails(original));
    EXPECT_EQ(original.details().notes, QStringLiteral("n"));
    EXPECT_NE(noted, original);

    // Built apart, equal details compare and hash as equal.
    const Clip twin = fullClip();
    // Makes sure the next two checks compare contents: with shared details, equality could hold
    // without looking at the fields.
    EXPECT_FALSE(twin.sharesDetails(original));
    EXPECT_EQ(twin, original);
    EXPECT_EQ(qHash(twin), qHash(original));
    EXPECT_EQ(Clip(), Clip());
}

TEST(Clip, TheDefaultDetailsStayTheDefaultsWhateverOneClipMakesOfThem)
{
    // Clips with the defaults hold no details value; the first change gives the
    // changed clip one of its own, and the defaults every other clip reads stay.
    Clip plain;
    const Clip copy = plain;
    EXPECT_FALSE(plain.holdsDetails());
    // Two clips that both hold no details count as sharing them.
    EXPECT_TRUE(copy.sharesDetails(plain));
    Clip edited = plain;
    edited.editDetails().notes = QStringLiteral("changed");
    edited.editDetails().effects.append(Effect());
    EXPECT_TRUE(edited.holdsDetails());
    EXPECT_FALSE(plain.holdsDetails());
    // details() can be read on a clip that holds none and then gives the default values. A write
    // that reached those common defaults would show up here and in the newly made Clip below.
    EXPECT_EQ(plain.details(), ClipDetails());
    EXPECT_EQ(Clip().details(), ClipDetails());
    EXPECT_NE(edited, plain);

    // Changed back to the defaults, it holds a value of its own equal to them:
    // equal and hashed as the clips that hold none.
    edited.editDetails() = ClipDetails();
    // Sharing is about which value is held, not about equal contents, so resetting the contents
    // does not bring the sharing back.
    EXPECT_FALSE(edited.sharesDetails(plain));
    EXPECT_EQ(edited, plain);
    EXPECT_EQ(qHash(edited), qHash(plain));

    // A copy made from a clip with details of its own shares them until it changes them.
    Clip noted = fullClip();
    const Clip before = noted;
    noted.editDetails().rating = 1;
    EXPECT_FALSE(noted.sharesDetails(before));
    // Compared with a newly built clip, because noted has changed by now and can't serve as the
    // reference.
    EXPECT_EQ(before, fullClip());

    // Read back, a clip with the defaults holds none again; one with details has them.
    Clip read;
    ASSERT_TRUE(fromJson(toJson(edited), read));
    // edited still holds a details value of its own, but one equal to the defaults. The JSON does
    // not carry that difference, so the clip read back holds none.
    EXPECT_FALSE(read.holdsDetails());
    EXPECT_EQ(read, plain);
    Clip readFull;
    ASSERT_TRUE(fromJson(toJson(fullClip()), readFull));
    EXPECT_TRUE(readFull.holdsDetails());
    EXPECT_EQ(readFull, fullClip());
}

TEST(Clip, EnumerationsAndRawStrings)
{
    EXPECT_EQ(allCases<NLEClipType>().size(), 9);
    // Together with the count of nine, this fixes generator as the final entry of the list.
    EXPECT_EQ(allCases<NLEClipType>().last(), NLEClipType::generator);
    EXPECT_EQ(allCases<ClipRelationshipType>(),
              QList<ClipRelationshipType>({ClipRelationshipType::connected, ClipRelationshipType::anchored,
                                           ClipRelationshipType::syncLocked, ClipRelationshipType::freeform}));
    EXPECT_EQ(allCases<RetimerQuality>(),
              QList<RetimerQuality>({RetimerQuality::none, RetimerQuality::frameBlend, RetimerQuality::opticalFlow}));
    EXPECT_EQ(rawValue(RetimerQuality::frameBlend), QStringLiteral("frame_blend"));
    EXPECT_EQ(rawValue(RetimerQuality::opticalFlow), QStringLiteral("optical_flow"));
    // Lookup goes by the stored string, here "optical_flow"; the enumerator's name is not accepted
    // in its place.
    EXPECT_FALSE(enumFromRaw<RetimerQuality>(std::string_view("opticalFlow")));
}

} // namespace
} // namespace oryn
