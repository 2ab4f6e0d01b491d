#pragma once
// Decoders for the picture formats the skins use, over bytes in memory. Every
// decoder checks its input against the buffer's size and answers false for a
// truncated, corrupt or foreign file; none of them exits or throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class TBitmap;

// Pixels 0xAARRGGBB, straight (not premultiplied) alpha, rows top-down.
struct TDecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<uint32_t> pixels;
};

enum class TImageFormat { Unknown, Bmp, Jpeg, Png, Ico };

// Largest picture accepted, so that a forged header cannot ask for gigabytes.
constexpr int MaxImageSide = 16384;
constexpr size_t MaxImagePixels = 64u * 1024 * 1024;

// Reads a whole file (up to 256 MB); false when missing or unreadable.
bool ReadImageFile(const std::wstring& fileName, std::vector<uint8_t>& data);
TImageFormat DetectImageFormat(const uint8_t* data, size_t size);

bool DecodeBmp(const uint8_t* data, size_t size, TDecodedImage& out);
// The picture of the file (only a BMP with bmpOnly, else any format by its
// signature) and its format. Small pictures are kept once decoded, by the
// file's name, size and time of change: a skin's buttons and labels share
// their pictures, and each control used to read and decode its own copy.
bool DecodeImageFile(const std::wstring& fileName, bool bmpOnly, TDecodedImage& out, TImageFormat& format);
// A packed DIB (header, colour table, bits). maskedHeight > 0: an icon image
// whose header counts the AND mask too; maskedHeight is the real height.
bool DecodeDib(const uint8_t* data, size_t size, int maskedHeight, TDecodedImage& out);
bool DecodePng(const uint8_t* data, size_t size, TDecodedImage& out);
bool DecodeJpeg(const uint8_t* data, size_t size, TDecodedImage& out);
// The largest image of the icon file, deepest colour first on equal size.
bool DecodeIco(const uint8_t* data, size_t size, TDecodedImage& out);
// By the file's signature, not its name.
bool DecodeImage(const uint8_t* data, size_t size, TDecodedImage& out);

// Baseline JPEG of the bitmap, quality 1..100.
bool EncodeJpeg(const TBitmap& bmp, int quality, std::vector<uint8_t>& out);
bool SaveJpegToFile(const TBitmap& bmp, const std::wstring& fileName, int quality);

}  // namespace ui
