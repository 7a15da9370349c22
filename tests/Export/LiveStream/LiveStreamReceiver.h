#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QUdpSocket>

namespace oryn::test {

/// An ffmpeg process on loopback that receives one live stream (rtmp or srt) and
/// keeps it, as it came, in a file; ffprobe reads the file afterwards.
class LiveStreamReceiver {
public:
    enum class Protocol { rtmp, srt };

    LiveStreamReceiver(Protocol protocol, QString output, QString streamKey)
        : m_protocol(protocol)
        , m_output(std::move(output))
        , m_key(std::move(streamKey))
    {
        m_port = protocol == Protocol::rtmp ? freeTcpPort() : freeUdpPort();
    }
    ~LiveStreamReceiver()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(600'000);
        }
    }

    /// The address the sender is given (without the key for rtmp, which appends it).
    QString ingest() const
    {
        return m_protocol == Protocol::rtmp ? QStringLiteral("rtmp://127.0.0.1:%1/live").arg(m_port)
                                            : QStringLiteral("srt://127.0.0.1:%1").arg(m_port);
    }
    int port() const { return m_port; }
    /// An srt receiver that only takes streams encrypted with this passphrase.
    void setPassphrase(const QString& passphrase) { m_passphrase = passphrase; }

    /// Starts ffmpeg and waits until it listens.
    bool start()
    {
        const QString input = m_protocol == Protocol::rtmp
            ? QStringLiteral("rtmp://127.0.0.1:%1/live/%2").arg(m_port).arg(m_key)
            : QStringLiteral("srt://127.0.0.1:%1?mode=listener").arg(m_port)
                + (m_passphrase.isEmpty() ? QString() : QStringLiteral("&passphrase=") + m_passphrase);
        QStringList arguments{"-nostdin", "-v", "error", "-y"};
        if (m_protocol == Protocol::rtmp)
            arguments << "-listen"
                      << "1";
        arguments << "-i" << input << "-c"
                  << "copy"
                  << "-f" << (m_protocol == Protocol::rtmp ? QStringLiteral("flv") : QStringLiteral("mpegts"))
                  << m_output;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("ffmpeg"), arguments);
        // Bounds only a fault reaches: a loaded machine takes seconds to start ffmpeg.
        if (!m_process.waitForStarted(600'000))
            return false;
        // ffmpeg says nothing while it waits, and nothing signals a port opening in
        // another process: the port table is read again after each short step.
        const QDeadlineTimer deadline(600'000);
        while (!listening() && m_process.state() == QProcess::Running && !deadline.hasExpired())
            m_process.waitForReadyRead(20);
        return listening() && m_process.state() == QProcess::Running;
    }

    /// Waits for ffmpeg to write the file's end after the stream closed.
    bool finish(int ms = 600'000)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return false;
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(600'000);
    }
    QString output() const { return m_output; }
    QByteArray log() { return m_process.readAll(); }

private:
    static int freeTcpPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    static int freeUdpPort()
    {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    }

    // Whether a socket is bound to the port, read from the kernel's tables without
    // connecting (ffmpeg takes the first connection as the stream).
    bool listening() const
    {
        const QString hexPort = QStringLiteral(":%1 ").arg(m_port, 4, 16, QLatin1Char('0')).toUpper();
        QFile table(m_protocol == Protocol::rtmp ? QStringLiteral("/proc/net/tcp") : QStringLiteral("/proc/net/udp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> lines = table.readAll().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 4 || !QByteArray(fields[1] + ' ').endsWith(hexPort.toLatin1()))
                continue;
            // TCP: state 0A is LISTEN; UDP: any bound socket.
            if (m_protocol == Protocol::srt || fields[3] == "0A")
                return true;
        }
        return false;
    }

    Protocol m_protocol;
    QString m_output;
    QString m_key;
    QString m_passphrase;
    int m_port = 0;
    QProcess m_process;
};

} // namespace oryn::test
