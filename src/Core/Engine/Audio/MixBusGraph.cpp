/*
 * Mixes buses block by block and adds the result to three master buffers. `make` checks the
 * routing, puts feeders before the buses they feed, decides which buses are heard and works out
 * the delays; `prepare` then sizes the buffers. For each block the caller runs `clear`, adds sound
 * into the `input` buffers and calls `process`, which takes each heard bus through chain, fader
 * and limiter and on to its targets. Levels sit in atomics, so `post` can change them while blocks
 * run; it refuses other edits to the buses, which need a new graph.
 */
#include "Core/Engine/Audio/MixBusGraph.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/AutomationCurve.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/TimelineAudioMixSettings.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Core/Models/Audio/AudioPostModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace oryn {

namespace {

/// How often automation is read inside a block; levels ramp in between.
constexpr int kRampFrames = 64;

// Negative values become 0. The caller's fallback decides what a value that is not finite means: 1
// for a bus's volume, 0 for a send.
float finiteGain(double value, double fallback)
{
    return float(std::isfinite(value) ? std::max(value, 0.0) : fallback);
}

} // namespace

/// Levels a rendering graph reads at each block; written by `post` from any thread.
struct LiveLevels {
    std::atomic<float> volume{1.0f};
    std::atomic<float> pan{0.0f};
    // Sized once, in the constructor: atomics can be neither copied nor moved, so this vector
    // cannot grow later.
    std::vector<std::atomic<float>> sends;
    explicit LiveLevels(size_t sendCount)
        : sends(sendCount)
    {
    }
};

// One bus as it runs. Nodes stand in feed order, so `output` and the send targets are node indices
// larger than the node's own, while `modelIndex` keeps the bus's place in the model.
struct MixBusGraph::Node {
    SubmixBus bus;
    int modelIndex = 0;
    std::vector<float> buf;
    std::vector<std::unique_ptr<AudioProcessor>> chain;
    std::unique_ptr<AudioProcessor> limiter;
    // Held by pointer because atomics cannot move, while nodes are moved into the graph's vector.
    std::unique_ptr<LiveLevels> live;
    std::optional<AutomationCurve> volumeLane, panLane;
    // Real gains are never negative, so −1 marks that no block has run since the graph was made or
    // reset.
    float lastGainL = -1, lastGainR = -1; ///< where the previous block's ramp ended
    AudioMeterTap* tap = nullptr;
    int output = -1; ///< node index, -1: the master
    // Which of the three buffers given to `process` takes the sound of a bus that ends in the
    // master: 1 for dialogue or narration, 2 for ambience alone, 0 for the rest.
    int masterClass = 0;
    struct Send {
        int target = 0;
        bool preFader = false;
    };
    std::vector<Send> sends; ///< levels in `live`, same order
    bool heard = true;
    /// Frames by which this bus's sound reaches the master later than the latest
    /// path's (limiters and chains that look ahead): it waits that long there.
    StereoDelay alignment;
};

