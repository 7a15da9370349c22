/*
 * Checks how the Hindi and Hinglish engine picks a language, fills its templates, labels its
 * answers and logs them as training pairs. Detection, templates and signatures are pure functions
 * tested directly. Full answers go through a fixture that supplies the graduation registry, the
 * pair exporter and a fixed time: the registry's contract decides mode, confidence and version,
 * and consent decides whether a pair is written. Pair writes are queued, so tests wait for them
 * before reading. The last test covers the store that keeps recent answers in the defaults.
 */
#include "AI/Learning/LifecycleFixture.h"
#include "AI/Learning/ModelGraduationRegistry.h"
#include "AI/Provider/TrainingPairExporter.h"
#include "AI/Studio/HindiHinglishEngineStore.h"
#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Mode = HindiHinglishLanguageMode;
using Kind = HindiHinglishInputKind;

// The base fixture is built first, so its defaults, clock and folder exist when these members use
// them. The exporter asks for path and consent through callbacks that read the fields, so a test
// can change consent halfway and the same exporter follows it.
struct EngineFixture : test::LifecycleFixture {
    ModelGraduationRegistry registry{defaults, clock()};
    AILearningConsentState consent = AILearningConsentState::agreed;
    QString pairsPath = dir->filePath(QStringLiteral("pairs.jsonl"));
    TrainingPairExporter pairs{[this]() -> std::optional<QString> { return pairsPath; }, [this] { return consent; }};
    // Queued writes call back into the fixture.
    ~EngineFixture() { pairs.waitForWrites(); }

    HindiHinglishResponse answer(Kind kind, const QString& text, Mode mode = Mode::autoDetect)
    {
        return HindiHinglishAIEngine::process({kind, text, mode, {QStringLiteral("studio")}}, registry, pairs, now);
    }
};

TEST(HindiHinglish, LanguageDetectionFollowsScriptThenMarkers)
{
    // An explicit mode is returned as it is, without looking at the text. Under auto-detect, any
    // Devanagari wins even between Latin words. Otherwise different markers are counted, ignoring
    // case: "kya haal hai" is Hinglish, but "hai" three times is one marker and stays English. The
    // restaurant row pins down that an ordinary English sentence can also come out as Hinglish.
    const struct {
        const char* text;
        Mode mode;
        Mode detected;
    } cases[] = {
        {"kya haal hai", Mode::autoDetect, Mode::hinglish},
        {"hai hai hai", Mode::autoDetect, Mode::englishOnly},
        {"KYA HAI", Mode::autoDetect, Mode::hinglish},
        {"Is that restaurant open?", Mode::autoDetect, Mode::hinglish},
        {"", Mode::autoDetect, Mode::englishOnly},
        {"hello नमस्ते world", Mode::autoDetect, Mode::hindiOnly},
        {"plain latin text", Mode::hindiOnly, Mode::hindiOnly},
        {"kya hai", Mode::englishOnly, Mode::englishOnly},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HindiHinglishAIEngine::detectLanguage({Kind::hookRequest, QString::fromUtf8(c.text), c.mode, {}}),
                  c.detected)
            << c.text;
}

