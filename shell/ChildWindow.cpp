#include "shell/ChildWindow.h"

#include "shell/KidFrame.h"

TKidChildWindow::TKidChildWindow(TKidFrame* frame, const char* caption, const char* menuName)
    : platform::Window(frame, caption), m_frame(frame), m_menuName(menuName)
{
    m_frame->ChildBirth();
}

TKidChildWindow::~TKidChildWindow()
{
    // While the frame itself is being destroyed it takes its children along
    // and wants no menu changes from them.
    if (TKidFrame::IsValid())
        m_frame->ChildDeath();
}

void TKidChildWindow::WMMDIActivate(bool activated)
{
    if (activated && m_frame->GetMenuName() != m_menuName)
        m_frame->SetMenu(m_menuName.c_str(), 0);
    platform::Window::WMMDIActivate(activated);
}
