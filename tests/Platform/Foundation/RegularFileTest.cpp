#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/PartialFile.h"

#include "support/TestSupport.h"
#include "support/TinyVolume.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace oryn {
namespace {

class RegularFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("inside"))));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("outside"))));
        write(QStringLiteral("inside/doc.json"), "{\"a\":1}");
        write(QStringLiteral("outside/secret.json"), "{\"s\":1}");
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("inside/fifo.json"))).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("inside/zero.json"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/secret.json")), path(QStringLiteral("inside/out.json"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("doc.json"), path(QStringLiteral("inside/alias.json"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), path(QStringLiteral("inside/sub"))));

        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(m_socket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path(QStringLiteral("inside/socket.json")));
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_dir = test::makeTempDir();
    int m_socket = -1;
};

TEST_F(RegularFileTest, ReadsOnlyRegularFilesAndSaysWhatElseItFound)
{
    struct Case {
        const char* name;
        bool within;
        const char* expected; // the bytes, or a fragment of the error
        bool ok;
    };
    const Case cases[] = {
        {"inside/doc.json", true, "{\"a\":1}", true},
        {"inside/alias.json", true, "{\"a\":1}", true}, // a link that stays inside
        {"inside/out.json", false, "{\"s\":1}", true}, // any regular file when no folder is given
        {"inside/out.json", true, "outside", false}, // a link out of the folder
        {"inside/sub/secret.json", true, "outside", false}, // a linked folder out of it
        {"inside/fifo.json", false, "pipe", false}, // must not wait for a writer
        {"inside/zero.json", false, "device", false}, // must not read forever
        {"inside/socket.json", false, "socket", false},
        {"inside", false, "folder", false},
        {"inside/missing.json", false, "No such file", false},
    };
    for (const Case& c : cases) {
        const QString folder = c.within ? path(QStringLiteral("inside")) : QString();
        const auto bytes = RegularFile::read(path(QString::fromLatin1(c.name)), 1024, folder);
        const auto checked = RegularFile::check(path(QString::fromLatin1(c.name)), folder);
        EXPECT_EQ(bytes.has_value(), c.ok) << c.name;
        EXPECT_EQ(checked.has_value(), c.ok) << c.name;
        if (c.ok && bytes) {
            EXPECT_EQ(*bytes, QByteArray(c.expected)) << c.name;
        }
        if (!c.ok && !bytes) {
            EXPECT_TRUE(bytes.error().reason.contains(QLatin1String(c.expected)))
                << c.name << ": " << bytes.error().message().toStdString();
        }
    }
}

TEST_F(RegularFileTest, RefusesFilesOverTheCapEvenWhenTheirSizeIsNotKnownAhead)
{
    write(QStringLiteral("inside/big.json"), QByteArray(2048, 'x'));
    const auto big = RegularFile::read(path(QStringLiteral("inside/big.json")), 1024);
    ASSERT_FALSE(big.has_value());
    EXPECT_TRUE(big.error().reason.contains(QStringLiteral("too large"))) << big.error().message().toStdString();
    EXPECT_TRUE(RegularFile::read(path(QStringLiteral("inside/big.json")), 2048).has_value());

    // Files in /proc report a size of zero yet have contents; they are no documents
    // and are refused whatever the cap, before a byte is read.
    for (const qint64 cap : {qint64(16), qint64(1) << 20}) {
        const auto proc = RegularFile::read(QStringLiteral("/proc/self/status"), cap);
        ASSERT_FALSE(proc.has_value());
        EXPECT_TRUE(proc.error().reason.contains(QStringLiteral("system file")))
            << proc.error().message().toStdString();
    }
}