TEST(HindiHinglish, TemplatesQuoteWholeGraphemeClusters)
{
    // Each of these is one grapheme cluster: a conjunct, an emoji with a modifier, a family.
    const QString conjunct = QString::fromUtf8("क्षि");
    const QString emoji = QString::fromUtf8("👍🏽");
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    // Each string holds several code points, so counting those or UTF-16 units would give more
    // than 3.
    EXPECT_EQ(HindiHinglishAIEngine::graphemeCount(conjunct + emoji + family), 3);
    // 29 letters and the conjunct make exactly 30 clusters, the hook's limit. The conjunct must
    // survive whole and "tail" must go; a cut by code units would split it.
    const QString text = QStringLiteral("a").repeated(29) + conjunct + QStringLiteral("tail");
    const QString hook =
        HindiHinglishAIEngine::templateResponse({Kind::hookRequest, text, Mode::hinglish, {}}, Mode::hinglish);
    EXPECT_EQ(hook,
              QStringLiteral("Kya aapne kabhi socha hai ki ") + QStringLiteral("a").repeated(29) + conjunct
                  + QStringLiteral("... — yahi hai asli sawaal."));
    EXPECT_EQ(HindiHinglishAIEngine::firstGraphemes(emoji + family + QStringLiteral("x"), 2), emoji + family);
    // Asking for more clusters than the text has returns it unchanged.
    EXPECT_EQ(HindiHinglishAIEngine::firstGraphemes(QStringLiteral("ab"), 50), QStringLiteral("ab"));

    // The general template quotes 50 clusters. Plain letters are one unit each, so left(50) gives
    // the same cut here.
    const QString hundred = QStringLiteral("k").repeated(100);
    EXPECT_EQ(HindiHinglishAIEngine::templateResponse({Kind::briefInput, hundred, Mode::hinglish, {}}, Mode::hinglish),
              QStringLiteral("Content generated for: ") + hundred.left(50));
    // Empty input is no error: the fixed opening is returned with nothing after it.
    EXPECT_EQ(HindiHinglishAIEngine::templateResponse({Kind::briefInput, {}, Mode::autoDetect, {}}, Mode::englishOnly),
              QStringLiteral("Content generated for: "));
    EXPECT_EQ(HindiHinglishAIEngine::templateResponse(
                  {Kind::captionRequest, QStringLiteral("x"), Mode::englishOnly, {}}, Mode::englishOnly),
              QStringLiteral("Content generated for: x"));
    // The language passed in picks the template, so Latin input still gets a Hindi script.
    EXPECT_TRUE(HindiHinglishAIEngine::templateResponse(
                    {Kind::voiceoverRequest, QStringLiteral("plain"), Mode::hindiOnly, {}}, Mode::hindiOnly)
                    .startsWith(QString::fromUtf8("आज हम")));
}

TEST(HindiHinglish, ModeConfidenceAndVersionFollowTheContractAndItsModel)
{
    InHouseModel model;
    model.versionSemver = QStringLiteral("0.3.0");
    // Template mode ends only when there is a model and the stage in force is past teacher and
    // shadow. A pin overrides the current stage, and a mix of 0 already counts as past them. The
    // version follows the model alone, so a shadow stage with a model is still template mode yet
    // reports 0.3.0.
    const struct {
        GraduationStage current;
        std::optional<GraduationStage> pin;
        bool withModel;
        bool templateMode;
        const char* version;
    } cases[] = {
        {GraduationStage::teacher(), std::nullopt, false, true, "template-1.0"},
        {GraduationStage::shadow(), std::nullopt, true, true, "0.3.0"},
        {GraduationStage::teacher(), std::nullopt, true, true, "0.3.0"},
        {GraduationStage::teacher(), GraduationStage::graduated(), true, false, "0.3.0"},
        {GraduationStage::mix(0), std::nullopt, true, false, "0.3.0"},
        // Without a model the text is still the template's, so it says so.
        {GraduationStage::graduated(), std::nullopt, false, true, "template-1.0"},
        {GraduationStage::teacher(), GraduationStage::graduated(), false, true, "template-1.0"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps one contract's stage, pin and model from leaking into
        // the next.
        EngineFixture f;
        // This is a copy, so the edits below take effect only once it is registered again.
        ModelGraduationContract contract = *f.registry.contract(QStringLiteral("hook-generator-hi"));
        contract.currentStage = c.current;
        contract.userPin = c.pin;
        if (c.withModel)
            contract.inhouseModel = model;
        f.registry.registerContract(contract);
        const auto response = f.answer(Kind::hookRequest, QStringLiteral("kya hai"));
        EXPECT_EQ(response.isTemplateMode, c.templateMode) << c.current.displayName().toStdString();
        // Confidence has two fixed values and depends on the mode, not on the text.
        EXPECT_EQ(response.confidence, c.templateMode ? 0.72 : 0.91);
        EXPECT_EQ(response.modelVersion, QString::fromLatin1(c.version));
        // The hook wording is the same in both modes; only the labels around it change.
        EXPECT_TRUE(response.text.startsWith(QStringLiteral("Kya aapne kabhi socha hai ki ")));
        EXPECT_EQ(response.generatedAt, QStringLiteral("2026-12-19T10:00:00Z"));
    }
    // A registry with no contract for the feature: template mode.
    EngineFixture f;
    test::LifecycleFixture other;
    // Stored before the registry is built, so the registry starts from this one contract instead
    // of the full built-in list.
    other.defaults.setData(QStringLiteral("oryn.graduation.contracts.v1"),
                           *encodeJson(Json::array({toJson(ModelGraduationRegistry::builtInContracts().first())})));
    ModelGraduationRegistry without(other.defaults);
    const auto response =
        HindiHinglishAIEngine::process({Kind::hookRequest, {}, Mode::autoDetect, {}}, without, f.pairs);
    EXPECT_TRUE(response.isTemplateMode);
    EXPECT_EQ(response.modelVersion, QStringLiteral("template-1.0"));
}

TEST(HindiHinglish, EachAnswerLogsOnePairWithItsSignature)
{
    EngineFixture f;
    const QString text = QStringLiteral("kya hai");
    const auto response = f.answer(Kind::hookRequest, text);
    // The pair is written from a queue; reading without this wait could find none.
    f.pairs.waitForWrites();
    const auto pairs = f.pairs.recent(QStringLiteral("hook-generator-hi"), 10);
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs.first().teacherOutput, response.text);
    // The tags hold the kind and the mode as requested, not the detected language, followed by the
    // caller's own tags.
    EXPECT_EQ(pairs.first().contextTags,
              (QStringList{QStringLiteral("hookRequest"), QStringLiteral("autoDetect"), QStringLiteral("studio")}));
    // The signature hashes kind, mode and text length, here 7 for "kya hai", and not the text
    // itself. Two different texts of equal length therefore share a signature, as checked below,
    // while another mode changes it.
    EXPECT_EQ(pairs.first().inputSignature, Fnv1a::hexOfText(QStringLiteral("hookRequest|autoDetect|7")));
    const auto sig = [](Mode mode, const char* t) {
        return HindiHinglishAIEngine::inputSignature({Kind::hookRequest, QString::fromUtf8(t), mode, {}});
    };
    EXPECT_EQ(sig(Mode::autoDetect, "abcdefg"), sig(Mode::autoDetect, "kya hai"));
    EXPECT_NE(sig(Mode::autoDetect, "kya hai"), sig(Mode::hinglish, "kya hai"));

    // Declining stops the logging but not the answer: the text is the same and the count stays at
    // 1.
    f.consent = AILearningConsentState::declined;
    const auto unlogged = f.answer(Kind::hookRequest, text);
    f.pairs.waitForWrites();
    EXPECT_EQ(unlogged.text, response.text);
    EXPECT_EQ(f.pairs.count(), 1);
}