namespace {

using BusEdges = std::vector<std::vector<int>>;

int busIndex(const QList<SubmixBus>& buses, const QString& id)
{
    for (qsizetype i = 0; i < buses.size(); ++i) {
        if (buses[i].id == id)
            return int(i);
    }
    return -1;
}

/// Edges in model indices: output first, then sends; `previous` holds them reversed.
void linkBuses(const QList<SubmixBus>& buses, BusEdges& next, BusEdges& previous)
{
    const qsizetype n = buses.size();
    const auto indexOf = [&](const QString& id) { return busIndex(buses, id); };
    for (qsizetype i = 0; i < n; ++i) {
        // An id no bus has gives no edge. A bus that is both output and send target gets two
        // edges; feedOrder counts and removes both, so the order still comes out.
        const auto link = [&](int target) {
            if (target < 0)
                return;
            next[size_t(i)].push_back(target);
            previous[size_t(target)].push_back(int(i));
        };
        if (buses[i].outputBusID)
            link(indexOf(*buses[i].outputBusID));
        for (const APSBusSend& send : buses[i].sends)
            link(indexOf(send.targetBusID));
    }
}

/// Kahn's order, stable in model order; `done` marks the buses placed, and a bus
/// left out is on a cycle or fed from one.
std::vector<int> feedOrder(const BusEdges& next, std::vector<bool>& done)
{
    const qsizetype n = qsizetype(next.size());
    std::vector<int> incoming(size_t(n), 0);
    for (const auto& targets : next) {
        for (int t : targets)
            ++incoming[size_t(t)];
    }
    std::vector<int> order;
    done.assign(size_t(n), false);
    // Sweeps until one places nothing. With buses [B, A] where A feeds B, the first sweep passes
    // over B and places A, the second places B, and the order is {1, 0}.
    for (bool progressed = true; progressed;) {
        progressed = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (done[size_t(i)] || incoming[size_t(i)] != 0)
                continue;
            done[size_t(i)] = true;
            order.push_back(int(i));
            for (int t : next[size_t(i)])
                --incoming[size_t(t)];
            progressed = true;
        }
    }
    return order;
}

/// The buses of a cycle, named, the first again at the end.
TimelineAudioMixError cycleError(const QList<SubmixBus>& buses, const std::vector<bool>& done, const BusEdges& previous)
{
    // Every bus left over is fed by another one left over: walking feeders
    // backwards must come round to a bus already seen.
    int at = 0;
    // Needs at least one bus that feedOrder left out; `make` calls this only then.
    while (done[size_t(at)])
        ++at;
    std::vector<int> walk;
    while (std::find(walk.begin(), walk.end(), at) == walk.end()) {
        walk.push_back(at);
        for (int p : previous[size_t(at)]) {
            if (!done[size_t(p)]) {
                at = p;
                break;
            }
        }
    }
    // The walk may start outside the cycle, so the part before the first repeated bus is dropped.
    // Take A → B → C → A with C also feeding D, and start at D: the walk is D, C, B, A and returns
    // to C. C, B, A remain, and reversing them gives the direction of flow: A, B, C, A.
    const auto first = std::find(walk.begin(), walk.end(), at);
    std::vector<int> cycle(first, walk.end());
    std::reverse(cycle.begin(), cycle.end());
    TimelineAudioMixError error;
    for (int i : cycle)
        error.busNames.append(buses[i].name.isEmpty() ? buses[i].id : buses[i].name);
    error.busNames.append(error.busNames.first());
    return error;
}

/// The buses `seed` holds and every one reached from them along `edges`.
std::vector<bool> closure(std::vector<bool> seed, const BusEdges& edges)
{
    const qsizetype n = qsizetype(edges.size());
    std::vector<int> stack;
    for (qsizetype i = 0; i < n; ++i) {
        if (seed[size_t(i)])
            stack.push_back(int(i));
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        for (int t : edges[size_t(i)]) {
            // `seed` doubles as the record of visited buses, so each is pushed at most once and
            // the walk ends even on a cycle.
            if (!seed[size_t(t)]) {
                seed[size_t(t)] = true;
                stack.push_back(t);
            }
        }
    }
    return seed;
}

