/*
 * Checks the JSON form of a project snapshot in both directions. Small hand-written documents go
 * through a shared decoding helper to settle which ones are accepted, while snapshots built in
 * memory are encoded and, in one test, decoded again and compared. The rules pinned here are that
 * required keys must be present, that absent optionals are left out on writing, and that one bad
 * nested element refuses the whole document. The tests share constant text and helpers but no
 * mutable state, so their order does not matter.
 */
#include "Core/Engine/Project/AppProjectSnapshot.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// A clip with its five required keys and no optional ones. It is a bare object without a list
// around it, so it can be wrapped by withClip or joined to another clip with a comma.
constexpr const char* kClip =
    R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","mediaFileURL":"file:///m/a.mov","mediaName":"a.mov",)"
    R"("sourceStart":1.5,"sourceEnd":4})";

// Keeps the result rather than unwrapping it, because most callers ask only whether decoding
// succeeded.
JsonResult<AppProjectSnapshot> decode(const std::string& text)
{
    return decodeValue<AppProjectSnapshot>(QByteArray::fromStdString(text));
}

// Pastes the text between the list brackets unchanged, so it takes one object or several already
// joined by commas. The text is not checked, which lets the cases pass in clips that must be
// refused.
std::string withClip(const std::string& clip)
{
    return R"({"mediaFileURLs":[],"timelineClips":[)" + clip + "]}";
}

} // namespace

TEST(AppProjectSnapshot, EmptySnapshotWritesExactlyTheTwoListKeys)
{
    const auto text = encodeValue(AppProjectSnapshot{}, JsonStyle::prettySorted());
    ASSERT_TRUE(text);
    const auto tree = parseJson(*text);
    ASSERT_TRUE(tree);
    std::vector<std::string> keys;
    for (auto it = tree->begin(); it != tree->end(); ++it)
        keys.push_back(it.key());
    // The complete key list is compared, so an unset optional written as null would fail here as
    // surely as a missing list would.
    EXPECT_EQ(keys, (std::vector<std::string>{"mediaFileURLs", "timelineClips"}));
    EXPECT_TRUE((*tree)["mediaFileURLs"].empty());
    EXPECT_TRUE((*tree)["timelineClips"].empty());
}

TEST(AppProjectSnapshot, DecodesTable)
{
    struct Case {
        const char* name;
        std::string text;
        bool decodes;
    };
    // Lacks only sourceEnd, so a refusal can have no other cause. It is used both directly on the
    // timeline and inside a version.
    const std::string clipNoEnd =
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","mediaFileURL":"u","mediaName":"n","sourceStart":0})";
    // Left open after the clip list's bracket. The case that uses it appends a clip and then
    // "]}]}": the first pair closes the clip list and the version, the second closes the version
    // list and the document.
    const std::string version = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FE","name":"v1","createdAtISO8601":"x",)"
                                R"("timelineClips":[)";
    // Null is treated by the kind of key: a required list given as null is refused, while a null
    // optional reads as absent. Strictness reaches down into versions, transcripts and tokens, but
    // unknown keys are ignored. A parentClipID has to be a UUID, yet it need not name a clip in
    // the document.
    const Case cases[] = {
        {"only the two lists", R"({"mediaFileURLs":[],"timelineClips":[]})", true},
        {"no mediaFileURLs", R"({"timelineClips":[]})", false},
        {"no timelineClips", R"({"mediaFileURLs":[]})", false},
        {"null mediaFileURLs", R"({"mediaFileURLs":null,"timelineClips":[]})", false},
        {"null optionals read as absent",
         R"({"mediaFileURLs":[],"timelineClips":[],"selectedMediaFileURL":null,"selectedTimelineClipID":null,)"
         R"("timelineVersions":null,"transcriptClips":null,"projectSetup":null})",
         true},
        {"a minimal clip", withClip(kClip), true},
        {"one clip without sourceEnd among good ones", withClip(std::string(kClip) + "," + clipNoEnd), false},
        {"a version's clip without sourceEnd",
         R"({"mediaFileURLs":[],"timelineClips":[],"timelineVersions":[)" + version + clipNoEnd + "]}]}", false},
        {"a version without createdAtISO8601",
         R"({"mediaFileURLs":[],"timelineClips":[],"timelineVersions":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FE",)"
         R"("name":"v","timelineClips":[]}]})",
         false},
        {"a transcript without generatedAtISO8601",
         R"({"mediaFileURLs":[],"timelineClips":[],"transcriptClips":[{"clipID":"6F9619FF-8B86-D011-B42D-00C04FC964FE",)"
         R"("clipName":"c","tokens":[]}]})",
         false},
        {"a token without isFiller",
         R"({"mediaFileURLs":[],"timelineClips":[],"transcriptClips":[{"clipID":"6F9619FF-8B86-D011-B42D-00C04FC964FE",)"
         R"("clipName":"c","generatedAtISO8601":"t","tokens":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FD",)"
         R"("clipID":"6F9619FF-8B86-D011-B42D-00C04FC964FE","text":"um","startSeconds":0,"endSeconds":1,)"
         R"("confidence":0.5}]}]})",
         false},
        {"an id that is not a UUID",
         withClip(R"({"id":"clip-1","mediaFileURL":"u","mediaName":"n","sourceStart":0,"sourceEnd":1})"), false},
        {"a lower-case UUID",
         withClip(
             R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","mediaFileURL":"u","mediaName":"n","sourceStart":0,"sourceEnd":1})"),
         true},
        {"sourceStart as a string",
         withClip(
             R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","mediaFileURL":"u","mediaName":"n","sourceStart":"3","sourceEnd":1})"),
         false},
        {"unknown keys at every level",
         R"({"x":1,"mediaFileURLs":[],"timelineClips":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","mediaFileURL":"u",)"
         R"("mediaName":"n","sourceStart":0,"sourceEnd":1,"y":[1]}]})",
         true},
        {"a dangling parentClipID",
         withClip(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","mediaFileURL":"u","mediaName":"n","sourceStart":0,)"
                  R"("sourceEnd":1,"parentClipID":"00000000-0000-0000-0000-000000000001"})"),
         true},
        {"a top level that is not an object", "[]", false},
        {"not JSON", "{\"mediaFileURLs\":[", false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.text).has_value(), c.decodes) << c.name;
}

