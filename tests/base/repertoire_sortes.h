// A scratch directory of the base folder's tests, with one path of each kind:
// a regular file, a named pipe, a directory and a symbolic link.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorn::essais {

namespace fs = std::filesystem;

class RepertoireDeChaqueSorte : public ::testing::Test {
 protected:
  void SetUp() override {
    repertoire_ = fs::temp_directory_path() / ("vorn_base_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(repertoire_);
    fs::create_directories(repertoire_);
    std::ofstream(chemin("fichier")) << "abc\ndef\n";
    ::mkfifo(chemin("tube").c_str(), 0644);
    fs::create_directory(repertoire_ / "dossier");
    fs::create_symlink(repertoire_ / "fichier", repertoire_ / "lien");
  }
  void TearDown() override { fs::remove_all(repertoire_); }

  std::string chemin(const std::string& nom) const { return (repertoire_ / nom).string(); }

  // The names in the scratch directory.
  std::vector<std::string> noms() const {
    std::vector<std::string> resultat;
    for (const fs::directory_entry& e : fs::directory_iterator(repertoire_)) resultat.push_back(e.path().filename());
    std::sort(resultat.begin(), resultat.end());
    return resultat;
  }

  fs::path repertoire_;
};

}  // namespace vorn::essais