/// What is heard: the stem's feeders alone, or the soloed buses and what they
/// feed and are fed by, the muted ones left out. `masterDirect` turns false when
/// a stem or a solo picks the buses heard; `stem` is the stem's bus, if any.
std::vector<bool> heardBuses(const QList<SubmixBus>& buses, const TimelineAudioMixSettings& settings,
                             const BusEdges& next, const BusEdges& previous, bool& masterDirect, int& stem)
{
    const qsizetype n = buses.size();
    const auto indexOf = [&](const QString& id) { return busIndex(buses, id); };
    std::vector<bool> heard(size_t(n), true);
    masterDirect = true;
    stem = -1;
    if (settings.onlyBusID) {
        // An id no bus has leaves the seed empty, and then no bus is heard. Solo and mute are not
        // looked at for a stem.
        stem = indexOf(*settings.onlyBusID);
        std::vector<bool> seed(size_t(n), false);
        if (stem >= 0)
            seed[size_t(stem)] = true;
        heard = closure(seed, previous);
        masterDirect = false;
    } else if (settings.hearsMonitoring()) {
        std::vector<bool> soloed(size_t(n), false);
        bool anySolo = false;
        for (qsizetype i = 0; i < n; ++i) {
            soloed[size_t(i)] = buses[i].soloed;
            anySolo = anySolo || buses[i].soloed;
        }
        if (anySolo) {
            // Both closures start from the soloed buses alone. With Dialogue and Music feeding
            // Main and Dialogue soloed, `up` is Dialogue and `down` is Dialogue and Main.
            // Following feeders from `down` instead would bring Music back through Main.
            const std::vector<bool> up = closure(soloed, previous);
            const std::vector<bool> down = closure(soloed, next);
            for (qsizetype i = 0; i < n; ++i)
                heard[size_t(i)] = up[size_t(i)] || down[size_t(i)];
            masterDirect = false;
        }
        // Done after solo, so mute wins over it. Only the muted bus itself is taken out: its
        // feeders stay heard and can still reach other buses through their sends.
        for (qsizetype i = 0; i < n; ++i) {
            if (buses[i].muted)
                heard[size_t(i)] = false;
        }
    }
    return heard;
}

} // namespace

MixBusGraph::MixBusGraph() = default;
MixBusGraph::~MixBusGraph() = default;
MixBusGraph::MixBusGraph(MixBusGraph&&) noexcept = default;
MixBusGraph& MixBusGraph::operator=(MixBusGraph&&) noexcept = default;

