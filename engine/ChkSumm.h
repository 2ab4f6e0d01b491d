#pragma once
// CRC-32 (ISO-HDLC: reflected polynomial 0xEDB88320, as zip and PNG use it).
#include <cstddef>
#include <cstdint>
#include <string>

uint32_t UpdateCrc32(uint32_t value, const void* bytes, size_t count);
// The checksum of a whole file; 0 for an empty file or one that cannot be opened.
uint32_t FileCrc32(const std::wstring& path);
