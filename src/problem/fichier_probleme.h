// Problem files: one fixed record, the image on disk of the stored fields of
// LeProbleme (vorn2: 4808 bytes, ".pb2"; vorn1: 3766 bytes, ".pb1"). Nothing in
// the record tells its kind or version; its size is the one check of kind.
//
// Loading goes in three stages, each refusing bad input with a status and
// changing nothing:
//   DecodeProbleme        bytes -> the stored fields of a scratch Probleme, after
//                         checking the size, every count and code, every Boolean
//                         byte, every text length and every real (finite);
//   AppliqueEnregistrement compiles every stored text over the program's
//                         variables, and only when all compile replaces the
//                         fields of LeProbleme (and Etat) that the file holds;
//   LitFichierProbleme    both, from a file.
// Saving (EcritFichierProbleme) writes a temporary file beside the target and
// renames it over the target, so a failed write leaves the old file whole;
// SIGINT, SIGTERM or SIGHUP during the write remove the temporary file, and
// one left by a save that was killed is removed by the next save of that file
// (base/temporaire.h).
// Files are opened without blocking: a named pipe, a device or a directory
// named like a problem file is a file that cannot be opened.
//
// Paths are host paths (UTF-8); callers build them from RepertoireProblemes,
// the name and ExtensionProbleme.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "problem/probleme.h"

namespace vorn {

constexpr std::size_t TailleEnregistrement = Ordre == 2 ? 4808 : 3766;
constexpr const char* ExtensionProbleme = Ordre == 2 ? ".pb2" : ".pb1";

using OctetsProbleme = std::array<std::uint8_t, TailleEnregistrement>;

enum class StatutProbleme {
  Correct,
  FichierAbsent,        // the file cannot be opened for reading
  TailleIncorrecte,     // not exactly one record
  CompteHorsLimites,    // NbConditions, NbParametres, NbCourbes or NbMasses out of range
  CodeHorsLimites,      // Methode, Vue, ModeTrace or a StyleCourbe out of range
  BooleenIncorrect,     // a Boolean byte other than 0 or 1
  ChaineTropLongue,     // a text length beyond its field
  ReelNonFini,          // an infinity or a NaN
  FormuleIncorrecte,    // a stored text that does not compile
  NomIllegal,           // the file cannot be created
  EcritureEchouee,      // writing or replacing the file failed
};

// The French message of a status, for a "Helas..." box (code page 437).
Chaine MessageProbleme(StatutProbleme statut);

// The record of p: its stored fields at their offsets, the Y texts and styles
// for curves 1..NbCourbes only, every other byte 0.
OctetsProbleme EncodeProbleme(const Probleme& p);

// Checks octets and, when they form a valid record, writes its stored fields
// into lu (the other fields of lu are left as they are). On any other status lu
// is unchanged.
StatutProbleme DecodeProbleme(std::span<const std::uint8_t> octets, Probleme& lu);

// Replaces the stored fields of LeProbleme with those of lu (a record decoded
// by DecodeProbleme), as loading a file does: every text compiled into its
// formula, Etat and ConditionsInitiales from the stored initial values,
// ReseauPas[1] := Pas and NbPas := 1, the display names of the codes (styles in
// lower case: "trait continu", "points", "croix", "ronds"), EchellesAuto false,
// the curves beyond NbCourbes and the sources beyond NbMasses untouched, and
// every min/max pair put in order, equal perspective bounds widened (the
// upper one becomes the lower one + 10). When a text does not compile, returns
// FormuleIncorrecte and changes nothing. The error regime and any pending
// error code are as they were on entry.
StatutProbleme AppliqueEnregistrement(const Probleme& lu);

// Reads, decodes and applies the problem file at chemin. On any status but
// Correct, LeProbleme is unchanged.
StatutProbleme LitFichierProbleme(const std::string& chemin);

// Writes the record of p to chemin (created or replaced without asking),
// through a temporary file in the same directory renamed over it.
StatutProbleme EcritFichierProbleme(const std::string& chemin, const Probleme& p);

// The record of the problem as it was last loaded or saved (LitFichierProbleme
// and EcritFichierProbleme note it when they succeed) or given its start
// values (the caller notes it): whether LeProbleme still matches it tells
// whether anything the user typed would be lost. Before any note nothing
// counts as changed.
void NoteProblemeEnregistre();
bool ProblemeModifie();

}  // namespace vorn