std::expected<MixBusGraph, TimelineAudioMixError>
MixBusGraph::make(const AudioPostModel& post, const TimelineAudioMixSettings& settings, double frameRate)
{
    const QList<SubmixBus>& buses = post.buses;
    const qsizetype n = buses.size();
    const auto indexOf = [&](const QString& id) { return busIndex(buses, id); };
    // Written as size_t(n), these would declare functions instead of vectors, hence the
    // static_cast.
    BusEdges next(static_cast<size_t>(n)), previous(static_cast<size_t>(n));
    linkBuses(buses, next, previous);
    std::vector<bool> done;
    const std::vector<int> order = feedOrder(next, done);
    if (qsizetype(order.size()) < n)
        return std::unexpected(cycleError(buses, done, previous));

    bool masterDirect = true;
    int stem = -1;
    const std::vector<bool> heard = heardBuses(buses, settings, next, previous, masterDirect, stem);

    MixBusGraph graph;
    graph.m_masterDirectHeard = masterDirect;
    // Converts 48 kHz samples to timeline frames for the automation lanes: at 30 fps it is
    // 0.000625, so sample 48000 is frame 30. A rate that is not usable counts as 30.
    graph.m_framesPerSample = (std::isfinite(frameRate) && frameRate > 0 ? frameRate : 30.0) / 48000.0;
    graph.m_lanesOf = post.automationLanes;
    // Translates model indices, which `next`, `heard` and `stem` use, into node indices. An order
    // of {1, 0} puts model bus 1 in node 0.
    std::vector<int> nodeOf(size_t(n), -1);
    for (size_t k = 0; k < order.size(); ++k)
        nodeOf[size_t(order[k])] = int(k);
    const AudioEffectRegistry& registry = AudioEffectRegistry::shared();
    for (int i : order) {
        const SubmixBus& bus = buses[i];
        Node node;
        node.bus = bus;
        node.modelIndex = i;
        node.heard = heard[size_t(i)];
        std::vector<float> sendLevels;
        // The stem's bus keeps neither output nor sends, so it ends in the master and its sound is
        // taken right there, before the buses it would feed.
        if (i != stem) {
            // An output id no bus has leads to the master. A send to such an id is dropped
            // together with its level, which keeps `sends` and `live->sends` in step.
            if (bus.outputBusID) {
                const int target = indexOf(*bus.outputBusID);
                node.output = target >= 0 ? nodeOf[size_t(target)] : -1;
            }
            for (const APSBusSend& send : bus.sends) {
                const int target = indexOf(send.targetBusID);
                if (target >= 0) {
                    node.sends.push_back({nodeOf[size_t(target)], send.preFader});
                    sendLevels.push_back(finiteGain(send.sendLevel, 0.0));
                }
            }
        }
        node.live = std::make_unique<LiveLevels>(sendLevels.size());
        node.live->volume = finiteGain(bus.volume, 1.0);
        node.live->pan = float(std::isfinite(bus.pan) ? std::clamp(bus.pan, -1.0, 1.0) : 0.0);
        for (size_t k = 0; k < sendLevels.size(); ++k)
            node.live->sends[k] = sendLevels[k];
        for (const Effect& effect : bus.chain) {
            auto made = registry.make(effect);
            if (made.processed)
                node.chain.push_back(std::move(made.processor));
        }
        if (bus.limiterEnabled)
            node.limiter = std::make_unique<TruePeakLimiter>(bus.limiterCeiling);
        const QList<AutomationLane> lanes = post.automationLanes.value(bus.id);
        node.volumeLane = AutomationCurve::of(lanes, AutomationParameter::volume);
        node.panLane = AutomationCurve::of(lanes, AutomationParameter::pan);
        graph.m_nodes.push_back(std::move(node));
    }
    graph.alignLatencies();
    // A bus takes the master class of the bus it ends in.
    for (auto it = graph.m_nodes.rbegin(); it != graph.m_nodes.rend(); ++it) {
        // Runs backwards because an output has a larger index and must have its class before its
        // feeders copy it. A dialogue bus feeding a bus without roles therefore gets class 0, not
        // 1.
        if (it->output >= 0)
            it->masterClass = graph.m_nodes[size_t(it->output)].masterClass;
        else if (it->bus.roles.contains(APSAudioRole::dialogue) || it->bus.roles.contains(APSAudioRole::narration))
            it->masterClass = 1;
        else if (!it->bus.roles.isEmpty()
                 && std::all_of(it->bus.roles.begin(), it->bus.roles.end(),
                                [](APSAudioRole r) { return r == APSAudioRole::ambience; }))
            it->masterClass = 2;
    }
    return graph;
}

// Gives a node index for `input`, `output` and `reaches`, or −1 when no bus gathers the role;
// `reaches` takes −1 as sound sent straight to the master.
int MixBusGraph::busForRole(std::optional<APSAudioRole> role, const QString& clipRole) const
{
    // The first bus in the mixer's own order that gathers the role.
    int best = -1;
    for (size_t k = 0; k < m_nodes.size(); ++k) {
        const SubmixBus& bus = m_nodes[k].bus;
        const bool gathers = (role && bus.roles.contains(*role))
            || std::any_of(bus.customRoles.begin(), bus.customRoles.end(),
                           [&](const QString& r) { return r.compare(clipRole, Qt::CaseInsensitive) == 0; });
        if (!gathers)
            continue;
        // Nodes stand in feed order, so the mixer's order has to be compared through `modelIndex`.
        if (best < 0 || m_nodes[k].modelIndex < m_nodes[size_t(best)].modelIndex)
            best = int(k);
    }
    return best;
}

bool MixBusGraph::reaches(int bus) const
{
    if (bus < 0)
        return m_masterDirectHeard;
    return m_nodes[size_t(bus)].heard;
}

