#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/AITimelineAgent.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Platform/Foundation/FutureThen.h"

#include <QPointer>

namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

namespace {

struct PanelButton {
    const char* command;
    const char* name;
};

// The AI panel's analysis buttons the timeline agent carries out by its own
// rules. They go to it directly: no planner, no language model, so the same
// button always runs the same analysis, with or without a model service.
constexpr PanelButton kAgentButtons[] = {
    {"find highlights", "Find Highlights"},           {"strengthen hook", "Strengthen Hook"},
    {"recommend music", "Recommend Music"},           {"check continuity", "Check Continuity"},
    {"low quality warnings", "Low-Quality Warnings"}, {"fix white balance", "White Balance Fix"},
    {"detect duplicate clips", "Detect Duplicates"},  {"audio cleanup chain", "Audio Cleanup Chain"},
};

struct PanelOpener {
    std::initializer_list<const char*> phrases;
    const char* name;
    const char* flag;
    const char* message;
};

// Buttons whose work needs the user's choice first (the object, the sky, the
// presets): they open the tool that does it.
const PanelOpener kOpeners[] = {
    {{"remove object", "object removal", "erase object"},
     "Object Remove",
     "showAIObjectRemoverPanel",
     "Opened Object Removal: choose the clip and mark the object to remove."},
    {{"replace sky", "sky replace", "sky replacement"},
     "Sky Replace",
     "showSkyReplacementPanel",
     "Opened Sky Replacement: choose the clip and a sky."},
    {{"batch export"},
     "Batch Export Preview",
     "showBatchExportPanel",
     "Opened Batch Export: the queued versions and their presets are listed there."},
};

const PanelOpener* openerFor(const AICommandText& text)
{
    for (const PanelOpener& opener : kOpeners)
        if (text.containsAny(opener.phrases))
            return &opener;
    return nullptr;
}

} // namespace

bool isAgentPanelButton(const AICommandText& text)
{
    for (const PanelButton& button : kAgentButtons)
        if (text.equals(button.command))
            return true;
    return false;
}

bool agentPanelButton(AICommandRouter& router, const AICommandText& text)
{
    QString name = text.trimmed;
    for (const PanelButton& button : kAgentButtons)
        if (text.equals(button.command))
            name = QString::fromLatin1(button.name);
    AIEditIntent intent;
    intent.humanReadableName = name;
    intent.editType.payload = AIEditKinds::NaturalLanguage{text.normalized};
    intent.respectProtectedRegions = true;
    BackgroundProgress& progress = router.session().progress();
    progress.startAnalysis(name + QChar(0x2026));
    const quint64 strip = progress.analysisRun();
    QPointer<AICommandRouter> held(&router);
    FutureThen::onLater(router.resolveAgent().applyIntent(intent), &router, [held, strip](const AIEditResult& result) {
        if (!held)
            return;
        held->session().progress().endAnalysis(strip);
        held->showAIToast(result);
    });
    return true;
}

bool opensToolPanel(const AICommandText& text)
{
    return openerFor(text) != nullptr;
}

bool openToolPanel(AICommandRouter& router, const AICommandText& text)
{
    const PanelOpener* opener = openerFor(text);
    if (!opener)
        return false;
    const QString flag = QString::fromLatin1(opener->flag);
    router.session().updateWindowState([&](EditorWindowState& w) { w.setFlag(flag, true); });
    const bool shown = router.session().windowState().isFlagSet(flag);
    toast(router, shown, QString::fromLatin1(opener->name), {},
          shown ? QString::fromUtf8(opener->message)
                : QStringLiteral("%1 is not available in this window.").arg(QString::fromLatin1(opener->name)));
    return true;
}

} // namespace oryn::AICommandGrammar
