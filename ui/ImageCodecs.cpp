/*
 * Turns BMP, JPEG, PNG and icon bytes into top-down 32-bit pixels, and bitmaps into JPEG.
 * DecodeImageFile starts from a file name: it looks in a short list of kept pictures, and on a
 * miss reads the file and decodes its bytes. BMP files and icon images share the DIB code, which
 * first parses the header into a layout and then reads the bits by it. The PNG and JPEG libraries
 * report errors by a long jump back to the function that set them up, which frees the library's
 * state and empties the result. The kept list is shared between threads under one lock.
 */
#include "ui/ImageCodecs.h"

#include <windows.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "base/Handle.h"
#include "base/Str.h"
#include "ui/Bitmap.h"

// libjpeg's header needs FILE and size_t first.
#include <jpeglib.h>
// After jpeglib.h.
#include <jerror.h>

#include <png.h>

namespace ui {
namespace {

// Both readers take the bytes one by one, since fields in these files may lie at odd addresses.
// The caller must have checked that they are inside the buffer. The bytes 34 12 (hex) give 0x1234.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The product is formed in 64 bits and only once both sides are in range. 16384 by 4096 is exactly
// the 67,108,864 pixels allowed; 16384 by 4097 is refused although each side passes.
bool SizeAcceptable(long long w, long long h) {
  return w > 0 && h > 0 && w <= MaxImageSide && h <= MaxImageSide &&
         static_cast<unsigned long long>(w * h) <= MaxImagePixels;
}

// Out of memory is "no picture" too, and must not unwind through the decoders' C code.
bool Allocate(TDecodedImage& img, int w, int h) {
  if (!SizeAcceptable(w, h)) return false;
  try {
    // The pixels start as opaque black, and the sizes are set only once the memory is there.
    img.pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  } catch (const std::bad_alloc&) {
    img.pixels.clear();
    return false;
  }
  img.width = w;
  img.height = h;
  return true;
}

// A channel from a bit field, scaled to 8 bits.
uint8_t FieldValue(uint32_t v, uint32_t mask) {
  // The search below needs a set bit to stop at, so an absent field leaves here.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t m = mask >> shift;
  uint32_t x = (v & mask) >> shift;
  // Rounds to the nearest value: a 5-bit field has m = 31, so 16 gives (16 * 255 + 15) / 31 = 132,
  // and 31 gives 255.
  return static_cast<uint8_t>(m == 255 ? x : (static_cast<uint64_t>(x) * 255 + m / 2) / m);
}

// What ReadDibHeader finds out and ReadDibBits works from. The masks stand in the order red,
// green, blue, alpha, and a zero alpha mask means no alpha. The palette is filled only for
// pictures of up to 8 bits a pixel.
struct TDibLayout {
  int width = 0, height = 0, bpp = 0;
  bool topDown = false;
  bool icon = false;  // an AND mask follows the colour bits
  uint32_t masks[4] = {0, 0, 0, 0};
  std::vector<uint32_t> palette;
};

// Fills L and sets pos to the first byte after the header, masks and palette, counted from d. A
// maskedHeight of 0 means a plain bitmap, whose height is taken as the header gives it.
bool ReadDibHeader(const uint8_t* d, size_t n, int maskedHeight, TDibLayout& L, size_t& pos) {
  if (n < 12) return false;
  uint32_t hdr = Le32(d);
  long long w, h;
  uint32_t comp = BI_RGB, clrUsed = 0;
  size_t palEntry = 4;
  if (hdr == 12) {  // OS/2 core header
    w = Le16(d + 4);
    h = static_cast<int16_t>(Le16(d + 6));
    L.bpp = Le16(d + 10);
    palEntry = 3;
  } else if (hdr >= 40 && hdr <= n) {
    w = static_cast<int32_t>(Le32(d + 4));
    h = static_cast<int32_t>(Le32(d + 8));
    L.bpp = Le16(d + 14);
    comp = Le32(d + 16);
    clrUsed = Le32(d + 32);
  } else {
    return false;
  }
  // A negative height marks rows stored from the top. It is held in 64 bits, so even the lowest
  // 32-bit value can be negated.
  L.topDown = h < 0;
  if (L.topDown) h = -h;
  if (maskedHeight > 0) {
    // With maskedHeight 32, a header height of 64 says that an AND mask follows the colours, and
    // one of 32 that there is none. Other heights contradict the caller and are refused.
    if (h != 2LL * maskedHeight && h != maskedHeight) return false;
    L.icon = (h == 2LL * maskedHeight);
    h = maskedHeight;
  }
  if (!SizeAcceptable(w, h)) return false;
  L.width = static_cast<int>(w);
  L.height = static_cast<int>(h);
  int bpp = L.bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

  pos = hdr;
  if (comp == BI_BITFIELDS && (bpp == 16 || bpp == 32)) {
    // Headers of 52 bytes or more hold the colour masks themselves, from offset 40, and those of
    // 56 or more an alpha mask too. After a shorter header the three masks follow it and push the
    // bits back by 12 bytes.
    if (hdr >= 52) {
      for (int i = 0; i < 3; ++i) L.masks[i] = Le32(d + 40 + 4 * i);
      if (hdr >= 56) L.masks[3] = Le32(d + 52);
    } else {
      if (n < pos + 12) return false;
      for (int i = 0; i < 3; ++i) L.masks[i] = Le32(d + pos + 4 * i);
      pos += 12;
    }
  } else if (comp != BI_RGB) {
    return false;  // RLE and embedded JPEG/PNG are not used by skins
  } else if (bpp == 16) {
    // Without masks of its own, a 16-bit pixel has five bits each for red, green and blue, and its
    // top bit is unused.
    L.masks[0] = 0x7C00, L.masks[1] = 0x03E0, L.masks[2] = 0x001F;
  } else if (bpp == 32) {
    // The fourth byte is taken as alpha for now; ReadDibBits drops that again if it finds the byte
    // zero in the whole picture.
    L.masks[0] = 0xFF0000, L.masks[1] = 0xFF00, L.masks[2] = 0xFF, L.masks[3] = 0xFF000000;
  }
  if (bpp <= 8) {
    size_t count = clrUsed ? clrUsed : (1u << bpp);
    if (count > 256 || n < pos + count * palEntry) return false;
    // The table has 256 entries even if the file gives fewer, so that a pixel whose index lies
    // past the file's colours reads opaque black and not memory beyond the table.
    L.palette.assign(256, 0xFF000000u);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = d + pos + i * palEntry;
      L.palette[i] = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    pos += count * palEntry;
  }
  return true;
}

bool ReadDibBits(const uint8_t* d, size_t n, size_t pos, const TDibLayout& L, TDecodedImage& out) {
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31)
  // / 32 = 4 words, or 16 bytes. The mask has one bit a pixel, so 33 pixels take 8 bytes.
  size_t stride = ((static_cast<size_t>(L.width) * L.bpp + 31) / 32) * 4;
  size_t maskStride = ((static_cast<size_t>(L.width) + 31) / 32) * 4;
  size_t need = stride * L.height + (L.icon ? maskStride * L.height : 0);
  // pos is compared first, because n - pos would wrap round if pos were the larger.
  if (pos > n || n - pos < stride * L.height) return false;
  // An icon without its AND mask is taken as fully opaque (some writers drop it).
  bool haveMask = L.icon && n - pos >= need;
  if (!Allocate(out, L.width, L.height)) return false;
  bool anyAlpha = false;
  for (int y = 0; y < L.height; ++y) {
    // Output rows run from the top, so a bottom-up picture is read backwards: with 10 rows, y = 0
    // takes stored row 9.
    int srcRow = L.topDown ? y : L.height - 1 - y;
    const uint8_t* row = d + pos + srcRow * stride;
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * L.width;
    for (int x = 0; x < L.width; ++x) {
      uint32_t px;
      switch (L.bpp) {
        case 1:
          // The leftmost pixel sits in the highest bits: x = 0 is bit 7 and x = 7 is bit 0. With 4
          // bits a pixel, an even x likewise takes the upper half of the byte.
          px = L.palette[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          px = L.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
          break;
        case 8:
          px = L.palette[row[x]];
          break;
        case 24:
          px = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
          break;
        default: {
          uint32_t v = L.bpp == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
          uint8_t a = L.masks[3] ? FieldValue(v, L.masks[3]) : 255;
          if (L.masks[3] && a) anyAlpha = true;
          px = (static_cast<uint32_t>(a) << 24) | (FieldValue(v, L.masks[0]) << 16) |
               (FieldValue(v, L.masks[1]) << 8) | FieldValue(v, L.masks[2]);
        }
      }
      dst[x] = px;
    }
  }
  bool alphaChannel = L.bpp == 32 && L.masks[3] != 0;
  if (alphaChannel && !anyAlpha) {
    // Many writers leave the fourth byte zero: such a picture is opaque, not invisible.
    for (auto& p : out.pixels) p |= 0xFF000000u;
    alphaChannel = false;
  }
  out.hasAlpha = alphaChannel;
  // The mask counts only where the pixels bring no alpha of their own. A set bit clears the pixel
  // altogether, colour and alpha.
  if (haveMask && !alphaChannel) {
    const uint8_t* mask = d + pos + stride * L.height;
    for (int y = 0; y < L.height; ++y) {
      int srcRow = L.topDown ? y : L.height - 1 - y;
      const uint8_t* row = mask + srcRow * maskStride;
      uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * L.width;
      for (int x = 0; x < L.width; ++x) {
        if ((row[x / 8] >> (7 - x % 8)) & 1) dst[x] = 0;
      }
    }
    out.hasAlpha = true;
  }
  return true;
}

}  // namespace

bool ReadImageFile(const std::wstring& fileName, std::vector<uint8_t>& data) {
  base::THandle f(CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  LARGE_INTEGER size;
  // The limit also makes the size fit the DWORD that ReadFile takes. An empty file passes and
  // gives no bytes; it is left to the decoders to refuse it.
  if (!GetFileSizeEx(f.get(), &size) || size.QuadPart > 256LL * 1024 * 1024) return false;
  data.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!data.empty() && (!ReadFile(f.get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) ||
                        read != data.size()))
    return false;
  return true;
}

namespace {

// An entry answers for its file only while size and time of change still match. After the file is
// written anew the entry no longer fits, and the next decode that is kept replaces it.
struct TKeptImage {
  std::wstring key;  // upper-cased name, and whether only a BMP was asked for
  ULONGLONG size;
  FILETIME changed;
  TImageFormat format;
  TDecodedImage image;
};
// The skin's buttons, bulbs and marks: a few kilobytes each.
constexpr size_t KeptImages = 16;
// 128 * 128 pixels of 4 bytes are 64 KB, so 16 kept pictures hold at most 1 MB of pixels.
constexpr size_t KeptImagePixels = 128 * 128;

// Must be held for as long as the list below is read or changed, including while a picture is
// copied out of it.
std::mutex& KeptImagesLock() {
  static std::mutex m;
  return m;
}

std::vector<TKeptImage>& KeptImagesList() {
  static std::vector<TKeptImage> kept;
  return kept;
}

}  // namespace

bool DecodeImageFile(const std::wstring& fileName, bool bmpOnly, TDecodedImage& out, TImageFormat& format) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // The suffix parts the two kinds of request: a PNG kept for a request open to any format must
  // not answer one that takes BMP only. A bar cannot occur in a Windows file name, so it does not
  // clash with a name.
  const std::wstring key = base::UpperCase(fileName) + (bmpOnly ? L"|BMP" : L"|");
  {
    std::lock_guard<std::mutex> guard(KeptImagesLock());
    for (const TKeptImage& k : KeptImagesList())
      if (k.key == key && k.size == size && CompareFileTime(&k.changed, &data.ftLastWriteTime) == 0) {
        // The pixels are copied, so what the caller does with them later leaves the kept picture
        // unchanged.
        out = k.image;
        format = k.format;
        return true;
      }
  }
  // Reading and decoding run without the lock, so that a large file does not hold up other
  // threads. Two threads may thus decode the same file at once; the erase by key below then leaves
  // a single entry.
  std::vector<uint8_t> bytes;
  if (!ReadImageFile(fileName, bytes)) return false;
  const bool decoded =
      bmpOnly ? DecodeBmp(bytes.data(), bytes.size(), out) : DecodeImage(bytes.data(), bytes.size(), out);
  if (!decoded) return false;
  format = DetectImageFormat(bytes.data(), bytes.size());
  if (static_cast<size_t>(out.width) * static_cast<size_t>(out.height) <= KeptImagePixels) {
    std::lock_guard<std::mutex> guard(KeptImagesLock());
    std::vector<TKeptImage>& kept = KeptImagesList();
    std::erase_if(kept, [&](const TKeptImage& k) { return k.key == key; });
    // A full list gives up its oldest entry. A hit does not move an entry, so this goes by the
    // time of keeping and not of last use.
    if (kept.size() >= KeptImages) kept.erase(kept.begin());
    kept.push_back({key, size, data.ftLastWriteTime, format, out});
  }
  return true;
}

