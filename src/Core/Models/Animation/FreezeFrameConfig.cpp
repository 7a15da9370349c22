#include "Core/Models/Animation/FreezeFrameConfig.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

constexpr auto recordFields(std::type_identity<FreezeFrameConfig>)
{
    using C = FreezeFrameConfig;
    return std::tuple{field("source", &C::source),
                      field("insertPosition", &C::insertPosition),
                      field("durationSeconds", &C::durationSeconds),
                      field("dissolveInSeconds", &C::dissolveInSeconds),
                      field("dissolveOutSeconds", &C::dissolveOutSeconds),
                      field("addZoomEffect", &C::addZoomEffect),
                      field("zoomAmount", &C::zoomAmount),
                      field("detectedBestFrameSeconds", &C::detectedBestFrameSeconds),
                      field("detectedBestFrameScore", &C::detectedBestFrameScore)};
}

Json FreezeFrameConfig::toJson() const
{
    // A number that is not finite is written as its default; a detected frame
    // that is not finite is left out.
    const FreezeFrameConfig defaults;
    FreezeFrameConfig finite = *this;
    for (double FreezeFrameConfig::*number :
         {&FreezeFrameConfig::durationSeconds, &FreezeFrameConfig::dissolveInSeconds,
          &FreezeFrameConfig::dissolveOutSeconds, &FreezeFrameConfig::zoomAmount})
        if (!std::isfinite(finite.*number))
            finite.*number = defaults.*number;
    for (std::optional<double> FreezeFrameConfig::*detected :
         {&FreezeFrameConfig::detectedBestFrameSeconds, &FreezeFrameConfig::detectedBestFrameScore})
        if (finite.*detected && !std::isfinite(*(finite.*detected)))
            (finite.*detected).reset();
    return RecordJson::write(finite);
}

std::optional<FreezeFrameConfig> FreezeFrameConfig::fromJson(const Json& j)
{
    // A detected frame may be absent, but a null one is refused as any other
    // value of the wrong kind.
    for (const char* key : {"detectedBestFrameSeconds", "detectedBestFrameScore"})
        if (j.is_object())
            if (const auto it = j.find(key); it != j.end() && it->is_null())
                return std::nullopt;
    FreezeFrameConfig c;
    if (!RecordJson::read(j, c))
        return std::nullopt;
    for (double number : {c.durationSeconds, c.dissolveInSeconds, c.dissolveOutSeconds, c.zoomAmount})
        if (!std::isfinite(number))
            return std::nullopt;
    return c;
}

} // namespace oryn