std::vector<QString> MixBusGraph::order() const
{
    std::vector<QString> ids;
    for (const Node& node : m_nodes)
        ids.push_back(node.bus.id);
    return ids;
}

void MixBusGraph::alignLatencies()
{
    // How late each bus's sound is, in flow order: what feeds a bus arrives as late
    // as its latest feeder (feeders of one bus are not aligned among themselves),
    // then its chain and its limiter add theirs.
    const size_t n = m_nodes.size();
    std::vector<int> arriving(n, 0), beforeFader(n, 0), leaving(n, 0);
    // One pass is enough: every feeder has a smaller index, so `arriving[k]` is final when its
    // turn comes. The sums must follow the order of stages in `process`, where pre-fader sends
    // leave after the chain and the others after the limiter.
    for (size_t k = 0; k < n; ++k) {
        Node& node = m_nodes[k];
        int chain = 0;
        for (const auto& p : node.chain)
            chain += std::max(p->latencyFrames(), 0);
        beforeFader[k] = arriving[k] + chain;
        leaving[k] = beforeFader[k] + (node.limiter ? std::max(node.limiter->latencyFrames(), 0) : 0);
        for (const Node::Send& send : node.sends)
            arriving[size_t(send.target)] =
                std::max(arriving[size_t(send.target)], send.preFader ? beforeFader[k] : leaving[k]);
        if (node.output >= 0)
            arriving[size_t(node.output)] = std::max(arriving[size_t(node.output)], leaving[k]);
    }
    // At the master every path waits for the latest one; sound sent there straight
    // waits for all of it.
    m_latency = 0;
    // Suppose two heard buses end in the master, one leaving 340 frames late and one on time. The
    // latency is 340; the first then waits 0 frames, the second 340, and so does sound sent
    // straight to the master. A bus that feeds another bus gets no wait of its own.
    for (size_t k = 0; k < n; ++k)
        if (m_nodes[k].output < 0 && m_nodes[k].heard)
            m_latency = std::max(m_latency, leaving[k]);
    for (size_t k = 0; k < n; ++k)
        m_nodes[k].alignment.frames = m_nodes[k].output < 0 ? m_latency - leaving[k] : 0;
    for (StereoDelay& direct : m_directAlignment)
        direct.frames = m_latency;
}

int MixBusGraph::latencyFrames() const
{
    return m_latency;
}

void MixBusGraph::prepare(const AudioProcessSetup& setup)
{
    // Two values per stereo frame. The sizes set here are the limit for later calls: a `count`
    // above `maxBlockFrames` would run past the buffers.
    m_scratch.assign(size_t(setup.maxBlockFrames) * 2, 0.0f);
    for (StereoDelay& direct : m_directAlignment)
        direct.prepare();
    for (Node& node : m_nodes) {
        node.alignment.prepare();
        node.buf.assign(size_t(setup.maxBlockFrames) * 2, 0.0f);
        for (auto& p : node.chain)
            p->prepare(setup);
        if (node.limiter)
            node.limiter->prepare(setup);
    }
}

void MixBusGraph::reset()
{
    for (Node& node : m_nodes) {
        for (auto& p : node.chain)
            p->reset();
        if (node.limiter)
            node.limiter->reset();
        node.alignment.reset();
        // Makes the next block start at its own gains instead of ramping from those of the place
        // played before.
        node.lastGainL = node.lastGainR = -1;
    }
    for (StereoDelay& direct : m_directAlignment)
        direct.reset();
}

void MixBusGraph::clear(int count)
{
    // Needed before each block's sound is added: `process` leaves its result in these buffers, and
    // both voices and feeding buses add to what is there.
    for (Node& node : m_nodes)
        std::fill(node.buf.begin(), node.buf.begin() + qsizetype(count) * 2, 0.0f);
}

float* MixBusGraph::input(int bus)
{
    // The index is not checked, so −1 from busForRole must not come here. Calling `prepare` again
    // may move the buffer.
    return m_nodes[size_t(bus)].buf.data();
}

