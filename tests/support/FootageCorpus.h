#pragma once
// Footage as cameras, phones and other programs write it, made at test time by the
// one fixture generator (`MediaFixtures`) and cached beside its other files: H.264
// with B-frames and a key frame every second, the common camera rates, variable
// frame rate, an index at the front or at the back, a QuickTime edit list, Matroska
// with FFV1 and two video tracks, WebM with VP9 and Opus, AV1 with Vorbis, MPEG-TS;
// and the damaged kinds met in the wild. Small (160×120, 2 to 4 s) so that tests
// over all of it stay fast.
//
// Every picture spells its frame number like `MediaFixtures::indexedYuv` pictures
// do: eight blocks across the top half, black or white, most significant bit first.

#include "support/MediaFixtures.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn::test {

class FootageCorpus {
public:
    struct Footage {
        QString name; ///< what kind of file it is, for messages
        QString path; ///< empty when making it failed
        /// ffmpeg's stream specifier of the video track a player shows.
        QString videoStream = QStringLiteral("0:v:0");
    };

    explicit FootageCorpus(MediaFixtures& fixtures)
        : m_fixtures(fixtures)
    {
    }

    /// Every kind of ordinary footage, each one file.
    QList<Footage> common()
    {
        const QStringList h264{"-c:v", "libx264", "-preset",       "veryfast", "-bf",      "2",
                               "-g",   "30",      "-sc_threshold", "0",        "-pix_fmt", "yuv420p"};
        const QStringList aac{"-c:a", "aac", "-shortest"};
        QList<Footage> all;
        all.append({"H.264 29.97 fps with B-frames, index at the back",
                    make("h264_2997_v1.mp4", numbered("30000/1001", 3), true, h264 + aac)});
        all.append({"H.264 23.976 fps, fast start",
                    make("h264_23976_faststart_v1.mp4", numbered("24000/1001", 3), true,
                         h264 + aac + QStringList{"-movflags", "+faststart"})});
        all.append({"H.264 59.94 fps without sound", make("h264_5994_v1.mp4", numbered("60000/1001", 2), false, h264)});
        all.append({"phone video, variable frame rate", variableFrameRate()});
        all.append({"QuickTime with an edit list", editListMov()});
        all.append({"Matroska FFV1 10-bit 4:2:2, two video tracks", twoTrackFfv1(), QStringLiteral("0:v:1")});
        all.append({"WebM VP9 + Opus",
                    make("vp9_opus_v1.webm", numbered("30", 3), true,
                         {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-g", "30", "-b:v", "400k",
                          "-c:a", "libopus", "-shortest"})});
        all.append({"Matroska AV1 + Vorbis",
                    make("av1_vorbis_v1.mkv", numbered("30", 2), true,
                         {"-c:v", "libaom-av1", "-cpu-used", "8", "-row-mt", "1", "-g", "30", "-b:v", "300k", "-c:a",
                          "libvorbis", "-shortest"})});
        all.append({"MPEG-TS H.264 + AAC",
                    make("h264_v1.ts", numbered("30", 3), true, h264 + aac + QStringList{"-f", "mpegts"})});
        return all;
    }

    /// Variable frame rate as phones record it, frames 0…74: 30 fps up to 2 s, then a
    /// picture every 0.1 s, while every packet says 1/30 s (the last at 3.4 s).
    QString variableFrameRate()
    {
        return make("vfr_phone_v1.mp4",
                    numbered("30", 3) + QStringLiteral(",setpts='if(lt(N\\,60)\\,N/30\\,2+(N-60)/10)/TB'"), true,
                    {"-c:v", "libx264", "-preset", "veryfast", "-bf", "2", "-g", "30", "-sc_threshold", "0", "-pix_fmt",
                     "yuv420p", "-fps_mode", "vfr", "-frames:v", "75", "-c:a", "aac", "-shortest"});
    }

    /// A QuickTime movie trimmed by an edit list: 29.97 fps H.264 whose edit starts
    /// 0.5 s into its media, in the middle of a group of pictures.
    QString editListMov()
    {
        return m_fixtures.make("edit_list_v1.mov", [this](const QString& out) {
            const QString whole = make("h264_2997_v1.mp4", numbered("30000/1001", 3), true,
                                       {"-c:v", "libx264", "-preset", "veryfast", "-bf", "2", "-g", "30",
                                        "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
            return !whole.isEmpty()
                && MediaFixtures::ffmpeg({"-ss", "0.5", "-i", whole, "-c", "copy", "-f", "mov", out});
        });
    }

    /// FFV1 10-bit 4:2:2 in Matroska, 25 fps, 2 s, with two video tracks: the first
    /// numbered from 0, the second (marked as the default) numbered from 100.
    QString twoTrackFfv1()
    {
        return m_fixtures.make("ffv1_two_tracks_v2.mkv", [this](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", numbered("25", 2) + ",format=yuv422p10le", "-f", "lavfi",
                                          "-i", numbered("25", 2, 100) + ",format=yuv422p10le", "-map", "0", "-map",
                                          "1", "-c:v", "ffv1", "-disposition:v:0", "0", "-disposition:v:1", "default",
                                          out});
        });
    }

