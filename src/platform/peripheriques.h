// The platform's own end of the devices (plateforme.h declares the seam).
#pragma once

namespace vorn {

// Closes the printer and serial sinks and drops an unfinished virtual job.
// Called by InitPlateforme and TermineProgramme.
void FermePeripheriques();

}  // namespace vorn
