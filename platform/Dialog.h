// Modal dialogs built from dialog templates (resource data).
#pragma once

#include "platform/Window.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A modal dialog. Its controls are made from the template when the object
// is constructed, so the constructor may bind them; SetupWindow runs when
// the dialog is executed, before it shows.
class Dialog {
public:
    struct Impl;
    Dialog(Window* parent, std::string_view templateName);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    virtual void SetupWindow() {}
    // Button 1. The default ends the dialog with IDOK.
    virtual void Ok();
    // Button 2 and closing the dialog. The default ends it with IDCANCEL.
    virtual void Cancel();
    // Notifications of the other controls.
    virtual void OnControl(int id, int code)
    {
        (void)id;
        (void)code;
    }

    void EndDialog(int result);

    // Controls of the template by id; nullptr when the template has no
    // control of that id and kind.
    Control* GetControl(int id) const;
    Edit* GetEdit(int id) const;
    ListBox* GetListBox(int id) const;
    CheckBox* GetCheckBox(int id) const;
    // An edit control bound with the text length of its field (the NUL
    // included), as the window library's TEdit(parent, id, textLength).
    Edit* BindEdit(int id, std::size_t textLength);

    // Said with the dialog's caption when it opens (UTF-8).
    void SetDescription(std::string_view text);

    Window* Parent() const { return m_parent; }
    const std::string& TemplateName() const { return m_templateName; }
    // False when no template of that name exists; such a dialog cannot run.
    bool IsValid() const;

    Impl& impl() const { return *m_impl; }

private:
    Window* m_parent = nullptr;
    std::string m_templateName;
    std::unique_ptr<Impl> m_impl;
};

// Runs the dialog modally, deletes it and returns its result: IDOK, IDCANCEL
// or the value given to EndDialog; -1 when it could not run.
int ExecDialog(Dialog* dialog);

}  // namespace platform
