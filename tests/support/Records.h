// Records made in code for the tests, and the drawing calls they look for.
#pragma once

#include "platform/testing/RecordingSurface.h"

#include <string>
#include <vector>

// Append records whose fields read "<letter><number>", numbered on from the
// records there are: the first letter of the field's name, but R for a
// contact's Relationship.
void AddImmunizations(int count);
void AddMedicalTests(int count);
void AddGrowthRecords(int count);
void AddPortraits(int count);
void AddContacts(int count);
void AddPrints(int count);

using platform::testing::DrawCall;

std::vector<DrawCall> TextCalls(const std::vector<DrawCall>& calls);
std::vector<DrawCall> LineCalls(const std::vector<DrawCall>& calls);
// The first call drawing exactly that text, or nullptr.
const DrawCall* FindText(const std::vector<DrawCall>& calls, const std::string& text);
