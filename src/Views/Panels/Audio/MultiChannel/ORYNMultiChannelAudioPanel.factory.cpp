/*
 * Connects the channel routing panel to the editor store. The binding's callbacks look up the
 * selected clip at each call, and shown() and stored() convert between its saved routes and the
 * panel's channels. Selection and undo changes make the panel reload.
 */
#include "Views/Panels/Audio/MultiChannel/ORYNMultiChannelAudioPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/ChannelRouting.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/EditorStore.h"

namespace {

using namespace oryn;
using Channel = ORYNMultiChannelAudioPanel::Channel;

// The panel counts channels from 1; the stored routes count from 0.
Channel shown(const ChannelRoute& route)
{
    // The values are given by position, so they must follow the field order of Channel. Stored
    // channel 0 becomes 1.
    return Channel{route.name,
                   int(route.sourceChannel) + 1,
                   int(route.outputChannel) + 1,
                   rawValue(route.role),
                   route.volumeDB,
                   route.pan,
                   route.enabled};
}

// Reverses shown(). The panel does not carry route ids, so the id is made from the list position:
// index 0 gives "channel-1".
ChannelRoute stored(const Channel& channel, int index)
{
    ChannelRoute route;
    route.id = QStringLiteral("channel-%1").arg(index + 1);
    route.name = channel.name;
    // Channel 1 becomes 0, and the lower bound keeps a 0 from turning negative.
    route.sourceChannel = std::max(0, channel.sourceChannel - 1);
    route.outputChannel = std::max(0, channel.outputChannel - 1);
    // A role text the enum does not know is stored as mixed.
    route.role = enumFromRaw<ChannelAudioRole>(channel.role).value_or(ChannelAudioRole::mixed);
    route.volumeDB = channel.volumeDB;
    route.pan = channel.pan;
    route.enabled = channel.enabled;
    return route;
}

// Finds the channel count held by the clip's media asset. The result is empty without a project,
// an asset id or a matching asset.
std::optional<qint64> probedChannels(const EditorStore& store, const Clip& clip)
{
    if (!store.project() || !clip.assetId)
        return std::nullopt;
    for (const MediaAsset& asset : store.project()->mediaAssets) {
        if (asset.id == *clip.assetId)
            return asset.audioChannels;
    }
    return std::nullopt;
}

} // namespace

ORYN_PANEL_FACTORY(ORYNMultiChannelAudioPanel)
{
    registry.attachFactory(QStringLiteral("showMultiChannelAudioPanel"), [](const PanelContext& c) -> QWidget* {
        // The callbacks outlive this call, so they hold the store's address and not the context.
        // The store must live as long as the panel.
        EditorStore* store = &c.store;
        ORYNMultiChannelAudioPanel::Binding binding{
            [store] {
                const std::optional<Clip> clip = store->selectedClip();
                return clip ? clip->name : QString();
            },
            [store] {
                const std::optional<Clip> clip = store->selectedClip();
                // An unknown count becomes 0, which leaves the panel empty unless the clip has
                // stored routes.
                return clip ? int(probedChannels(*store, *clip).value_or(0)) : 0;
            },
            // The timeline mix plays in stereo.
            [] { return 2; },
            [store] {
                QList<Channel> channels;
                if (const std::optional<Clip> clip = store->selectedClip()) {
                    for (const ChannelRoute& route : ChannelRouting::routesOf(clip->details().effects))
                        channels.append(shown(route));
                }
                // An empty list makes the panel fall back to its defaults.
                return channels;
            },
            [store](const QString&, const QList<Channel>& channels) {
                const std::optional<Clip> clip = store->selectedClip();
                if (!clip)
                    return false;
                // The routes are built in full before the store is changed, because the edit may
                // trigger a reload that replaces the list passed in here.
                QList<ChannelRoute> routes;
                for (int i = 0; i < channels.size(); ++i)
                    routes.append(stored(channels[i], i));
                return AudioMixEdits::setClipChannelRouting(*store, clip->id, routes);
            },
        };
        auto* panel = new ORYNMultiChannelAudioPanel(std::move(binding));
        // With the panel as receiver, both connections end when it is destroyed.
        QObject::connect(store, &EditorStore::selectedClipIDsChanged, panel, &ORYNMultiChannelAudioPanel::reload);
        QObject::connect(store, &EditorStore::undoStateChanged, panel, &ORYNMultiChannelAudioPanel::reload);
        return panel;
    });
}
