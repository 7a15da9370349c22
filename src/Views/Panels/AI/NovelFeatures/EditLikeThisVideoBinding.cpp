/*
 * Bridges the engine to the channel client and the director by filling a set of callbacks. The
 * first four forward to the client; the last hands a finished plan to the director.
 */
#include "Views/Panels/AI/NovelFeatures/EditLikeThisVideoBinding.h"

#include "AI/Director/AIDirector.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "Creator/ChannelReferenceClient.h"

namespace oryn::EditLikeThisVideoBinding {

EditLikeThisVideoServices services(ChannelReferenceClient& client, AIDirector& director)
{
    EditLikeThisVideoServices bound;
    // The lambdas capture references, so copying the services does not extend the life of the
    // client or director.
    bound.resolveURL = [&client](const QString& url, QObject* context, EditLikeThisVideoServices::ResolveDone done) {
        client.resolveURL(url, context, std::move(done));
    };
    bound.analyzeStyleDNA = [&client](const QString& channelId, QObject* context,
                                      EditLikeThisVideoServices::StyleDNADone done) {
        client.analyzeStyleDNA(channelId, context, std::move(done));
    };
    bound.applyStyleDNA = [&client](const RemoteStyleDNA& dna) { client.applyStyleDNA(dna); };
    bound.lastError = [&client] { return client.lastError(); };
    bound.installPlan = [&director](const ProductionPlan& plan, const QString& message) {
        // The plan replaces whatever the production panel showed; it waits there
        // for the user to start it.
        director.setActivePlan(plan);
        // The old logs are cleared before the message is logged; the other way round would erase
        // it.
        director.clearLogs();
        director.log(QStringLiteral("director"), message, ProductionLogLevel::info);
    };
    return bound;
}

void bindShared()
{
    EditLikeThisVideoEngine& engine = EditLikeThisVideoEngine::shared();
    // Services that are already set stay in place, so repeated calls are harmless and an earlier
    // binding wins.
    if (engine.hasServices())
        return;
    engine.setServices(services(ChannelReferenceClient::shared(), AIDirector::shared()));
}

} // namespace oryn::EditLikeThisVideoBinding
