#pragma once

/// What the process's heap keeps once large transient work is over.
///
/// glibc gives each thread that allocates an arena of its own (up to eight per
/// core), and an arena keeps what its thread freed for that thread's next use.
/// The editor's workers each parse, plan and decode large values for a moment
/// (opening a project builds its document tree, every edit plans the pictures
/// again), so on a machine with many cores the memory they have freed outweighs
/// what is in use. Two calls keep that down:
///
///     capArenas()   once, first thing in main: a few arenas shared by all threads
///     keepFrameBlocks()  once, beside it: blocks of a frame's size freed between
///                   frames stay in the heap for the next frame
///     soon()        after a large value has been let go: the free pages go back
///                   to the system, on a worker of its own
namespace oryn::HeapTrim {

/// The most arenas the process's threads share.
inline constexpr int kArenas = 2;

/// Caps the arenas at `kArenas`. Call before threads start allocating: an arena
/// made before stays.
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

/// Hands the heap's free pages back to the system on the trim worker, once for
/// any number of calls made before it runs. Never blocks the caller.
void soon();

/// Waits until a trim asked for has run (tests).
void waitForTrimmed();

} // namespace oryn::HeapTrim
