// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel.h"

namespace zephran::vessel {

VesselResult runVessel(const VesselCase&) {
    VesselResult r;
    r.status = VesselStatus::Failed;
    r.message = "the vessel model is not built yet";
    return r;
}

} // namespace zephran::vessel
