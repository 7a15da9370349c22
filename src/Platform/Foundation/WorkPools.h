#pragma once

#include <functional>

/// The application's shared thread pools. Every thread the application runs work
/// on comes from one of them (or from a `JobRegistry`), so that shutting down can
/// wait for all of it: the pools drain while the application object is destroyed,
/// after `JobRegistry::shared()` has cancelled and joined its jobs.
///
/// The pools themselves are not reachable from here: long work starts as a job
/// (`JobSlot`, `JobRegistry`), which is cancelled and joined at shutdown and never
/// delivers to a requester that is gone. The few parts that must put work on a
/// pool themselves (the viewer's real-time decoding, helpers that share a caller's
/// queue) do it through `DirectWork`, whose every user a source check lists with
/// its reason. What stays here splits work the caller joins before it returns, or
/// tunes the pools.
///
/// The pools (see `DirectWork`):
/// - compute: short pieces of CPU work (bands of a picture, one frame to draw),
///   about one thread per core. A task never waits for another task of this pool,
///   so pieces nested in pieces cannot starve it: whoever splits work does a share
///   of it too.
/// - media: decoding for the caches and the probe, bounded because every decoder
///   threads itself as well.
/// - long work: the jobs of `JobRegistry::shared()` and the long-lived helpers of a
///   running job (an export's decoding loop), which may block for its length.
namespace oryn::WorkPools {

/// How many threads the compute pool runs; the most pieces worth splitting work into.
int computeThreads();
/// Sets how many threads the compute pool runs (the performance mode), at least one.
void setComputeThreads(int threads);
/// How many decoders the media pool runs at once.
int mediaThreads();

/// Waits until every pool is idle; cache and probe requests not yet started are dropped.
void waitForAll();

/// Calls `work(run)` once for every run in [0, runs), on the calling thread and on
/// threads of the compute pool that pick the runs up, and returns when all are done.
/// Runs go to whoever comes first, so the caller never waits for a run nobody
/// has started: it finishes even when every pool thread is busy (or when the
/// caller is one of them). `work` must be safe to call from several threads.
void shareRuns(int runs, const std::function<void(int run)>& work);

} // namespace oryn::WorkPools
