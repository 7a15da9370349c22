#pragma once

#include "Core/Store/StoryTools/ScriptParagraph.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

/// The script editor panel's own script: the text, its paragraphs timed at 150
/// words a minute from frame 0, and the teleprompter settings. Nothing is kept
/// between panels. Main thread only.
class ScriptEditorStore : public QObject {
    Q_OBJECT
public:
    explicit ScriptEditorStore(QObject* parent = nullptr);

    const QString& scriptText() const { return m_scriptText; }
    const QList<ScriptParagraph>& paragraphs() const { return m_paragraphs; }
    bool isPrompterMode() const { return m_isPrompterMode; }
    double prompterSpeed() const { return m_prompterSpeed; }
    double prompterFontSize() const { return m_prompterFontSize; }
    bool syncToTimeline() const { return m_syncToTimeline; }
    const std::optional<QString>& activeParagraphID() const { return m_activeParagraphID; }

    void setScriptText(const QString& text);
    void setPrompterMode(bool on);
    void setPrompterSpeed(double pixelsPerSecond);
    void setPrompterFontSize(double points);
    void setSyncToTimeline(bool on);
    void setActiveParagraphID(std::optional<QString> id);

    /// Replaces the paragraphs with the parse of the current text at `fps`.
    void parseParagraphs(double fps);
    /// Replaces the paragraphs with a parse made elsewhere (off the main thread for
    /// long scripts), in one change.
    void applyParse(QList<ScriptParagraph> paragraphs);
    /// Texts longer than this are parsed off the main thread.
    static constexpr qsizetype kMainThreadParseLimit = 1 << 20;
    /// Splits at each blank line ("\n\n"), drops empty pieces and times each at
    /// `fps` × words ÷ 150 × 60 frames, at least 30. Linear in the text. A rate
    /// that is not finite gives every paragraph 30 frames, and the running total
    /// stops at the largest frame (later paragraphs then last no time).
    static QList<ScriptParagraph> parse(const QString& text, double fps);
    /// The paragraph with startFrame ≤ frame < endFrame, or none.
    const ScriptParagraph* paragraphAt(qint64 frame) const;

Q_SIGNALS:
    void changed();

private:
    QString m_scriptText;
    QList<ScriptParagraph> m_paragraphs;
    bool m_isPrompterMode = false;
    double m_prompterSpeed = 40;
    double m_prompterFontSize = 28;
    bool m_syncToTimeline = true;
    std::optional<QString> m_activeParagraphID;
};

} // namespace oryn
