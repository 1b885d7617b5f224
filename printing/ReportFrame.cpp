#include "printing/ReportFrame.h"

#include "shell/Drawing.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>

namespace report {

namespace {

constexpr int LogoWidth = 215;
constexpr int LogoHeight = 71;

}  // namespace

int YardstickWidth(platform::Surface& hDC)
{
    const platform::Font* previous = hDC.SelectFont(hKidFont30);
    const int width = hDC.GetTextExtent(DateYardstick).cx;
    hDC.SelectFont(previous);
    return width;
}

const Personal& Kid()
{
    static const Personal none{};
    return KidInfo ? *KidInfo : none;
}

std::string CityAndState(std::string_view city, std::string_view st)
{
    return std::string(city) + ", " + std::string(st);
}

Frame::Frame(platform::Surface& hDC)
    : m_dc(hDC), m_maxX(hDC.GetDeviceCaps(platform::HORZRES)),
      m_maxY(hDC.GetDeviceCaps(platform::VERTRES))
{
    constexpr int c0x = 10;
    const int cmaxX = m_maxX - 5;
    m_oldFont = m_dc.SelectFont(hKidFont30);
    const int w = m_dc.GetTextExtent(DateYardstick).cx;
    // A page narrower than the margins has no room for even one yardstick.
    m_adjust = w > 0 ? std::max(cmaxX - c0x, 0) / (5 * w) : 0;
}

Frame::~Frame() { m_dc.SelectFont(m_oldFont); }

void Frame::Select(const platform::Font* frameFont)
{
    platform::LogFont scaled = frameFont->Description();
    scaled.height *= m_adjust;
    scaled.width *= m_adjust;
    auto font = std::make_unique<platform::Font>(scaled);
    m_dc.SelectFont(font.get());
    m_scaled = std::move(font);
}

int Frame::LineHeight(const platform::Font* frameFont)
{
    Select(frameFont);
    return m_dc.GetTextExtent("TEST").cy;
}

void Frame::Continue(int& ypos, int height)
{
    if (ypos != 0 && ypos + height > m_maxY) {
        m_dc.NewFrame();
        ypos = 0;
    }
}

void Frame::Logo(int x, int y)
{
    if (const auto logo = platform::LoadBitmap("Nurvel"))
        m_dc.StretchBlt(x, y, LogoWidth * m_adjust, LogoHeight * m_adjust, *logo, 0, 0, LogoWidth,
                        LogoHeight, platform::SRCCOPY);
}

int Frame::CentredHeading(std::string_view title, int ypos)
{
    Logo(m_maxX / 3 - (LogoWidth * m_adjust) / 2, ypos);
    Select(hKidFont40);
    const int h40 = draw::TextOutCentred(m_dc, titlex(), ypos, title);
    draw::TextOutCentred(m_dc, titlex(), ypos + h40, FieldText(Kid().Name));
    return h40;
}

Frame::Shifted Frame::ShiftedHeading(std::string_view title, int ypos)
{
    const int logoX = m_maxX / 3 - (LogoWidth * m_adjust) / 2;
    Logo(logoX - 100 * m_adjust, ypos);
    Select(hKidFont40);
    const int titleWidth = m_dc.GetTextExtent(title).cx;
    m_dc.TextOut(logoX - titleWidth / 2, ypos + 90 * m_adjust, title);
    const platform::Size name = m_dc.GetTextExtent(FieldText(Kid().Name));
    const int nameLeft = titlex() - name.cx / 2;
    m_dc.TextOut(nameLeft, ypos, FieldText(Kid().Name));
    return {name.cy, nameLeft};
}

Frame::Address Frame::AddressBlock(const Shifted& heading, int ypos)
{
    Select(hKidFont30);
    const Personal& kid = Kid();
    const int x = heading.nameLeft + 10 * m_adjust;
    const int y = ypos + heading.h40;
    const int yinc = m_dc.GetTextExtent(FieldText(kid.Street)).cy;
    m_dc.TextOut(x, y, FieldText(kid.Street));
    m_dc.TextOut(x, y + yinc, CityAndState(FieldText(kid.City), FieldText(kid.St)));
    m_dc.TextOut(x, y + 2 * yinc, FieldText(kid.Zip));
    m_dc.TextOut(x, y + 3 * yinc, FieldText(kid.Phone));
    return {y + 3 * yinc, yinc};
}

}  // namespace report
