// Graphics of the layer: device contexts and presentation spaces over each
// window's backing image, colours and mixes, fonts and their metrics, CP932
// text drawing with a position for every byte, filling, painting and
// scrolling of pixels.  Coordinates are the old ones: origin bottom left,
// y upwards, per window.  Drawing is allowed at any time, not only while
// painting; the window shows it at its next update.
#pragma once

#include "platform/types.h"

struct SIZEL {
    LONG cx;
    LONG cy;
};

// Font attributes; stored in the settings file, so the record is fixed at
// 56 bytes with natural alignment.
struct FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    char szFacename[32];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};
static_assert(sizeof(FATTRS) == 56);

struct FONTMETRICS {
    char szFamilyname[32];
    char szFacename[32];
    USHORT usCodePage;
    USHORT fsDefn;  // bit 0: outline font
    LONG lMatch;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lEmHeight;
};

inline constexpr USHORT FATTR_FONTUSE_NOMIX = 2;
inline constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
inline constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
inline constexpr USHORT FATTR_SEL_BOLD = 0x0020;
inline constexpr ULONG QF_PUBLIC = 0x0001;
inline constexpr ULONG QF_PRIVATE = 0x0002;
inline constexpr LONG FONT_DEFAULT = 1;
inline constexpr LONG FONT_MATCH = 2;
inline constexpr LONG GPI_ERROR = 0;
inline constexpr LONG GPI_ALTERROR = -1;

// Presentation-space options.
inline constexpr ULONG PU_PELS = 0x0008;
inline constexpr ULONG GPIT_MICRO = 0x1000;
inline constexpr ULONG GPIA_ASSOC = 0x4000;

// Colours: the fixed default table and the system colours.
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG SYSCLR_WINDOWTEXT = -17;
inline constexpr LONG SYSCLR_WINDOW = -20;
inline constexpr LONG SYSCLR_BUTTONDARK = -39;

// Background mixes.
inline constexpr LONG BM_DEFAULT = 0;
inline constexpr LONG BM_LEAVEALONE = 5;
inline constexpr LONG BM_OVERPAINT = 2;

HDC WinOpenWindowDC(HWND hwnd);
HPS GpiCreatePS(HAB hab, HDC hdc, const SIZEL* pageSize, ULONG options);
BOOL GpiDestroyPS(HPS hps);
// A presentation space for a window (the desktop's measures fonts only).
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
// Painting: the window's own presentation space (or `hps` when given);
// the window counts as valid from WinBeginPaint on.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update);
BOOL WinEndPaint(HPS hps);

BOOL GpiSetColor(HPS hps, LONG color);
BOOL GpiSetBackColor(HPS hps, LONG color);
BOOL GpiSetBackMix(HPS hps, LONG mix);
LONG GpiQueryColor(HPS hps);
LONG GpiQueryBackColor(HPS hps);
// An index that draws the RGB value (0xRRGGBB).
LONG GpiQueryColorIndex(HPS hps, ULONG options, LONG rgb);
BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);

BOOL GpiQueryFontMetrics(HPS hps, LONG length, FONTMETRICS* metrics);
// The fonts offered: one outline record per family at the default size and,
// for fixed-pitch families, image records at the usual text sizes; ordered
// by family, then size.  `faceName` null or empty: every face.  On entry
// *count is how many records `metrics` holds (0: only count); on return it
// is how many were stored.  Returns how many were not stored.
LONG GpiQueryFonts(HPS hps, ULONG options, const char* faceName, LONG* count, LONG recordLength,
                   FONTMETRICS* metrics);
LONG GpiCreateLogFont(HPS hps, const char* name, LONG lcid, const FATTRS* attributes);
BOOL GpiSetCharSet(HPS hps, LONG lcid);

// Draws CP932 text from `start` (baseline); the next call continues at the
// end.  Control bytes show their PC glyphs, bytes that do not convert a
// substitute, each in the cells the bytes take.
LONG GpiCharStringAt(HPS hps, const POINTL* start, LONG length, const char* bytes);
LONG GpiCharString(HPS hps, LONG length, const char* bytes);
BOOL GpiMove(HPS hps, const POINTL* point);
// Fills positions[0..length] with the x (and y) where each byte starts when
// drawn from `start`, and the end point; a second byte sits half-way into
// its character.  Uses the same advances as drawing.
BOOL GpiQueryCharStringPosAt(HPS hps, const POINTL* start, ULONG options, LONG length,
                             const char* bytes, const LONG* increments, POINTL* positions);

// Moves the pixels of `scroll` (the whole window when null) by dx, dy;
// nothing is invalidated and the uncovered strip keeps its old pixels.
LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* scroll, const RECTL* clip,
                     LHANDLE region, RECTL* update, ULONG flags);

// Bitmaps.  An info header starts with its own size: 12 for the old form
// (16-bit width, height, planes, bit count; colour entries of 3 bytes: blue,
// green, red), 16 to 64 for the extended form (32-bit width and height,
// 16-bit planes and bit count, then optional compression, image size,
// resolutions and the colours used; entries of 4 bytes).  The colour table
// follows the header.  Rows run bottom up, each padded to 4 bytes; 1, 4, 8
// and 24 bits per pixel, uncompressed.
struct BITMAPINFOHEADER {
    ULONG cbFix;  // 12
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
};
struct BITMAPINFOHEADER2 {
    ULONG cbFix;  // 16 to 64
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
};

inline constexpr LONG OD_MEMORY = 8;
inline constexpr HBITMAP HBM_ERROR = 0xFFFFFFFF;

// A memory device context: presentation spaces made on it draw nowhere and
// hold the bitmaps selected into them.
HDC DevOpenDC(HAB hab, LONG type, PCSZ token, LONG count, const void* data, HDC compatible);
BOOL DevCloseDC(HDC hdc);
// A bitmap of the header's size and depth, black until bits are set; 0 for
// a header of another form, depth or compression.
HBITMAP GpiCreateBitmap(HPS hps, const void* infoHeader, ULONG options, const BYTE* initBits,
                        const void* info);
// Selects the bitmap (0 deselects); the one selected before, or HBM_ERROR.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP bitmap);
// Sets `scans` rows of the selected bitmap from `firstScan` (0 = the bottom
// row) from `bits` laid out as `info` (a header and its colour table)
// describes; the rows set, 0 on any error.
LONG GpiSetBitmapBits(HPS hps, LONG firstScan, LONG scans, const BYTE* bits, const void* info);
// Frees the bitmap, also while it is selected.
BOOL GpiDeleteBitmap(HBITMAP bitmap);

// The number of bytes an info header with its colour table takes, as the
// header itself describes them; 0 for a header the layer cannot read.
// `available` bytes may be read at `infoHeader`.
ULONG PlatformBitmapInfoSize(const void* infoHeader, ULONG available);
// The bytes of one row of bits, padded, and the number of rows; 0 for a
// header the layer cannot read.
ULONG PlatformBitmapRowBytes(const void* infoHeader, ULONG available);
ULONG PlatformBitmapHeight(const void* infoHeader, ULONG available);
