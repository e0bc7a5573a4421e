/*
 * Computes MD5 digests in streaming form. TMd5 keeps the four-word state, the byte count and one
 * partial 64-byte block. Update fills the partial block first, then digests whole blocks straight
 * from the caller's memory and keeps the tail. Final pads the input, appends the bit length and
 * reads the state out little-endian. FileMD5 feeds a file through one large buffer, and the hex
 * form uses upper-case digits.
 */
#include "auxfiles/Md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "util/FileDescriptor.h"
#include "util/InOutError.h"

namespace pdvconf {

namespace {

// MD5 reads its message words little-endian, so the bytes are swapped only on big-endian hosts.
inline std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
  std::uint32_t value;
  std::memcpy(&value, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap32(value);
#endif
  return value;
}

// Every shift used here is between 4 and 23, so neither shift reaches 32.
inline std::uint32_t RotateLeft(std::uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// The four rounds, written out in full: the compiler keeps the state and the
// sixteen message words in registers and folds every constant into the code.
// F and G use forms with one operation fewer than RFC 1321's (G's two terms
// never share a bit, so they can be added separately).
#define MD5_F(a, b, c, d, k, s, t)     \
  a += (d ^ (b & (c ^ d))) + w[k] + t; \
  a = RotateLeft(a, s) + b
// (~d & c) and (d & b) never have a bit set in the same place, so adding them separately gives the
// same value as OR-ing them.
#define MD5_G(a, b, c, d, k, s, t) \
  a += (~d & c) + w[k] + t;        \
  a += (d & b);                    \
  a = RotateLeft(a, s) + b
#define MD5_H(a, b, c, d, k, s, t) \
  a += (b ^ c ^ d) + w[k] + t;     \
  a = RotateLeft(a, s) + b
#define MD5_I(a, b, c, d, k, s, t) \
  a += (c ^ (b | ~d)) + w[k] + t;  \
  a = RotateLeft(a, s) + b

// The state stays in locals across all blocks and is stored back once at the end; zero blocks
// leaves it unchanged.
void ProcessBlocks(std::uint32_t state[4], const std::uint8_t* data, std::size_t blocks) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (; blocks != 0; --blocks, data += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = LoadLittleEndian(data + 4 * i);
    // Saved for the feed-forward after the 64 steps, which adds the block's starting state.
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

    MD5_F(a, b, c, d, 0, 7, 0xd76aa478);
    MD5_F(d, a, b, c, 1, 12, 0xe8c7b756);
    MD5_F(c, d, a, b, 2, 17, 0x242070db);
    MD5_F(b, c, d, a, 3, 22, 0xc1bdceee);
    MD5_F(a, b, c, d, 4, 7, 0xf57c0faf);
    MD5_F(d, a, b, c, 5, 12, 0x4787c62a);
    MD5_F(c, d, a, b, 6, 17, 0xa8304613);
    MD5_F(b, c, d, a, 7, 22, 0xfd469501);
    MD5_F(a, b, c, d, 8, 7, 0x698098d8);
    MD5_F(d, a, b, c, 9, 12, 0x8b44f7af);
    MD5_F(c, d, a, b, 10, 17, 0xffff5bb1);
    MD5_F(b, c, d, a, 11, 22, 0x895cd7be);
    MD5_F(a, b, c, d, 12, 7, 0x6b901122);
    MD5_F(d, a, b, c, 13, 12, 0xfd987193);
    MD5_F(c, d, a, b, 14, 17, 0xa679438e);
    MD5_F(b, c, d, a, 15, 22, 0x49b40821);

    MD5_G(a, b, c, d, 1, 5, 0xf61e2562);
    MD5_G(d, a, b, c, 6, 9, 0xc040b340);
    MD5_G(c, d, a, b, 11, 14, 0x265e5a51);
    MD5_G(b, c, d, a, 0, 20, 0xe9b6c7aa);
    MD5_G(a, b, c, d, 5, 5, 0xd62f105d);
    MD5_G(d, a, b, c, 10, 9, 0x02441453);
    MD5_G(c, d, a, b, 15, 14, 0xd8a1e681);
    MD5_G(b, c, d, a, 4, 20, 0xe7d3fbc8);
    MD5_G(a, b, c, d, 9, 5, 0x21e1cde6);
    MD5_G(d, a, b, c, 14, 9, 0xc33707d6);
    MD5_G(c, d, a, b, 3, 14, 0xf4d50d87);
    MD5_G(b, c, d, a, 8, 20, 0x455a14ed);
    MD5_G(a, b, c, d, 13, 5, 0xa9e3e905);
    MD5_G(d, a, b, c, 2, 9, 0xfcefa3f8);
    MD5_G(c, d, a, b, 7, 14, 0x676f02d9);
    MD5_G(b, c, d, a, 12, 20, 0x8d2a4c8a);

    MD5_H(a, b, c, d, 5, 4, 0xfffa3942);
    MD5_H(d, a, b, c, 8, 11, 0x8771f681);
    MD5_H(c, d, a, b, 11, 16, 0x6d9d6122);
    MD5_H(b, c, d, a, 14, 23, 0xfde5380c);
    MD5_H(a, b, c, d, 1, 4, 0xa4beea44);
    MD5_H(d, a, b, c, 4, 11, 0x4bdecfa9);
    MD5_H(c, d, a, b, 7, 16, 0xf6bb4b60);
    MD5_H(b, c, d, a, 10, 23, 0xbebfbc70);
    MD5_H(a, b, c, d, 13, 4, 0x289b7ec6);
    MD5_H(d, a, b, c, 0, 11, 0xeaa127fa);
    MD5_H(c, d, a, b, 3, 16, 0xd4ef3085);
    MD5_H(b, c, d, a, 6, 23, 0x04881d05);
    MD5_H(a, b, c, d, 9, 4, 0xd9d4d039);
    MD5_H(d, a, b, c, 12, 11, 0xe6db99e5);
    MD5_H(c, d, a, b, 15, 16, 0x1fa27cf8);
    MD5_H(b, c, d, a, 2, 23, 0xc4ac5665);

    MD5_I(a, b, c, d, 0, 6, 0xf4292244);
    MD5_I(d, a, b, c, 7, 10, 0x432aff97);
    MD5_I(c, d, a, b, 14, 15, 0xab9423a7);
    MD5_I(b, c, d, a, 5, 21, 0xfc93a039);
    MD5_I(a, b, c, d, 12, 6, 0x655b59c3);
    MD5_I(d, a, b, c, 3, 10, 0x8f0ccc92);
    MD5_I(c, d, a, b, 10, 15, 0xffeff47d);
    MD5_I(b, c, d, a, 1, 21, 0x85845dd1);
    MD5_I(a, b, c, d, 8, 6, 0x6fa87e4f);
    MD5_I(d, a, b, c, 15, 10, 0xfe2ce6e0);
    MD5_I(c, d, a, b, 6, 15, 0xa3014314);
    MD5_I(b, c, d, a, 13, 21, 0x4e0811a1);
    MD5_I(a, b, c, d, 4, 6, 0xf7537e82);
    MD5_I(d, a, b, c, 11, 10, 0xbd3af235);
    MD5_I(c, d, a, b, 2, 15, 0x2ad7d2bb);
    MD5_I(b, c, d, a, 9, 21, 0xeb86d391);

    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

// The high nibble comes first, so the byte 0x3C becomes "3C".
std::string ToHex(const std::array<std::uint8_t, 16>& digest) {
  static constexpr char KHex[] = "0123456789ABCDEF";
  std::string hex(32, '0');
  for (std::size_t i = 0; i < 16; ++i) {
    hex[2 * i] = KHex[digest[i] >> 4];
    hex[2 * i + 1] = KHex[digest[i] & 15];
  }
  return hex;
}

// The file opened for reading; raises when it cannot be.
int OpenForReading(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor from passing to child processes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError(path.string(), errno);
  return fd;
}

}  // namespace

// The four starting words are MD5's standard initial state.
TMd5::TMd5() : FState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, FBuffer{} {}

// Example: with 60 bytes pending and 10 more given, 4 bytes complete the buffered block, which is
// digested. The remaining 6 bytes make no whole block and are copied to the start of FBuffer.
void TMd5::Update(const void* data, std::size_t size) {
  auto bytes = static_cast<const std::uint8_t*>(data);
  // The length is read before it is increased, so pending counts only bytes from earlier calls.
  std::size_t pending = FLength % 64;
  FLength += size;
  if (pending != 0) {
    const std::size_t take = std::min(size, 64 - pending);
    std::memcpy(FBuffer + pending, bytes, take);
    bytes += take;
    size -= take;
    pending += take;
    if (pending < 64) return;
    ProcessBlocks(FState, FBuffer, 1);
  }
  // Whole blocks straight from the caller's memory, without copying.
  ProcessBlocks(FState, bytes, size / 64);
  // size & ~63 is the offset just past the whole blocks, so only the last size % 64 bytes are
  // kept.
  std::memcpy(FBuffer, bytes + (size & ~std::size_t{63}), size % 64);
}

// Example: 10 bytes pending gives padSize 46, and 46 + 8 bytes complete one 64-byte block. 60
// pending gives padSize 60, and 68 bytes end exactly at 128. The array's 72 bytes cover the
// largest case, 64 + 8 with 56 pending.
std::array<std::uint8_t, 16> TMd5::Final() {
  // Taken before the padding's Update adds to FLength, so the appended length counts only the
  // message.
  const std::uint64_t bitLength = FLength * 8;
  // Padding: one 1 bit, zeros up to 56 bytes modulo 64, the bit length.
  std::uint8_t padding[72] = {0x80};
  const std::size_t pending = FLength % 64;
  const std::size_t padSize = (pending < 56 ? 56 : 120) - pending;
  // The bit length is stored low byte first, right after the zero bytes.
  for (int i = 0; i < 8; ++i) padding[padSize + i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
  Update(padding, padSize + 8);

  std::array<std::uint8_t, 16> digest{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(FState[i] >> (8 * j));
  return digest;
}

std::string TMd5::FinalHex() {
  return ToHex(Final());
}

std::string Md5Hex(std::string_view bytes) {
  TMd5 md5;
  md5.Update(bytes);
  return md5.FinalHex();
}

std::string FileMD5(const std::filesystem::path& path) {
  const TFileDescriptor file(OpenForReading(path));
  ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  // One buffer for the whole file, a multiple of the block size, so that
  // every full read is digested in place.
  constexpr std::size_t KBufferSize = 128 * 1024;
  // 128 KiB is 2048 blocks. While every read so far has been full, nothing is pending, and Update
  // digests each read in place without copying.
  const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(KBufferSize);
  TMd5 md5;
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer.get(), KBufferSize);
    if (got < 0) {
      // A read interrupted by a signal is retried rather than reported as an error.
      if (errno == EINTR) continue;
      throw EInOutError(path.string(), errno);
    }
    if (got == 0) break;
    md5.Update(buffer.get(), static_cast<std::size_t>(got));
  }
  return md5.FinalHex();
}

}  // namespace pdvconf
