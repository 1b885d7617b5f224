// The four frame commands of a medical table: show, add, change, delete.
#pragma once

#include "medical/TableKind.h"

class TKidFrame;

namespace medical {

// Shows the kind's window; with no records, says how to add one.
void ShowTable(TKidFrame& frame, const TableKind& kind);
// Adds records one after another until the user quits or leaves the key
// field empty; every record accepted is written at once.
void AddRecords(TKidFrame& frame, const TableKind& kind);
void ChangeRecord(TKidFrame& frame, const TableKind& kind);
void DeleteRecord(TKidFrame& frame, const TableKind& kind);

}  // namespace medical
