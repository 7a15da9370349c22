/*
 * Exercises graduation stages, teacher sources and contracts as plain values first, then the
 * registry that keeps contracts as one JSON array in user defaults. The registry tests share a
 * path: build a fixture, plant bytes under kKey or let the registry seed itself, act on it, then
 * look at the stored bytes or at a second registry opened on the same defaults. That second
 * registry shows that a change reached storage and not just memory. The fixture's fixed clock
 * turns the evaluation time into an exact string.
 */
#include "AI/Learning/LifecycleFixture.h"
#include "AI/Learning/ModelGraduationRegistry.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// Has to match the key the registry itself uses. Under another key, planted bytes would go
// unnoticed and the registry would seed its built-in contracts instead.
const char* kKey = "oryn.graduation.contracts.v1";

// Dereferences the parse result unchecked, so the text must be well-formed JSON. A wrong shape is
// fine, because judging that is left to fromJson.
Json parsed(const char* text)
{
    return *parseJson(QByteArray(text));
}

TEST(Graduation, StageJsonReadsOneCaseMemberAndRefusesTheRest)
{
    // A row with a stage must decode to it, and a row without one must be refused. Only known case
    // names count towards the one key expected: "note" is ignored, so that row still has one,
    // while "Teacher" differs in case and leaves zero.
    const struct {
        const char* json;
        std::optional<GraduationStage> stage; // none: refused
        // Null where just the refusal is checked and its wording is left open.
        const char* reason = nullptr;
    } cases[] = {
        {R"({"teacher":{}})", GraduationStage::teacher()},
        {R"({"shadow":{"ignored":1}})", GraduationStage::shadow()},
        {R"({"mix":{"percent":0.3}})", GraduationStage::mix(0.3)},
        {R"({"graduated":{}})", GraduationStage::graduated()},
        {R"({"teacher":{},"note":"x"})", GraduationStage::teacher()},
        {R"({"teacher":{},"shadow":{}})", std::nullopt, "Invalid number of keys found, expected one."},
        {R"({})", std::nullopt, "Invalid number of keys found, expected one."},
        {R"({"Teacher":{}})", std::nullopt, "Invalid number of keys found, expected one."},
        {R"({"mix":{}})", std::nullopt},
        {R"({"mix":{"percent":"half"}})", std::nullopt},
        {R"({"teacher":true})", std::nullopt},
        {R"(["teacher"])", std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts as graduated so that a read which succeeded without setting the stage would fail
        // the teacher, shadow and mix rows.
        GraduationStage stage = GraduationStage::graduated();
        const auto status = fromJson(parsed(c.json), stage);
        ASSERT_EQ(status.has_value(), c.stage.has_value()) << c.json;
        if (c.stage) {
            EXPECT_EQ(stage, *c.stage) << c.json;
            GraduationStage back;
            ASSERT_TRUE(fromJson(toJson(stage), back));
            EXPECT_EQ(back, stage);
        } else if (c.reason) {
            EXPECT_EQ(status.error().reason, QString::fromUtf8(c.reason)) << c.json;
        }
    }
    EXPECT_EQ(*encodeJson(toJson(GraduationStage::mix(0.25))), QByteArray(R"({"mix":{"percent":0.25}})"));
    // A stage without a value is still written with an empty object, since the reader refuses a
    // plain true in that place.
    EXPECT_EQ(*encodeJson(toJson(GraduationStage::shadow())), QByteArray(R"({"shadow":{}})"));
}

TEST(Graduation, MixLabelTruncatesAndShareClamps)
{
    // The label cuts off the fraction instead of rounding: 0.29 * 100 is 28.999999999999996 in a
    // double, which gives 28. It also shows out-of-range values as they are, whereas the share is
    // held between 0 and 1, so 1.5 reads "Mix (150%)" but yields 1.0.
    const struct {
        double percent;
        const char* label;
        double share;
    } cases[] = {
        {0.29, "Mix (28%)", 0.29}, {0.57, "Mix (56%)", 0.57}, {0.25, "Mix (25%)", 0.25},
        {-0.5, "Mix (-50%)", 0.0}, {1.5, "Mix (150%)", 1.0},  {0.0, "Mix (0%)", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GraduationStage::mix(c.percent).displayName(), QString::fromUtf8(c.label)) << c.percent;
        EXPECT_EQ(GraduationStage::mix(c.percent).orynShare(), c.share) << c.percent;
    }
    // Comparisons with NaN are false, so an ordinary clamp could let it through. The share has to
    // come out as 0 instead.
    EXPECT_EQ(GraduationStage::mix(std::nan("")).orynShare(), 0.0);
    EXPECT_EQ(GraduationStage::graduated().orynShare(), 1.0);
    EXPECT_EQ(GraduationStage::shadow().orynShare(), 0.0);
    // Stages compare by numeric value, so the sign of a zero doesn't tell them apart.
    EXPECT_EQ(GraduationStage::mix(0.0), GraduationStage::mix(-0.0));
    EXPECT_NE(GraduationStage::mix(0.5), GraduationStage::graduated());
}

TEST(Graduation, TeacherAndContractJsonKeepOptionalsAbsent)
{
    TeacherSource teacher;
    ASSERT_TRUE(fromJson(parsed(R"({"orynHeuristic":{"version":"1.0"}})"), teacher));
    EXPECT_EQ(teacher.displayName(), QStringLiteral("ORYN Heuristic v1.0"));
    // The case name alone isn't enough: this source needs its modelID.
    EXPECT_FALSE(fromJson(parsed(R"({"openSourceONNX":{}})"), teacher));
    ASSERT_TRUE(fromJson(parsed(R"({"openSourceONNX":{"modelID":"m-7"}})"), teacher));
    EXPECT_EQ(teacher.displayName(), QStringLiteral("ONNX: m-7"));

    // Index 7 is a built-in contract with no in-house model, pin or evaluation, so its three
    // optional keys have to be left out rather than written as null.
    ModelGraduationContract contract = ModelGraduationRegistry::builtInContracts().at(7);
    Json j = toJson(contract);
    EXPECT_FALSE(j.contains("inhouseModel"));
    EXPECT_FALSE(j.contains("userPin"));
    EXPECT_FALSE(j.contains("lastEvalISO8601"));
    // Reading accepts a null pin as well as an absent one, and both give the same contract.
    j["userPin"] = nullptr;
    ModelGraduationContract back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, contract);
    for (const char* required : {"notes", "sampleCount", "currentStage", "qualityGate"}) {
        // Starts from a full encoding each time, so a refusal can only be due to the one key
        // removed.
        Json missing = toJson(contract);
        missing.erase(required);
        EXPECT_FALSE(fromJson(missing, back)) << required;
    }

    contract.currentStage = GraduationStage::graduated();
    // A pin takes precedence without overwriting currentStage, which is why graduated is in force
    // again as soon as the pin is reset.
    contract.userPin = GraduationStage::shadow();
    EXPECT_EQ(contract.effectiveStage(), GraduationStage::shadow());
    contract.userPin.reset();
    EXPECT_EQ(contract.effectiveStage(), GraduationStage::graduated());
}

