#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLImporter.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Status = InterchangeFrames::Status;
using namespace Qt::StringLiterals;

constexpr InterchangeRate kNTSC{30000, 1001};
constexpr InterchangeRate kFilm{24000, 1001};
constexpr InterchangeRate kThirty{30, 1};
constexpr InterchangeRate kTwentyFour{24, 1};

TEST(InterchangeTime, TimesReadAsTheNearestFrame)
{
    struct Case {
        const char* text;
        InterchangeRate rate;
        qint64 frames;
        Status status;
    };
    const Case cases[] = {
        {"90/30s", kThirty, 90, Status::ok},
        {"3s", kThirty, 90, Status::ok},
        {"3", kThirty, 90, Status::ok},
        {"0s", kThirty, 0, Status::ok},
        {"0", kThirty, 0, Status::ok},
        {"1001/30000s", kThirty, 1, Status::ok},
        {"1/3s", kTwentyFour, 8, Status::ok},
        {"2.5s", kTwentyFour, 60, Status::ok},
        {".5s", kTwentyFour, 12, Status::ok},
        {"-5s", kThirty, -150, Status::ok},
        {"-1/60s", kThirty, -1, Status::ok}, // half a frame: away from zero
        {"-1/61s", kThirty, 0, Status::ok},
        {"1/40s", kTwentyFour, 1, Status::ok}, // 0.6 of a frame
        {"1/60s", kTwentyFour, 0, Status::ok}, // 0.4 of a frame
        // Exact frame boundaries at the drop-frame-style rates: no frame is lost.
        {"15015/30000s", kNTSC, 15, Status::ok},
        {"1001/30000s", kNTSC, 1, Status::ok},
        {"100100/30000s", kNTSC, 100, Status::ok},
        {"3003/24000s", kFilm, 3, Status::ok},
        {"0.5005s", kNTSC, 15, Status::ok},
        {"1000999/30000s", kNTSC, 1000, Status::ok}, // 999.999 frames: the nearest
        // Empty pieces around "/" are dropped.
        {"90//30s", kThirty, 90, Status::ok},
        // Not numbers: 0 frames, reported as unreadable.
        {"", kThirty, 0, Status::unreadable},
        {"s", kThirty, 0, Status::unreadable},
        {"abc", kThirty, 0, Status::unreadable},
        {"nan", kThirty, 0, Status::unreadable},
        {"inf", kThirty, 0, Status::unreadable},
        {"-infinity", kThirty, 0, Status::unreadable},
        {"0x10", kThirty, 0, Status::unreadable},
        {"1e3", kThirty, 0, Status::unreadable},
        {" 3s", kThirty, 0, Status::unreadable},
        {"3ss", kThirty, 0, Status::unreadable},
        {"1/0s", kThirty, 0, Status::unreadable},
        {"1/-2s", kThirty, 0, Status::unreadable},
        {"1/2/3s", kThirty, 0, Status::unreadable},
        {"/5s", kThirty, 0, Status::unreadable},
        {"1..5s", kThirty, 0, Status::unreadable},
        {"\xd9\xa3s", kThirty, 0, Status::unreadable}, // Arabic-Indic digit three
        // Beyond the range: held at the bound.
        {"99999999999999999999999999999s", kThirty, kMaxInterchangeFrames, Status::clamped},
        {"-99999999999999999999999999999s", kThirty, -kMaxInterchangeFrames, Status::clamped},
        {"9223372036854775807/1s", kThirty, kMaxInterchangeFrames, Status::clamped},
        {"1/0.000000000000000000000000001s", kThirty, kMaxInterchangeFrames, Status::clamped},
        // Many digits still read; tiny values are frame 0.
        {"0.0000000000000000000000000000001s", kThirty, 0, Status::ok},
        {"000000000000000000000000000090/30s", kThirty, 90, Status::ok},
    };
    for (const auto& c : cases) {
        const auto result = parseInterchangeFrames(QString::fromUtf8(c.text), c.rate);
        EXPECT_EQ(result.frames, c.frames) << c.text;
        EXPECT_EQ(result.status, c.status) << c.text;
    }
}

