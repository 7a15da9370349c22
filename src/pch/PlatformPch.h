#pragma once
// Precompiled for oryn_platform: what the core libraries share, plus the OpenCV
// modules that only the platform layer uses.
#include "pch/CorePch.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/tracking.hpp>
