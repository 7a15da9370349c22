// A language model's reply edits only the clips it names under its command's own
// keys. A reply that names none edits nothing and says why; every key the
// command does not have is refused by its name, at any depth and whatever its
// value; and a clip edit reaches every clip only when the typed line says so.

#include "AI/Agent/ParsedNLCommand.h"
#include "AI/Agent/ReplyParamSchema.h"
#include "AITruthFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class RepliesEditOnlyNamedClips : public test::AITruthTest {
protected:
    const QString typed = u"make it look consistent"_s;

    static QString editNameOf(const QString& intent)
    {
        ParsedNLCommand command;
        command.intent = intent;
        return command.editName();
    }

    /// Sends a reply of `intent` with `params` for `line` and checks it was refused
    /// for `why` with the document, the selection and the undo history untouched.
    void expectRefused(const QString& intent, const QByteArray& params, const QString& why, const QString& line)
    {
        SCOPED_TRACE(QString(intent + u' ' + QString::fromUtf8(params) + u" for \""_s + line + u'"').toStdString());
        const Project before = *store().project();
        const QSet<QString> selected = store().selectedClipIDs();
        const qsizetype steps0 = steps();
        reply(R"({"intent":")" + intent.toUtf8() + R"(","params":)" + params + R"(,"confidence":0.9})");
        const qsizetype asked = chats();
        const AIEditResult result = toastOf(line);
        EXPECT_EQ(chats(), asked + 1) << "the language model read the command";
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.appliedCommandName.toStdString(), editNameOf(intent).toStdString());
        EXPECT_EQ(
            result.message.toStdString(),
            QString(u"The language model's reading was refused: "_s + why + u". Nothing was changed."_s).toStdString());
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_TRUE(*store().project() == before);
        EXPECT_EQ(store().selectedClipIDs(), selected);
        EXPECT_EQ(steps(), steps0);
    }
    void expectRefused(const QString& intent, const QByteArray& params, const QString& why)
    {
        expectRefused(intent, params, why, typed);
    }
};

const QString kNamesNoClip = u"it names no clip to change, and the command does not say every clip"_s;

QString notRead(const QString& key, const QString& intent)
{
    ParsedNLCommand command;
    command.intent = intent;
    return u"its %1 is not a key %2 reads"_s.arg(key, command.editName());
}

QString holdsObjects(const QString& path)
{
    return u"its %1 names project objects under a key no edit takes"_s.arg(path);
}

// The shapes of the replies that edited clips they never named.
TEST_F(RepliesEditOnlyNamedClips, RepliesThatNameNoClipOrHideThemUnderOtherKeysAreRefused)
{
    const struct {
        const char* intent;
        const char* params;
        QString why;
    } cases[] = {
        {"color_match", "{}", kNamesNoClip},
        {"color_match", R"({"apply_on":"all"})", notRead(u"apply_on"_s, u"color_match"_s)},
        {"color_match", R"({"applyOn":"every clip"})", notRead(u"apply_on"_s, u"color_match"_s)},
        {"color_match", R"({"use":"all"})", notRead(u"use"_s, u"color_match"_s)},
        {"color_match", R"({"apply_on":["c1","c2","c3"]})", holdsObjects(u"apply_on"_s)},
        {"color_match", R"({"use":["c2","c3","c4"]})", holdsObjects(u"use"_s)},
        {"color_match", R"({"use":{"clips":["c2","c3"]}})", holdsObjects(u"use.clips"_s)},
        {"color_match", R"({"options":{"apply_on":"all"}})", notRead(u"options"_s, u"color_match"_s)},
        {"color_match", R"({"clip_ids":["c3","c1"],"apply_on":"all"})", notRead(u"apply_on"_s, u"color_match"_s)},
        {"color_match", R"({"reference":"c1","targets":["c2"],"strength":1})",
         notRead(u"strength"_s, u"color_match"_s)},
        {"subject_reframe", "{}", kNamesNoClip},
        {"subject_reframe", R"({"subject_type":"face"})", kNamesNoClip},
        {"subject_reframe", R"({"clip_ids":["c2"],"mode":{"deep":{"use":"everything"}}})",
         notRead(u"mode"_s, u"subject_reframe"_s)},
        {"subject_reframe", R"({"clip_ids":["c2"],"subject_type":{"apply_on":"all"}})",
         notRead(u"subject_type.apply_on"_s, u"subject_reframe"_s)},
        {"trim_duration", R"({"target_seconds":6,"apply_on":"all"})", notRead(u"apply_on"_s, u"trim_duration"_s)},
        {"score_edit", R"({"verbose":true})", notRead(u"verbose"_s, u"score_edit"_s)},
        {"j_cut", R"({"frames":15})", notRead(u"frames"_s, u"j_cut"_s)},
    };
    openProject();
    for (const auto& c : cases)
        expectRefused(QString::fromLatin1(c.intent), QByteArray(c.params), c.why);
}

