// A surface that records every drawing call before passing it on, so that
// tests can check what a paint drew and where.
#pragma once

#include "platform/Gdi.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace platform::testing {

struct DrawCall {
    enum class Op { Text, Line, Rectangle, BitBlt, StretchBlt, DrawText, NewFrame };
    Op op = Op::Text;
    int x = 0, y = 0, x2 = 0, y2 = 0;  // start and end or left top right bottom
    int sx = 0, sy = 0, sw = 0, sh = 0; // source of a bitmap copy
    unsigned long rop = 0;
    unsigned format = 0;
    std::string text;
    LogFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    Pen pen;
};

class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(Surface& target) : m_target(target) {}

    const std::vector<DrawCall>& Calls() const { return m_calls; }
    // The text calls only, in order.
    std::vector<DrawCall> Texts() const;
    // The first text call drawing exactly that text, or nullptr.
    const DrawCall* FindText(const std::string& text) const;

    const Font* SelectFont(const Font* font) override { return m_target.SelectFont(font); }
    const Font* CurrentFont() const override { return m_target.CurrentFont(); }
    COLORREF SetTextColor(COLORREF c) override { return m_target.SetTextColor(c); }
    COLORREF GetTextColor() const override { return m_target.GetTextColor(); }
    COLORREF SetBkColor(COLORREF c) override { return m_target.SetBkColor(c); }
    COLORREF GetBkColor() const override { return m_target.GetBkColor(); }
    int SetBkMode(int mode) override { return m_target.SetBkMode(mode); }
    Pen SelectPen(const Pen& pen) override { return m_pen = pen, m_target.SelectPen(pen); }
    Brush SelectBrush(const Brush& brush) override { return m_target.SelectBrush(brush); }
    const Palette* SelectPalette(const Palette* p) override { return m_target.SelectPalette(p); }
    Size GetTextExtent(std::string_view text) override { return m_target.GetTextExtent(text); }
    int GetDeviceCaps(int index) const override { return m_target.GetDeviceCaps(index); }

    void TextOut(int x, int y, std::string_view text) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY, unsigned long rop) override;
    void StretchBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, unsigned long rop) override;
    int DrawText(std::string_view text, Rect& rect, unsigned format) override;
    bool NewFrame() override;

private:
    DrawCall Base(DrawCall::Op op) const;

    Surface& m_target;
    std::vector<DrawCall> m_calls;
    Pen m_pen;
    int m_curX = 0;
    int m_curY = 0;
};

// A surface on a 640 x 480 white image, as a window's client area is.
std::unique_ptr<Surface> MakeImageSurface(int width = 640, int height = 480);

// Paints the window on an image surface through a recording surface and
// returns the calls.
std::vector<DrawCall> RecordPaint(Window& window);

// Paints the window into a PNG file, to look at.
bool SavePaint(Window& window, const std::string& pngPath);

}  // namespace platform::testing