int MixBusGraph::size() const
{
    return int(m_nodes.size());
}

const float* MixBusGraph::output(int bus) const
{
    // After `process` the buffer holds the bus after fader and limiter, without the wait for the
    // master.
    const Node& node = m_nodes[size_t(bus)];
    return node.heard ? node.buf.data() : nullptr;
}

void MixBusGraph::attachTaps(MixMeterTaps& taps)
{
    // The node keeps the tap's address, so the taps must outlive the blocks this graph processes.
    for (Node& node : m_nodes)
        node.tap = &taps.bus(node.bus.id);
}

bool MixBusGraph::post(const AudioPostModel& post)
{
    if (post.buses.size() != qsizetype(m_nodes.size()))
        return false;
    // Everything but the levels must be as the graph was made.
    const auto sameShape = [](SubmixBus a, SubmixBus b) {
        // The arguments are copies, so the levels can be made equal and the plain comparison then
        // sees only the other settings. A different number of sends still counts as a difference.
        a.volume = b.volume;
        a.pan = b.pan;
        for (qsizetype k = 0; k < a.sends.size() && k < b.sends.size(); ++k)
            a.sends[k].sendLevel = b.sends[k].sendLevel;
        return a == b;
    };
    // All buses are checked before any level is stored, so a refused model leaves the playing
    // levels as they were.
    std::vector<const SubmixBus*> matched(m_nodes.size(), nullptr);
    for (size_t k = 0; k < m_nodes.size(); ++k) {
        const SubmixBus* next = post.bus(m_nodes[k].bus.id);
        if (!next || !sameShape(*next, m_nodes[k].bus)
            || post.automationLanes.value(next->id) != m_lanesOf.value(next->id))
            return false;
        matched[k] = next;
    }
    for (size_t k = 0; k < m_nodes.size(); ++k) {
        Node& node = m_nodes[k];
        const SubmixBus& next = *matched[k];
        node.live->volume.store(finiteGain(next.volume, 1.0), std::memory_order_relaxed);
        node.live->pan.store(float(std::isfinite(next.pan) ? std::clamp(next.pan, -1.0, 1.0) : 0.0),
                             std::memory_order_relaxed);
        // Sends to buses the graph knows, in the model's order, as made.
        size_t slot = 0;
        // Skips the same sends `make` dropped, so the slots line up: for sends to Reverb, an
        // unknown bus and Delay, slot 0 is Reverb and slot 1 is Delay. A stem's bus was made with
        // no slots, and the size test passes over its sends.
        for (const APSBusSend& send : next.sends) {
            if (!post.bus(send.targetBusID) || slot >= node.live->sends.size())
                continue;
            node.live->sends[slot++].store(finiteGain(send.sendLevel, 0.0), std::memory_order_relaxed);
        }
    }
    return true;
}

