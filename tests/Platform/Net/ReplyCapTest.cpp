#include "NetTestSupport.h"
#include "support/TestSupport.h"

#include "Platform/Net/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace oryn {
namespace {

using test::sendAndWait;

using test::residentBytes;

/// An HTTP server on a thread of its own that answers one request with a body of
/// `total` bytes, made as it goes out and sent as fast as the client takes it
/// (plain blocking sockets: faster than any client), so the body never sits in
/// this process's memory on the server's side. While it sends it notes the
/// largest resident size of the process.
class StreamingServer {
public:
    enum class Framing { declaredLength, closeDelimited, chunked };

    /// With `queueAhead`, the server's side of the connection can hold that many
    /// bytes whether or not the client reads (when the system lets it: see
    /// `canQueueAhead()`), and `queued` is released once that much body is out, or
    /// once the client has stopped taking the body before that.
    StreamingServer(Framing framing, qint64 total, qint64 queueAhead = 0)
        : m_framing(framing)
        , m_total(total)
        , m_queueAhead(queueAhead)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Connections take the listener's buffer size. Past the system's usual
        // maximum only with the network administration capability.
        const int buffer = int(2 * queueAhead);
        m_canQueueAhead = queueAhead > 0 && m_listener >= 0
            && ::setsockopt(m_listener, SOL_SOCKET, SO_SNDBUFFORCE, &buffer, sizeof buffer) == 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 4) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~StreamingServer()
    {
        m_stop = true;
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR);
        if (const int client = m_client.load(); client >= 0)
            ::shutdown(client, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    bool canQueueAhead() const { return m_canQueueAhead; }
    /// Released when the reply's head is out; the application's event loop is
    /// woken then.
    QSemaphore answering;
    QSemaphore queued;

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/big").arg(m_port)); }
    qint64 bodyBytesSent() const { return m_sent.load(); }
    qint64 peakResident() const { return m_peak.load(); }
    void notePeak()
    {
        const qint64 now = residentBytes();
        for (qint64 seen = m_peak.load(); now > seen && !m_peak.compare_exchange_weak(seen, now);) { }
    }

private:
    bool sendAll(int fd, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            data += put;
            size -= size_t(put);
        }
        return true;
    }

