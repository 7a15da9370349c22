#pragma once
// The one generator of test media. Every file is made on first use with the ffmpeg
// command-line tool (or from samples computed here and wrapped by it) and cached in
// the given folder, so no media is committed. Header-only so that the benchmarks can
// use the same files without linking the test support library.
//
// Video fixtures carry their frame number in the picture: the top half holds eight
// wide blocks, black or white, spelling the index in binary (most significant bit
// first), large enough to survive lossy coding.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/prctl.h>

namespace oryn::test {

class MediaFixtures {
public:
    /// `encoderThreads`: see ffmpeg(). A folder whose files need not match any other
    /// machine's (a benchmark smoke run's) may make them with fewer threads, which
    /// costs less CPU.
    explicit MediaFixtures(QString folder, int encoderThreads = kFixtureEncoderThreads)
        : m_folder(std::move(folder))
        , m_encoderThreads(encoderThreads)
    {
        QDir().mkpath(m_folder);
    }

    static constexpr int kIndexedWidth = 320;
    static constexpr int kIndexedHeight = 180;
    static constexpr int kIndexedRate = 30;

    /// The frame number spelled by a picture made by `indexedYuv`, or -1.
    static int decodeFrameIndex(const QImage& image)
    {
        if (image.isNull())
            return -1;
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int x = static_cast<int>((bit + 0.5) / 8.0 * image.width());
            const int y = image.height() / 4;
            value = value * 2 + (qGray(image.pixel(x, y)) > 128 ? 1 : 0);
        }
        return value;
    }

