// What group codes mean, by the file format: a table the writers and the host share.
#include "codes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace drawing {

namespace {

const double kPi = 3.14159265358979323846;

}  // namespace

bool isStructureCode(int code) {
  return code == -1 || code == 0 || code == 5 || code == 105 || code == 100 || code == 102 || code == 330 ||
         code == 360;
}

bool isCommonEntityCode(int code) {
  switch (code) {
    case 8:
    case 6:
    case 62:
    case 48:
    case 60:
    case 67:
    case 370:
    case 420:
    case 430:
    case 440:
    case 410:
    case 347:
    case 390:
    case 284: return true;
    default: return false;
  }
}

bool isAngleCode(const std::wstring& type, int code) {
  static const std::map<std::wstring, std::vector<int>> angles = {
      {L"ARC", {50, 51}},    {L"TEXT", {50, 51}},
      {L"ATTRIB", {50, 51}}, {L"ATTDEF", {50, 51}},
      {L"SHAPE", {50, 51}},  {L"INSERT", {50}},
      {L"POINT", {50}},      {L"MTEXT", {50}},
      {L"HATCH", {52, 53}},  {L"DIMENSION", {50, 51, 52, 53}},
      {L"STYLE", {50}},      {L"VIEW", {50}},
      {L"VPORT", {50, 51}}};
  auto found = angles.find(type);
  return found != angles.end() && std::find(found->second.begin(), found->second.end(), code) != found->second.end();
}

double toFileUnits(const std::wstring& type, int code, double value) {
  return isAngleCode(type, code) ? value * 180 / kPi : value;
}

double fromFileUnits(const std::wstring& type, int code, double value) {
  return isAngleCode(type, code) ? value * kPi / 180 : value;
}

const char* const kTableNames[9] = {"VPORT", "LTYPE", "LAYER",    "STYLE",       "VIEW",
                                    "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};

}  // namespace drawing