    /// An MPEG-TS recording cut in the middle of a group of pictures (30 fps, a key
    /// frame every 2 s): its first pictures lack their references, and the first one
    /// that decodes is frame 60, almost a second after the stream starts.
    QString cutMidGroupTs()
    {
        return m_fixtures.make("cut_mid_gop_v1.ts", [this](const QString& out) {
            const QString whole = make("h264_gop60_v1.ts", numbered("30", 4), false,
                                       {"-c:v", "libx264", "-preset", "veryfast", "-bf", "2", "-g", "60",
                                        "-sc_threshold", "0", "-pix_fmt", "yuv420p", "-f", "mpegts"});
            QByteArray bytes = read(whole);
            constexpr qsizetype kPacket = 188;
            const qsizetype packets = bytes.size() / kPacket;
            if (packets < 10)
                return false;
            return write(out, bytes.mid((packets * 3 / 10) * kPacket));
        });
    }

    /// Two MPEG-TS recordings joined byte for byte: frames 0…59, then frames
    /// 100…159 whose timestamps start again from where the first file's did.
    QString timestampsGoBackTs()
    {
        return m_fixtures.make("joined_backwards_v1.ts", [this](const QString& out) {
            const QStringList codec{"-c:v", "libx264",       "-preset", "veryfast", "-bf",     "2",  "-g",
                                    "30",   "-sc_threshold", "0",       "-pix_fmt", "yuv420p", "-f", "mpegts"};
            const QString first = make("joined_a_v1.ts", numbered("30", 2), false, codec);
            const QString second = make("joined_b_v1.ts", numbered("30", 2, 100), false, codec);
            return !first.isEmpty() && !second.isEmpty() && write(out, read(first) + read(second));
        });
    }

    /// H.264 in Matroska, 30 fps, 4 s, a cluster every half second (each starting
    /// with a key frame); the bytes of the cluster that starts at 1.5 s are damaged
    /// after its first few, so frames 45…59 are lost.
    QString damagedClusterMkv()
    {
        return m_fixtures.make("damaged_cluster_v1.mkv", [this](const QString& out) {
            const QString whole =
                make("clusters_v1.mkv", numbered("30", 4), false,
                     {"-c:v", "libx264", "-preset", "veryfast", "-bf", "2", "-g", "15", "-sc_threshold", "0",
                      "-pix_fmt", "yuv420p", "-cluster_time_limit", "500", "-cluster_size_limit", "100000000"});
            QByteArray bytes = read(whole);
            const QByteArray clusterId("\x1F\x43\xB6\x75", 4);
            qsizetype at = -1;
            for (int i = 0; i < 4; ++i) { // the fourth cluster: 1.5 s
                at = bytes.indexOf(clusterId, at + 1);
                if (at < 0)
                    return false;
            }
            const qsizetype next = bytes.indexOf(clusterId, at + 1);
            if (next < 0)
                return false;
            for (qsizetype i = at + 24; i < next - 8; ++i)
                bytes[i] = char(0xA5 ^ (i & 0xFF));
            return write(out, bytes);
        });
    }

private:
    // Numbered 8-bit pictures at `rate`, `seconds` long, the first numbered `first`.
    static QString numbered(const QString& rate, int seconds, int first = 0)
    {
        return QStringLiteral("nullsrc=s=160x120:r=%1:d=%2,geq=lum='if(lt(Y\\,H/2)\\,if(bitand(N+%3\\,pow(2\\,7-"
                              "floor(X*8/W)))\\,235\\,16)\\,128)':cb=128:cr=128,format=yuv420p")
            .arg(rate)
            .arg(seconds)
            .arg(first);
    }

    // A file from the numbered `source`, with a tone of the same length when `sound`.
    QString make(const QString& name, const QString& source, bool sound, const QStringList& encoding)
    {
        return m_fixtures.make(name, [&](const QString& out) {
            QStringList args{"-f", "lavfi", "-i", source};
            if (sound)
                args << QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=5"};
            return MediaFixtures::ffmpeg(args + encoding + QStringList{out});
        });
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return !bytes.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
    }

    MediaFixtures& m_fixtures;
};

} // namespace oryn::test
