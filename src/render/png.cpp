// The PNG writer: chunks, and a deflate compressor of fixed-code blocks.
#include "render/png.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vorn {

namespace {

// Entry n is what the CRC register becomes after byte n has been shifted out, low bit first, so
// that Crc32 takes a whole byte per step. Entry 128 reaches 1 after seven shifts, and the eighth
// turns it into the polynomial 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> table_crc = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

// High byte first, the order of PNG's numbers and of the Adler-32 that ends the zlib stream; ecris
// packs deflate's bits the other way, low bits first.
void ajoute_mot(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v >> 24);
  s += static_cast<char>(v >> 16);
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}

// Deflate's lengths 3..258 and distances 1..32768: base value and extra bits
// of each code.
constexpr std::array<std::uint16_t, 29> base_longueur = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> extra_longueur = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> base_distance = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                         1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> extra_distance = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

}  // namespace

// The inversions on entry and exit cancel between calls, so passing the result for one piece as
// `crc` for the next gives the CRC of both joined; empty input gives `crc` back.
std::uint32_t Crc32(std::string_view octets, std::uint32_t crc) {
  std::uint32_t c = ~crc;
  for (const char o : octets) c = table_crc[(c ^ static_cast<std::uint8_t>(o)) & 0xFF] ^ (c >> 8);
  return ~c;
}

// `a` is 1 plus the sum of the bytes and `b` the sum of the successive values of `a`: for the
// single byte 97 both are 98, giving 0x00620062. Passing an earlier result as `adler` carries on
// from it.
std::uint32_t Adler32(std::string_view octets, std::uint32_t adler) {
  constexpr std::uint32_t modulo = 65521;
  std::uint32_t a = adler & 0xFFFF;
  std::uint32_t b = adler >> 16;
  std::size_t i = 0;
  while (i < octets.size()) {
    // 5552 bytes at most between two reductions keep b within 32 bits.
    const std::size_t fin = std::min(octets.size(), i + 5552);
    for (; i < fin; ++i) {
      a += static_cast<std::uint8_t>(octets[i]);
      b += a;
    }
    a %= modulo;
    b %= modulo;
  }
  return (b << 16) | a;
}

// The zlib stream: input kept as the last 32 KiB already compressed (the
// window) followed by the input waiting for the next block; positions are
// absolute (from the start of the stream) so that the hash chains survive
// the window sliding.
struct EcrivainPng::Compression {
  static constexpr std::size_t fenetre = 32768;
  // A threshold, not a cap: ajoute appends all it is given before testing it, so a long row makes
  // a longer block.
  static constexpr std::size_t taille_bloc = 1 << 17;
  static constexpr std::size_t bits_hachage = 15;
  static constexpr int maillons_max = 32;  // candidates tried for one match
  static constexpr std::size_t longueur_max = 258;

  std::string& sortie;
  std::vector<std::uint8_t> tampon;
  std::size_t attente = 0;  // index in tampon of the first byte not yet compressed
  std::int64_t base = 0;    // absolute position of tampon[0]
  // Latest absolute position seen for each hash, -1 for none; `precedent`, indexed by position
  // modulo the window, links each one to the position before it with the same hash.
  std::vector<std::int64_t> tete = std::vector<std::int64_t>(std::size_t{1} << bits_hachage, -1);
  std::vector<std::int64_t> precedent = std::vector<std::int64_t>(fenetre, -1);
  std::uint32_t adler = 1;
  std::uint32_t bits = 0;
  int nombre_bits = 0;

  explicit Compression(std::string& s) : sortie(s) {
    sortie += '\x78';
    sortie += '\x01';
  }

  // Fewer than 8 bits stay pending between calls, so the longest field, 13 bits, fits easily in
  // `bits`. `valeur` must have no bit set above its low n, or it would spoil the fields that
  // follow.
  void ecris(std::uint32_t valeur, int n) {
    bits |= valeur << nombre_bits;
    nombre_bits += n;
    while (nombre_bits >= 8) {
      sortie += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      nombre_bits -= 8;
    }
  }
  // A Huffman code goes most significant bit first.
  void code(std::uint32_t c, int n) {
    std::uint32_t inverse = 0;
    for (int i = 0; i < n; ++i) inverse |= ((c >> i) & 1u) << (n - 1 - i);
    ecris(inverse, n);
  }
  // The fixed code has four ranges of 8, 9, 7 and 8 bits: literal 65 is 0x71 on 8 bits, and the
  // end-of-block symbol 256 is seven zero bits.
  void symbole(unsigned s) {
    if (s < 144) code(0x30 + s, 8);
    else if (s < 256) code(0x190 + (s - 144), 9);
    else if (s < 280) code(s - 256, 7);
    else code(0xC0 + (s - 280), 8);
  }
  // Takes the last base not above the value and writes the rest as extra bits. Length 20 is symbol
  // 269 (base 19) with 1 on 2 bits; distance 100 is code 13 (base 97) with 3 on 5 bits. Length
  // must be 3 to 258 and distance 1 to 32768.
  void correspondance(std::size_t longueur, std::size_t distance) {
    unsigned l = 0;
    while (l + 1 < base_longueur.size() && base_longueur[l + 1] <= longueur) ++l;
    symbole(257 + l);
    if (extra_longueur[l] != 0) ecris(static_cast<std::uint32_t>(longueur - base_longueur[l]), extra_longueur[l]);
    unsigned d = 0;
    while (d + 1 < base_distance.size() && base_distance[d + 1] <= distance) ++d;
    code(d, 5);
    if (extra_distance[d] != 0) ecris(static_cast<std::uint32_t>(distance - base_distance[d]), extra_distance[d]);
  }

