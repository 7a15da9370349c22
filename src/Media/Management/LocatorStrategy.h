#pragma once

namespace oryn {

/// How the media locator found a candidate, strongest first.
enum class LocatorStrategy { exactPath, fingerprint, fileName, fuzzyName };

} // namespace oryn
