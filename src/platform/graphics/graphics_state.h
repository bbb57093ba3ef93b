// The layer's graphics objects: backing images of windows, device contexts
// and presentation spaces, and the fonts selected into them.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <map>

#include "platform/gpi.h"

namespace layer {

struct FontChoice {
    QFont font;
    FATTRS attributes{};
};

struct PresentationSpace {
    HPS handle = NULLHANDLE;
    HWND window = NULLHANDLE;  // 0: measures only (desktop, memory)
    LONG color = CLR_BLACK;
    LONG backColor = CLR_WHITE;
    LONG backMix = BM_LEAVEALONE;
    POINTL position{0, 0};
    std::map<LONG, FontChoice> logicalFonts;
    LONG charSet = 0;  // 0: the default font
    bool paintOnly = false;  // made by WinBeginPaint, ended by WinEndPaint
};

PresentationSpace* FindPS(HPS hps);
HPS NewPS(HWND window, bool paintOnly);
void DeletePS(HPS hps);

// The window's backing image, sized to its widget; null for windows
// without one.
QImage* BackingImage(HWND hwnd);
// Forgets a destroyed window's image.
void DropBackingImage(HWND hwnd);
// Asks the window's widget to show its image again, all of it or only the
// part that was drawn (image coordinates): the screen is composed again only
// where something changed, so that drawing the status line, say, does not
// repaint the frame's bars and the edit window under it.
void ShowImage(HWND hwnd);
void ShowImage(HWND hwnd, const QRect& drawn);
// True while a test has text and fills left unrendered (testhooks::SkipPixels).
bool PixelsSkipped();

QColor ColorOf(LONG index);

// The font a presentation space draws with now.
const QFont& CurrentFont(const PresentationSpace& ps);
// The PS default font: fixed pitch with Japanese glyphs.
const QFont& DefaultFont();
// The font the window's own presentation space (the oldest it holds that
// lasts beyond a paint) draws with now; null when it has none.
const QFont* WindowFont(HWND window);

}  // namespace layer