    /// H.264 (long GOP, three B-frames) + stereo AAC in MP4, 320×180 at 30 fps, 5 s,
    /// frames numbered 0…149.
    QString indexedH264Mp4()
    {
        return make("indexed_h264_v1.mp4", [this](const QString& out) {
            const QString raw = writeIndexedRaw(150, out);
            const bool ok = ffmpeg({"-f",
                                    "rawvideo",
                                    "-pix_fmt",
                                    "yuv420p",
                                    "-s",
                                    "320x180",
                                    "-r",
                                    "30",
                                    "-i",
                                    raw,
                                    "-f",
                                    "lavfi",
                                    "-i",
                                    "sine=frequency=440:sample_rate=48000:duration=5",
                                    "-ac",
                                    "2",
                                    "-c:v",
                                    "libx264",
                                    "-preset",
                                    "veryfast",
                                    "-crf",
                                    "16",
                                    "-bf",
                                    "3",
                                    "-g",
                                    "150",
                                    "-keyint_min",
                                    "150",
                                    "-sc_threshold",
                                    "0",
                                    "-pix_fmt",
                                    "yuv420p",
                                    "-c:a",
                                    "aac",
                                    "-shortest",
                                    out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// H.264 without sound at 30000/1001 fps (29.97), 320×180, frames numbered 0…149.
    QString indexedNtscMp4()
    {
        return make("indexed_2997_v1.mp4", [this](const QString& out) {
            const QString raw = writeIndexedRaw(150, out);
            const bool ok =
                ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "320x180", "-r", "30000/1001", "-i", raw, "-c:v",
                        "libx264", "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// H.264 in MP4 at `rate` (ffmpeg's notation: "25", "30000/1001"), 320×180, a key
    /// frame every `gop` frames and B-frames, frames numbered 0…frames − 1, no sound.
    QString indexedAtRate(const QString& rate, int frames, int gop)
    {
        const QString tag = QString(rate).replace(QLatin1Char('/'), QLatin1Char('_'));
        return make(QStringLiteral("indexed_%1_%2_g%3_v1.mp4").arg(tag).arg(frames).arg(gop),
                    [=, this](const QString& out) {
                        const QString raw = writeIndexedRaw(frames, out);
                        const bool ok = ffmpeg({"-f",
                                                "rawvideo",
                                                "-pix_fmt",
                                                "yuv420p",
                                                "-s",
                                                "320x180",
                                                "-r",
                                                rate,
                                                "-i",
                                                raw,
                                                "-c:v",
                                                "libx264",
                                                "-preset",
                                                "veryfast",
                                                "-crf",
                                                "16",
                                                "-bf",
                                                "2",
                                                "-g",
                                                QString::number(gop),
                                                "-keyint_min",
                                                QString::number(gop),
                                                "-sc_threshold",
                                                "0",
                                                "-pix_fmt",
                                                "yuv420p",
                                                out});
                        QFile::remove(raw);
                        return ok;
                    });
    }

    /// A flat colour picture (`colour` as ffmpeg names it) with a stereo sine of
    /// `frequency` Hz at amplitude 0.5, 320×180 at 30 fps, `seconds` long.
    QString colourToneMp4(const QString& colour, int frequency, int seconds)
    {
        const QString name = QStringLiteral("colour_%1_%2_%3s_v1.mp4").arg(colour).arg(frequency).arg(seconds);
        return make(name, [=](const QString& out) {
            return ffmpeg(
                {"-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("color=%1:s=320x180:r=30:d=%2").arg(colour).arg(seconds),
                 "-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("aevalsrc=0.5*sin(2*PI*%1*t)|0.5*sin(2*PI*%1*t):s=48000:d=%2").arg(frequency).arg(seconds),
                 "-c:v",
                 "libx264",
                 "-preset",
                 "veryfast",
                 "-pix_fmt",
                 "yuv420p",
                 "-c:a",
                 "aac",
                 "-b:a",
                 "192k",
                 "-shortest",
                 out});
        });
    }

    /// H.264 without sound, `seconds` long, numbered frames (index modulo 256).
    QString silentH264Mp4(int seconds)
    {
        return make(QStringLiteral("silent_h264_%1s_v1.mp4").arg(seconds), [this, seconds](const QString& out) {
            const QString raw = writeIndexedRaw(seconds * kIndexedRate, out);
            const bool ok =
                ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "320x180", "-r", "30", "-i", raw, "-c:v",
                        "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// H.264 without sound, 6 s of numbered frames (0…179, 320×180 at 30 fps) with a
    /// key frame every 2 s and no scene-cut key frames: key frames at 0, 2 and 4 s.
    QString indexedTwoSecondKeysMp4()
    {
        return make("indexed_keys2s_v1.mp4", [this](const QString& out) {
            const QString raw = writeIndexedRaw(180, out);
            const bool ok =
                ffmpeg({"-f",          "rawvideo", "-pix_fmt",      "yuv420p", "-s",       "320x180", "-r", "30", "-i",
                        raw,           "-c:v",     "libx264",       "-preset", "veryfast", "-crf",    "16", "-g", "60",
                        "-keyint_min", "60",       "-sc_threshold", "0",       "-pix_fmt", "yuv420p", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// ProRes 422 in QuickTime, 25 fps, 2 s, with mono PCM sound.
    QString proresMov()
    {
        return make("prores_v1.mov", [this](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=256x144:rate=25:duration=2", "-f", "lavfi", "-i",
                           "sine=frequency=300:sample_rate=48000:duration=2", "-c:v", "prores_ks", "-profile:v", "2",
                           "-c:a", "pcm_s16le", "-ac", "1", out});
        });
    }

    /// A portrait picture (180 wide, 320 high, blue square at its top left on red)
    /// stored turned a quarter clockwise with a display matrix that turns it back;
    /// `rotateTag` is the legacy rotate tag (90 or 270).
    QString rotatedMp4(int rotateTag)
    {
        return make(QStringLiteral("rotated_%1_v1.mp4").arg(rotateTag), [this, rotateTag](const QString& out) {
            const QString stored = out + QStringLiteral(".stored.mp4");
            const QString turn = rotateTag == 90 ? QStringLiteral("clock") : QStringLiteral("cclock");
            const bool ok =
                ffmpeg({"-f", "lavfi", "-i",
                        "color=red:s=180x320:r=30:d=1,drawbox=x=0:y=0:w=60:h=60:color=blue:t=fill,transpose=" + turn,
                        "-c:v", "libx264", "-pix_fmt", "yuv420p", stored})
                && ffmpeg(
                    {"-i", stored, "-c", "copy", "-metadata:s:v:0", QStringLiteral("rotate=%1").arg(rotateTag), out});
            QFile::remove(stored);
            return ok;
        });
    }

    /// One flat colour given as Y′CbCr code values, losslessly coded and tagged with
    /// the matrix ("bt709", "smpte170m") and range ("tv", "pc").
    QString flatColourMp4(int y, int cb, int cr, const QString& matrix, const QString& range)
    {
        const QString name = QStringLiteral("flat_%1_%2_%3_%4_%5_v1.mp4").arg(y).arg(cb).arg(cr).arg(matrix, range);
        return make(name, [=, this](const QString& out) {
            const int w = 64, h = 64;
            QByteArray frame;
            frame.append(QByteArray(w * h, static_cast<char>(y)));
            frame.append(QByteArray(w * h / 4, static_cast<char>(cb)));
            frame.append(QByteArray(w * h / 4, static_cast<char>(cr)));
            QByteArray all;
            for (int i = 0; i < 5; ++i)
                all.append(frame);
            const QString raw = writeFile(out + QStringLiteral(".yuv"), all);
            const bool ok = ffmpeg({"-f",
                                    "rawvideo",
                                    "-pix_fmt",
                                    "yuv420p",
                                    "-s",
                                    "64x64",
                                    "-r",
                                    "25",
                                    "-color_range",
                                    range,
                                    "-colorspace",
                                    matrix,
                                    "-i",
                                    raw,
                                    "-c:v",
                                    "libx264",
                                    "-qp",
                                    "0",
                                    "-pix_fmt",
                                    "yuv420p",
                                    "-color_range",
                                    range,
                                    "-colorspace",
                                    matrix,
                                    "-color_primaries",
                                    matrix == QLatin1String("bt709") ? "bt709" : "smpte170m",
                                    "-color_trc",
                                    matrix == QLatin1String("bt709") ? "bt709" : "smpte170m",
                                    out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// Exact stereo samples of the PCM fixtures: left a 1 kHz sine of amplitude 8000,
    /// right silent, at 48 kHz.
    static qint16 sineSample(qint64 frame)
    {
        return static_cast<qint16>(std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * frame / 48000.0)));
    }

    /// 16-bit stereo WAV at 48 kHz of `frames` frames made of `sineSample` (left) and 0 (right).
    QString sineWav(int frames)
    {
        return make(QStringLiteral("sine_%1_v1.wav").arg(frames), [this, frames](const QString& out) {
            QByteArray pcm(frames * 4, Qt::Uninitialized);
            auto* samples = reinterpret_cast<qint16*>(pcm.data());
            for (int i = 0; i < frames; ++i) {
                samples[2 * i] = qToLittleEndian(sineSample(i));
                samples[2 * i + 1] = 0;
            }
            const QString raw = writeFile(out + QStringLiteral(".pcm"), pcm);
            const bool ok = ffmpeg({"-f", "s16le", "-ar", "48000", "-ac", "2", "-i", raw, "-c:a", "pcm_s16le", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// 16-bit mono WAV at 8 kHz holding exactly the given samples.
    QString monoWav(const QString& name, const std::vector<qint16>& values)
    {
        return make(name, [this, values](const QString& out) {
            QByteArray pcm(static_cast<qsizetype>(values.size() * 2), Qt::Uninitialized);
            auto* samples = reinterpret_cast<qint16*>(pcm.data());
            for (size_t i = 0; i < values.size(); ++i)
                samples[i] = qToLittleEndian(values[i]);
            const QString raw = writeFile(out + QStringLiteral(".pcm"), pcm);
            const bool ok = ffmpeg({"-f", "s16le", "-ar", "8000", "-ac", "1", "-i", raw, "-c:a", "pcm_s16le", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// Mono AAC in an M4A container, 2 s at 44.1 kHz.
    QString aacM4a()
    {
        return make("tone_v1.m4a", [this](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", "sine=frequency=500:sample_rate=44100:duration=2", "-c:a", "aac", out});
        });
    }

    /// MP3 with an attached cover picture (a video stream that is not a track).
    QString mp3WithCover()
    {
        return make("cover_v1.mp3", [this](const QString& out) {
            const QString cover = stillJpeg();
            return ffmpeg({"-f", "lavfi", "-i", "sine=frequency=600:sample_rate=44100:duration=2", "-i", cover, "-map",
                           "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v", "mjpeg", "-disposition:v",
                           "attached_pic", "-id3v2_version", "3", out});
        });
    }

    /// A 160×90 JPEG picture.
    QString stillJpeg()
    {
        return make("still_v1.jpg", [this](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=1", "-frames:v", "1", out});
        });
    }

    /// The first 4 KiB of the indexed MP4 (its index is at the end, so it is lost).
    QString truncatedMp4()
    {
        return make("truncated_v1.mp4", [this](const QString& out) {
            QFile source(indexedH264Mp4());
            return source.open(QIODevice::ReadOnly) && !writeFile(out, source.read(4096)).isEmpty();
        });
    }

    QString zeroByteFile(const QString& extension)
    {
        return make(QStringLiteral("empty_v1.") + extension,
                    [](const QString& out) { return !writeFile(out, {}).isEmpty(); });
    }

    QString textFile(const QString& name, const QByteArray& content)
    {
        return make(name, [content](const QString& out) { return !writeFile(out, content).isEmpty(); });
    }

    /// Motion JPEG in AVI whose pictures claim 65000×65000 pixels.
    QString hugeDimensionsAvi()
    {
        return make("huge_v1.avi", [this](const QString& out) {
            const QString plain = out + QStringLiteral(".plain.avi");
            if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x64:rate=10:duration=1", "-c:v", "mjpeg", plain}))
                return false;
            QFile file(plain);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            QByteArray bytes = file.readAll();
            file.close();
            QFile::remove(plain);
            // Start-of-frame: FF C0, length (2), precision (1), height (2), width (2).
            for (qsizetype i = 0; i + 9 < bytes.size(); ++i) {
                if (uchar(bytes[i]) == 0xFF && uchar(bytes[i + 1]) == 0xC0) {
                    for (int k : {5, 7}) {
                        bytes[i + k] = char(0xFD);
                        bytes[i + k + 1] = char(0xE8);
                    }
                }
            }
            return !writeFile(out, bytes).isEmpty();
        });
    }

    /// A 1920×1080 H.264 test card at 30 fps, key frame every 250 frames (benchmarks).
    QString testCard1080p(int seconds)
    {
        return make(QStringLiteral("card1080_%1s_v1.mp4").arg(seconds), [seconds](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(seconds), "-c:v",
                           "libx264", "-preset", "ultrafast", "-g", "250", "-pix_fmt", "yuv420p", out});
        });
    }

    /// 1080p (or `size`) H.264 as a camera writes it: 30 fps, two B-frames, a key
    /// frame every 30 frames, `seconds` long (benchmarks of random access).
    QString cameraH264(int seconds, QSize size = QSize(1920, 1080))
    {
        const QString name = size == QSize(1920, 1080)
            ? QStringLiteral("camera1080_gop30_%1s_v1.mp4").arg(seconds)
            : QStringLiteral("camera%1x%2_gop30_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds);
        return make(name, [seconds, size](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(seconds),
                           "-c:v", "libx264", "-preset", "veryfast", "-bf", "2", "-g", "30", "-sc_threshold", "0",
                           "-pix_fmt", "yuv420p", out});
        });
    }

    /// Stereo AAC at 48 kHz, `seconds` long (benchmarks).
    QString longAacTone(int seconds)
    {
        return make(QStringLiteral("tone_%1s_v1.m4a").arg(seconds), [seconds](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds), "-ac", "2",
                           "-c:a", "aac", "-b:a", "128k", out});
        });
    }

    /// A moving 1080p30 test card with a tone, `seconds` long (live streams).
    QString movingCard1080p(int seconds)
    {
        return make(QStringLiteral("card1080p_%1s_v1.mp4").arg(seconds), [seconds](const QString& out) {
            return ffmpeg({"-f",        "lavfi",
                           "-i",        QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(seconds),
                           "-f",        "lavfi",
                           "-i",        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                           "-ac",       "2",
                           "-c:v",      "libx264",
                           "-preset",   "veryfast",
                           "-pix_fmt",  "yuv420p",
                           "-c:a",      "aac",
                           "-b:a",      "128k",
                           "-shortest", out});
        });
    }

    /// A short H.264 test card of any size: 4:2:0 for even sizes, 4:4:4 for odd ones
    /// (4:2:0 cannot be odd), 3 frames at 30 fps.
    QString sizedClip(int width, int height)
    {
        const bool odd = width % 2 != 0 || height % 2 != 0;
        return make(QStringLiteral("sized_%1x%2_v3.mp4").arg(width).arg(height), [=](const QString& out) {
            // The test card is made a little larger and scaled: it only comes in even sizes.
            return ffmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=0.1").arg(width + 1).arg(height + 1),
                           "-vf", QStringLiteral("scale=%1:%2,setsar=1").arg(width).arg(height), "-c:v", "libx264",
                           "-preset", "veryfast", "-pix_fmt", odd ? "yuv444p" : "yuv420p", "-colorspace", "bt709",
                           "-color_primaries", "bt709", "-color_trc", "bt709", out});
        });
    }

    /// Stream containers without an index, 3 s of numbered frames (0…89, 320×180 at
    /// 30 fps) with sound: "ts" (a screen recording: one key frame at the start),
    /// "m2ts" (camcorder: 192-byte packets, key frame each second), "mpg" (MPEG-2 in a
    /// program stream, as on a DVD), "wrap" (a transport stream whose 33-bit
    /// timestamps wrap round about a second in).
    QString indexedStream(const QString& kind)
    {
        const QString extension = kind == QLatin1String("wrap") ? QStringLiteral("ts") : kind;
        return make(QStringLiteral("stream_%1_v1.%2").arg(kind, extension), [this, kind](const QString& out) {
            const QString raw = writeIndexedRaw(90, out);
            QStringList args{"-f",       "rawvideo",
                             "-pix_fmt", "yuv420p",
                             "-s",       "320x180",
                             "-r",       "30",
                             "-i",       raw,
                             "-f",       "lavfi",
                             "-i",       "sine=frequency=440:sample_rate=48000:duration=3",
                             "-shortest"};
            if (kind == QLatin1String("mpg")) {
                args << QStringList{"-c:v", "mpeg2video", "-q:v", "2",   "-g", "15",
                                    "-bf",  "2",          "-c:a", "mp2", "-f", "vob"};
            } else {
                args << QStringList{"-c:v", "libx264",  "-preset", "veryfast", "-crf", "16", "-bf",
                                    "2",    "-pix_fmt", "yuv420p", "-c:a",     "aac",  "-f", "mpegts"};
                if (kind == QLatin1String("m2ts"))
                    args << QStringList{"-g", "30", "-mpegts_m2ts_mode", "1"};
                else
                    args << QStringList{"-g", "1000", "-keyint_min", "1000", "-sc_threshold", "0"};
                // 2^33 ticks of 90 kHz are 95,443.7 s; starting just short of it wraps.
                if (kind == QLatin1String("wrap"))
                    args << QStringList{"-output_ts_offset", "95441.5"};
            }
            const bool ok = ffmpeg(args << out);
            QFile::remove(raw);
            return ok;
        });
    }

    /// 720×480 with non-square pixels: 32:27 (anamorphic 16:9) as H.264 in MP4, or
    /// 8:9 (4:3) as MPEG-2 in a program stream; a test card, 3 frames.
    QString anamorphicClip(int sarNum, int sarDen)
    {
        const bool dvd = sarNum * 27 != sarDen * 32;
        return make(QStringLiteral("anamorphic_%1_%2_v1.%3").arg(sarNum).arg(sarDen).arg(dvd ? "mpg" : "mp4"),
                    [=](const QString& out) {
                        QStringList args{"-f",  "lavfi",
                                         "-i",  "testsrc2=size=720x480:rate=30:duration=0.1",
                                         "-vf", QStringLiteral("setsar=%1/%2").arg(sarNum).arg(sarDen)};
                        if (dvd)
                            args << QStringList{"-c:v", "mpeg2video", "-q:v", "2", "-f", "vob"};
                        else
                            args << QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
                        return ffmpeg(args << out);
                    });
    }

    /// Frequencies of the tones of `surroundAc3`, one per channel in 5.1 order
    /// (front left, front right, centre, low frequencies, side left, side right).
    static constexpr int kSurroundTones[6] = {400, 700, 1000, 80, 1500, 2100};

    /// AC-3 5.1 at 48 kHz, 1 s, each channel a sine of its own frequency at 0.25.
    QString surroundAc3()
    {
        return make("surround51_v1.ac3", [](const QString& out) {
            QStringList channels;
            for (int hz : kSurroundTones)
                channels << QStringLiteral("0.25*sin(2*PI*%1*t)").arg(hz);
            return ffmpeg({"-f", "lavfi", "-i",
                           QStringLiteral("aevalsrc=%1:s=48000:d=1:c=5.1(side)").arg(channels.join(QLatin1Char('|'))),
                           "-c:a", "ac3", "-b:a", "448k", out});
        });
    }

    /// A VBR MP3 without a Xing header: 3 s of near silence, then 3 s of loud noise,
    /// so the length guessed from the first frames' bit rate is far too long.
    QString vbrMp3WithoutXing()
    {
        return make("vbr_noxing_v1.mp3", [](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=6:c=white:a=0.5:r=44100:seed=17", "-af",
                           "volume='if(lt(t,3),0,1)':eval=frame", "-c:a", "libmp3lame", "-q:a", "0", "-write_xing", "0",
                           out});
        });
    }

    /// Opus in WebM, 2 s of a 440 Hz sine at 48 kHz (the codec's pre-skip trims the
    /// first 312 decoded samples).
    QString opusWebm()
    {
        return make("opus_v1.webm", [](const QString& out) {
            return ffmpeg(
                {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-c:a", "libopus", out});
        });
    }

    /// A 4 s MP4 (160×90 video and sound, index at the front) in three forms: "good";
    /// "lying", whose movie header claims 80 s; "cut", the first half of the bytes.
    QString damagedMp4(const QString& kind)
    {
        return make(QStringLiteral("mp4_%1_v1.mp4").arg(kind), [this, kind](const QString& out) {
            const QString good = out + QStringLiteral(".good.mp4");
            if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=30:duration=4", "-f", "lavfi", "-i",
                         "sine=frequency=440:sample_rate=48000:duration=4", "-c:v", "libx264", "-preset", "veryfast",
                         "-pix_fmt", "yuv420p", "-c:a", "aac", "-movflags", "+faststart", good}))
                return false;
            QFile file(good);
            QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            file.close();
            QFile::remove(good);
            if (kind == QLatin1String("lying")) {
                // mvhd: size, type, version and flags, two dates, time scale, duration.
                const qsizetype at = bytes.indexOf("mvhd");
                if (at < 0 || bytes.at(at + 4) != 0)
                    return false;
                const quint32 timescale = qFromBigEndian<quint32>(bytes.constData() + at + 16);
                qToBigEndian<quint32>(timescale * 80, bytes.data() + at + 20);
            } else if (kind == QLatin1String("cut")) {
                bytes.truncate(bytes.size() / 2);
            }
            return !bytes.isEmpty() && !writeFile(out, bytes).isEmpty();
        });
    }

    /// Matroska with sound and a damaged video stream: its codec id is unknown and
    /// its picture size 0 × 0.
    QString damagedVideoStreamMkv()
    {
        return make("damaged_stream_v1.mkv", [this](const QString& out) {
            const QString plain = out + QStringLiteral(".plain.mkv");
            if (!ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-f", "lavfi", "-i",
                         "color=red:s=64x64:r=25:d=2", "-map", "0", "-map", "1", "-c:a", "aac", "-c:v", "mjpeg",
                         plain}))
                return false;
            QFile file(plain);
            QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            file.close();
            QFile::remove(plain);
            const qsizetype codec = bytes.indexOf("V_MJPEG");
            if (codec < 0)
                return false;
            bytes.replace(codec, 7, "V_QQQQQ");
            // PixelWidth (B0) and PixelHeight (BA), one-byte values of 64.
            for (const char id : {char(0xB0), char(0xBA)}) {
                const char element[] = {id, char(0x81), char(0x40)};
                const qsizetype at = bytes.indexOf(QByteArray(element, 3));
                if (at < 0)
                    return false;
                bytes[at + 2] = 0;
            }
            return !writeFile(out, bytes).isEmpty();
        });
    }

    /// H.264 without sound, 4:2:0, of the lavfi source graph `source` (which sets its
    /// own size, rate and length), a key frame every `keySeconds` seconds at 30 fps;
    /// cached under `tag`.
    QString lavfiH264(const QString& tag, const QString& source, int keySeconds = 2)
    {
        return make(QStringLiteral("lavfi_%1_v1.mp4").arg(tag), [=](const QString& out) {
            return ffmpeg({"-f",
                           "lavfi",
                           "-i",
                           source,
                           "-c:v",
                           "libx264",
                           "-preset",
                           "veryfast",
                           "-crf",
                           "16",
                           "-g",
                           QString::number(keySeconds * 30),
                           "-pix_fmt",
                           "yuv420p",
                           "-colorspace",
                           "bt709",
                           "-color_primaries",
                           "bt709",
                           "-color_trc",
                           "bt709",
                           out});
        });
    }

    /// The first `bytes` bytes of `path`: a file cut off while it was being written.
    QString truncatedCopy(const QString& path, qint64 bytes)
    {
        const QString name = QStringLiteral("truncated_%1_%2").arg(bytes).arg(QFileInfo(path).fileName());
        return make(name, [=](const QString& out) {
            QFile in(path);
            return in.open(QIODevice::ReadOnly) && !writeFile(out, in.read(bytes)).isEmpty();
        });
    }

    /// An H.264 transport stream without its key pictures: it names its codec and
    /// size, but not one picture decodes.
    QString undecodableStream()
    {
        return make("undecodable_v1.ts", [](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30:duration=2", "-c:v", "libx264",
                           "-preset", "veryfast", "-g", "1000", "-bsf:v", "filter_units=remove_types=5", "-f", "mpegts",
                           out});
        });
    }

    /// The JPEG still under a movie's name.
    QString stillNamedLikeMovie()
    {
        return make("still_named_v1.mov", [this](const QString& out) { return QFile::copy(stillJpeg(), out); });
    }

    /// Frame `index` (in presentation order, from the first) of `path` as ffmpeg
    /// decodes it, stretched to its display shape when its pixels are not square;
    /// with `fit`, scaled to fit that size and centred on black, as an export fits it.
    /// `stream` (ffmpeg's stream specifier, e.g. "0:v:1") picks a video track other
    /// than the one ffmpeg would choose.
    QImage ffmpegFrame(const QString& path, int index, QSize fit = {}, const QString& stream = {})
    {
        QString tag = fit.isEmpty() ? QString() : QStringLiteral("_%1x%2").arg(fit.width()).arg(fit.height());
        if (!stream.isEmpty())
            tag += QLatin1Char('_') + QString(stream).replace(QLatin1Char(':'), QLatin1Char('-'));
        const QString png =
            m_folder + QStringLiteral("/ref_%1_%2%3.png").arg(QFileInfo(path).fileName()).arg(index).arg(tag);
        QString filter = QStringLiteral("select=eq(n\\,%1),scale=round(iw*sar):ih:flags=bicubic,setsar=1").arg(index);
        if (!fit.isEmpty())
            filter += QStringLiteral(",scale=%1:%2:force_original_aspect_ratio=decrease:flags=bicubic,"
                                     "pad=%1:%2:(ow-iw)/2:(oh-ih)/2")
                          .arg(fit.width())
                          .arg(fit.height());
        const QString made = make(QFileInfo(png).fileName(), [&](const QString& out) {
            QStringList args{"-i", path};
            if (!stream.isEmpty())
                args << QStringList{"-map", stream};
            return ffmpeg(
                args + QStringList{"-vf", filter, "-vsync", "0", "-frames:v", "1", "-f", "image2", "-c:v", "png", out});
        });
        return made.isEmpty() ? QImage() : QImage(made).convertToFormat(QImage::Format_RGB32);
    }

    /// The first audio track as ffmpeg decodes it to 48 kHz stereo float, with its
    /// own down-mix for wider layouts; interleaved.
    std::vector<float> ffmpegStereo(const QString& path)
    {
        const QString raw = make(QStringLiteral("ref_%1.f32").arg(QFileInfo(path).fileName()), [&](const QString& out) {
            return ffmpeg({"-i", path, "-map", "0:a:0", "-ac", "2", "-ar", "48000", "-f", "f32le", out});
        });
        QFile file(raw);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

    /// 32-bit float WAV made by ffmpeg's expression source: `expression` holds one
    /// formula of t per channel, separated by '|'; `tag` names the cached file;
    /// `layout` (ffmpeg's name, e.g. "5.1(side)") when the channels are not mono or stereo.
    QString expressionWav(const QString& tag, const QString& expression, double seconds, int rate = 48000,
                          const QString& layout = {})
    {
        return make(QStringLiteral("expr_%1_v1.wav").arg(tag), [=](const QString& out) {
            QString source = QStringLiteral("aevalsrc='%1':s=%2:d=%3").arg(expression).arg(rate).arg(seconds);
            if (!layout.isEmpty())
                source += QStringLiteral(":c=") + layout;
            return ffmpeg({"-f", "lavfi", "-i", source, "-c:a", "pcm_f32le", out});
        });
    }

    /// Mono 16-bit WAV at 44.1 kHz: a 10 ms 1 kHz click every beat of `bpm`, the first
    /// at `offset` seconds.
    QString clickTrackWav(double bpm, double offset, double seconds)
    {
        const double period = 60.0 / bpm;
        return make(QStringLiteral("click_%1_%2_%3_v1.wav").arg(bpm).arg(offset).arg(seconds), [=](const QString& out) {
            return ffmpeg(
                {"-f", "lavfi", "-i",
                 QStringLiteral("aevalsrc='gte(t,%1)*lt(mod(t-%1,%2),0.01)*0.8*sin(2*PI*1000*t)':s=44100:d=%3")
                     .arg(offset, 0, 'f', 6)
                     .arg(period, 0, 'f', 9)
                     .arg(seconds),
                 "-c:a", "pcm_s16le", out});
        });
    }

    /// Twelve lavfi sources at 30 fps in H.264 at `width`×`height`, the first 151
    /// frames long and the others 150 (1,801 frames, a minute), so the eleven hard
    /// cuts at frames 151, 301, …, 1651 lie off a three-frame sampling grid.
    QString sceneCutMinute(int width, int height)
    {
        static const char* const sources[] = {"smptehdbars", "color=c=0x202020", "testsrc2",   "color=c=0xE0E0E0",
                                              "rgbtestsrc",  "color=c=0x101060", "pal100bars", "color=c=0x606060",
                                              "yuvtestsrc",  "color=c=0x000000", "testsrc",    "color=c=0xB0B070"};
        return make(QStringLiteral("scene_cuts_%1x%2_v1.mp4").arg(width).arg(height), [&](const QString& out) {
            QStringList arguments;
            QString graph;
            const int count = int(std::size(sources));
            for (int i = 0; i < count; ++i) {
                const QString source = QString::fromLatin1(sources[i]);
                const QString separator = source.contains(QLatin1Char('=')) ? QStringLiteral(":") : QStringLiteral("=");
                arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                          << source + separator
                        + QStringLiteral("s=%1x%2:r=30:d=%3")
                              .arg(width)
                              .arg(height)
                              .arg((i == 0 ? 151 : 150) / 30.0, 0, 'f', 6);
                graph += QStringLiteral("[%1:v]format=yuv420p,setsar=1[v%1];").arg(i);
            }
            for (int i = 0; i < count; ++i)
                graph += QStringLiteral("[v%1]").arg(i);
            graph += QStringLiteral("concat=n=%1:v=1:a=0[out]").arg(count);
            arguments << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map") << QStringLiteral("[out]")
                      << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
                      << QStringLiteral("ultrafast") << QStringLiteral("-crf") << QStringLiteral("20")
                      << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << out;
            return ffmpeg(arguments);
        });
    }
    static QList<qint64> sceneCutMinuteCuts()
    {
        QList<qint64> cuts;
        for (int i = 0; i < 11; ++i)
            cuts.append(151 + 150 * i);
        return cuts;
    }

    /// What ffmpeg's own ebur128 filter (with true peak) reports for a whole file.
    struct FfmpegLoudness {
        bool ok = false;
        double integrated = 0; ///< LUFS
        double range = 0; ///< LU
        double truePeak = 0; ///< dBTP
    };
    static FfmpegLoudness ffmpegLoudness(const QString& path)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("ffmpeg"),
                      {"-nostdin", "-hide_banner", "-nostats", "-i", path, "-map", "0:a:0", "-af",
                       "ebur128=peak=true:framelog=verbose", "-f", "null", "-"});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return {};
        const QString text = QString::fromUtf8(process.readAll());
        const qsizetype summary = text.lastIndexOf(QStringLiteral("Summary:"));
        if (summary < 0)
            return {};
        const QString tail = text.mid(summary);
        auto value = [&](const QString& label) {
            const auto match =
                QRegularExpression(QStringLiteral("\\b") + label + QStringLiteral(":\\s+(-?[0-9.]+|-inf)")).match(tail);
            if (!match.hasMatch())
                return std::nan("");
            return match.captured(1) == QLatin1String("-inf") ? -HUGE_VAL : match.captured(1).toDouble();
        };
        FfmpegLoudness result{true, value(QStringLiteral("I")), value(QStringLiteral("LRA")),
                              value(QStringLiteral("Peak"))};
        result.ok = !std::isnan(result.integrated) && !std::isnan(result.range) && !std::isnan(result.truePeak);
        return result;
    }

    /// What ffmpeg's astats filter reports over all channels for the sample frames
    /// `start` … `end` (exclusive) of a file's first audio track.
    struct FfmpegLevels {
        bool ok = false;
        double rmsDB = 0;
        double peakDB = 0;
    };
    static FfmpegLevels ffmpegLevels(const QString& path, qint64 start, qint64 end)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("ffmpeg"),
                      {"-nostdin", "-hide_banner", "-nostats", "-i", path, "-map", "0:a:0", "-af",
                       QStringLiteral("atrim=start_sample=%1:end_sample=%2,astats").arg(start).arg(end), "-f", "null",
                       "-"});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return {};
        const QString text = QString::fromUtf8(process.readAll());
        const qsizetype overall = text.lastIndexOf(QStringLiteral("Overall"));
        if (overall < 0)
            return {};
        const QString tail = text.mid(overall);
        auto value = [&](const QString& label) {
            const auto match = QRegularExpression(label + QStringLiteral(":\\s+(-?[0-9.]+)")).match(tail);
            return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
        };
        FfmpegLevels result{true, value(QStringLiteral("RMS level dB")), value(QStringLiteral("Peak level dB"))};
        result.ok = !std::isnan(result.rmsDB) && !std::isnan(result.peakDB);
        return result;
    }

    /// The values ffprobe prints for `entries` (e.g. "format=duration") of `path`,
    /// one a line, trimmed.
    static QString ffprobe(const QString& path, const QString& entries, const QStringList& extra = {})
    {
        QProcess process;
        process.start(QStringLiteral("ffprobe"),
                      QStringList{"-v", "error"} + extra
                          + QStringList{"-show_entries", entries, "-of", "default=noprint_wrappers=1:nokey=1", path});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return {};
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    /// Mean absolute difference of grey levels (0…255) of two pictures of one size;
    /// 255 when the sizes differ.
    static double greyDifference(const QImage& a, const QImage& b)
    {
        if (a.isNull() || a.size() != b.size())
            return 255.0;
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        return sum / (double(a.width()) * a.height());
    }

    /// An ffmpeg source (for `-f lavfi -i`) of a smooth colour field, `seconds` long:
    /// across the picture a cosine wave runs from `corners[0]` to `corners[1]` and back
    /// along the top and from `corners[2]` to `corners[3]` along the bottom, mixed
    /// linearly from top to bottom, and drifting sideways by `drift` widths a second.
    /// Drawn by an expression, so every run on every machine gets the same pictures:
    /// ffmpeg's own `gradients` source draws other ones each run, even with a seed.
    static QString drawnGradient(int width, int height, int rate, double seconds, const std::array<QRgb, 4>& corners,
                                 double drift)
    {
        const QString across = QStringLiteral("st(0,0.5-0.5*cos(2*PI*(X/W+%1*T)));st(1,Y/H);").arg(drift);
        // A QString, not the builder the sum would be: the builder holds the temporary
        // argument by reference past the lambda's end.
        const auto channel = [&](int (*of)(QRgb)) -> QString {
            return across
                + QStringLiteral("%1*(1-ld(0))*(1-ld(1))+%2*ld(0)*(1-ld(1))+%3*(1-ld(0))*ld(1)+%4*ld(0)*ld(1)")
                      .arg(of(corners[0]))
                      .arg(of(corners[1]))
                      .arg(of(corners[2]))
                      .arg(of(corners[3]));
        };
        return QStringLiteral("nullsrc=s=%1x%2:r=%3:d=%4,format=gbrp,geq=r='%5':g='%6':b='%7'")
            .arg(width)
            .arg(height)
            .arg(rate)
            .arg(seconds)
            .arg(channel(qRed), channel(qGreen), channel(qBlue));
    }

    /// The x264 thread count x264 picks on the fifteen cores the fixtures were first
    /// made on.
    static constexpr int kFixtureEncoderThreads = 22;

    /// Runs the ffmpeg tool; true when it succeeded. x264 takes its thread count from
    /// the cores the process may use, and the pictures it makes differ with that
    /// count: an x264 encode that makes a cached fixture (in make()) and names no
    /// count is given the folder's (kFixtureEncoderThreads unless the constructor was
    /// told otherwise), so each fixture is the same file on every machine. Encodes a
    /// test compares with ours keep the tool's own choice.
    static bool ffmpeg(QStringList arguments)
    {
        if (makingFixture() > 0 && !arguments.contains(QStringLiteral("-threads")))
            for (qsizetype i = arguments.size() - 1; i >= 0; --i)
                if (arguments.at(i) == QStringLiteral("libx264")) {
                    arguments.insert(i + 1, QString::number(makingFixture()));
                    arguments.insert(i + 1, QStringLiteral("-threads"));
                }
        return run(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    }

    /// Runs a tool with its output discarded; true when it succeeded.
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        // An encoder outlives no test or benchmark that stopped part way: it ends with
        // the thread that waits for it.
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process.start(program, arguments);
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString folder() const { return m_folder; }

    /// A cached file made once by `produce(path)`; empty when making it failed. Test
    /// programs may run in parallel, so making is locked and lands by rename.
    QString make(const QString& name, const std::function<bool(const QString&)>& produce)
    {
        const QString path = m_folder + QLatin1Char('/') + name;
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        lock.lock();
        if (QFileInfo::exists(path))
            return path;
        const QString partial = m_folder + QStringLiteral("/partial_") + name;
        QFile::remove(partial);
        const int outer = std::exchange(makingFixture(), m_encoderThreads);
        const bool made = produce(partial);
        makingFixture() = outer;
        if (!made || !QFile::rename(partial, path)) {
            QFile::remove(partial);
            return {};
        }
        return path;
    }

private:
    /// Inside make()'s `produce` on this thread, the folder's encoder threads; 0 outside.
    static int& makingFixture()
    {
        thread_local int making = 0;
        return making;
    }

    static QString writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Raw 4:2:0 frames spelling their own index.
    QString writeIndexedRaw(int frames, const QString& out)
    {
        constexpr int w = kIndexedWidth, h = kIndexedHeight;
        QByteArray all;
        all.reserve(qsizetype(frames) * w * h * 3 / 2);
        for (int index = 0; index < frames; ++index) {
            QByteArray luma(w * h, char(128));
            for (int bit = 0; bit < 8; ++bit) {
                const bool on = (index >> (7 - bit)) & 1;
                for (int y = 0; y < h / 2; ++y)
                    for (int x = bit * (w / 8); x < (bit + 1) * (w / 8); ++x)
                        luma[y * w + x] = char(on ? 235 : 16);
            }
            all.append(luma);
            all.append(QByteArray(w * h / 2, char(128)));
        }
        return writeFile(out + QStringLiteral(".yuv"), all);
    }

    QString m_folder;
    int m_encoderThreads = kFixtureEncoderThreads;
};

/// Interleaved stereo at 48 kHz: a tone with harmonics and a click every quarter
/// second that peaks above full scale (for a limiter to hold down), the right
/// channel at 0.8 of the left.
inline QList<float> toneWithClicks(double seconds)
{
    const qint64 n = qint64(48000 * seconds);
    QList<float> s(n * 2);
    for (qint64 i = 0; i < n; ++i) {
        const double t = double(i) / 48000;
        float v =
            float(0.25 * std::sin(2 * std::numbers::pi * 220 * t) + 0.08 * std::sin(2 * std::numbers::pi * 3300 * t)
                  + 0.01 * std::sin(2 * std::numbers::pi * 50 * t));
        if (i % 12000 < 24)
            v += 0.9f;
        s[2 * i] = v;
        s[2 * i + 1] = 0.8f * v;
    }
    return s;
}

} // namespace oryn::test
