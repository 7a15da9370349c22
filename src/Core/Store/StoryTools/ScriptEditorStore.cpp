#include "Core/Store/StoryTools/ScriptEditorStore.h"

#include "Core/Models/Timecode.h"

#include <QUuid>

#include <cmath>
#include <limits>

namespace oryn {

namespace {

constexpr qint64 kMaxFrame = std::numeric_limits<qint64>::max();

/// The largest double below 2^63, so a truncation never overflows.
constexpr double kMaxFrameAsDouble = 9223372036854774784.0;

qint64 truncatedFrames(double value)
{
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return value >= kMaxFrameAsDouble ? kMaxFrame : qint64(value);
}

qsizetype wordCount(QStringView text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (QChar c : text) {
        const bool space = c == u' ';
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

} // namespace

QString ScriptParagraph::timecodeIn() const
{
    return Timecode::readout(startFrame, frameRate, u"mm:ss:ff");
}

ScriptEditorStore::ScriptEditorStore(QObject* parent)
    : QObject(parent)
{
}

void ScriptEditorStore::setScriptText(const QString& text)
{
    if (text == m_scriptText)
        return;
    m_scriptText = text;
    Q_EMIT changed();
}

void ScriptEditorStore::setPrompterMode(bool on)
{
    if (on == m_isPrompterMode)
        return;
    m_isPrompterMode = on;
    Q_EMIT changed();
}

void ScriptEditorStore::setPrompterSpeed(double pixelsPerSecond)
{
    if (!std::isfinite(pixelsPerSecond) || pixelsPerSecond == m_prompterSpeed)
        return;
    m_prompterSpeed = pixelsPerSecond;
    Q_EMIT changed();
}

void ScriptEditorStore::setPrompterFontSize(double points)
{
    if (!std::isfinite(points) || points == m_prompterFontSize)
        return;
    m_prompterFontSize = points;
    Q_EMIT changed();
}

void ScriptEditorStore::setSyncToTimeline(bool on)
{
    if (on == m_syncToTimeline)
        return;
    m_syncToTimeline = on;
    Q_EMIT changed();
}

void ScriptEditorStore::setActiveParagraphID(std::optional<QString> id)
{
    if (id == m_activeParagraphID)
        return;
    m_activeParagraphID = std::move(id);
    Q_EMIT changed();
}

QList<ScriptParagraph> ScriptEditorStore::parse(const QString& text, double fps)
{
    // Durations use the exact rate; timecodes count as the toolbar does.
    const double rate = std::isfinite(fps) && fps > 0 ? fps : 0.0;
    const double timecodeRate = rate >= 1 ? rate : 1.0;
    QList<ScriptParagraph> paragraphs;
    qint64 total = 0;
    const QStringView all(text);
    qsizetype from = 0;
    while (true) {
        const qsizetype cut = all.indexOf(u"\n\n", from);
        const QStringView piece = all.sliced(from, (cut < 0 ? all.size() : cut) - from).trimmed();
        if (!piece.isEmpty()) {
            const double estimate = rate * ((double(wordCount(piece)) / 150.0) * 60.0);
            const qint64 duration = std::max<qint64>(truncatedFrames(estimate), 30);
            ScriptParagraph p;
            p.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            p.text = piece.toString();
            p.startFrame = total;
            p.endFrame = duration > kMaxFrame - total ? kMaxFrame : total + duration;
            p.frameRate = timecodeRate;
            total = p.endFrame;
            paragraphs.append(std::move(p));
        }
        if (cut < 0)
            break;
        from = cut + 2;
    }
    return paragraphs;
}

void ScriptEditorStore::parseParagraphs(double fps)
{
    applyParse(parse(m_scriptText, fps));
}

void ScriptEditorStore::applyParse(QList<ScriptParagraph> paragraphs)
{
    m_paragraphs = std::move(paragraphs);
    Q_EMIT changed();
}

const ScriptParagraph* ScriptEditorStore::paragraphAt(qint64 frame) const
{
    for (const ScriptParagraph& p : m_paragraphs)
        if (p.startFrame <= frame && frame < p.endFrame)
            return &p;
    return nullptr;
}

} // namespace oryn
