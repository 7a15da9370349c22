#pragma once

#include "Core/Engine/Audio/TimelineAudioMixError.h"
#include "Core/Models/Audio/APSAudioRole.h"

#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace oryn {

class AudioProcessor;
struct AudioPostModel;
struct AudioProcessSetup;
struct TimelineAudioMixSettings;

/// The submix buses of a mix, in the order sound flows through them (a bus comes
/// after every bus that feeds it through an output or a send).
///
/// Each bus: its chain, then its pre-fader sends, then its fader and pan
/// (balance), then its post-fader sends, then its output (another bus, else the
/// master). Which buses are heard:
/// - playback: a muted bus is silent; when some bus is soloed, only the soloed
///   buses and those feeding them or fed by them are heard, and clips sent straight
///   to the master are not;
/// - a stem (`onlyBusID`): that bus and the buses feeding it; its output goes to
///   the master and its sends are dropped.
/// A loop of outputs and sends is refused, naming the buses.
class MixBusGraph {
public:
    MixBusGraph();
    ~MixBusGraph();
    MixBusGraph(MixBusGraph&&) noexcept;
    MixBusGraph& operator=(MixBusGraph&&) noexcept;

    static std::expected<MixBusGraph, TimelineAudioMixError> make(const AudioPostModel& post,
                                                                  const TimelineAudioMixSettings& settings);

    /// The bus (index in flow order) that gathers a clip of this role, -1 for the master.
    int busForRole(std::optional<APSAudioRole> role, const QString& clipRole) const;
    /// Whether sound sent to `bus` (-1: straight to the master) is heard.
    bool reaches(int bus) const;
    /// Bus ids in flow order.
    std::vector<QString> order() const;

    void prepare(const AudioProcessSetup& setup);
    void reset();
    /// Silences the first `count` frames of every bus input.
    void clear(int count);
    float* input(int bus);
    /// Runs the buses over `count` frames; the master takes stereo sound per
    /// class (0 front, 1 centre, 2 surround).
    void process(int count, float* const masters[3]);

private:
    struct Node;
    std::vector<Node> m_nodes;
    bool m_masterDirectHeard = true;
};

} // namespace oryn
