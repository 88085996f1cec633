// The frame the backends present: a view of the graphics library's framebuffer.
#include "platform/plateforme.h"

namespace vorn {

VueEcran EcranCourant() { return VueEcran{}; }

}  // namespace vorn
