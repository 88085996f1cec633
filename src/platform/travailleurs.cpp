// Worker processes: fork, wait and the files without a name, POSIX only.
#include "platform/travailleurs.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#include <sys/prctl.h>
#endif

#include "platform/trace.h"

namespace vorn {

int CoeursEnLigne() {
#if defined(__linux__)
  // Those this process may run on, as nproc counts them: a job of a cluster
  // is often given fewer than the machine has.
  cpu_set_t permis;
  CPU_ZERO(&permis);
  if (::sched_getaffinity(0, sizeof permis, &permis) == 0 && CPU_COUNT(&permis) >= 1) return CPU_COUNT(&permis);
#endif
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n >= 1 ? static_cast<int>(n) : 1;
}

int FichierSansNom(const std::string& repertoire) {
  std::string modele = (repertoire.empty() ? std::string(".") : repertoire) + "/.vorn-lot-XXXXXX";
  std::vector<char> nom(modele.begin(), modele.end());
  nom.push_back('\0');
  const int d = ::mkostemp(nom.data(), O_CLOEXEC);
  if (d < 0) return -1;
  ::unlink(nom.data());
  return d;
}

pid_t LanceTravailleur(int sortie, int erreurs, int trace) {
#if defined(__EMSCRIPTEN__)
  (void)sortie;
  (void)erreurs;
  (void)trace;
  return -1;
#else
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) std::_Exit(1);  // this process ended before the call
#endif
  // The trace file is this process's.
  if (trace < 0 || !TraceVers(trace)) FermeTrace();
  if (::dup2(sortie, STDOUT_FILENO) < 0 || ::dup2(erreurs, STDERR_FILENO) < 0) std::_Exit(1);
  return 0;
#endif
}

bool AttendsTravailleur(FinTravailleur& fin) {
  int statut = 0;
  pid_t pid = -1;
  do {
    pid = ::waitpid(-1, &statut, 0);
  } while (pid < 0 && errno == EINTR);
  if (pid < 0) return false;
  fin = FinTravailleur{};
  fin.pid = pid;
  if (WIFSIGNALED(statut)) {
    fin.signal = WTERMSIG(statut);
  } else {
    fin.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : 1;
  }
  return true;
}

void ArreteTravailleur(pid_t pid) {
  if (pid > 0) ::kill(pid, SIGKILL);
}

bool LisDepuisLeDebut(int descripteur, const std::function<void(const char*, std::size_t)>& morceau) {
  std::vector<char> tampon(1 << 20);
  off_t position = 0;
  for (;;) {
    const ssize_t n = ::pread(descripteur, tampon.data(), tampon.size(), position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    morceau(tampon.data(), static_cast<std::size_t>(n));
    position += n;
  }
}

}  // namespace vorn
