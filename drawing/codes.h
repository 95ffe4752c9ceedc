// What a group code means in an object's tags, beyond the type of its
// value (tags.h): the codes of an object's own structure, those every
// entity has, angles, and the symbol tables a drawing holds.
#pragma once

#include <string>

namespace drawing {

// Groups of an object's own structure: its type, name, handle, owner,
// subclass markers and reactors.
bool isStructureCode(int code);
// Whether a group of entity data belongs to AcDbEntity (layer, colour, ...).
bool isCommonEntityCode(int code);

// Angles: a drawing file holds degrees where entget shows radians (an
// arc's ends, a text's rotation and slant, an insert's rotation, ...).
bool isAngleCode(const std::wstring& type, int code);
// A real of an object of the type in a drawing file's units, and back in entget's.
double toFileUnits(const std::wstring& type, int code, double value);
double fromFileUnits(const std::wstring& type, int code, double value);

// The symbol tables in the order a drawing file holds them.
extern const char* const kTableNames[9];

}  // namespace drawing
