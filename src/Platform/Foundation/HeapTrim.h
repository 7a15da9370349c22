#pragma once

/// What the process's heap keeps once large transient work is over.
///
/// glibc gives each thread that allocates an arena of its own (up to eight per
/// core), and an arena keeps what its thread freed for that thread's next use.
/// The editor's workers each parse, plan and decode large values for a moment
/// (opening a project builds its document tree, every edit plans the pictures
/// again), so on a machine with many cores the memory they have freed outweighs
/// what is in use. These calls keep that down:
///
///     capArenas()   once, first thing in main: about one arena per core
///     keepFrameBlocks()  once, beside it: blocks of a frame's size freed between
///                   frames stay in the heap for the next frame
///     smallPagesOnly()  once, beside them: memory is never backed by huge pages
///     soon()        after a large value has been let go: the free pages go back
///                   to the system, on a worker of its own
namespace oryn::HeapTrim {

/// The most arenas the process's threads share: one for each hardware thread
/// (the compute pool runs about as many) and one for the main thread, instead of
/// glibc's eight per core. Fewer would make the compute threads share them, and
/// work that allocates at every step on all of them at once then queues on the
/// arenas' locks: FFmpeg's demuxers and decoders allocate (aligned, so past
/// glibc's per-thread cache, under the arena's lock) several small blocks a
/// packet, and fifteen ranges of an hour of sound read at once after an export in
/// the same process spent more than half their time in the kernel handing those
/// locks over (two arenas 2.1-2.5x ffmpeg's CPU, four 1.8-2.0x, eight 1.2x, one
/// a core 0.97-0.98x, and a third of the wall time), while the editor's window at
/// 10,000 clips peaked alike (264-276 MB with two, 267-274 MB with sixteen).
int arenaCount();

/// Caps the arenas at `arenaCount()`. Call before threads start allocating: an
/// arena made before stays.
void capArenas();

/// Blocks up to kFrameBlockBytes come from the heap and, freed, stay there (up to
/// kKeptTopBytes free at its top) rather than going back to the system: glibc
/// otherwise maps each large block afresh and unmaps it when freed, so the planes
/// a decoder or a kernel asks for at every frame fault in page by page, each
/// time, in the kernel's time. soon() still hands free pages back once large
/// work is over. Call before threads start allocating.
void keepFrameBlocks();

/// The largest block the heap serves itself (glibc's most): a 2160p decoded
/// plane, a 1080p picture of 16 bits a channel.
inline constexpr int kFrameBlockBytes = 32 << 20;
/// Free memory at the heap's top that stays for the next frames.
inline constexpr int kKeptTopBytes = 1 << 30;

/// Whether the process's memory may be backed by transparent huge pages: never,
/// from this call on, whatever a library asks for. The encoders (x264, x265)
/// advise huge pages for their large buffers (MADV_HUGEPAGE); with the system's
/// usual "madvise" defrag setting each first touch of such a buffer then waits
/// while the kernel compacts memory to find a free 2 MB page, and zeroes all of it,
/// and on a busy machine those stalls grow with the load. Measured on a 2160p
/// export of four layers, the stalls doubled the export's kernel time (4.0-6.7 s
/// against 2.7-3.4 s) and the huge pages saved no user time (22-23 s either way).
/// The advice a library leaves on heap ranges outlives the library's use of them
/// (a freed buffer's pages go back to the heap, still advised), so the setting
/// holds for the whole process rather than for an export. Programs the process
/// starts inherit it. Call once, first thing in main.
void smallPagesOnly();

/// Hands the heap's free pages back to the system on the trim worker, once for
/// any number of calls made before it runs. Never blocks the caller.
void soon();

/// Waits until a trim asked for has run (tests).
void waitForTrimmed();

} // namespace oryn::HeapTrim
