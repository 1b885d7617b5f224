/*
 * Records what a paint draws while the drawing still happens on a wrapped surface. The drawing
 * methods take a snapshot of font, colours and pen through Base, add their own coordinates, append
 * the entry to m_calls and forward the call to m_target. MoveTo adds no entry; it only keeps the
 * position from which the next LineTo starts. The free functions run a window's Paint on an image
 * surface, to get either the calls or a PNG.
 */
#include "platform/testing/RecordingSurface.h"

#include "platform/Window.h"
#include "platform/qt/QtSurface.h"

namespace platform::testing {

// Font and colours are read back from the target, which holds them; the pen is the copy that
// SelectPen keeps in m_pen. With no current font, call.font keeps its default value.
DrawCall RecordingSurface::Base(DrawCall::Op op) const
{
    DrawCall call;
    call.op = op;
    if (const Font* font = m_target.CurrentFont())
        call.font = font->Description();
    call.textColor = m_target.GetTextColor();
    call.bkColor = m_target.GetBkColor();
    call.pen = m_pen;
    return call;
}

std::vector<DrawCall> RecordingSurface::Texts() const
{
    std::vector<DrawCall> texts;
    for (const DrawCall& call : m_calls)
        if (call.op == DrawCall::Op::Text)
            texts.push_back(call);
    return texts;
}

// The pointer refers into m_calls, so it is good only until the next recorded call, which may
// reallocate the vector. DrawText entries have another op and are not searched.
const DrawCall* RecordingSurface::FindText(const std::string& text) const
{
    for (const DrawCall& call : m_calls)
        if (call.op == DrawCall::Op::Text && call.text == text)
            return &call;
    return nullptr;
}

void RecordingSurface::TextOut(int x, int y, std::string_view text)
{
    DrawCall call = Base(DrawCall::Op::Text);
    call.x = x;
    call.y = y;
    call.text = std::string(text);
    m_calls.push_back(std::move(call));
    m_target.TextOut(x, y, text);
}

void RecordingSurface::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
    m_target.MoveTo(x, y);
}

void RecordingSurface::LineTo(int x, int y)
{
    DrawCall call = Base(DrawCall::Op::Line);
    call.x = m_curX;
    call.y = m_curY;
    call.x2 = x;
    call.y2 = y;
    m_calls.push_back(std::move(call));
    // The end becomes the next start: MoveTo(0, 0), LineTo(5, 0), LineTo(5, 9) records (0, 0)-(5,
    // 0), then (5, 0)-(5, 9).
    m_curX = x;
    m_curY = y;
    m_target.LineTo(x, y);
}

void RecordingSurface::Rectangle(int left, int top, int right, int bottom)
{
    DrawCall call = Base(DrawCall::Op::Rectangle);
    call.x = left;
    call.y = top;
    call.x2 = right;
    call.y2 = bottom;
    m_calls.push_back(std::move(call));
    m_target.Rectangle(left, top, right, bottom);
}

void RecordingSurface::BitBlt(int x, int y, int width, int height, const Bitmap& source,
                              int sourceX, int sourceY, unsigned long rop)
{
    DrawCall call = Base(DrawCall::Op::BitBlt);
    call.x = x;
    call.y = y;
    // The far corner is derived: x 10 and width 32 give x2 42.
    call.x2 = x + width;
    call.y2 = y + height;
    call.sx = sourceX;
    call.sy = sourceY;
    call.sw = width;
    call.sh = height;
    call.rop = rop;
    m_calls.push_back(std::move(call));
    m_target.BitBlt(x, y, width, height, source, sourceX, sourceY, rop);
}

void RecordingSurface::StretchBlt(int x, int y, int width, int height, const Bitmap& source,
                                  int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                  unsigned long rop)
{
    DrawCall call = Base(DrawCall::Op::StretchBlt);
    call.x = x;
    call.y = y;
    call.x2 = x + width;
    call.y2 = y + height;
    call.sx = sourceX;
    call.sy = sourceY;
    call.sw = sourceWidth;
    call.sh = sourceHeight;
    call.rop = rop;
    m_calls.push_back(std::move(call));
    m_target.StretchBlt(x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                        rop);
}

int RecordingSurface::DrawText(std::string_view text, Rect& rect, unsigned format)
{
    DrawCall call = Base(DrawCall::Op::DrawText);
    call.text = std::string(text);
    call.format = format;
    // The target runs first because it may change rect; the entry holds the rectangle as it stands
    // afterwards.
    const int height = m_target.DrawText(text, rect, format);
    call.x = rect.left;
    call.y = rect.top;
    call.x2 = rect.right;
    call.y2 = rect.bottom;
    m_calls.push_back(std::move(call));
    return height;
}

bool RecordingSurface::NewFrame()
{
    m_calls.push_back(Base(DrawCall::Op::NewFrame));
    return m_target.NewFrame();
}

std::unique_ptr<Surface> MakeImageSurface(int width, int height)
{
    return std::make_unique<qt::QtSurface>(width, height);
}

std::vector<DrawCall> RecordPaint(Window& window)
{
    const auto surface = MakeImageSurface();
    RecordingSurface recorder(*surface);
    window.Paint(recorder);
    // Calls() refers into the local recorder, so the list is copied out here.
    return recorder.Calls();
}

bool SavePaint(Window& window, const std::string& pngPath)
{
    qt::QtSurface surface(640, 480);
    window.Paint(surface);
    return surface.Image()->save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace platform::testing