TEST(Graduation, RegistrySeedsTenContractsOnceAndKeepsThemStored)
{
    test::LifecycleFixture f;
    {
        ModelGraduationRegistry registry(f.defaults, f.clock());
        ASSERT_EQ(registry.contracts().size(), 10);
        EXPECT_EQ(registry.contracts().first().featureKey, QStringLiteral("perception-shot-detect"));
        EXPECT_EQ(registry.contracts().at(7).featureKey, QStringLiteral("hook-generator-hi"));
        EXPECT_EQ(registry.contracts().last().featureKey, QStringLiteral("broll-mapper"));
        for (const ModelGraduationContract& c : registry.contracts()) {
            EXPECT_EQ(c.currentStage, GraduationStage::teacher());
            EXPECT_EQ(c.qualityGate, QualityGateSpec::defaultGate());
        }
    }
    const QByteArray stored = f.stored(kKey);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(stored.startsWith(R"([{"featureKey":"perception-shot-detect","displayName":"Shot detection",)"))
        << "compact, in field order";
    // Reopening must read the stored list and not add a second seed to it, which would give twenty
    // contracts.
    ModelGraduationRegistry reopened(f.defaults, f.clock());
    EXPECT_EQ(reopened.contracts(), ModelGraduationRegistry::builtInContracts());

    // An empty stored array is seeded again.
    test::LifecycleFixture empty;
    empty.defaults.setData(QString::fromLatin1(kKey), QByteArray("[]"));
    EXPECT_EQ(ModelGraduationRegistry(empty.defaults).contracts().size(), 10);
}

TEST(Graduation, OneUnreadableContractIsKeptAndLoggedNotDropped)
{
    test::LifecycleFixture f;
    Json list = Json::array();
    for (const ModelGraduationContract& c : ModelGraduationRegistry::builtInContracts())
        list.push_back(toJson(c));
    // Two case members make just this stage unreadable. The element is still valid JSON, so the
    // array as a whole parses and the other nine can load.
    list[2]["currentStage"] = parsed(R"({"teacher":{},"shadow":{}})");
    // Kept as encoded text so that the later check asks for the very same bytes, member order
    // included, and not merely an equal value.
    const QByteArray bad = *encodeJson(list[2]);
    f.defaults.setData(QString::fromLatin1(kKey), *encodeJson(list));

    ModelGraduationRegistry registry(f.defaults, f.clock());
    EXPECT_EQ(registry.contracts().size(), 9);
    EXPECT_FALSE(registry.contract(QStringLiteral("perception-transcript")));
    // The next save writes the unreadable contract back as it was.
    registry.pin(QStringLiteral("tension-curve"), GraduationStage::shadow());
    EXPECT_TRUE(f.stored(kKey).contains(bad));
    // The array again holds ten elements, nine of them readable. A list with a held-back contract
    // isn't topped up from the built-in ones.
    EXPECT_EQ(ModelGraduationRegistry(f.defaults).contracts().size(), 9);
}

