// The host's drawing files: a file read by dxf/ into a new drawing of the
// host's, which becomes the working drawing once all of it has loaded.
#include "../dxf/dxf.h"
#include "../dxf/files.h"
#include "../sim/database.h"

namespace zqsim {

ZQ_HOST_API bool openDrawing(const std::string& path, std::string& error) {
  auto d = std::make_unique<AcDbImpDatabase>();
  if (!dxf::readDrawing(path, *d, error)) return false;
  installDrawing(d.release());
  if (db().groupDictionary == nullptr) db().groupDictionary = addObject(ObjectKind::Dictionary);
  return true;
}

}  // namespace zqsim
