/*
 * Drives macro recording, storage and playback on a fake clock, so delays are exact and no test
 * waits. A store reads the saved macros when it is opened, so tests that seed the defaults open a
 * store afterwards, and a second store shows what was really saved. Recording turns the clock time
 * between steps into their delays. Playback waits out those delays, hands each step to a function
 * given by the test, and counts a use only when the last step has succeeded.
 */
#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Workspace/Macro.h"
#include "Core/Store/Macros/MacroRecorderStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Every store from open() shares the fixture's defaults and clock, so several stores in one test
// see the same saved data and time. The stores are locals of the tests and are gone before the
// fixture is.
class MacroRecorder : public StoreTest {
protected:
    std::unique_ptr<MacroRecorderStore> open() { return std::make_unique<MacroRecorderStore>(*m_defaults, clock); }
    Json saved()
    {
        // A key that was not written is parsed as JSON null, so the caller gets a value to compare
        // instead of a parse error.
        return Json::parse(m_defaults->dataValue(PersistedKeys::macros().name).value_or("null").toStdString());
    }
    QStringList names(const QList<Macro>& macros)
    {
        QStringList n;
        for (const Macro& m : macros)
            n << m.name;
        return n;
    }
    // Time moves only through advance() and starts at 0, which is why playback can be checked
    // against absolute times.
    FakeScheduler clock;
};

using MacroPlayback = MacroRecorder;

// The order matters: tests pick macros by position, and the five entries make the first recorded
// macro "Macro 6".
const QStringList kBuiltIns{"Normalize + Export", "Color + BRoll", "Remove Silences + Captions", "Stabilize + Denoise",
                            "Export Multi-Platform"};

TEST_F(MacroRecorder, BuiltInsComeFirstUnlessAStoredMacroHasTheirName)
{
    auto store = open();
    EXPECT_EQ(names(store->macros()), kBuiltIns);
    EXPECT_FALSE(m_defaults->contains(PersistedKeys::macros().name)) << "nothing written before a save";
    EXPECT_EQ(store->macros()[4].steps.size(), 3);
    EXPECT_EQ(store->macros()[0].steps[1].actionName, QStringLiteral("openExport"));
    EXPECT_EQ(store->macros()[0].steps[1].description, QStringLiteral("openExport"));

    // This copy keeps the name "Color + BRoll" but has another id and no steps, so it can replace
    // the built-in only if names are compared.
    Macro mine = store->macros()[1];
    mine.id = QStringLiteral("MINE");
    mine.steps.clear();
    Macro user;
    user.id = QStringLiteral("U1");
    user.name = QStringLiteral("Tidy");
    user.category = QStringLiteral("Custom");
    // The odd 123 milliseconds show that fractions survive. Stored as seconds since 2001 this is
    // 721692800.123, which a double holds finely enough to give the same millisecond back.
    user.createdDate = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    Json list = Json::array({toJson(user), toJson(mine)});
    m_defaults->setData(PersistedKeys::macros().name, QByteArray::fromStdString(list.dump()));
    store = open();
    // The replaced built-in leaves its place, and the stored macros follow the remaining four in
    // their stored order, at positions 4 and 5.
    EXPECT_EQ(names(store->macros()),
              QStringList({"Normalize + Export", "Remove Silences + Captions", "Stabilize + Denoise",
                           "Export Multi-Platform", "Tidy", "Color + BRoll"}));
    EXPECT_EQ(store->macros()[4], user) << "stored form round trip, dates to the millisecond";
    EXPECT_TRUE(store->macros()[5].steps.isEmpty()) << "the stored macro of a built-in's name wins";

    store->setSearchText(QStringLiteral("export"));
    EXPECT_EQ(names(store->filteredMacros()), QStringList({"Normalize + Export", "Export Multi-Platform"}));
    store->setSearchText(QStringLiteral("Audio"));
    EXPECT_TRUE(store->filteredMacros().isEmpty()) << "only names are searched";
}