// Over every command of the reply schema: no clip named, unknown keys at the top
// and nested with values of every kind, and unknown keys holding what looks like
// clip ids all refuse by name.
TEST_F(RepliesEditOnlyNamedClips, EveryCommandOfTheSchemaRefusesWhatItDoesNotRead)
{
    const QList<ReplyParamSchema::Command>& commands = ReplyParamSchema::commands();
    ASSERT_EQ(commands.size(), 25) << "every intent the model is offered but \"unknown\"";
    const char* const plainValues[] = {R"("all")", R"("every clip")", "3", "true", "null", "{}", "[]", R"({"a":[1]})"};
    const char* const idValues[] = {R"("c3")", R"(["c1","c2","c3"])", R"("p2-clip-7")",
                                    R"("9f1c2d3e-0000-4000-8000-00000000abcd")", R"("Interview")"};
    openProject();
    for (const ReplyParamSchema::Command& command : commands) {
        SCOPED_TRACE(command.intent.toStdString());
        // What the command reads, named: every storyline clip in a new order.
        const QByteArray base = command.keys.contains(u"clip_ids"_s) ? R"("clip_ids":["c2","c1","c4","c3"])" : "";
        const auto with = [&](const QByteArray& more) -> QByteArray {
            return "{" + base + (base.isEmpty() || more.isEmpty() ? "" : ",") + more + "}";
        };
        if (command.reach == ReplyParamSchema::Reach::namedClips) {
            expectRefused(command.intent, "{}", kNamesNoClip);
            if (command.keys.contains(u"subject_type"_s))
                expectRefused(command.intent, R"({"subject_type":"auto"})", kNamesNoClip);
        } else if (!command.keys.contains(u"clip_ids"_s)) {
            // Clips named under a key the command does not have.
            expectRefused(command.intent, R"({"clip_ids":["c1"]})", notRead(u"clip_ids"_s, command.intent));
        }
        for (const char* value : plainValues) {
            expectRefused(command.intent, with(R"("apply_on":)" + QByteArray(value)),
                          notRead(u"apply_on"_s, command.intent));
            expectRefused(command.intent, with(R"("options":{"use":)" + QByteArray(value) + "}"),
                          notRead(u"options"_s, command.intent));
            expectRefused(command.intent, with(R"("x":{"y":{"z":)" + QByteArray(value) + "}}"),
                          notRead(u"x"_s, command.intent));
        }
        // Keys nested under the command's own keys, at any depth.
        for (const QString& key : command.keys) {
            if (key.endsWith(u"_id"_s) || key.endsWith(u"_ids"_s))
                continue; // a key of ids holds nothing but ids (ReplyKeysChecked)
            for (const char* nested : {R"({"apply_on":"all"})", R"([{"apply_on":"all"}])", R"([[{"apply_on":3}]])"})
                expectRefused(command.intent, with("\"" + key.toUtf8() + "\":" + nested),
                              notRead(key + u".apply_on"_s, command.intent));
        }
        for (const char* value : idValues) {
            expectRefused(command.intent, with(R"("use":)" + QByteArray(value)), holdsObjects(u"use"_s));
            expectRefused(command.intent, with(R"("options":{"use":)" + QByteArray(value) + "}"),
                          holdsObjects(u"options.use"_s));
        }
    }
}

// "Every clip" comes from the typed line, never from a reply that names none.
TEST_F(RepliesEditOnlyNamedClips, EveryClipOnlyWhenTheTypedLineSaysSo)
{
    openProject();
    for (const QString& line : {u"match the colour of the clips"_s, u"match all clips except the intro"_s,
                                u"match all dialogue clips"_s, u"match every clip after the first"_s,
                                u"match all 3 clips"_s, u"match all clips but two"_s, u"make all of it match"_s}) {
        expectRefused(u"color_match"_s, "{}", kNamesNoClip, line);
        expectRefused(u"subject_reframe"_s, "{}", kNamesNoClip, line);
    }

    for (const QString& line : {u"match the colour of all clips"_s, u"make every clip match"_s,
                                u"match each of the clips"_s, u"colour match the whole timeline"_s}) {
        SCOPED_TRACE(line.toStdString());
        openProject();
        const Timeline before = timeline();
        const qsizetype steps0 = steps();
        reply(R"({"intent":"color_match","params":{},"confidence":0.9})");
        const qsizetype asked = chats();
        const AIEditResult result = toastOf(line);
        EXPECT_EQ(chats(), asked + 1) << "the language model read the command";
        EXPECT_TRUE(result.success) << result.message.toStdString();
        const QList<QString> matched{u"c2"_s, u"c3"_s, u"c4"_s};
        EXPECT_EQ(result.affectedClipIDs, matched);
        EXPECT_EQ(steps(), steps0 + 1);
        EXPECT_EQ(clipWithID(u"c1"_s), before.primaryStoryline.at(0)) << "the reference is not changed";
        EXPECT_EQ(clipWithID(u"m1"_s), before.connectedClips.at(0)) << "the music bed is no storyline clip";
    }
}

TEST_F(RepliesEditOnlyNamedClips, TheTypedLineSaysEveryClipOnlyWhenNothingIsLeftOut)
{
    const struct {
        const char* line;
        bool every;
    } cases[] = {
        {"match all clips", true},
        {"match all the clips", true},
        {"match all of my clips", true},
        {"reframe every single shot", true},
        {"grade each clip", true},
        {"over the entire timeline", true},
        {"match the clips", false},
        {"match all clips except the intro", false},
        {"every clip but the last", false},
        {"all clips without the music", false},
        {"all 4 clips", false},
        {"all dialogue clips", false},
        {"all selected clips", false},
        {"match them all", false},
        {"match everything", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyParamSchema::saysEveryClip(QString::fromUtf8(c.line)), c.every) << c.line;
}

} // namespace
} // namespace oryn