TEST(Graduation, DamagedStoredContractsAreSetAsideBeforeTheSeedIsSaved)
{
    test::LifecycleFixture f;
    // The text breaks off, so there are no elements to rescue one by one. The whole value is
    // copied to the key with ".unreadable" added, and the seed takes its place.
    f.defaults.setData(QString::fromLatin1(kKey), QByteArray("[{\"featureKey\": broken"));
    ModelGraduationRegistry registry(f.defaults, f.clock());
    EXPECT_EQ(registry.contracts().size(), 10);
    // The copy is there straight after construction, because seeding saves at once and would
    // otherwise have overwritten the only copy of the old bytes.
    EXPECT_EQ(f.stored("oryn.graduation.contracts.v1.unreadable"), QByteArray("[{\"featureKey\": broken"));
    EXPECT_EQ(ModelGraduationRegistry(f.defaults).contracts(), ModelGraduationRegistry::builtInContracts());
}

TEST(Graduation, RegisterPinAndEvaluationChangeOnlyWhatTheySay)
{
    test::LifecycleFixture f;
    ModelGraduationRegistry registry(f.defaults, f.clock());
    QSignalSpy changes(&registry, &ModelGraduationRegistry::changed);

    // This is a copy. Changing it does nothing to the registry until it is handed back through
    // registerContract.
    ModelGraduationContract tension = *registry.contract(QStringLiteral("tension-curve"));
    tension.currentStage = GraduationStage::mix(0.3);
    registry.registerContract(tension);
    ASSERT_EQ(registry.contracts().size(), 10);
    // A known key is replaced in its old position, index 5, so the order and the count of ten stay
    // the same. An unknown key is appended at the end.
    EXPECT_EQ(registry.contracts().at(5).currentStage, GraduationStage::mix(0.3));
    ModelGraduationContract fresh = tension;
    fresh.featureKey = QStringLiteral("new-feature");
    registry.registerContract(fresh);
    ASSERT_EQ(registry.contracts().size(), 11);
    EXPECT_EQ(registry.contracts().last().featureKey, QStringLiteral("new-feature"));

    const QString hindi = QStringLiteral("hook-generator-hi");
    registry.pin(hindi, GraduationStage::graduated());
    EXPECT_EQ(registry.contract(hindi)->effectiveStage(), GraduationStage::graduated());
    EXPECT_EQ(registry.contract(hindi)->currentStage, GraduationStage::teacher());
    // Passing no stage removes the pin, and the contract falls back to its currentStage.
    registry.pin(hindi, std::nullopt);
    EXPECT_EQ(registry.contract(hindi)->effectiveStage(), GraduationStage::teacher());

    // Taken before two calls with keys the registry doesn't hold, one differing only in case. Such
    // calls must neither write to storage nor emit changed.
    const QByteArray before = f.stored(kKey);
    const qsizetype signals = changes.size();
    registry.pin(QStringLiteral("Tension-Curve"), GraduationStage::shadow());
    registry.recordEvaluation(QStringLiteral("no-such"), 1, 1);
    EXPECT_EQ(f.stored(kKey), before);
    EXPECT_EQ(changes.size(), signals);
    EXPECT_FALSE(registry.contract(QStringLiteral("Tension-Curve")));

    registry.recordEvaluation(hindi, 6000, 0.95);
    const auto evaluated = registry.contract(hindi);
    EXPECT_EQ(evaluated->sampleCount, 6000);
    EXPECT_EQ(evaluated->lastAgreementScore, 0.95);
    EXPECT_EQ(evaluated->lastEvalISO8601, QStringLiteral("2026-12-19T10:00:00Z"));
    // Even 6000 samples at 0.95 agreement leave the stage at teacher. Recording an evaluation
    // stores the figures and the time and promotes nothing.
    EXPECT_EQ(evaluated->currentStage, GraduationStage::teacher());
}

TEST(Graduation, DuplicateKeysActOnTheFirst)
{
    test::LifecycleFixture f;
    ModelGraduationContract a = ModelGraduationRegistry::builtInContracts().last();
    ModelGraduationContract b = a;
    // Different notes tell the two contracts apart, as they share a feature key.
    b.notes = QStringLiteral("second");
    Json list = Json::array({toJson(a), toJson(b)});
    f.defaults.setData(QString::fromLatin1(kKey), *encodeJson(list));
    ModelGraduationRegistry registry(f.defaults, f.clock());
    // Loading keeps both entries and doesn't merge them. Lookup, pinning and recording then all
    // stop at the first match, so the second keeps no pin and a sample count of 0.
    ASSERT_EQ(registry.contracts().size(), 2);
    registry.pin(a.featureKey, GraduationStage::shadow());
    registry.recordEvaluation(a.featureKey, 3, 0.5);
    EXPECT_EQ(registry.contract(a.featureKey)->notes, a.notes);
    EXPECT_TRUE(registry.contracts().at(0).userPin);
    EXPECT_FALSE(registry.contracts().at(1).userPin);
    EXPECT_EQ(registry.contracts().at(1).sampleCount, 0);
}

} // namespace
} // namespace oryn
