#include "Platform/Foundation/HeapTrim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/mman.h>
#include <sys/prctl.h>

namespace oryn {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

/// The kilobytes that /proc/self/smaps gives as `field` ("Rss", "AnonHugePages")
/// for the mapping holding `address`; -1 when there is no such mapping or field.
long long smapsKilobytes(const void* address, std::string_view field)
{
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return -1;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    long long found = -1;
    char line[512];
    while (found < 0 && std::fgets(line, sizeof line, smaps)) {
        unsigned long start = 0, end = 0;
        const char* dash = std::strchr(line, '-');
        const char* space = std::strchr(line, ' ');
        if (dash && space && dash < space && std::sscanf(line, "%lx-%lx", &start, &end) == 2) {
            inside = start <= at && at < end;
            continue;
        }
        const std::string_view text(line);
        if (inside && text.starts_with(field) && text.size() > field.size() && text[field.size()] == ':')
            std::sscanf(line + field.size() + 1, "%lld", &found);
    }
    std::fclose(smaps);
    return found;
}

// A library that advises huge pages for its buffers (as x264 does for its frames)
// and writes them end to end gets small pages once the process keeps to them: the
// faults never wait for the kernel to find and zero a 2 MB page.
TEST(HeapTrimSmallPages, MemoryAdvisedForHugePagesIsBackedBySmallPages)
{
    HeapTrim::smallPagesOnly();
    EXPECT_EQ(prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0), 1);

    constexpr std::size_t bytes = 16 * kHugePage;
    void* area = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    auto* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(area) + kHugePage - 1) & ~(kHugePage - 1));
    ASSERT_EQ(madvise(start, bytes, MADV_HUGEPAGE), 0);
    std::memset(start, 1, bytes);

    // Every byte is resident, and none of it in a huge page.
    EXPECT_GE(smapsKilobytes(start, "Rss"), static_cast<long long>(bytes / 1024));
    EXPECT_EQ(smapsKilobytes(start, "AnonHugePages"), 0);
    munmap(area, bytes + kHugePage);
}

} // namespace
} // namespace oryn
