#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace oryn::test {

/// The bound of every test wait for something that must happen: it exists only to
/// turn a hang into a failure, so nothing a loaded machine does reaches it.
inline constexpr int kHangBoundMs = 600'000;

/// A fresh temporary folder for one test, removed when it goes out of scope.
std::unique_ptr<QTemporaryDir> makeTempDir();

/// The test programs' build folder (generated pictures go below it).
QString buildDir();

/// Folder for files that tests generate once and reuse (media fixtures); lives in the build tree.
QString fixtureCacheDir();

/// The memory the process holds now, by the kernel's count (/proc/self/statm), in bytes.
qint64 residentBytes();
/// The same once the allocator has given back the pages that freed memory leaves in
/// its heaps: what is still in use, not what fragmentation across the many threads'
/// heaps of a busy run happens to keep. For tests that memory is returned.
qint64 residentBytesInUse();

} // namespace oryn::test
