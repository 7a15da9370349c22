// Every field that takes typed timecode refuses a label its rate cannot have, with
// the reason, and reads every label the rate has as the frame it names: generated
// from the entry fields and the rates a project can have.

#include "AI/Agent/TypedDuration.h"
#include "App/Editor/ClipPropertyDrafts.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/ToolbarTimecode.h"
#include "Core/Engine/Playback/GoToTimecode.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/TimelineTools/MultipleSelectionStore.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

struct EntryField {
    const char* name;
    std::function<std::optional<qint64>(const QString&, double)> read;
    std::function<std::optional<QString>(const QString&, double)> why;
};

/// The entry fields, each read as the field reads what is typed into it.
QList<EntryField> entryFields()
{
    return {
        {"the toolbar's playhead field", [](const QString& t, double fps) { return ToolbarTimecode::parse(t, fps); },
         [](const QString& t, double fps) { return ToolbarTimecode::refusal(t, fps); }},
        {"Go To Timecode", [](const QString& t, double fps) { return GoToTimecode::parse(t, fps, 0); },
         [](const QString& t, double fps) { return GoToTimecode::refusal(t, fps); }},
        // Typed requests ("go to …", "split clip 2 at …", markers and ranges by time).
        {"a typed request",
         [](const QString& t, double fps) -> std::optional<qint64> {
             const auto typed = TypedDuration::find(u"go to "_s + t, fps);
             if (!typed || !typed->refusal.isEmpty())
                 return std::nullopt;
             return typed->framesAt(fps);
         },
         [](const QString& t, double fps) -> std::optional<QString> {
             const auto typed = TypedDuration::find(u"go to "_s + t, fps);
             if (!typed || typed->refusal.isEmpty())
                 return std::nullopt;
             return typed->refusal;
         }},
    };
}

struct Rate {
    const char* name;
    double fps;
    bool dropFrame; ///< labels typed with ";" before the frames
};

constexpr Rate kRates[] = {
    {"23.976", 23.976, false}, {"25", 25, false},           {"29.97 NDF", 29.97, false}, {"29.97 DF", 29.97, true},
    {"50", 50, false},         {"59.94 NDF", 59.94, false}, {"59.94 DF", 59.94, true},
};

struct Label {
    QString text;
    /// A phrase of the reason; empty: the label exists and reads as `frame`.
    QString because;
    qint64 frame = 0;
};

QString two(qint64 n)
{
    return QString::number(n).rightJustified(2, u'0');
}

/// The labels to try at a rate: ones it cannot have (frames past it, minutes and
/// seconds past 59, the numbers drop-frame counting skips), and their neighbours
/// that it has.
QList<Label> labelsAt(const Rate& rate)
{
    const RationalFrameRate exact = Timecode::editorRate(rate.fps);
    const qint64 base = exact.timecodeBase();
    const QChar mark = rate.dropFrame ? u';' : u':';
    const TimecodeFormat form = rate.dropFrame ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf;
    const auto label = [&](qint64 h, qint64 m, qint64 s, qint64 f) -> QString {
        return two(h) + u':' + two(m) + u':' + two(s) + mark + two(f);
    };
    const auto exists = [&](const QString& text) {
        return Label{text, {}, Timecode::parse(text, form, exact).value_or(-1)};
    };
    QList<Label> labels = {
        {label(0, 0, 1, base), u"frames run 00 to "_s + two(base - 1)},
        {label(0, 0, 60, 0), u"minutes and seconds run 00 to 59"_s},
        {label(0, 60, 0, 0), u"minutes and seconds run 00 to 59"_s},
        {label(1, 59, 75, 3), u"minutes and seconds run 00 to 59"_s},
        exists(label(0, 0, 1, base - 1)),
        exists(label(0, 59, 59, 0)),
        exists(label(2, 0, 0, 0)),
    };
    // Short forms are read by the toolbar and Go To alike.
    labels.append({two(1) + u':' + two(base), u"frames run 00 to "_s + two(base - 1)});
    labels.append({two(3) + u':' + two(75) + u':' + two(1), u"minutes and seconds run 00 to 59"_s});
    if (rate.dropFrame) {
        const qint64 dropped = base / 15;
        for (const qint64 minute : {1, 2, 9, 11, 59})
            for (qint64 f = 0; f < dropped; ++f)
                labels.append({label(0, minute, 0, f), u"drop-frame timecode skips"_s});
        for (const qint64 minute : {0, 10, 20})
            labels.append(exists(label(0, minute, 0, 0)));
        labels.append(exists(label(0, 1, 0, dropped)));
        labels.append(exists(label(0, 1, 1, 0)));
    }
    return labels;
}

