#pragma once
// MD5 message digest (RFC 1321). The requirement file's digest heads the
// auxiliary file, so the same bytes must always give the same 32 digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pdvconf {

/// Streaming MD5: feed any number of chunks, then take the digest once.
class TMd5 {
 public:
  TMd5();
  void Update(const void* data, std::size_t size);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  /// The 16-byte digest; the object must not be updated afterwards.
  std::array<std::uint8_t, 16> Final();
  /// The digest as 32 upper-case hexadecimal digits.
  std::string FinalHex();

 private:
  std::uint32_t FState[4];
  std::uint64_t FLength = 0;  // bytes fed so far
  std::uint8_t FBuffer[64];   // an incomplete block waiting for more bytes
};

/// MD5 of a whole text as 32 upper-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

/// MD5 of a file's bytes as 32 upper-case hexadecimal digits ("0"-"9",
/// "A"-"F"), read in large blocks. Throws EInOutError when the file cannot be
/// opened or read.
std::string FileMD5(const std::filesystem::path& path);

}  // namespace pdvconf
