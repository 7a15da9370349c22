/*
 * Checks the decoding of compressed HTTP bodies at two levels: decodeHttpContent called directly
 * on a table of encodings, and HttpClient fetching such bodies from a loopback server. Inputs come
 * from the gzip program, and the zlib and raw deflate forms are derived from its output. Both
 * levels expect the original text back or an error, and both expect tooLarge when a small
 * compressed body inflates past the cap.
 */
#include "NetTestSupport.h"

#include "Platform/Net/HttpClient.h"
#include "Platform/Net/HttpContentDecoding.h"
#include "Platform/Net/LoopbackHttpServer.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Compressed test data from the system's gzip, so the decoder is checked against
// an independent encoder.
QByteArray gzipped(const QByteArray& bytes)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("-9")});
    // An empty result means gzip could not start; the tests assert on that before they use the
    // data.
    if (!gzip.waitForStarted())
        return {};
    gzip.write(bytes);
    // gzip reads until end of input, so the channel has to be closed before the wait or the
    // process would not finish.
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

// A gzip member without name is a 10-byte header, the raw stream and an 8-byte trailer.
QByteArray rawDeflate(const QByteArray& bytes)
{
    const QByteArray gz = gzipped(bytes);
    // The 18 is the 10 header bytes plus the 8 trailer bytes. The fixed offset holds because -n
    // keeps the file name out of the header.
    return gz.mid(10, gz.size() - 18);
}

// Puts a two-byte zlib header before the raw stream and the Adler-32 of the uncompressed bytes
// after it, high byte first. For the single byte "a" (97), both sums end at 98 and the checksum is
// 0x00620062.
QByteArray zlibWrapped(const QByteArray& bytes)
{
    quint32 a = 1, b = 0;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up positive where char is signed; a sign-extended value
        // would spoil the sum.
        a = (a + uchar(c)) % 65521;
        b = (b + a) % 65521;
    }
    const quint32 adler = (b << 16) | a;
    QByteArray out("\x78\x9c", 2);
    out += rawDeflate(bytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((adler >> shift) & 0xff);
    return out;
}

TEST(HttpContentDecoding, DecodesOrRefusesEveryEncoding)
{
    const QByteArray text = QByteArray("{\"ok\":true,\"items\":[1,2,3]}").repeated(50);
    const QByteArray gz = gzipped(text);
    ASSERT_FALSE(gz.isEmpty()) << "gzip is missing";
    QByteArray corrupt = gz;
    corrupt[gz.size() / 2] = char(corrupt[gz.size() / 2] ^ 0x55);
    const QByteArray bomb = gzipped(QByteArray(8 * 1024 * 1024, '\0')); // some 8 KB

    struct Case {
        const char* what;
        QByteArray encoding;
        QByteArray body;
        std::optional<NetErrorKind> error; // none: decodes to `text`
    };
    // Cutting 12 bytes removes the whole trailer and the last 4 bytes of the stream. The bomb is
    // far below the 1 MiB cap while compressed, so only counting inflated bytes can refuse it.
    const Case cases[] = {
        {"no encoding", "", text, std::nullopt},
        {"identity", "identity", text, std::nullopt},
        {"gzip", "gzip", gz, std::nullopt},
        {"x-gzip in capitals", "X-GZIP", gz, std::nullopt},
        {"two gzip members", "gzip", gzipped(text.left(100)) + gzipped(text.mid(100)), std::nullopt},
        {"deflate, zlib form", "deflate", zlibWrapped(text), std::nullopt},
        {"deflate, raw form", "deflate", rawDeflate(text), std::nullopt},
        {"gzip twice", "gzip, gzip", gzipped(gz), std::nullopt},
        {"corrupt gzip", "gzip", corrupt, NetErrorKind::connection},
        {"gzip cut off", "gzip", gz.left(gz.size() - 12), NetErrorKind::connection},
        {"deflate with trailing junk", "deflate", zlibWrapped(text) + "junk", NetErrorKind::connection},
        {"not compressed at all", "gzip", text, NetErrorKind::connection},
        {"unknown encoding", "br", text, NetErrorKind::connection},
        {"inflates past the cap", "gzip", bomb, NetErrorKind::tooLarge},
        {"plain body past the cap", "", QByteArray(2 * 1024 * 1024, 'x'), NetErrorKind::tooLarge},
    };
    for (const Case& c : cases) {
        const auto decoded = decodeHttpContent(c.encoding, c.body, 1024 * 1024);
        if (!c.error) {
            ASSERT_TRUE(decoded) << c.what << ": " << decoded.error().message.toStdString();
            EXPECT_EQ(*decoded, text) << c.what;
        } else {
            ASSERT_FALSE(decoded) << c.what;
            EXPECT_EQ(decoded.error().kind, *c.error) << c.what;
        }
    }
}

class HttpCompressedReplyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    // Serves the body as given, labelled with the encoding, and fetches it with a 64 KiB cap.
    HttpResult fetch(const QByteArray& encoding, const QByteArray& body)
    {
        LoopbackResponse response = LoopbackResponse::json(200, body);
        response.headers.append({"Content-Encoding", encoding});
        server.route("GET", "/z", response);
        HttpRequest request;
        request.url = server.url(QStringLiteral("/z"));
        request.maxReplyBytes = 64 * 1024;
        return test::sendAndWait(client, request);
    }
    LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpCompressedReplyTest, AReplyThatDoesNotDecodeIsAnErrorAndTheCapCountsInflatedBytes)
{
    const QByteArray text = QByteArray("{\"name\":\"clip\"}").repeated(100);
    const QByteArray gz = gzipped(text);
    ASSERT_FALSE(gz.isEmpty());

    const auto good = fetch("gzip", gz);
    ASSERT_TRUE(good) << good.error().message.toStdString();
    EXPECT_EQ(good->body, text);
    EXPECT_EQ(server.requests().last().header("accept-encoding"), "gzip, deflate");

    QByteArray corrupt = gz;
    // This byte lies 12 bytes before the 8-byte trailer, so the damage hits the compressed stream
    // and not the stored checksum or length.
    corrupt[gz.size() - 20] = char(corrupt[gz.size() - 20] ^ 0xff);
    const auto broken = fetch("gzip", corrupt);
    EXPECT_FALSE(broken) << "status " << (broken ? broken->status : 0) << ", " << (broken ? broken->body.size() : 0)
                         << " bytes";
    const auto cut = fetch("gzip", gz.left(gz.size() / 2));
    EXPECT_FALSE(cut);

    // 4 MiB of one repeated letter compresses to a few KB, well under the 64 KiB cap, so tooLarge
    // here must come from the inflated size.
    const auto bomb = fetch("gzip", gzipped(QByteArray(4 * 1024 * 1024, 'a')));
    ASSERT_FALSE(bomb);
    EXPECT_EQ(bomb.error().kind, NetErrorKind::tooLarge);
}

} // namespace
} // namespace oryn