TEST(AppProjectSnapshot, IntegerSecondsReadAsDoublesAndAbsentOptionalsStayOut)
{
    // The times are written as 3 and 4 without a decimal point, and the id in lower case, so one
    // clip covers both the number conversion and the id's spelling.
    const auto snapshot = decode(withClip(
        R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","mediaFileURL":"u","mediaName":"n","sourceStart":3,"sourceEnd":4})"));
    ASSERT_TRUE(snapshot);
    const auto& clip = snapshot->timelineClips.at(0);
    EXPECT_EQ(clip.sourceStart, 3.0);
    // One chain covers the five optionals: a single one that came back set makes the whole
    // expression true and fails the check.
    EXPECT_FALSE(clip.timelineStartSeconds || clip.laneID || clip.transitionChoice || clip.parentClipID
                 || clip.connectionOffsetSeconds);

    const Json written = toJson(clip);
    // Five is the count of required keys: id, mediaFileURL, mediaName, sourceStart and sourceEnd.
    // An optional written as null would raise it to six or more.
    EXPECT_EQ(written.size(), 5u);
    EXPECT_EQ(written["id"], "6F9619FF-8B86-D011-B42D-00C04FC964FF"); // upper case on write
}

// Fills the optional parts as well as the required ones, since a key lost in writing or reading
// goes unnoticed while its field is still at its default.
TEST(AppProjectSnapshot, FullDocumentRoundTrips)
{
    AppProjectSnapshot s;
    s.mediaFileURLs = {QStringLiteral("file:///m/a.mov"), QStringLiteral("file:///m/b.wav")};
    s.selectedMediaFileURL = QStringLiteral("file:///m/a.mov");
    TimelineClipSnapshot clip;
    clip.id = QUuid::createUuid();
    clip.mediaFileURL = QStringLiteral("file:///m/a.mov");
    clip.mediaName = QStringLiteral("a.mov");
    clip.timelineStartSeconds = 2.25;
    clip.sourceStart = 0.5;
    clip.sourceEnd = 7;
    clip.laneID = QStringLiteral("V1");
    clip.transitionChoice = QStringLiteral("crossfade");
    clip.parentClipID = QUuid::createUuid();
    // Below zero on purpose: the sign has to survive the trip too.
    clip.connectionOffsetSeconds = -1.5;
    s.timelineClips = {clip};
    s.selectedTimelineClipID = clip.id;
    // These entries are filled by position. The name and the creation time are both strings, so
    // swapping those two members in the struct would still compile and would quietly exchange the
    // values here.
    s.timelineVersions = QList<TimelineVersionSnapshot>{
        {QUuid::createUuid(), QStringLiteral("v1"), QStringLiteral("2024-01-01T00:00:00Z"), {clip}, clip.id}};
    // 0.1, 0.4 and 0.93 have no exact binary form, so they put the writer's digits to the test,
    // unlike 2.25 or 0.5 above.
    TranscriptTokenProjectSnapshot token{QUuid::createUuid(), clip.id, QStringLiteral("um"), 0.1, 0.4, 0.93, true};
    s.transcriptClips = QList<TimelineTranscriptClipProjectSnapshot>{
        {clip.id, QStringLiteral("a.mov"), QStringLiteral("2024-01-01T00:00:00Z"), {token}}};
    ProjectSetupSnapshot setup;
    setup.platformPreset = QStringLiteral("youtube");
    setup.aspectRatio = QStringLiteral("16:9");
    setup.resolutionPreset = QStringLiteral("1080p");
    setup.exportPreset = QStringLiteral("h264");
    setup.modeLayoutOverrides =
        ModeLayoutOverrideMap{{QStringLiteral("edit"), {300, 280, 240.5, 0.7, QStringLiteral("bottom")}}};
    s.projectSetup = setup;

    const auto text = encodeValue(s, JsonStyle::prettySorted());
    ASSERT_TRUE(text);
    const auto back = decodeValue<AppProjectSnapshot>(*text);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    // Compares the structures and not their text, so the check does not depend on layout or key
    // order.
    EXPECT_EQ(*back, s);
}

// JSON has no number for NaN, so the encoder has to report failure. One such time deep inside a
// clip is enough to refuse the whole snapshot.
TEST(AppProjectSnapshot, NonFiniteTimeCannotBeEncoded)
{
    AppProjectSnapshot s;
    TimelineClipSnapshot clip;
    clip.id = QUuid::createUuid();
    clip.sourceEnd = std::numeric_limits<double>::quiet_NaN();
    s.timelineClips = {clip};
    EXPECT_FALSE(encodeValue(s, JsonStyle::prettySorted()));
}