TEST(TimecodeEntryRefusals, EveryEntryFieldRefusesLabelsItsRateCannotHaveAndReadsTheRest)
{
    int refused = 0, read = 0;
    for (const Rate& rate : kRates) {
        for (const Label& l : labelsAt(rate)) {
            for (const EntryField& field : entryFields()) {
                // The short forms are the clock fields' own; a typed request takes the full form.
                if (std::string_view(field.name) == "a typed request" && l.text.count(u':') + l.text.count(u';') < 3)
                    continue;
                SCOPED_TRACE(std::string(field.name) + " at " + rate.name + ": " + l.text.toStdString());
                const std::optional<qint64> frame = field.read(l.text, rate.fps);
                const std::optional<QString> why = field.why(l.text, rate.fps);
                if (l.because.isEmpty()) {
                    ASSERT_GE(l.frame, 0) << "a label the rate has";
                    EXPECT_FALSE(why) << why->toStdString();
                    EXPECT_EQ(frame, l.frame);
                    ++read;
                    continue;
                }
                EXPECT_FALSE(frame) << "moved to frame " << *frame;
                ASSERT_TRUE(why) << "refused without a reason";
                EXPECT_TRUE(why->contains(l.text)) << why->toStdString();
                EXPECT_TRUE(why->contains(l.because)) << why->toStdString();
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

/// The fields whose typed forms differ from the clock fields': each takes the
/// label shapes `takes` names, and reads them by its own path.
struct OwnFormField {
    const char* name;
    std::function<bool(const QString&)> takes;
    std::function<std::optional<qint64>(const QString&, double)> read;
    std::function<std::optional<QString>(const QString&, double)> why;
};

qsizetype separators(const QString& t)
{
    return t.count(u':') + t.count(u';');
}

QList<OwnFormField> ownFormFields()
{
    return {
        // "m:s:f" or "s:f"; a bare number is a frame count.
        {"Change Duration",
         [](const QString& t) { return !t.contains(u';') && (separators(t) == 1 || separators(t) == 2); },
         [](const QString& t, double fps) { return ClipPropertyDrafts::parseDuration(t, fps, -1); },
         [](const QString& t, double fps) { return ClipPropertyDrafts::durationRefusal(t, fps); }},
        // "HH:MM:SS" or "HH:MM:SS:FF", never drop-frame.
        {"the selection's Set Duration", [](const QString& t) { return !t.contains(u';') && separators(t) == 3; },
         [](const QString& t, double fps) { return MultipleSelectionStore::parseDuration(t, fps); },
         [](const QString& t, double fps) { return MultipleSelectionStore::durationRefusal(t, fps); }},
        // "m:s:f" and the full form; two fields are seconds:frames or minutes:seconds.
        {"the viewer's timecode field", [](const QString& t) { return separators(t) >= 2; },
         [](const QString& t, double fps) -> std::optional<qint64> {
             if (EditorWindowRules::timecodeJumpRefusal(t, fps))
                 return std::nullopt;
             return EditorWindowRules::timecodeJumpFrame(t, fps);
         },
         [](const QString& t, double fps) { return EditorWindowRules::timecodeJumpRefusal(t, fps); }},
    };
}

TEST(TimecodeEntryRefusals, FieldsWithTheirOwnFormsRefuseLabelsTheRateCannotHaveAndReadTheRest)
{
    int refused = 0, read = 0;
    for (const Rate& rate : kRates) {
        const qint64 base = Timecode::editorRate(rate.fps).timecodeBase();
        QList<Label> labels = labelsAt(rate);
        // The short forms a rate has, counted at the toolbar's frames a second.
        labels.append({two(1) + u':' + two(base - 1), {}, 2 * base - 1});
        labels.append({two(3) + u':' + two(59) + u':' + two(1), {}, (3 * 60 + 59) * base + 1});
        for (const OwnFormField& field : ownFormFields()) {
            for (const Label& l : std::as_const(labels)) {
                if (!field.takes(l.text))
                    continue;
                SCOPED_TRACE(std::string(field.name) + " at " + rate.name + ": " + l.text.toStdString());
                const std::optional<qint64> frame = field.read(l.text, rate.fps);
                const std::optional<QString> why = field.why(l.text, rate.fps);
                if (l.because.isEmpty()) {
                    EXPECT_FALSE(why) << why->toStdString();
                    EXPECT_EQ(frame, l.frame);
                    ++read;
                    continue;
                }
                ASSERT_TRUE(why) << "refused without a reason";
                EXPECT_TRUE(why->contains(l.text)) << why->toStdString();
                EXPECT_TRUE(why->contains(l.because)) << why->toStdString();
                ++refused;
            }
        }
        // "HH:MM:SS" in the selection's Set Duration has no frames field.
        for (const char* text : {"00:00:60", "00:60:00", "01:75:10"}) {
            const auto why = MultipleSelectionStore::durationRefusal(QString::fromLatin1(text), rate.fps);
            ASSERT_TRUE(why) << text << " at " << rate.name;
            EXPECT_TRUE(why->contains(u"minutes and seconds run 00 to 59"_s)) << why->toStdString();
        }
        EXPECT_EQ(MultipleSelectionStore::parseDuration(u"00:01:59"_s, rate.fps), 119 * base) << rate.name;
        EXPECT_FALSE(MultipleSelectionStore::durationRefusal(u"00:01:59"_s, rate.fps)) << rate.name;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

} // namespace
} // namespace oryn
