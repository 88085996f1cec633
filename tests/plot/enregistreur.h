// A pen that records the orders of a frame plan (plane or perspective), for
// the frame tests.
#pragma once

#include <cstddef>
#include <vector>

#include "plot/plan_repere.h"

namespace vorn::essais {

struct Ordre {
  char nature;  // 'D'eplace, 'T'race, 'P'oint, 'E'cris
  Extended x, y;
  Chaine texte;
};

class Enregistreur : public CrayonRepere {
 public:
  std::vector<Ordre> ordres;
  void Deplace(Extended x, Extended y) override { ordres.push_back({'D', x, y, {}}); }
  void Trace(Extended x, Extended y) override { ordres.push_back({'T', x, y, {}}); }
  void Point(Extended x, Extended y) override { ordres.push_back({'P', x, y, {}}); }
  // A text is recorded at the pen, the point of the order before it.
  void Ecris(const Chaine& t) override {
    const Ordre& dernier = ordres.back();
    ordres.push_back({'E', dernier.x, dernier.y, t});
  }
  std::vector<Ordre> textes() const {
    std::vector<Ordre> r;
    for (const auto& o : ordres)
      if (o.nature == 'E') r.push_back(o);
    return r;
  }
  std::vector<Chaine> chaines() const {
    std::vector<Chaine> r;
    for (const auto& o : textes()) r.push_back(o.texte);
    return r;
  }
  std::size_t compte(char nature) const {
    std::size_t n = 0;
    for (const auto& o : ordres) n += o.nature == nature;
    return n;
  }
};

}  // namespace vorn::essais
