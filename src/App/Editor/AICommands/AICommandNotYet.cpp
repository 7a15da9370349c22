#include "App/Editor/AICommands/AICommandGrammar.h"

#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandText.h"

#include <QRegularExpression>
#include <QStringList>

#include <initializer_list>

namespace oryn::AICommandGrammar {

namespace {

/// An action no command of this editor does, the words that ask for it and the
/// commands nearest to it. Such a request is refused here, before any row whose
/// looser words ("dialogue", "music", "color") would take it for something else.
struct NotYetAction {
    const char* name;
    std::initializer_list<const char*> phrases;
    std::initializer_list<const char*> nearest;
    /// Words around a noun that other commands share: "add … music" asks for
    /// music, "add fades to the music" does not.
    const char* pattern = nullptr;
};

const NotYetAction kNotYet[] = {
    {"translate", {"translat"}, {"transcribe", "generate captions"}},
    {"dub", {"dub ", "dubbing", "dubbed"}, {"align voiceover timing", "transcribe"}},
    {"add music",
     {"add music", "add some music", "add background music", "add a song", "generate music", "compose music",
      "make music", "write music", "add a soundtrack"},
     {"recommend music", "duck music", "sync to the beat"},
     R"(\b(?:add|generate|compose|create)\s+(?:(?:some|a|an|the|new|more|background|ambient|calm|epic)\s+){0,3})"
     R"((?:music|song|soundtrack)\b)"},
    {"colour the sky",
     {"colour the sky", "color the sky", "paint the sky", "make the sky", "turn the sky", "sky blue", "sky orange"},
     {"replace sky", "color match", "enhance color"}},
    {"clone a voice",
     {"clone my voice", "clone the voice", "voice clone", "clone voice"},
     {"clean dialogue", "improve sound"}},
    {"lip sync", {"lip sync", "lip-sync", "lipsync"}, {"sync audio offset", "align voiceover timing"}},
    {"write a script", {"write a script", "write the script", "write me a script"}, {"analyze structure"}},
};

const NotYetAction* actionOf(const AICommandText& text)
{
    for (const NotYetAction& action : kNotYet) {
        if (text.containsAny(action.phrases))
            return &action;
        if (action.pattern && QRegularExpression(QString::fromLatin1(action.pattern)).match(text.normalized).hasMatch())
            return &action;
    }
    return nullptr;
}

} // namespace

bool namesActionNotYetAvailable(const AICommandText& text)
{
    return actionOf(text) != nullptr;
}

bool notYet(AICommandRouter& router, const AICommandText& text)
{
    const NotYetAction* action = actionOf(text.keywordsOnly());
    if (!action)
        return false;
    QStringList nearest;
    for (const char* command : action->nearest)
        nearest << QStringLiteral("\u201C%1\u201D").arg(QLatin1String(command));
    AICommandGrammarSupport::toast(router, false, QStringLiteral("AI Command"), {},
                                   QStringLiteral("I can't %1 yet; nothing was changed. Nearest commands: %2.")
                                       .arg(QLatin1String(action->name), nearest.join(QStringLiteral(", "))));
    return true;
}

} // namespace oryn::AICommandGrammar