  // Needs i + 2 inside tampon. Different triplets can share a hash, so bloc compares the bytes
  // themselves before it uses a candidate.
  std::size_t hache(std::size_t i) const {
    return ((std::size_t{tampon[i]} << 10) ^ (std::size_t{tampon[i + 1]} << 5) ^ tampon[i + 2]) &
           ((std::size_t{1} << bits_hachage) - 1);
  }
  void insere(std::size_t i) {
    // The last two bytes of a block have no full triplet yet and never enter the chains; that can
    // only cost a match, not correctness.
    if (i + 2 >= tampon.size()) return;
    const std::size_t h = hache(i);
    const std::int64_t p = base + static_cast<std::int64_t>(i);
    // The old head must be saved before the next line replaces it, or the rest of the chain is
    // lost.
    precedent[static_cast<std::size_t>(p) % fenetre] = tete[h];
    tete[h] = p;
  }

  void ajoute(const std::uint8_t* octets, std::size_t n) {
    // The checksum is of the uncompressed bytes, filter bytes included.
    adler = Adler32(std::string_view(reinterpret_cast<const char*>(octets), n), adler);
    tampon.insert(tampon.end(), octets, octets + n);
    if (tampon.size() - attente >= taille_bloc) bloc(false);
  }

  // Compresses the waiting input as one fixed-code block; matches stay
  // within the input already received.
  void bloc(bool dernier) {
    ecris(dernier ? 1 : 0, 1);
    ecris(1, 2);  // fixed codes
    const std::size_t fin = tampon.size();
    std::size_t i = attente;
    while (i < fin) {
      std::size_t meilleure = 0;
      std::size_t distance = 0;
      if (i + 2 < fin) {
        const std::int64_t p = base + static_cast<std::int64_t>(i);
        std::int64_t c = tete[hache(i)];
        const std::size_t limite = std::min(longueur_max, fin - i);
        // Candidates run from nearest to farthest. The distance test also keeps j from going
        // negative, since the 32 KiB before the waiting input stay in tampon.
        for (int maillon = 0; maillon < maillons_max && c >= 0 && c < p && p - c <= static_cast<std::int64_t>(fenetre);
             ++maillon) {
          const std::size_t j = static_cast<std::size_t>(c - base);
          std::size_t l = 0;
          while (l < limite && tampon[j + l] == tampon[i + l]) ++l;
          // Only a strictly longer match replaces the best, so equal lengths keep the nearest one,
          // whose distance needs no more extra bits. A match may run past i into its own output:
          // ten equal bytes alone in a first block become one literal, then length 9 at distance
          // 1.
          if (l > meilleure) {
            meilleure = l;
            distance = static_cast<std::size_t>(p - c);
            if (l == limite) break;
          }
          const std::int64_t suivant = precedent[static_cast<std::size_t>(c) % fenetre];
          if (suivant >= c) break;  // a link overwritten by a later position
          c = suivant;
        }
      }
      // Deflate has no code for a match under 3 bytes; a hash collision can leave a shorter one
      // here.
      if (meilleure >= 3) {
        correspondance(meilleure, distance);
        // Each position covered is entered, so that a later match can start inside this one.
        for (std::size_t k = 0; k < meilleure; ++k) insere(i + k);
        i += meilleure;
      } else {
        symbole(tampon[i]);
        insere(i);
        ++i;
      }
    }
    symbole(256);
    attente = fin;
    // Keep the last 32 KiB as the window.
    if (tampon.size() > fenetre) {
      const std::size_t retire = tampon.size() - fenetre;
      tampon.erase(tampon.begin(), tampon.begin() + static_cast<std::ptrdiff_t>(retire));
      // base grows by what the indexes lose, so absolute positions in the chains stay valid. A
      // first block of 131072 bytes drops 98304: base becomes 98304 and attente 32768.
      base += static_cast<std::int64_t>(retire);
      attente -= retire;
    }
  }

