#pragma once
// Camera angles of one moment for the multicam sync tests and benchmarks: one
// room (pink noise) as each angle heard it, with a little hiss of its own.

#include "MediaFixtures.h"

namespace oryn::test {

struct MulticamAngles {
    /// `seconds` of the room as heard by an angle that started `lead` seconds
    /// before the reference (its sound delayed; negative: trimmed), at `rate` Hz.
    static QString angle(MediaFixtures& fixtures, double lead, int rate, int seconds = 12)
    {
        const QString tag = QStringLiteral("%1_%2_%3").arg(qRound(lead * 1000)).arg(rate).arg(seconds);
        return fixtures.make(QStringLiteral("mcsync_%1_v1.wav").arg(tag), [=](const QString& out) {
            const QString shift = lead > 0 ? QStringLiteral("adelay=%1:all=1").arg(qRound(lead * 1000))
                : lead < 0                 ? QStringLiteral("atrim=start=%1,asetpts=PTS-STARTPTS").arg(-lead)
                                           : QStringLiteral("anull");
            const int length = seconds + 2;
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("anoisesrc=d=%1:c=pink:seed=5:a=0.3").arg(length), "-f", "lavfi",
                 "-i", QStringLiteral("anoisesrc=d=%1:c=white:seed=77:a=0.02").arg(length), "-filter_complex",
                 QStringLiteral("[0]%1[s];[s][1]amix=inputs=2:duration=shortest:normalize=0,atrim=end=%2")
                     .arg(shift)
                     .arg(seconds),
                 "-ar", QString::number(rate), "-c:a", "pcm_s16le", out});
        });
    }

    /// Another room altogether: matches none of the angles.
    static QString unrelated(MediaFixtures& fixtures)
    {
        return fixtures.make(QStringLiteral("mcsync_unrelated_v1.wav"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=12:c=pink:seed=991:a=0.3", "-ar", "48000",
                                          "-c:a", "pcm_s16le", out});
        });
    }
};

} // namespace oryn::test
