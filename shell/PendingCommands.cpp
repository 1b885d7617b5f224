// Commands of the picture records and of printing, bound in the command
// table before their windows, dialogs and reports exist: until then they
// leave everything as it is.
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

void TKidFrame::CMPrintKidInfo() {}
void TKidFrame::CMPrintContacts() {}
void TKidFrame::CMPrintAllMedical() {}
void TKidFrame::CMPrintPortIndx() {}
void TKidFrame::CMPrintContIndx() {}
void TKidFrame::CMPrintPrntIndx() {}
void TKidFrame::CMPrintAllIndx() {}
void TKidFrame::CMPrintImmunize() {}
void TKidFrame::CMPrintMedical() {}
void TKidFrame::CMPrintGrowth() {}
void TKidFrame::CMPrintPortrait() {}
void TKidFrame::CMPrnSetup() {}
