// The host's drawing files: a file read by dxf/ into a new drawing of the
// host's, which becomes the working drawing once all of it has loaded.
#include <new>

#include "../dxf/dxf.h"
#include "../dxf/files.h"
#include "../sim/database.h"

namespace zqsim {

// A drawing too large for the memory left is refused as any other that
// cannot be read: the working drawing is kept, and nothing is thrown.
ZQ_HOST_API bool openDrawing(const std::string& path, std::string& error, const std::string& codePage) {
  if (!codePage.empty() && !drawing::TextCodec::knows(codePage)) {
    error = path + ": " + codePage + " is not a code page this host knows: the drawing was not opened";
    return false;
  }
  try {
    auto d = std::make_unique<AcDbImpDatabase>();
    if (!dxf::readDrawing(path, *d, error, codePage)) return false;
    installDrawing(d.release());
    if (db().groupDictionary == nullptr) db().groupDictionary = addObject(ObjectKind::Dictionary);
    return true;
  } catch (const std::bad_alloc&) {
    error = path + ": there is not enough memory to open the drawing";
    return false;
  }
}

}  // namespace zqsim