TEST_F(MacroRecorder, StoredFormUsesSecondsSince2001AndOptionalKeysOnlyWhenPresent)
{
    Macro m;
    m.id = QStringLiteral("M");
    m.name = QStringLiteral("N");
    // Ten seconds past the start of 2001 in UTC, so the stored number must be exactly 10.
    m.createdDate = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10), Qt::UTC);
    const Json j = toJson(m);
    EXPECT_DOUBLE_EQ(j.at("createdDate").get<double>(), 10.0);
    EXPECT_FALSE(j.contains("shortcutKey"));
    EXPECT_FALSE(j.contains("lastUsedDate"));

    struct Case {
        const char* step;
        bool reads;
        // Compared only when the step reads; the zeros in the failing rows are placeholders.
        qint64 delay;
    };
    // The parameters object is required and its values must be strings. A delay that is too large,
    // even one beyond 64 signed bits, reads as 60000, while -5 is kept as it is. A number in
    // quotes is refused.
    const Case cases[] = {
        {R"({"id":"s","actionName":"a","parameters":{},"delayBeforeMs":250,"description":"d"})", true, 250},
        {R"({"id":"s","actionName":"a","delayBeforeMs":250,"description":"d"})", false, 0},
        {R"({"id":"s","actionName":"a","parameters":{"k":1},"delayBeforeMs":250,"description":"d"})", false, 0},
        {R"({"id":"s","actionName":"a","parameters":{},"delayBeforeMs":1e300,"description":"d"})", true, 60000},
        {R"({"id":"s","actionName":"a","parameters":{},"delayBeforeMs":18446744073709551615,"description":"d"})", true,
         60000},
        {R"({"id":"s","actionName":"a","parameters":{},"delayBeforeMs":-5,"description":"d"})", true, -5},
        {R"({"id":"s","actionName":"a","parameters":{},"delayBeforeMs":"5","description":"d"})", false, 0},
    };
    for (const Case& c : cases) {
        MacroStep step;
        const auto status = fromJson(Json::parse(c.step), step);
        EXPECT_EQ(bool(status), c.reads) << c.step;
        if (status) {
            EXPECT_EQ(step.delayBeforeMs, c.delay) << c.step;
        }
    }
    Json big = toJson(m);
    // A use count has no 60000 limit, but a number too large for 64 bits stops at the largest
    // value instead of overflowing.
    big["useCount"] = 1e40;
    Macro read;
    ASSERT_TRUE(fromJson(big, read));
    EXPECT_EQ(read.useCount, std::numeric_limits<qint64>::max());
}

TEST_F(MacroRecorder, AnUnreadableSavedMacroIsKeptWhenTheListIsSaved)
{
    m_defaults->setData(PersistedKeys::macros().name, QByteArrayLiteral(R"([{"name":"broken"}])"));
    auto store = open();
    EXPECT_EQ(names(store->macros()), kBuiltIns);
    // Finishing a recording makes the store save its list, which is the moment an unreadable entry
    // could be lost.
    store->startRecording();
    store->recordStep(QStringLiteral("addMarker"), QStringLiteral("addMarker"));
    ASSERT_TRUE(store->stopRecording(true));
    const Json after = saved();
    // Seven entries: the unreadable one, the five built-ins and the new recording. Saving
    // therefore writes the built-ins too, with the unreadable entry in front.
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(after[0], Json::parse(R"({"name":"broken"})")) << "set aside, not overwritten";
}

