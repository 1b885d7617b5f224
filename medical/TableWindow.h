// The ruled two-page table of the medical records: 16 rows a page, a
// button that switches between the pages.
#pragma once

#include "shell/ChildWindow.h"
#include "medical/TableKind.h"

#include <cstdint>

class TTableWindow : public TKidChildWindow {
public:
    static constexpr int PageOneId = 1503;
    static constexpr int PageTwoId = 1504;

    TTableWindow(TKidFrame* frame, const TableKind& kind);

    std::string GetClassName() const override { return m_kind.className; }
    std::string GetIconName() const override { return m_kind.icon; }
    void SetupWindow() override;
    void Paint(platform::Surface& dc) override;
    void OnControl(int id, int code) override;
    // The title, the child's name, the page shown as a table and its
    // number.
    platform::Readable Describe() const override;

    void HandleBtnOne();
    void HandleBtnTwo();

    const TableKind& Kind() const { return m_kind; }

    platform::Button* PageOne = nullptr;
    platform::Button* PageTwo = nullptr;
    std::int16_t PageNo = 1;

private:
    // The records of the page shown, [start, stop), and how many pages
    // there are.
    struct Page {
        int start, stop, pages;
    };
    Page ShownPage() const;

    const TableKind& m_kind;
};