    void serve()
    {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        m_client = fd;
        QByteArray request;
        char in[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(fd, in, sizeof in, 0);
            if (got <= 0)
                break;
            request.append(in, got);
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
        if (m_framing == Framing::declaredLength)
            head += "Content-Length: " + QByteArray::number(m_total) + "\r\n";
        else if (m_framing == Framing::chunked)
            head += "Transfer-Encoding: chunked\r\n";
        head += "Connection: close\r\n\r\n";
        bool open = sendAll(fd, head.constData(), size_t(head.size()));
        answering.release();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        const QByteArray piece(1024 * 1024, 'x');
        qint64 sent = 0;
        while (open && !m_stop && sent < m_total) {
            const qint64 size = std::min<qint64>(piece.size(), m_total - sent);
            const QByteArray frame = QByteArray::number(size, 16) + "\r\n";
            if (m_framing == Framing::chunked)
                open = sendAll(fd, frame.constData(), size_t(frame.size()));
            open = open && sendAll(fd, piece.constData(), size_t(size));
            if (m_framing == Framing::chunked)
                open = open && sendAll(fd, "\r\n", 2);
            sent += size;
            m_sent = sent;
            if (m_queueAhead > 0 && sent >= m_queueAhead && sent - size < m_queueAhead)
                queued.release();
            if (sent % (8 * 1024 * 1024) == 0)
                notePeak();
        }
        if (m_queueAhead > 0 && sent < m_queueAhead)
            queued.release();
        if (open && m_framing == Framing::chunked)
            sendAll(fd, "0\r\n\r\n", 5);
        ::shutdown(fd, SHUT_WR);
        // Wait for the client to close its end, then close ours.
        while (::recv(fd, in, sizeof in, 0) > 0) { }
        m_client = -1;
        ::close(fd);
    }

    Framing m_framing;
    qint64 m_total;
    qint64 m_queueAhead;
    bool m_canQueueAhead = false;
    int m_listener = -1;
    std::atomic<int> m_client{-1};
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::atomic<qint64> m_peak{0};
};

// A 1 GB reply against a 1 MB cap: refused as too large, and the process grows by
// no more than the cap and a few megabytes of buffers on the way, whether the
// server declares the length, ends the body by closing, or sends it in chunks.
TEST(ReplyCap, AGigabyteBodyCostsNoMoreThanTheCap)
{
    constexpr qint64 kCap = 1024 * 1024;
    constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;
    constexpr qint64 kSlack = 16 * 1024 * 1024;
    HttpClient client;
    struct Case {
        const char* name;
        StreamingServer::Framing framing;
    };
    for (const Case& c : {Case{"declared length", StreamingServer::Framing::declaredLength},
                          Case{"closed connection", StreamingServer::Framing::closeDelimited},
                          Case{"chunked", StreamingServer::Framing::chunked}}) {
        {
            // The client's own machinery (its network thread, buffers) is in place first.
            StreamingServer small(c.framing, 1000);
            HttpRequest warm;
            warm.url = small.url();
            warm.maxReplyBytes = kCap;
            const auto warmed = sendAndWait(client, warm);
            ASSERT_TRUE(warmed) << c.name << ": " << warmed.error().message.toStdString();
            ASSERT_EQ(warmed->body.size(), 1000) << c.name;
        }
        StreamingServer server(c.framing, kGigabyte);
        HttpRequest request;
        request.url = server.url();
        request.maxReplyBytes = kCap;
        request.totalTimeoutMs = 300'000;
        request.idleTimeoutMs = 300'000;
        const qint64 before = residentBytes();
        const auto result = sendAndWait(client, request);
        server.notePeak();
        const qint64 growth = std::max(server.peakResident(), residentBytes()) - before;
        ASSERT_FALSE(result) << c.name << ": a body of " << result->body.size() << " bytes was accepted";
        EXPECT_EQ(result.error().kind, NetErrorKind::tooLarge) << c.name;
        EXPECT_EQ(result.error().message, QStringLiteral("The reply is larger than 1048576 bytes.")) << c.name;
        EXPECT_LT(growth, kCap + kSlack) << c.name << ": grew by " << growth / (1024 * 1024) << " MiB";
        EXPECT_LT(server.bodyBytesSent(), 64 * 1024 * 1024)
            << c.name << ": the client took " << server.bodyBytesSent() / (1024 * 1024) << " MiB before refusing";
    }
}

// The same with the calling thread busy (a long frame on the GUI thread) while the
// server pushes 64 MB, or until the client refuses the body: the network layer
// must not read ahead of the cap into memory. The server's own side holds the
// bytes it pushes meanwhile, in the kernel's buffers.
TEST(ReplyCap, ABusyCallerDoesNotLetTheBodyPileUp)
{
    constexpr qint64 kCap = 1024 * 1024;
    constexpr qint64 kAhead = 64 * 1024 * 1024;
    constexpr qint64 kSlack = 16 * 1024 * 1024;
    HttpClient client;
    for (const auto framing : {StreamingServer::Framing::closeDelimited, StreamingServer::Framing::chunked}) {
        SCOPED_TRACE(int(framing));
        {
            StreamingServer small(framing, 1000);
            HttpRequest warm;
            warm.url = small.url();
            ASSERT_TRUE(sendAndWait(client, warm));
        }
        StreamingServer server(framing, 1024LL * 1024 * 1024, kAhead);
        if (!server.canQueueAhead())
            GTEST_SKIP() << "the socket buffer cannot be raised here (needs the network administration capability)";
        HttpRequest request;
        request.url = server.url();
        request.maxReplyBytes = kCap;
        request.totalTimeoutMs = 300'000;
        request.idleTimeoutMs = 300'000;
        const qint64 before = residentBytes();
        std::optional<HttpResult> result;
        QEventLoop loop;
        client.send(request, &loop, [&](const HttpResult& r) {
            result = r;
            loop.quit();
        });
        // Once the server answers, this thread turns no event until the server has
        // pushed its 64 MB or the client has refused the body (the bound only ends
        // a broken run).
        while (!result && !server.answering.tryAcquire())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_TRUE(result || server.queued.tryAcquire(1, 300'000));
        server.notePeak();
        if (!result) {
            QTimer::singleShot(300'000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        server.notePeak();
        const qint64 growth = server.peakResident() - before;
        ASSERT_TRUE(result.has_value());
        ASSERT_FALSE(result->has_value());
        EXPECT_EQ(result->error().kind, NetErrorKind::tooLarge);
        EXPECT_LT(growth, kCap + kSlack) << "grew by " << growth / (1024 * 1024) << " MiB";
    }
}

} // namespace
} // namespace oryn
