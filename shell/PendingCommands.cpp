// Commands of printing, bound in the command table before their reports
// exist: until then they leave everything as it is.
#include "shell/KidFrame.h"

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