  void termine() {
    bloc(true);
    // The Adler-32 must start on a byte boundary: with 3 bits pending, 5 zero bits are added.
    if (nombre_bits > 0) ecris(0, 8 - nombre_bits);
    ajoute_mot(sortie, adler);
  }
};

EcrivainPng::EcrivainPng(Sortie sortie) : sortie_(std::move(sortie)) {}

EcrivainPng::~EcrivainPng() = default;

bool EcrivainPng::chunk(const char type[4], std::string_view donnees) {
  std::string morceau;
  // The 12 bytes are length, type and CRC, four each. The length counts the data alone, while the
  // CRC covers type and data, hence the substr(4) below.
  morceau.reserve(donnees.size() + 12);
  ajoute_mot(morceau, static_cast<std::uint32_t>(donnees.size()));
  morceau.append(type, 4);
  morceau.append(donnees);
  ajoute_mot(morceau, Crc32(std::string_view(morceau).substr(4)));
  // After one failure sortie_ is not called again, and ok_ stays false.
  ok_ = ok_ && sortie_(morceau);
  return ok_;
}

// Sends full 64 KiB chunks and keeps the remainder unless `tout`: of 150000 bytes, two chunks go
// and 18928 bytes wait.
bool EcrivainPng::vide_idat(bool tout) {
  constexpr std::size_t taille_idat = 65536;
  std::size_t envoye = 0;
  while (ok_ && (idat_.size() - envoye >= taille_idat || (tout && envoye < idat_.size()))) {
    const std::size_t n = std::min(taille_idat, idat_.size() - envoye);
    chunk("IDAT", std::string_view(idat_).substr(envoye, n));
    envoye += n;
  }
  idat_.erase(0, envoye);
  return ok_;
}

bool EcrivainPng::Debut(int largeur, int hauteur, const std::vector<std::uint32_t>& palette, std::uint32_t aspect_x,
                        std::uint32_t aspect_y) {
  constexpr int cote_max = std::numeric_limits<std::int32_t>::max();
  // The width stops at a third of the int range, so that the 3 bytes per pixel of an RGB row still
  // fit. A live compression_ means the header was already written.
  if (largeur <= 0 || hauteur <= 0 || largeur > cote_max / 3 || hauteur > cote_max || palette.size() > 256 ||
      compression_) {
    ok_ = false;
    return false;
  }
  largeur_ = largeur;
  hauteur_ = hauteur;
  const bool indexee = !palette.empty();
  octets_ligne_ = static_cast<std::size_t>(largeur) * (indexee ? 1 : 3);
  ok_ = ok_ && sortie_(std::string_view("\x89PNG\r\n\x1a\n", 8));
  std::string entete;
  ajoute_mot(entete, static_cast<std::uint32_t>(largeur));
  ajoute_mot(entete, static_cast<std::uint32_t>(hauteur));
  entete += '\x08';                          // bit depth
  entete += indexee ? '\x03' : '\x02';       // palette or RGB
  entete.append(3, '\0');                    // deflate, adaptive filters, no interlace
  chunk("IHDR", entete);
  if (aspect_x > 0 && aspect_y > 0) {
    std::string phys;
    ajoute_mot(phys, aspect_x);
    ajoute_mot(phys, aspect_y);
    phys += '\0';  // unit unknown
    chunk("pHYs", phys);
  }
  if (indexee) {
    std::string plte;
    for (const std::uint32_t rgb : palette) {
      plte += static_cast<char>(rgb >> 16);
      plte += static_cast<char>(rgb >> 8);
      plte += static_cast<char>(rgb);
    }
    chunk("PLTE", plte);
  }
  // Created last, once the header chunks are out; Ligne and Fin refuse to work until it exists.
  compression_ = std::make_unique<Compression>(idat_);
  return ok_;
}

// Reads octets_ligne_ bytes from `octets`. A row beyond the height fails the writer for good.
bool EcrivainPng::Ligne(const std::uint8_t* octets) {
  if (!ok_ || !compression_ || lignes_ >= hauteur_) return ok_ = false;
  const std::uint8_t filtre = 0;
  // Each row of the compressed data starts with its filter byte, which octets_ligne_ does not
  // count.
  compression_->ajoute(&filtre, 1);
  compression_->ajoute(octets, octets_ligne_);
  ++lignes_;
  return vide_idat(false);
}

bool EcrivainPng::Fin() {
  if (!ok_ || !compression_ || lignes_ != hauteur_) return ok_ = false;
  // The order matters: termine puts the last block and checksum into idat_, vide_idat(true) sends
  // it all, and only then may IEND close the file. Failures on the way show in ok_, returned at
  // the end.
  compression_->termine();
  vide_idat(true);
  chunk("IEND", {});
  compression_.reset();
  return ok_;
}

}  // namespace vorn
