#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <memory>

namespace oryn {

/// A sound recording written to disk while it is made, as 16-bit PCM WAV.
///
/// The take goes to a partial file "<stem>.wav.recording" beside its final name
/// and gets the name "<stem>.wav" only when it is finished, so a project never
/// meets a cut file under a take's name. A process that dies mid-take leaves the
/// partial file with everything that reached it: recoverAbandoned() gives such a
/// file its lengths and its final name, and never deletes one. The writer holds
/// a lock (flock) on its partial file while it lives, so a take still being made,
/// in this process or another, is never taken for an abandoned one.
///
/// Threads: one thread at a time; the writer may move to a worker to finish.
class WavTakeWriter {
public:
    static constexpr QStringView kPartialSuffix = u".wav.recording";

    /// Starts a take in `folder` (created when missing) under a name made of
    /// `stem`, numbered when that name is taken; why it could not, otherwise.
    static std::expected<std::unique_ptr<WavTakeWriter>, QString> start(const QString& folder, const QString& stem,
                                                                        int sampleRate, int channels);
    /// Closes the file; a take neither finished nor discarded stays as a partial file.
    ~WavTakeWriter();
    WavTakeWriter(const WavTakeWriter&) = delete;
    WavTakeWriter& operator=(const WavTakeWriter&) = delete;

    /// Appends interleaved samples (clamped to [-1, 1]); false once a write failed.
    bool append(const float* samples, qint64 count);
    QString partialPath() const { return m_partialPath; }
    /// Writes the lengths of what is on disk into the header and flushes the file,
    /// so that a reader, or a crash, finds a whole WAV of the take up to now.
    bool refreshHeader();

    /// Writes the lengths into the header, flushes the file to disk and gives it
    /// its final name (a free one: "<stem>.wav", "<stem> 2.wav"…); that path.
    std::expected<QString, QString> finish();
    /// Drops the take: the partial file is removed.
    void discard();

    /// Gives every partial take in `folder` whose name starts with `prefix` and
    /// whose writer is gone its lengths and its final name; the final paths.
    static QStringList recoverAbandoned(const QString& folder, QStringView prefix);

private:
    WavTakeWriter(int fd, QString folder, QString stem, QString partialPath);

    int m_fd = -1;
    QString m_folder;
    QString m_stem;
    QString m_partialPath;
    bool m_failed = false;
};

} // namespace oryn
