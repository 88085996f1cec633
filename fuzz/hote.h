// What every fuzz target shares: an error host that keeps the console lines
// and turns the program's end into an exception, so that a fatal path ends
// one input and the next starts from a clean state; and a failure that stops
// the fuzzer with a message (an abort: libFuzzer saves the input).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "errors/erreurs.h"

namespace vorn::fuzz {

struct Fin {
  int code;
};

inline std::vector<Chaine>& lignes() {
  static std::vector<Chaine> l;
  return l;
}

// InitErreurs, then the capturing host.
inline void InstalleHote() {
  InitErreurs();
  HoteErreurs h;
  h.EcrisLigneConsole = [](const Chaine& ligne) { lignes().push_back(ligne); };
  h.TermineProgramme = [](int code) { throw Fin{code}; };
  InstalleHoteErreurs(h);
  lignes().clear();
}

// A value chosen by one input byte: zeros, units, the edges of the ±1E100
// range, the domains of the functions, and what a corrupted state may hold;
// otherwise (k - 128) / 7.
inline Extended ValeurParticuliere(std::uint8_t k) {
  static const Extended particuliers[] = {0,      -0.0L,    1,      -1,     0.5L,   2,      3,       10,
                                          1E-100L, 1E-50L,  1E49L,  -1E49L, 1E50L,  1E99L,  -1E99L,  1E100L,
                                          2E100L,  0.7L,    -0.7L,  15,     16,     230.25L, 231,    1.5707963L,
                                          3.14159265358979323846L, 1E-4000L, 1E4000L, NAN, INFINITY, -INFINITY};
  constexpr std::size_t n = sizeof particuliers / sizeof particuliers[0];
  if (k < n) return particuliers[k];
  return (static_cast<Extended>(k) - 128) / 7;
}

// Stops the fuzzer on a broken property.
[[noreturn]] inline void Echec(const std::string& quoi) {
  std::fprintf(stderr, "fuzz: %s\n", quoi.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Verifie(bool condition, const std::string& quoi) {
  if (!condition) Echec(quoi);
}

// Reads the input from the front, byte by byte; 0 once it is used up.
class Lecteur {
 public:
  Lecteur(const std::uint8_t* octets, std::size_t taille) : octets_(octets), taille_(taille) {}
  std::uint8_t octet() { return position_ < taille_ ? octets_[position_++] : 0; }
  std::string reste() {
    std::string s(reinterpret_cast<const char*>(octets_ + position_), taille_ - position_);
    position_ = taille_;
    return s;
  }

 private:
  const std::uint8_t* octets_;
  std::size_t taille_;
  std::size_t position_ = 0;
};

}  // namespace vorn::fuzz
