// The dialog templates of the medical records.
#pragma once

void RegisterMedicalDialogs();
