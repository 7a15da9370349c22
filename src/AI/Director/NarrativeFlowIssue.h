/*
 * Describes one story flow problem as a plain comparable value, and gives the text name of each
 * problem type through EnumTraits.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>
#include <QUuid>

#include <array>

namespace oryn {

/// A problem of story flow over a stretch of the timeline.
struct NarrativeFlowIssue {
    enum class FlowIssueType { outOfOrder, tooBrief, tooLong, abruptShift, redundant };

    QUuid id;
    FlowIssueType type = FlowIssueType::outOfOrder;
    // For an abrupt shift the stretch runs from the end of one shot to the start of the next, so
    // it is empty when they touch.
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    QString description;
    QString suggestion;

    bool operator==(const NarrativeFlowIssue&) const = default;
};

template <>
struct EnumTraits<NarrativeFlowIssue::FlowIssueType> {
    // The array length is fixed, so a new type needs both a row and a larger count.
    static constexpr std::array<EnumCase<NarrativeFlowIssue::FlowIssueType>, 5> cases{{
        {NarrativeFlowIssue::FlowIssueType::outOfOrder, "Out of Order"},
        {NarrativeFlowIssue::FlowIssueType::tooBrief, "Too Brief"},
        {NarrativeFlowIssue::FlowIssueType::tooLong, "Too Long"},
        {NarrativeFlowIssue::FlowIssueType::abruptShift, "Abrupt Shift"},
        {NarrativeFlowIssue::FlowIssueType::redundant, "Redundant"},
    }};
};

} // namespace oryn
