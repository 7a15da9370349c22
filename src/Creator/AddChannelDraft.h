#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oryn {

struct Clip;
struct MediaAsset;

/// One video chosen in the add-channel sheet, with what its container says of it
/// and, once it has been cut, where its shots change.
struct ChannelSampleFile {
    QString path;
    /// Length in seconds; none when the file does not say or cannot be read.
    std::optional<double> seconds;
    /// The video track's frame rate; none when unknown.
    std::optional<double> frameRate;
    /// Whether the file holds a video track at all; files without one are left out.
    bool hasPictures = false;
    /// How much of the file, in its own frames, was looked at for shots (0: not cut).
    qint64 sampledFrames = 0;
    /// The file frames at which a new shot begins, ascending, inside (0, sampledFrames).
    QList<qint64> cutFrames;

    bool operator==(const ChannelSampleFile&) const = default;

    /// Reads `path`'s length, frame rate and whether it has pictures, from its header
    /// only. Safe on any thread; a path that is not a regular readable file gives a
    /// sample without any of them.
    static ChannelSampleFile measure(const QString& path);
};

/// The rules of the add-channel sheet: what its fields become and what it shows.
/// Pure.
struct AddChannelDraft {
    /// The sample timeline's rate: the clips handed to the style analysis are laid
    /// end to end at this rate.
    static constexpr double kSampleRate = 30.0;
    /// The length a file counts for when its own cannot be read: ten seconds.
    static constexpr qint64 kUnknownLengthFrames = 300;
    /// How many chosen files the list names before it sums up the rest.
    static constexpr qsizetype kListedFiles = 5;

    /// `name` without leading and trailing blanks and tabs (line breaks stay).
    static QString trimmedName(const QString& name);
    /// The handle as typed when not empty, else "@" and the trimmed name in lower
    /// case without spaces ("My Tech Channel" -> "@mytechchannel").
    static QString handleFor(const QString& typedHandle, const QString& trimmedName);
    /// "Analyzing…", "Analyze Style" or "Save (no clips)".
    static QString primaryLabel(bool analyzing, bool hasFiles);
    /// The file list: the names of the first five files, then "+ N more files".
    static QStringList fileLines(const QStringList& paths);
    /// The percentage shown for a progress fraction (none reads 0): whole percents, cut.
    static qint64 progressPercent(std::optional<double> fraction);

    /// The clips and assets the style analysis is given: one asset per file with
    /// pictures ("tmp_asset_<i>", i its place among the chosen files), and one clip
    /// per shot ("tmp_<n>", counted over all files), end to end from frame 0 on a
    /// timeline at kSampleRate. A shot lasts as long as it does in its file (at
    /// least one frame) and uses the file's own frames. A file that was not cut is
    /// one shot over its whole length, kUnknownLengthFrames when that is unknown.
    static std::pair<QList<Clip>, QList<MediaAsset>> sampleRecords(const QList<ChannelSampleFile>& files);
    /// The files left out of an analysis: those without pictures.
    static QStringList refusedFiles(const QList<ChannelSampleFile>& files);
};

} // namespace oryn
