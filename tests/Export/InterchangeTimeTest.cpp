#include "Export/InterchangeTime.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Status = InterchangeFrames::Status;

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

// Every form an interchange file writes a frame's time in, at every rate an editor
// offers: the exact fraction, the decimal of eight places (rounded and cut short),
// that decimal as a fraction over a billion (10033333333/1000000000s), whole seconds
// where the frame is on one, and SMPTE time code (drop-frame where the rate has it)
// with frame fields up to the last the rate allows. Each reads as its own frame.
TEST(InterchangeTimeForms, EveryFormAtEveryRateReadsAsItsFrame)
{
    const InterchangeRate rates[] = {{24000, 1001}, {24, 1}, {25, 1},       {30000, 1001},
                                     {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};
    for (const InterchangeRate rate : rates) {
        const qint64 base = (rate.num + rate.den - 1) / rate.den; // frames in a time-code second
        const bool dropFrame = rate.den == 1001 && (base == 30 || base == 60);
        const qint64 frames[] = {0, 1, base - 1, base, 7 * base + base / 2, 301, 3600 * base + base - 1, 107892};
        for (const qint64 frame : frames) {
            SCOPED_TRACE(QStringLiteral("frame %1 at %2/%3").arg(frame).arg(rate.num).arg(rate.den).toStdString());
            const long double seconds = (long double)(frame)*rate.den / rate.num;
            QStringList forms;
            forms << QStringLiteral("%1/%2s").arg(frame * rate.den).arg(rate.num);
            forms << QString::number(double(seconds), 'f', 8) + u's';
            const qint64 billionths = qint64(seconds * 1'000'000'000.0L); // cut short, not rounded
            forms << QStringLiteral("%1/1000000000s").arg(billionths);
            forms << QString::number(double(billionths) / 1e9, 'f', 9);
            if ((frame * rate.den) % rate.num == 0)
                forms << QString::number((frame * rate.den) / rate.num) + u's';
            // Time code counts the rate's whole frames a second, labels not clock time
            // (drop-frame labels skip so that they are).
            qint64 label = frame;
            if (dropFrame) {
                const qint64 dropped = base / 15; // 2 at 29.97, 4 at 59.94
                const qint64 perTen = base * 600 - dropped * 9;
                const qint64 tens = frame / perTen;
                const qint64 rest = frame % perTen;
                label = frame + dropped * 9 * tens
                    + (rest > dropped ? dropped * ((rest - dropped) / (base * 60 - dropped)) : 0);
            }
            const qint64 ff = label % base;
            const qint64 ss = label / base % 60;
            const qint64 mm = label / base / 60 % 60;
            const qint64 hh = label / base / 3600;
            const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
            forms << two(hh) + u':' + two(mm) + u':' + two(ss) + (dropFrame ? u';' : u':') + two(ff);
            for (const QString& form : forms)
                EXPECT_EQ(parseInterchangeFrames(form, rate), (InterchangeFrames{frame, Status::ok}))
                    << form.toStdString();
        }
        // A frame field past the rate's last frame is no time code at this rate.
        const QString past = QStringLiteral("00:00:01:%1").arg(base);
        EXPECT_EQ(parseInterchangeFrames(past, rate).status, Status::unreadable) << past.toStdString();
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