// Goes by the leading bytes and reads no further than n allows. An icon file has no distinctive
// signature, just a zero, the type 1 and a count, so it is tried last and its count must not be
// zero.
TImageFormat DetectImageFormat(const uint8_t* d, size_t n) {
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return TImageFormat::Bmp;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return TImageFormat::Jpeg;
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return TImageFormat::Png;
  if (n >= 6 && Le16(d) == 0 && Le16(d + 2) == 1 && Le16(d + 4) > 0) return TImageFormat::Ico;
  return TImageFormat::Unknown;
}

bool DecodeDib(const uint8_t* d, size_t n, int maskedHeight, TDecodedImage& out) {
  TDibLayout L;
  size_t pos = 0;
  return ReadDibHeader(d, n, maskedHeight, L, pos) && ReadDibBits(d, n, pos, L, out);
}

bool DecodeBmp(const uint8_t* d, size_t n, TDecodedImage& out) {
  if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
  // This offset counts from the start of the file, but pos from the DIB header 14 bytes later.
  // With a 40-byte header and no palette pos is 40: an offset of 54 gives 40 again, and one of 70
  // gives 56. An offset that would fall inside the header or past the end is ignored.
  uint32_t offBits = Le32(d + 10);
  TDibLayout L;
  size_t pos = 0;
  if (!ReadDibHeader(d + 14, n - 14, 0, L, pos)) return false;
  // The bits stand where the file header says, which may be past the palette.
  if (offBits >= 14 + pos && offBits < n) pos = offBits - 14;
  return ReadDibBits(d + 14, n - 14, pos, L, out);
}