constexpr InterchangeRate kRates[] = {{24000, 1001}, {24, 1}, {25, 1},       {30000, 1001},
                                      {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};

/// Frames in a time-code second at `rate` (30 at 29.97).
qint64 timecodeBase(InterchangeRate rate)
{
    return (rate.num + rate.den - 1) / rate.den;
}

/// The frames each form is tried at: the first and last of a second, within a
/// minute, past an hour, past ten minutes of drop-frame labels.
QList<qint64> framesAt(InterchangeRate rate)
{
    const qint64 base = timecodeBase(rate);
    return {0, 1, base - 1, base, 7 * base + base / 2, 301, 3600 * base + base - 1, 107892};
}

/// A frame's time in the forms a document writes seconds in: the exact fraction,
/// the decimal of eight places (rounded), that time cut short to nanoseconds as a
/// fraction over a billion (10033333333/1000000000s) and as a decimal, and whole
/// seconds where the frame is on one.
QStringList secondsForms(qint64 frame, InterchangeRate rate)
{
    const long double seconds = (long double)(frame)*rate.den / rate.num;
    QStringList forms;
    forms << QStringLiteral("%1/%2s").arg(frame * rate.den).arg(rate.num);
    forms << QString::number(double(seconds), 'f', 8) + u's';
    const qint64 billionths = qint64(seconds * 1'000'000'000.0L); // cut short, not rounded
    forms << QStringLiteral("%1/1000000000s").arg(billionths);
    forms << QString::number(double(billionths) / 1e9, 'f', 9);
    if ((frame * rate.den) % rate.num == 0)
        forms << QString::number((frame * rate.den) / rate.num) + u's';
    return forms;
}

/// The frame as SMPTE time code: the rate's whole frames a second, drop-frame
/// labels (";") at 29.97 and 59.94, skipping so that they keep to the clock.
QString timeCodeOf(qint64 frame, InterchangeRate rate)
{
    const qint64 base = timecodeBase(rate);
    const bool dropFrame = rate.den == 1001 && (base == 30 || base == 60);
    qint64 label = frame;
    if (dropFrame) {
        const qint64 dropped = base / 15; // 2 at 29.97, 4 at 59.94
        const qint64 perTen = base * 600 - dropped * 9;
        const qint64 rest = frame % perTen;
        label = frame + dropped * 9 * (frame / perTen)
            + (rest > dropped ? dropped * ((rest - dropped) / (base * 60 - dropped)) : 0);
    }
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(label / base / 3600) + u':' + two(label / base / 60 % 60) + u':' + two(label / base % 60)
        + (dropFrame ? u';' : u':') + two(label % base);
}

// Every form an interchange file writes a frame's time in, at every rate an editor
// offers, reads as its own frame; so does SMPTE time code with frame fields up to
// the last the rate allows.
TEST(InterchangeTimeForms, EveryFormAtEveryRateReadsAsItsFrame)
{
    for (const InterchangeRate rate : kRates) {
        for (const qint64 frame : framesAt(rate)) {
            SCOPED_TRACE(QStringLiteral("frame %1 at %2/%3").arg(frame).arg(rate.num).arg(rate.den).toStdString());
            QStringList forms = secondsForms(frame, rate);
            forms << timeCodeOf(frame, rate);
            for (const QString& form : forms)
                EXPECT_EQ(parseInterchangeFrames(form, rate), (InterchangeFrames{frame, Status::ok}))
                    << form.toStdString();
        }
        // A frame field past the rate's last frame is no time code at this rate.
        const QString past = QStringLiteral("00:00:01:%1").arg(timecodeBase(rate));
        EXPECT_EQ(parseInterchangeFrames(past, rate).status, Status::unreadable) << past.toStdString();
    }
}

// The same forms as a document's clip offset, start and duration, and as a
// retimed clip's map: the clip lands on its frame and plays the frames named.
TEST(InterchangeTimeForms, EveryFormInADocumentPlacesItsClipOnItsFrame)
{
    for (const InterchangeRate rate : kRates) {
        const QString frameDuration = QStringLiteral("%1/%2s").arg(rate.den).arg(rate.num);
        for (const qint64 frame : framesAt(rate)) {
            SCOPED_TRACE(QStringLiteral("frame %1 at %2/%3").arg(frame).arg(rate.num).arg(rate.den).toStdString());
            const QStringList at = secondsForms(frame, rate);
            const QStringList length = secondsForms(frame + 30, rate);
            const QStringList end = secondsForms(2 * frame + 30, rate);
            for (qsizetype i = 0; i < at.size() && i < length.size() && i < end.size(); ++i) {
                // The clip's own time runs from its start to start + duration; the map
                // (at normal speed) names the same times in the same form.
                const QString clip = u"<asset-clip ref=\"r2\" name=\"c\" offset=\""_s + at[i] + u"\" start=\""_s + at[i]
                    + u"\" duration=\""_s + length[i] + u"\"><timeMap><timept time=\""_s + at[i] + u"\" value=\""_s
                    + at[i] + u"\" interp=\"linear\"/><timept time=\""_s + end[i] + u"\" value=\""_s + end[i]
                    + u"\" interp=\"linear\"/></timeMap></asset-clip>"_s;
                const QString xml = u"<fcpxml version=\"1.10\"><resources><format id=\"r1\" frameDuration=\""_s
                    + frameDuration
                    + u"\"/><asset id=\"r2\" name=\"m\" start=\"0s\" duration=\"100000s\" hasVideo=\"1\"/>"
                      u"</resources><library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\">"
                      u"<spine>"_s
                    + clip + u"</spine></sequence></project></event></library></fcpxml>"_s;
                const auto result = TimelineXMLImporter::importXML(xml.toUtf8());
                ASSERT_TRUE(result.has_value()) << at[i].toStdString();
                ASSERT_EQ(result->timeline.primaryStoryline.size(), 1) << at[i].toStdString();
                const Clip& c = result->timeline.primaryStoryline.first();
                EXPECT_EQ(c.timelineStartFrame, frame) << at[i].toStdString();
                EXPECT_EQ(c.durationFrames, frame + 30) << length[i].toStdString();
                // The map plays from the frame it starts at to where it ends.
                EXPECT_EQ(c.sourceInFrame, frame) << at[i].toStdString();
                EXPECT_EQ(c.sourceOutFrame, 2 * frame + 30) << end[i].toStdString();
            }
        }
    }
}

TEST(InterchangeTime, ANonPositiveRateGivesZeroFrames)
{
    EXPECT_EQ(parseInterchangeFrames(u"90/30s", InterchangeRate{0, 1}).frames, 0);
    EXPECT_EQ(parseInterchangeFrames(u"90/30s", InterchangeRate{-25, 1}).frames, 0);
}

TEST(InterchangeTime, AThousandDigitNumberIsClampedNotCrashed)
{
    const QString huge = QString(1000, u'9') + u's';
    const auto result = parseInterchangeFrames(huge, kThirty);
    EXPECT_EQ(result.frames, kMaxInterchangeFrames);
    EXPECT_EQ(result.status, Status::clamped);
    // A ratio of two huge numbers still reads where the approximation holds...
    const QString ratio = QString(1000, u'9') + u'/' + QString(1000, u'9') + u's';
    EXPECT_EQ(parseInterchangeFrames(ratio, kThirty), (InterchangeFrames{30, Status::ok}));
    // ...and is unreadable where even that overflows.
    const QString overflowing = QString(6000, u'9') + u'/' + QString(6000, u'9') + u's';
    EXPECT_EQ(parseInterchangeFrames(overflowing, kThirty), (InterchangeFrames{0, Status::unreadable}));
}

TEST(InterchangeTime, FrameDurationsReadAsExactRates)
{
    struct Case {
        const char* text;
        std::optional<InterchangeRate> rate;
    };
    const Case cases[] = {
        {"1001/30000s", InterchangeRate{30000, 1001}},
        {"1/25s", InterchangeRate{25, 1}},
        {"100/2997s", InterchangeRate{2997, 100}},
        {"1001/24000s", InterchangeRate{24000, 1001}},
        {"2/60s", InterchangeRate{30, 1}},
        {"1/0s", InterchangeRate{0, 1}},
        {"1/-25s", InterchangeRate{-25, 1}},
        {"0/25s", std::nullopt},
        {"-1/25s", std::nullopt},
        {"25", std::nullopt},
        {"1/nan", std::nullopt},
        {"1/infs", std::nullopt},
        {"0x1/0x19s", std::nullopt},
        {"1/99999999999999999999999s", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseInterchangeRate(QString::fromUtf8(c.text)), c.rate) << c.text;
    EXPECT_DOUBLE_EQ(parseInterchangeRate(u"1001/30000s")->fps(), 30000.0 / 1001.0);
}

} // namespace
} // namespace oryn
