#pragma once

#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/Json.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

/// Whole-file writes that never leave a half-written file behind.
///
/// The bytes go to a temporary file next to the target, which is flushed and then
/// renamed over the target in one step. A reader (or the next launch after a crash)
/// sees either the complete old file or the complete new one. On any failure the
/// old file is untouched and the temporary file is removed.
///
/// A process killed mid-write cannot remove its temporary file; the file is named
/// "." + the target's name + ".oryn-partial-" + a tag of exactly thirteen base-36
/// digits (a form no file of a user takes) and is locked (flock) for as long as
/// its writer works on it, so removeStalePartials() can tell a file whose writer
/// died from one that is still being written, in this process or another.
class AtomicFile {
public:
    /// The bytes a temporary name adds to its target's: ".", the mark, the tag.
    static constexpr qsizetype kPartialOverhead = 1 + 14 + 13;

    enum class ParentFolder {
        mustExist,
        /// Creates the folder that holds the file, with any missing intermediate folders.
        create,
    };

    /// While it lives, every write of this process (write, writeInPieces,
    /// writeJson, on any thread) of a file inside the folder at one of
    /// `folderPaths` (compared as written, cleaned, never resolved) goes through
    /// the open folder `folder`: the temporary file made, renamed and synced
    /// relative to it, subfolders opened without following links, and a link at
    /// the file's name replaced, not written through. So the writes land in the
    /// folder held open even when another folder takes its path meanwhile (a
    /// package swapped, moved aside or replaced by a copy). It keeps a descriptor
    /// of its own. Of two held folders with one path the latest counts.
    class HeldFolder {
    public:
        HeldFolder(int folder, const QStringList& folderPaths);
        ~HeldFolder();
        HeldFolder(const HeldFolder&) = delete;
        HeldFolder& operator=(const HeldFolder&) = delete;

        /// What it registers (internal).
        struct Entry;

    private:
        std::unique_ptr<Entry> m_entry;
    };

    /// Replaces the file at `path` with `bytes`.
    static std::expected<void, FileError> write(const QString& path, QByteArrayView bytes,
                                                ParentFolder parent = ParentFolder::mustExist);

    /// Produces the bytes of the file piece by piece: `write` takes the next piece
    /// (false when it could not be written, after which the rest is moot), and the
    /// result is nothing on success or why the bytes could not be produced.
    using Producer = std::function<std::optional<QString>(const std::function<bool(QByteArrayView)>& write)>;

    /// Replaces the file at `path` with what `produce` writes. Each piece starts
    /// on its way to the disk as soon as it is written, so a large file is mostly
    /// on disk when the last piece is; a failure to produce leaves the old file
    /// untouched and reports the producer's reason.
    static std::expected<void, FileError> writeInPieces(const QString& path, const Producer& produce,
                                                        ParentFolder parent = ParentFolder::mustExist);

    /// Encodes `value` in `style` and replaces the file with it. An encoding failure
    /// (a non-finite number, say) writes nothing.
    static std::expected<void, FileError> writeJson(const QString& path, const Json& value, JsonStyle style,
                                                    ParentFolder parent = ParentFolder::mustExist);

    /// Removes the temporary files that writers of `folder` left behind when they
    /// died: only names this class makes for a target that `isOwnTarget` accepts
    /// (given the target's file name), only regular files, and never one that a
    /// live writer still holds. Returns how many were removed.
    static int removeStalePartials(const QString& folder, const std::function<bool(QStringView)>& isOwnTarget);
    /// removeStalePartials() in the folder open as `folder`, by names relative to
    /// it (a caller that walked there without following links stays there).
    static int removeStalePartialsAt(int folder, const std::function<bool(QStringView)>& isOwnTarget);
    /// The target's file name when `fileName` is a temporary name this class makes.
    static std::optional<QString> partialTarget(QStringView fileName);
};

} // namespace oryn