// ---- PNG ----

namespace {

struct TPngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<TPngSource*>(png_get_io_ptr(png));
  // pos does not pass size, so the subtraction cannot wrap. png_error does not return: it ends in
  // PngError, which jumps back into DecodePng.
  if (src->size - src->pos < count) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
}

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Kept out of the function that calls setjmp, so no local lives across longjmp.
bool PngDecodeInner(png_structp png, png_infop info, TDecodedImage& out, std::vector<png_bytep>& rows) {
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeAcceptable(w, h)) return false;
  int colorType = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // These settings bring the colour types to four bytes a pixel in the order blue, green, red,
  // alpha, which reads as 0xAARRGGBB on a little-endian machine. The filler makes pixels without
  // alpha opaque. They must come before png_read_update_info, which works out the row size that is
  // compared with w * 4 below.
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;
  if (!Allocate(out, static_cast<int>(w), static_cast<int>(h))) return false;
  rows.resize(h);
  // The library writes straight into the picture through these pointers, so the pixels must not be
  // resized until the read is done.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(out.pixels.data() + y * w);
  png_read_image(png, rows.data());
  // Reads the chunks behind the pixels too, so a file cut off there also fails.
  png_read_end(png, nullptr);
  out.hasAlpha = alpha;
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* d, size_t n, TDecodedImage& out) {
  if (n < 8 || png_sig_cmp(d, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  TPngSource src{d, n, 0};
  // Lives here and not in PngDecodeInner, where a long jump would skip its destructor.
  std::vector<png_bytep> rows;
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &src, PngRead);
    // Makes the library itself refuse a side that is too long as it reads the header; the pixel
    // count is left to PngDecodeInner.
    png_set_user_limits(png, MaxImageSide, MaxImageSide);
    ok = PngDecodeInner(png, info, out, rows);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  // An error midway leaves some rows already written, so the result is emptied.
  if (!ok) out = TDecodedImage{};
  return ok;
}

// ---- JPEG ----

namespace {

// mgr must stay the first member: the library hands back a pointer to it, which JpegErrorExit
// casts to the whole struct to reach the jump buffer.
struct TJpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1); }
void JpegOutputMessage(j_common_ptr) {}

