#include "engine/ChkSumm.h"

#include <windows.h>

#include <array>

#include "base/Handle.h"

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

constexpr auto kTable = MakeTable();

}  // namespace

uint32_t UpdateCrc32(uint32_t value, const void* bytes, size_t count) {
  auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) value = (value >> 8) ^ kTable[(value ^ p[i]) & 0xFF];
  return value;
}

uint32_t FileCrc32(const std::wstring& path) {
  uint32_t crc = 0xFFFFFFFFu;
  base::THandle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (h) {
    unsigned char block[4096];
    DWORD got = 0;
    while (ReadFile(h.get(), block, sizeof block, &got, nullptr) && got > 0) crc = UpdateCrc32(crc, block, got);
  }
  return crc ^ 0xFFFFFFFFu;
}
