// PNG files written row by row, with no library: the screen snapshots and the
// printer's PNG pages of every build (the browser's too) come out of this one
// writer, so that the same picture gives the same bytes everywhere.
//
// 8-bit palette or 8-bit RGB, no interlace, filter "none" on every row, one
// optional pHYs chunk. The image data is one zlib stream of fixed-code
// deflate blocks (LZ77 over a 32 KiB window, greedy matches of 3 to 258
// bytes), cut into IDAT chunks of at most 64 KiB. Only the current block's
// input is held: a tall image never sits whole in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class EcrivainPng {
 public:
  // Each piece of the file goes to `sortie`, in order; a false answer stops
  // the writer (every later call then fails).
  using Sortie = std::function<bool(std::string_view)>;
  explicit EcrivainPng(Sortie sortie);
  ~EcrivainPng();
  EcrivainPng(const EcrivainPng&) = delete;
  EcrivainPng& operator=(const EcrivainPng&) = delete;

  // The header: an image of palette indices (`palette` holds 0xRRGGBB, 1 to
  // 256 colours) or, with an empty palette, of RGB triplets; pHYs carries
  // (aspect_x, aspect_y) pixels per unit when both are positive. False for a
  // size of 0 or beyond 2^31 - 1, or a palette of more than 256 colours.
  bool Debut(int largeur, int hauteur, const std::vector<std::uint32_t>& palette, std::uint32_t aspect_x = 0,
             std::uint32_t aspect_y = 0);
  // One row: largeur indices, or 3 * largeur bytes R, G, B.
  bool Ligne(const std::uint8_t* octets);
  // After the last row: the end of the data and the file. False when a row
  // is missing or the output failed.
  bool Fin();

 private:
  struct Compression;
  bool chunk(const char type[4], std::string_view donnees);
  bool vide_idat(bool tout);

  Sortie sortie_;
  bool ok_ = true;
  int largeur_ = 0;
  int hauteur_ = 0;
  int lignes_ = 0;
  std::size_t octets_ligne_ = 0;
  std::unique_ptr<Compression> compression_;
  std::string idat_;
};

// CRC-32 of PNG chunks and zlib's Adler-32, for the tests and the writer.
std::uint32_t Crc32(std::string_view octets, std::uint32_t crc = 0);
std::uint32_t Adler32(std::string_view octets, std::uint32_t adler = 1);

}  // namespace vorn