// The library decodes on past damaged data, filling in grey (and pads a
// truncated stream forever with fake markers); its warnings of such damage
// end the decode. Warnings about unknown header versions or an odd scan
// order leave the data as it is.
bool IsCorruptDataWarning(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
      return true;
    default:
      return false;
  }
}

// Levels below zero are warnings. Those that tell of damage end the decode as an error would; the
// others, and trace messages, pass in silence.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && IsCorruptDataWarning(cinfo->err->msg_code)) JpegErrorExit(cinfo);
}

// Real progressive files have about ten scans. Each scan passes over the whole
// coefficient buffer, so a forged file of thousands of tiny scans would keep
// the decoder busy for minutes.
constexpr int MaxJpegScans = 500;

// The library calls this as it works, and has no return value to stop it by, hence the jump.
void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxJpegScans)
    JpegErrorExit(cinfo);
}

// The pixels grow with the rows decoded, so that a forged frame size over a
// few bytes of data fails at its first rows, before the whole picture is taken.
bool GrowToRows(TDecodedImage& img, int rows) {
  size_t need = static_cast<size_t>(rows) * img.width;
  if (img.pixels.size() >= need) return true;
  size_t total = static_cast<size_t>(img.width) * img.height;
  // At least doubles, up to the full picture: at a width of 1000 the size goes 1000, 2000, 4000,
  // 8000 as rows 1, 2, 3 and 5 arrive. The cap makes the last step end at exactly width * height.
  size_t next = std::min(total, std::max(need, img.pixels.size() * 2));
  try {
    img.pixels.reserve(next);  // exactly: resize alone may take twice the size
    img.pixels.resize(next, 0xFF000000u);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool JpegDecodeInner(jpeg_decompress_struct& cinfo, TDecodedImage& out, std::vector<uint8_t>& row) {
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAcceptable(cinfo.image_width, cinfo.image_height)) return false;
  cinfo.out_color_space = JCS_RGB;
  // The library turns grey and YCbCr into RGB but has no conversion from CMYK to RGB, so such
  // pictures come as four bytes a pixel and are converted in the loop below.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
    cinfo.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&cinfo);
  int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  int comps = cinfo.output_components;
  if ((comps != 3 && comps != 4) || !SizeAcceptable(w, h)) return false;
  // GrowToRows reckons with both sizes, so they are set before the first row.
  out.width = w;
  out.height = h;
  row.resize(static_cast<size_t>(w) * comps);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rp = row.data();
    int y = static_cast<int>(cinfo.output_scanline);
    if (!GrowToRows(out, y + 1) || jpeg_read_scanlines(&cinfo, &rp, 1) != 1) return false;
    // Taken anew for each row, after GrowToRows, which may have moved the pixels.
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row.data() + x * comps;
      uint32_t r = p[0], g = p[1], b = p[2];
      if (comps == 4) {  // Adobe writes inverted CMYK
        uint32_t k = p[3];
        // Inverted, 255 means no ink, so each colour is simply scaled by k: 128 with k = 128 gives
        // 64, and k = 0 gives black.
        r = r * k / 255, g = g * k / 255, b = b * k / 255;
      }
      dst[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* d, size_t n, TDecodedImage& out) {
  if (n < 3 || d[0] != 0xFF || d[1] != 0xD8) return false;
  jpeg_decompress_struct cinfo;
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegOutputMessage;
  err.mgr.emit_message = JpegEmitMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  std::vector<uint8_t> row;
  bool ok = false;
  jpeg_create_decompress(&cinfo);
  // Has to follow jpeg_create_decompress, which clears the struct except for a few fields such as
  // err.
  cinfo.progress = &progress;
  if (setjmp(err.jump) == 0) {
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(d), static_cast<unsigned long>(n));
    ok = JpegDecodeInner(cinfo, out, row);
  }
  jpeg_destroy_decompress(&cinfo);
  if (!ok) out = TDecodedImage{};
  return ok;
}

