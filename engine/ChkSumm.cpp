#include "engine/ChkSumm.h"

#include <windows.h>

#include <array>
#include <vector>

#include "base/Handle.h"

namespace {

// Four tables: kTables[k][b] is the CRC of byte b followed by k zero bytes,
// so four bytes are taken per step (sets run to megabytes).
constexpr std::array<std::array<uint32_t, 256>, 4> MakeTables() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i)
    for (int k = 1; k < 4; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr auto kTables = MakeTables();

}  // namespace

uint32_t UpdateCrc32(uint32_t value, const void* bytes, size_t count) {
  auto* p = static_cast<const unsigned char*>(bytes);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    value ^=
        (uint32_t)p[i] | ((uint32_t)p[i + 1] << 8) | ((uint32_t)p[i + 2] << 16) | ((uint32_t)p[i + 3] << 24);
    value = kTables[3][value & 0xFF] ^ kTables[2][(value >> 8) & 0xFF] ^ kTables[1][(value >> 16) & 0xFF] ^
            kTables[0][value >> 24];
  }
  for (; i < count; ++i) value = (value >> 8) ^ kTables[0][(value ^ p[i]) & 0xFF];
  return value;
}

uint32_t FileCrc32(const std::wstring& path) {
  uint32_t crc = 0xFFFFFFFFu;
  base::THandle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (h) {
    // Large blocks: every read is a system call, and sets run to megabytes.
    std::vector<unsigned char> block(1 << 16);
    DWORD got = 0;
    while (ReadFile(h.get(), block.data(), (DWORD)block.size(), &got, nullptr) && got > 0)
      crc = UpdateCrc32(crc, block.data(), got);
  }
  return crc ^ 0xFFFFFFFFu;
}
