// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seven typed inputs as one column of a Qt Test table.

#include "model/inputs.h"

#include <QMetaType>

Q_DECLARE_METATYPE(zephran::TypedInputs)
