/*
 * Checks the CRC-32 routines against the standard check value, and against zlib where a 32-bit
 * build has it. UpdateCrc32 works on the raw running value, so a test starts it at 0xFFFFFFFF and
 * inverts the result to get what FileCrc32 returns.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "base/TextFile.h"
#include "engine/ChkSumm.h"
#if __has_include(<zlib.h>) && !defined(_WIN64)
#include <zlib.h>
#define HAVE_ZLIB 1
#endif

TEST(Crc32, CheckValue) {
  EXPECT_EQ(UpdateCrc32(0xFFFFFFFFu, "123456789", 9) ^ 0xFFFFFFFFu, 0xCBF43926u);
  EXPECT_EQ(UpdateCrc32(0x1234u, "", 0), 0x1234u);
  std::wstring path = base::TempDirectory() + L"crc_check.txt";
  ASSERT_TRUE(base::WriteFileBytesAtomic(path, "123456789"));
  EXPECT_EQ(FileCrc32(path), 3421780262u);
  DeleteFileW(path.c_str());
}

TEST(Crc32, BlockBoundariesAgreeWithZlib) {
  for (size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8193u, 65535u, 65536u, 65537u, 131075u}) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = (char)(i * 131 + 7);
    std::wstring path = base::TempDirectory() + L"crc_block.bin";
    ASSERT_TRUE(base::WriteFileBytesAtomic(path, data));
    uint32_t ours = FileCrc32(path);
    EXPECT_EQ(ours, UpdateCrc32(0xFFFFFFFFu, data.data(), data.size()) ^ 0xFFFFFFFFu) << size;
#ifdef HAVE_ZLIB
    EXPECT_EQ(ours, (uint32_t)crc32(0, (const Bytef*)data.data(), (uInt)data.size())) << size;
#endif
    DeleteFileW(path.c_str());
  }
}

// An empty file also gives 0 (0xFFFFFFFF inverted), so the result alone cannot tell it from a
// missing one.
TEST(Crc32, MissingFileIsZero) { EXPECT_EQ(FileCrc32(L"C:\\no\\such\\file.ini"), 0u); }
