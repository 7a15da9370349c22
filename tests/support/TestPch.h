#pragma once
#include "pch/CorePch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
