#pragma once
// Precompiled for oryn_ui: everything core has, plus the widget headers most views use.
#include "pch/CorePch.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
