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
#include <QLockFile>
#include <QProcess>
#include <QtEndian>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace oryn::test {

class MediaFixtures {
public:
    explicit MediaFixtures(QString folder)
        : m_folder(std::move(folder))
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
            const bool ok = ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "320x180", "-r", "30", "-i", raw,
                "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=5", "-ac", "2", "-c:v", "libx264",
                "-preset", "veryfast", "-crf", "16", "-bf", "3", "-g", "150", "-keyint_min", "150", "-sc_threshold",
                "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// H.264 without sound at 30000/1001 fps (29.97), 320×180, frames numbered 0…149.
    QString indexedNtscMp4()
    {
        return make("indexed_2997_v1.mp4", [this](const QString& out) {
            const QString raw = writeIndexedRaw(150, out);
            const bool ok = ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "320x180", "-r", "30000/1001", "-i",
                raw, "-c:v", "libx264", "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", out});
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
            return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("color=%1:s=320x180:r=30:d=%2").arg(colour).arg(seconds),
                "-f", "lavfi", "-i",
                QStringLiteral("aevalsrc=0.5*sin(2*PI*%1*t)|0.5*sin(2*PI*%1*t):s=48000:d=%2").arg(frequency).arg(seconds),
                "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k",
                "-shortest", out});
        });
    }

    /// H.264 without sound, `seconds` long, numbered frames (index modulo 256).
    QString silentH264Mp4(int seconds)
    {
        return make(QStringLiteral("silent_h264_%1s_v1.mp4").arg(seconds), [this, seconds](const QString& out) {
            const QString raw = writeIndexedRaw(seconds * kIndexedRate, out);
            const bool ok = ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "320x180", "-r", "30", "-i", raw,
                "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", out});
            QFile::remove(raw);
            return ok;
        });
    }

    /// ProRes 422 in QuickTime, 25 fps, 2 s, with mono PCM sound.
    QString proresMov()
    {
        return make("prores_v1.mov", [this](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=256x144:rate=25:duration=2", "-f", "lavfi", "-i",
                "sine=frequency=300:sample_rate=48000:duration=2", "-c:v", "prores_ks", "-profile:v", "2", "-c:a",
                "pcm_s16le", "-ac", "1", out});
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
            const bool ok = ffmpeg({"-f", "lavfi", "-i",
                                       "color=red:s=180x320:r=30:d=1,drawbox=x=0:y=0:w=60:h=60:color=blue:t=fill,transpose="
                                           + turn,
                                       "-c:v", "libx264", "-pix_fmt", "yuv420p", stored})
                && ffmpeg({"-i", stored, "-c", "copy", "-metadata:s:v:0", QStringLiteral("rotate=%1").arg(rotateTag), out});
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
            const bool ok = ffmpeg({"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "64x64", "-r", "25",
                "-color_range", range, "-colorspace", matrix, "-i", raw, "-c:v", "libx264", "-qp", "0", "-pix_fmt",
                "yuv420p", "-color_range", range, "-colorspace", matrix, "-color_primaries",
                matrix == QLatin1String("bt709") ? "bt709" : "smpte170m", "-color_trc",
                matrix == QLatin1String("bt709") ? "bt709" : "smpte170m", out});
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
                "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v", "mjpeg", "-disposition:v", "attached_pic",
                "-id3v2_version", "3", out});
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
        return make(QStringLiteral("empty_v1.") + extension, [](const QString& out) { return !writeFile(out, {}).isEmpty(); });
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
            return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(seconds),
                "-c:v", "libx264", "-preset", "ultrafast", "-g", "250", "-pix_fmt", "yuv420p", out});
        });
    }

    /// Stereo AAC at 48 kHz, `seconds` long (benchmarks).
    QString longAacTone(int seconds)
    {
        return make(QStringLiteral("tone_%1s_v1.m4a").arg(seconds), [seconds](const QString& out) {
            return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                "-ac", "2", "-c:a", "aac", "-b:a", "128k", out});
        });
    }

    /// Runs the ffmpeg tool; true when it succeeded.
    static bool ffmpeg(const QStringList& arguments)
    {
        return run(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    }

    /// Runs a tool with its output discarded; true when it succeeded.
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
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
        if (!produce(partial) || !QFile::rename(partial, path)) {
            QFile::remove(partial);
            return {};
        }
        return path;
    }

private:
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
};

} // namespace oryn::test