TEST(HindiHinglish, StoreKeepsTheNewestFiftyAndTrimsALongerHistory)
{
    EngineFixture f;
    HindiHinglishResponse old;
    old.text = QStringLiteral("old");
    old.modelVersion = QStringLiteral("template-1.0");
    Json list = Json::array();
    // Ten more than the store keeps, so loading has to trim the list and not just later additions.
    for (int i = 0; i < 60; ++i)
        list.push_back(toJson(old));
    f.defaults.setData(QStringLiteral("oryn.hindi.responses.v1"), *encodeJson(list));
    HindiHinglishEngineStore store(f.defaults, f.registry, f.pairs, f.clock());
    EXPECT_EQ(store.recentResponses().size(), 50);
    EXPECT_FALSE(store.isModelTrained());
    // The new answer goes to the front and pushes out the oldest, so the size stays at 50.
    const auto response = store.process({Kind::captionRequest, QStringLiteral("kya hai"), Mode::autoDetect, {}});
    EXPECT_EQ(store.recentResponses().size(), 50);
    EXPECT_EQ(store.recentResponses().first(), response);
    // A second store on the same defaults shows that the answer was saved during process, with no
    // separate save call.
    HindiHinglishEngineStore reopened(f.defaults, f.registry, f.pairs, f.clock());
    EXPECT_EQ(reopened.recentResponses().first(), response);

    ModelGraduationContract contract = *f.registry.contract(QStringLiteral("hook-generator-hi"));
    // A default-built model is enough: its presence on the contract is what counts as trained.
    contract.inhouseModel = InHouseModel{};
    f.registry.registerContract(contract);
    reopened.refreshModelStatus();
    EXPECT_TRUE(reopened.isModelTrained());
}

} // namespace
} // namespace oryn
