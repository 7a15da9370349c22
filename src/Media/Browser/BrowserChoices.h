#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The browser's smart collections, in menu order; persisted by raw value.
enum class SmartCollectionFilter { all, favorites, highQuality, unrated, rejected, video, audio };

/// The browser's sort keys, in menu order; persisted by raw value.
enum class BrowserSortKey { name, duration, type, rating, date };

/// The symbol of a smart collection in its menu.
const char* symbolOf(SmartCollectionFilter filter);

template <>
struct EnumTraits<SmartCollectionFilter> {
    static constexpr std::array<EnumCase<SmartCollectionFilter>, 7> cases{{
        {SmartCollectionFilter::all, "All"},
        {SmartCollectionFilter::favorites, "Favorites"},
        {SmartCollectionFilter::highQuality, "High Quality"},
        {SmartCollectionFilter::unrated, "Unrated"},
        {SmartCollectionFilter::rejected, "Rejected"},
        {SmartCollectionFilter::video, "Video"},
        {SmartCollectionFilter::audio, "Audio"},
    }};
};

template <>
struct EnumTraits<BrowserSortKey> {
    static constexpr std::array<EnumCase<BrowserSortKey>, 5> cases{{
        {BrowserSortKey::name, "Name"},
        {BrowserSortKey::duration, "Duration"},
        {BrowserSortKey::type, "Type"},
        {BrowserSortKey::rating, "Rating"},
        {BrowserSortKey::date, "Date Added"},
    }};
};

} // namespace oryn
