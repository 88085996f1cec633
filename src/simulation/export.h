// The numbers of a run, out: every computed point as one line of a CSV file
// (RFC 4180: comma-separated, "." as decimal point, CR LF line ends, texts
// quoted when they hold a comma, a quote or a line end).
//
// Columns: trajectoire (1.. in the run order), parametres, conditions, pas (the
// set indices), t, the state (x, y, z, then u, v, w in vorn2), X and Y1..Yn (the
// plotted quantities, n the number of curves of the first trajectory). Reals
// have 19 significant digits; a value that is not a number is written "nan". A
// curve added later is not exported; a curve removed later leaves its cells
// empty.
//
// Rows go through a large buffer, so that a long run pays for the formatting
// of its numbers and little else. A file is written beside its target under a
// temporary name and renamed over it when the export is closed, so that an
// older file of that name is whole until the new one is complete; "-" writes
// to standard output instead.
//
// Call order: OuvreExport once, then ExportePoint for every computed point
// (DebutTrajectoireExport before the first point of each trajectory), then
// FermeExport. Between OuvreExport and FermeExport ExportActif() is true.
#pragma once

#include <cstddef>
#include <string>

#include "simulation/integrateurs.h"

namespace vorn {

// Opens the export to `chemin` (UTF-8; "-": standard output). The header,
// naming the plotted quantities, is written before the first trajectory. False, with a French reason in `erreur`, when the file cannot be
// created; nothing is then open.
bool OuvreExport(const std::string& chemin, std::string& erreur);

// Opens the export to the open descriptor `descripteur`, which the caller
// keeps (a worker process of a batch run writes its rows there).
void OuvreExportVers(int descripteur);

bool ExportActif();

// The header now, unless it is written (a batch run writes it before its
// first trajectory, so that a part of a network with no trajectory has it).
void EcritEnteteExport();
// No header: the rows follow those of another part (the parts of a network
// after the first, the worker processes of a batch run).
void SansEnteteExport();
// Bytes written as they are (rows that another process formatted).
void ExporteOctets(const char* octets, std::size_t taille);

// Starts trajectory number `numero` of set (ip, ic, is).
void DebutTrajectoireExport(int numero, int ip, int ic, int is);

// One row for state `etat`: the plotted quantities are evaluated with the
// current parameters (in the recording regime; a failing quantity gives an
// empty cell and leaves the error service as it was).
void ExportePoint(const Vecteur& etat);

// The same for the points of a run: ExportePointDemarrage for the starting
// points of the predictor-corrector (the integrators' plotting hook),
// ExportePas after each step. The last starting point is the state the
// starting step ends on: it is exported once.
void ExportePointDemarrage(const Vecteur& etat);
void ExportePas(const Vecteur& etat);

// Writes out what is buffered, closes the file and renames it over its
// target. False, with the reason in `erreur`, when a write failed: the
// temporary file is then removed and an older target is left as it was.
// Harmless when nothing is open.
bool FermeExport(std::string& erreur);

}  // namespace vorn
