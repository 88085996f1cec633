// Worker processes: copies of the program (fork) that compute a share of a
// batch run while this process waits, each writing its standard output and
// error into files of its own that this process reads back once it is done.
// Processes and not threads, because the program's state is global.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace vorn {

// The processors online that this process may run on (as nproc counts
// them), at least 1.
int CoeursEnLigne();

// A file without a name, open for reading and writing: created in
// `repertoire` and removed at once, so that it vanishes with its last
// descriptor however the program ends. -1 when it cannot be created.
int FichierSansNom(const std::string& repertoire);

// Starts a worker: a copy of this process whose standard output and error
// are the files `sortie` and `erreurs`, whose trace goes to the file `trace`
// (-1: it writes none) and which is killed when this process ends (on
// Linux). Returns 0 in the worker, its process id here, -1 when no process
// can be made (always in the browser).
pid_t LanceTravailleur(int sortie, int erreurs, int trace);

// How a worker ended: the exit status, or the signal that killed it.
struct FinTravailleur {
  pid_t pid = -1;
  int code = 0;
  int signal = 0;  // 0: it exited with `code`
};

// Waits for the end of one of the workers; false when none is left.
bool AttendsTravailleur(FinTravailleur& fin);

// Kills a worker at once (SIGKILL); its end is still to be waited for.
void ArreteTravailleur(pid_t pid);

// The whole of a file written through `descripteur`, from its start, in
// pieces given to `morceau`; false on a read error.
bool LisDepuisLeDebut(int descripteur, const std::function<void(const char*, std::size_t)>& morceau);

}  // namespace vorn
