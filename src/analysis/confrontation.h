// Measured points over the drawing ("Confrontation experience"): a data file
// of the data directory (RepertoireAscii) is read and each of its points drawn
// as a cross in the world coordinates of the plot. The reader itself is
// donnees_experience.h.
#pragma once

namespace vorn {

// Asks the directory of the data files until one is found (an empty answer
// is the current directory; a "/" is appended to any other answer lacking
// one) and stores it in RepertoireAscii.
void RepertoireDonnees();

// Lists the data files, reads the chosen one and, when it holds two points or
// more, draws a cross at every point that is a pair of numbers, in logical
// colour 7; the drawing colour is logical colour 14 afterwards. A missing or
// unreadable file shows a "Helas..." box.
void ConfronteExperience();

}  // namespace vorn
