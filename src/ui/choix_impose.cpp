// The repeated menu run of the menus without escape.
#include "ui/choix_impose.h"

#include "platform/plateforme.h"

namespace vorn {

int ChoixMenuImpose(Menu& menu) {
  int choix = ChoixMenu(menu);
  while (choix == 0) {
    AttendsEntree();
    choix = ChoixMenu(menu);
  }
  return choix;
}

}  // namespace vorn
