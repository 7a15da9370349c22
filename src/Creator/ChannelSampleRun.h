#pragma once

#include "Creator/AddChannelDraft.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

class LocalCreatorStyleLibrary;
template <class T>
class JobSlot;

/// One style analysis of a new channel from videos downloaded from it: each file is
/// read where it lies, cut into its shots by the scene-cut detector (its first ten
/// minutes at most), and the shots go to the library's clip analysis as clips of
/// their real lengths. Files without pictures are left out.
///
/// The run belongs to the library (it is its child), so it goes on to its end when
/// whoever started it is gone, and deletes itself once it has finished.
///
/// Main thread only; the files are read on a worker.
class ChannelSampleRun : public QObject {
    Q_OBJECT

public:
    /// How far into each file shots are looked for.
    static constexpr double kLongestSampleSeconds = 600.0;

    /// Starts the run for the profile `channelId`.
    static ChannelSampleRun* start(LocalCreatorStyleLibrary& library, const QStringList& files,
                                   const QString& channelId);
    ~ChannelSampleRun() override;

    const QString& channelId() const { return m_channelId; }
    /// 0…1 over the whole run: the shot search is the first half, the library's
    /// analysis the second.
    double progress() const { return m_progress; }
    bool isFinished() const { return m_finished; }

    /// Measures and cuts one file into shots, on the calling thread (a worker).
    /// `cancelled` is read between frames.
    static ChannelSampleFile sampleFile(const QString& path, const std::function<bool()>& cancelled = {},
                                        const std::function<void(double)>& progress = {});

Q_SIGNALS:
    void progressChanged();
    /// The library's analysis has ended (or could not start: no profile with the id).
    void finished();

private:
    ChannelSampleRun(LocalCreatorStyleLibrary& library, QString channelId);
    void analyze(const QList<ChannelSampleFile>& files);
    void setProgress(double progress);
    void finish();

    LocalCreatorStyleLibrary& m_library;
    QString m_channelId;
    std::unique_ptr<JobSlot<QList<ChannelSampleFile>>> m_cutting;
    double m_progress = 0;
    bool m_finished = false;
};

} // namespace oryn