TEST(RegularFileInside, JudgesResolvedPaths)
{
    auto dir = test::makeTempDir();
    const QString root = dir->path();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/pkg/media")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/tmp"), root + QStringLiteral("/pkg/elsewhere")));
    EXPECT_TRUE(RegularFile::resolvesInside(root + QStringLiteral("/pkg/media"), root + QStringLiteral("/pkg")));
    EXPECT_TRUE(
        RegularFile::resolvesInside(root + QStringLiteral("/pkg/media/new.mov"), root + QStringLiteral("/pkg")));
    EXPECT_FALSE(RegularFile::resolvesInside(root + QStringLiteral("/pkg/elsewhere"), root + QStringLiteral("/pkg")));
    EXPECT_FALSE(
        RegularFile::resolvesInside(root + QStringLiteral("/pkg/elsewhere/new.mov"), root + QStringLiteral("/pkg")));
    EXPECT_FALSE(RegularFile::resolvesInside(root + QStringLiteral("/pkg/../pkg2"), root + QStringLiteral("/pkg")));
    EXPECT_FALSE(RegularFile::resolvesInside(root + QStringLiteral("/pkg2"), root + QStringLiteral("/pkg")));
}

// ---- copies land whole or not at all ---------------------------------------

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4096) & 0xff);
    return bytes;
}

QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The kernel kills a child process in the middle of the copy (a file-size limit
// under the source's size): nothing may then carry the target's name.
TEST(AtomicCopy, ACopyKilledMidwayLeavesNoCutFileUnderTheRealName)
{
    const auto dir = test::makeTempDir();
    const QString source = dir->filePath(QStringLiteral("source.mov"));
    const QByteArray bytes = pattern(6 * 1024 * 1024);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const QString folder = dir->filePath(QStringLiteral("media"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/clip.mov");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit noCore {
            0, 0
        };
        ::setrlimit(RLIMIT_CORE, &noCore);
        const struct rlimit small {
            rlim_t(2) << 20, rlim_t(2) << 20
        };
        ::setrlimit(RLIMIT_FSIZE, &small);
        const auto copied = RegularFile::copy(source, target);
        ::_exit(copied ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not interrupted";

    EXPECT_FALSE(QFileInfo::exists(target));
    const QStringList left = entries(folder);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.first().startsWith(QLatin1String(".clip.mov.")));
    EXPECT_TRUE(left.first().endsWith(u'.' + RegularFile::kCopySuffix.toString()));
    EXPECT_EQ(QFileInfo(folder + u'/' + left.first()).size(), qint64(2) << 20);

    // The next copy is whole, and the kill's partial is what a clean-up takes.
    ASSERT_TRUE(RegularFile::copy(source, target));
    EXPECT_EQ(*RegularFile::read(target, 64 << 20), bytes);
    EXPECT_EQ(PartialFile::removeLeftovers(target, RegularFile::kCopySuffix), 1);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("clip.mov")});
}

// Failures partway (a full disk, a cancel) and a target already there leave the
// folder as it was: no target, no partial file, an existing file untouched.
TEST(AtomicCopy, AFailedCopyLeavesTheFolderAsItWas)
{
    test::TinyVolume volume("size=256k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    const auto dir = test::makeTempDir();
    const QString source = dir->filePath(QStringLiteral("big.cube"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(pattern(1024 * 1024)), 1024 * 1024);
    }
    const QString existing = volume.path() + QStringLiteral("/kept.cube");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("kept"), 4);
    }
    const std::atomic<bool> cancelled{true};
    struct Case {
        const char* name;
        QString target;
        const std::atomic<bool>* cancel;
        const char* reason;
    };
    for (const Case& c : {Case{"full disk", volume.path() + QStringLiteral("/big.cube"), nullptr, "No space left"},
                          Case{"cancelled", volume.path() + QStringLiteral("/big.cube"), &cancelled, "Cancelled"},
                          Case{"target exists", existing, nullptr, "File exists"}}) {
        const auto copied = RegularFile::copy(source, c.target, c.cancel);
        ASSERT_FALSE(copied) << c.name;
        EXPECT_TRUE(copied.error().reason.contains(QLatin1String(c.reason)))
            << c.name << ": " << copied.error().message().toStdString();
        EXPECT_EQ(entries(volume.path()), QStringList{QStringLiteral("kept.cube")}) << c.name;
        EXPECT_EQ(*RegularFile::read(existing, 16), QByteArray("kept")) << c.name;
    }
}

} // namespace
} // namespace oryn