TEST_F(MacroRecorder, RecordingMeasuresTheTimeBetweenStepsAndSavesACustomMacro)
{
    auto store = open();
    store->startRecording();
    EXPECT_EQ(store->recordingName(), QStringLiteral("Macro 6"));
    clock.advance(1200);
    store->recordStep(QStringLiteral("bladeAtPlayhead"), QStringLiteral("bladeAtPlayhead"));
    clock.advance(300);
    store->recordStep(QStringLiteral("addMarker"), QStringLiteral("addMarker"));
    // The first delay runs from the start of the recording and later ones from the step before.
    // This pause of 45 seconds is stored as the recorder's maximum.
    clock.advance(45'000);
    store->recordStep(QStringLiteral("aiCommand"), QStringLiteral("remove the silences"));
    ASSERT_EQ(store->recordedSteps().size(), 3);
    QList<qint64> delays;
    for (const MacroStep& s : store->recordedSteps())
        delays << s.delayBeforeMs;
    EXPECT_EQ(delays, QList<qint64>({1200, 300, MacroRecorderStore::kMaxRecordedDelayMs}));
    // The suggested name can be replaced until the recording stops; the macro is saved under the
    // name set last.
    store->setRecordingName(QStringLiteral("Rough pass"));
    ASSERT_TRUE(store->stopRecording(true));
    EXPECT_FALSE(store->isRecording());
    EXPECT_TRUE(store->recordedSteps().isEmpty());
    const Macro& made = store->macros().last();
    EXPECT_EQ(made.name, QStringLiteral("Rough pass"));
    EXPECT_EQ(made.description, QStringLiteral("3 steps"));
    EXPECT_EQ(made.category, QStringLiteral("Custom"));
    EXPECT_EQ(made.steps[2].description, QStringLiteral("remove the silences"));

    auto again = open();
    ASSERT_EQ(again->macros().size(), 6);
    EXPECT_EQ(again->macros().last().steps, made.steps) << "kept across stores";

    store->startRecording();
    // The suggestion counts the macros now present: five built-ins and one recorded make this the
    // seventh.
    EXPECT_EQ(store->recordingName(), QStringLiteral("Macro 7"));
    EXPECT_FALSE(store->stopRecording(true)) << "no steps, nothing added";
    store->recordStep(QStringLiteral("addMarker"), {});
    EXPECT_TRUE(store->recordedSteps().isEmpty()) << "nothing is recorded outside a recording";
}

TEST_F(MacroPlayback, StepsRunInOrderAfterTheirDelaysAndCountAUse)
{
    auto store = open();
    Macro m;
    m.id = QStringLiteral("M");
    m.name = QStringLiteral("Three");
    m.category = QStringLiteral("Custom");
    m.createdDate = QDateTime::currentDateTimeUtc();
    // The negative delay of b is played as a wait of 100 ms. With a at 2500, b runs at 2600 and c,
    // 150 later, at 2750.
    for (const auto& [name, delay] : {std::pair{"a", 2500}, {"b", -5}, {"c", 150}}) {
        MacroStep s;
        s.id = QString::fromLatin1(name);
        s.actionName = QString::fromLatin1(name);
        s.delayBeforeMs = delay;
        m.steps.append(s);
    }
    m_defaults->setData(PersistedKeys::macros().name, QByteArray::fromStdString(Json::array({toJson(m)}).dump()));
    store = open();
    QStringList ran;
    QList<double> progress;
    QObject::connect(store.get(), &MacroRecorderStore::changed, [&] {
        // The signal also reports other changes, so a value is noted only while playing and only
        // when it differs from the last one.
        if (store->isPlaying() && (progress.isEmpty() || progress.last() != store->playbackProgress()))
            progress << store->playbackProgress();
    });
    ASSERT_TRUE(store->playMacro(QStringLiteral("M"), [&](const MacroStep& s) -> std::expected<void, QString> {
        ran << s.actionName + QStringLiteral("@") + QString::number(clock.now());
        return {};
    }));
    EXPECT_FALSE(store->playMacro(QStringLiteral("M"), {})) << "one playback at a time";
    EXPECT_EQ(store->status(), QStringLiteral("A macro is already playing."));
    clock.advance(2499);
    EXPECT_TRUE(ran.isEmpty());
    // One long advance is enough: each step schedules the next, and the clock shows the due time
    // of a step while it runs.
    clock.advance(10'000);
    EXPECT_EQ(ran, QStringList({"a@2500", "b@2600", "c@2750"}));
    // The final 1.0 is noted while the store still says it is playing, so progress is announced
    // before the playback ends.
    EXPECT_EQ(progress, QList<double>({0.0, 1.0 / 3, 2.0 / 3, 1.0}));
    EXPECT_FALSE(store->isPlaying());
    EXPECT_DOUBLE_EQ(store->playbackProgress(), 1.0);
    EXPECT_EQ(store->macros().last().useCount, 1);
    EXPECT_TRUE(store->macros().last().lastUsedDate);
    EXPECT_EQ(open()->macros().last().useCount, 1) << "the count is saved";
}

TEST_F(MacroPlayback, StopAndAFailingStepEndThePlayback)
{
    auto store = open();
    const QString id = store->macros()[4].id; // three steps
    QStringList ran;
    // A step fails by returning a text, which the store puts into its status after the step's
    // number, counted from 1.
    const auto run = [&](const MacroStep& s) -> std::expected<void, QString> {
        ran << s.actionName;
        if (s.actionName == QLatin1String("export916"))
            return std::unexpected(QStringLiteral("\u201Cexport916\u201D is not a command."));
        return {};
    };
    ASSERT_TRUE(store->playMacro(id, run));
    // Only the first of the three steps is due by now, so stopPlayback() has a waiting step to
    // cancel.
    clock.advance(100);
    store->stopPlayback();
    clock.advance(1000);
    EXPECT_EQ(ran, QStringList({"export169"})) << "nothing runs after Stop";
    EXPECT_FALSE(store->isPlaying());
    EXPECT_EQ(store->macros()[4].useCount, 0);

    ran.clear();
    // Playing again starts from the first step, not from where the stopped playback left off.
    ASSERT_TRUE(store->playMacro(id, run));
    clock.advance(1000);
    EXPECT_EQ(ran, QStringList({"export169", "export916"}));
    EXPECT_EQ(store->status(), QStringLiteral("Step 2 could not run: \u201Cexport916\u201D is not a command."));
    EXPECT_EQ(store->macros()[4].useCount, 0) << "an unfinished playback is not counted";

    // A macro deleted while it plays runs to its end and counts nothing.
    ran.clear();
    const QString first = store->macros()[0].id;
    ASSERT_TRUE(store->playMacro(first, run));
    // Both steps still run, so playback must not depend on finding the macro in the list again.
    store->deleteMacro(first);
    clock.advance(1000);
    EXPECT_EQ(ran, QStringList({"normalizeAudio", "openExport"}));
    EXPECT_EQ(names(store->macros()).size(), 4);
}

} // namespace
} // namespace oryn::test