void MixBusGraph::process(qint64 start, int count, float* const masters[3])
{
    const int values = count * 2;
    const auto addInto = [&](float* target, const float* from, float level) {
        for (int i = 0; i < values; ++i)
            target[i] += from[i] * level;
    };
    // Turns down only the side away from the pan: 0.25 gives 0.75 left and 1 right, and the centre
    // leaves both at 1.
    const auto balance = [](float pan, float& l, float& r) {
        l = pan > 0 ? 1 - pan : 1;
        r = pan < 0 ? 1 + pan : 1;
    };
    // Must come before the buses are added: at this point the masters hold only sound sent there
    // straight, and a later delay would hold the buses back too.
    if (m_latency > 0)
        for (int c = 0; c < 3; ++c)
            m_directAlignment[size_t(c)].process(masters[c], count);
    // Feed order matters here: when a bus's turn comes, its feeders have already added their sound
    // to its buffer for this block.
    for (Node& node : m_nodes) {
        if (!node.heard)
            continue;
        float* buf = node.buf.data();
        for (auto& p : node.chain)
            p->process(buf, count);
        // These sends take the sound after the chain but before the fader, so the bus's volume and
        // pan do not change them.
        for (size_t k = 0; k < node.sends.size(); ++k) {
            const Node::Send& send = node.sends[k];
            if (send.preFader && m_nodes[size_t(send.target)].heard)
                addInto(m_nodes[size_t(send.target)].buf.data(), buf,
                        node.live->sends[k].load(std::memory_order_relaxed));
        }
        // Fader and pan, with automation followed every kRampFrames and ramped in
        // between (a posted level ramps the same way).
        const float volume = node.live->volume.load(std::memory_order_relaxed);
        const float pan = node.live->pan.load(std::memory_order_relaxed);
        // The volume lane scales the fader, so 0.5 with a lane at 0.8 gives 0.4, whereas the pan
        // lane replaces the posted pan.
        const auto gainsAt = [&](qint64 sample, float& l, float& r) {
            const double frame = double(sample) * m_framesPerSample;
            const float v = volume * (node.volumeLane ? float(std::max(node.volumeLane->at(frame), 0.0)) : 1.0f);
            const float p = node.panLane ? float(std::clamp(node.panLane->at(frame), -1.0, 1.0)) : pan;
            balance(p, l, r);
            l *= v;
            r *= v;
        };
        // The first block starts at the gains of its first sample, without a fade from a made-up
        // level.
        if (node.lastGainL < 0)
            gainsAt(start, node.lastGainL, node.lastGainR);
        // A block of 100 frames is ramped in pieces of 64 and 36. `volume` and `pan` were loaded
        // once for the block, so without automation a posted change is complete after the first
        // piece.
        for (int from = 0; from < count; from += kRampFrames) {
            const int n = std::min(kRampFrames, count - from);
            float endL = 0, endR = 0;
            gainsAt(start + from + n, endL, endR);
            const float beginL = node.lastGainL, beginR = node.lastGainR;
            float* at = buf + 2 * from;
            if (beginL == endL && beginR == endR) {
                for (int i = 0; i < n; ++i) {
                    at[2 * i] *= endL;
                    at[2 * i + 1] *= endR;
                }
            } else {
                const float step = 1.0f / float(n);
                for (int i = 0; i < n; ++i) {
                    // Runs from 1/n to exactly 1, so the last frame has the end gain and the next
                    // piece carries on from it without a step.
                    const float x = float(i + 1) * step;
                    at[2 * i] *= beginL + (endL - beginL) * x;
                    at[2 * i + 1] *= beginR + (endR - beginR) * x;
                }
            }
            node.lastGainL = endL;
            node.lastGainR = endR;
        }
        if (node.limiter)
            node.limiter->process(buf, count);
        if (node.tap)
            node.tap->write(buf, count, 2, 48000);
        // Runs after the limiter, so these sends carry the limited sound, as `leaving` in
        // alignLatencies assumes.
        for (size_t k = 0; k < node.sends.size(); ++k) {
            const Node::Send& send = node.sends[k];
            if (!send.preFader && m_nodes[size_t(send.target)].heard)
                addInto(m_nodes[size_t(send.target)].buf.data(), buf,
                        node.live->sends[k].load(std::memory_order_relaxed));
        }
        if (node.output >= 0) {
            if (m_nodes[size_t(node.output)].heard)
                addInto(m_nodes[size_t(node.output)].buf.data(), buf, 1.0f);
        } else if (node.alignment.frames > 0) {
            // The delay works on a copy because `output` hands out `buf`, which has to stay
            // undelayed.
            std::copy(buf, buf + values, m_scratch.begin());
            node.alignment.process(m_scratch.data(), count);
            addInto(masters[node.masterClass], m_scratch.data(), 1.0f);
        } else {
            addInto(masters[node.masterClass], buf, 1.0f);
        }
    }
}

} // namespace oryn