namespace {

bool JpegEncodeInner(jpeg_compress_struct& cinfo, const TBitmap& bmp, int quality,
                     std::vector<uint8_t>& row) {
  cinfo.image_width = static_cast<JDIMENSION>(bmp.Width());
  cinfo.image_height = static_cast<JDIMENSION>(bmp.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Relies on in_color_space, so that is set first; the quality comes after, as this call sets a
  // default one.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  row.resize(static_cast<size_t>(bmp.Width()) * 3);
  int bytes = bmp.PixelFormat() == pf32bit ? 4 : 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* s = bmp.ScanLine(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < bmp.Width(); ++x) {
      // The bitmap stores blue first and the encoder was told RGB, so the outer two bytes change
      // places. A fourth byte is left out.
      row[x * 3] = s[x * bytes + 2];
      row[x * 3 + 1] = s[x * bytes + 1];
      row[x * 3 + 2] = s[x * bytes];
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

bool EncodeJpeg(const TBitmap& bmp, int quality, std::vector<uint8_t>& out) {
  if (bmp.Empty()) return false;
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  // GDI may still hold back drawing calls in its batch; they must reach the bitmap before its
  // memory is read directly.
  GdiFlush();
  jpeg_compress_struct cinfo;
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegOutputMessage;
  // jpeg_mem_dest has the library allocate this buffer and leaves it to the caller, so it is
  // copied into out and then freed here.
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row;
  bool ok = false;
  jpeg_create_compress(&cinfo);
  if (setjmp(err.jump) == 0) {
    jpeg_mem_dest(&cinfo, &buf, &size);
    ok = JpegEncodeInner(cinfo, bmp, quality, row);
  }
  jpeg_destroy_compress(&cinfo);
  if (ok && buf) out.assign(buf, buf + size);
  free(buf);
  return ok && buf;
}

bool SaveJpegToFile(const TBitmap& bmp, const std::wstring& fileName, int quality) {
  std::vector<uint8_t> data;
  // Encoding comes before the file is opened, so if it fails an existing file of that name stays
  // as it was.
  if (!EncodeJpeg(bmp, quality, data)) return false;
  base::THandle f(CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f) return false;
  DWORD written = 0;
  bool ok = WriteFile(f.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
            written == data.size();
  // The file was opened without sharing, so the handle must be closed before DeleteFileW can
  // remove a half-written file.
  f.reset();
  if (!ok) DeleteFileW(fileName.c_str());
  return ok;
}

// ---- ICO ----

bool DecodeIco(const uint8_t* d, size_t n, TDecodedImage& out) {
  if (n < 6 || Le16(d) != 0 || Le16(d + 2) != 1) return false;
  size_t count = Le16(d + 4);
  if (count == 0 || n < 6 + count * 16) return false;
  // Largest first, then deepest colour.
  size_t best = count;
  long long bestScore = -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = d + 6 + i * 16;
    // A side of 256 does not fit the entry's one byte and is stored as 0.
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    // The factor 64 lets the area outweigh the usual depths of up to 32 bits: 32 by 32 scores
    // 65544 with 8 bits and 65568 with 32. On a tie the earlier entry stays.
    long long score = static_cast<long long>(w) * h * 64 + Le16(e + 6);
    if (score > bestScore) bestScore = score, best = i;
  }
  const uint8_t* e = d + 6 + best * 16;
  uint32_t size = Le32(e + 8), offset = Le32(e + 12);
  // size is compared with what is left after offset, as adding the two could overflow. The 12
  // bytes cover the height read below.
  if (offset >= n || size > n - offset || size < 12) return false;
  const uint8_t* img = d + offset;
  if (size >= 8 && std::memcmp(img, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(img, size, out);
  if (Le32(img) < 40) return false;
  long long h = static_cast<int32_t>(Le32(img + 8));
  // The header counts the colour rows and the AND mask together, so the height must be even, and
  // half of it is the real one: 64 gives 32.
  if (h <= 0 || h % 2) return false;
  return DecodeDib(img, size, static_cast<int>(h / 2), out);
}

// An unknown signature gives false and leaves out as it was.
bool DecodeImage(const uint8_t* d, size_t n, TDecodedImage& out) {
  switch (DetectImageFormat(d, n)) {
    case TImageFormat::Bmp:
      return DecodeBmp(d, n, out);
    case TImageFormat::Jpeg:
      return DecodeJpeg(d, n, out);
    case TImageFormat::Png:
      return DecodePng(d, n, out);
    case TImageFormat::Ico:
      return DecodeIco(d, n, out);
    default:
      return false;
  }
}

}  // namespace ui
