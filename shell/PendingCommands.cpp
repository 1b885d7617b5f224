// Commands of the picture records, bound in the command table before their
// windows and dialogs exist: until then they leave everything as it is.
#include "shell/KidFrame.h"

void TKidFrame::CMPrintWin() {}
void TKidFrame::CMAddPrint() {}
void TKidFrame::CMModPrint() {}
void TKidFrame::CMDelPrint() {}
void TKidFrame::CMContactWin() {}
void TKidFrame::CMAddContact() {}
void TKidFrame::CMModContact() {}
void TKidFrame::CMDelContact() {}
void TKidFrame::CMAddressWin() {}
