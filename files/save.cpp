// The host's drawing files: the working drawing written by dxf/.
#include "../dxf/dxf.h"
#include "../dxf/files.h"
#include "../sim/database.h"

namespace zqsim {

ZQ_HOST_API bool saveDrawing(const std::string& path, std::string& error, FileFormat format) {
  return dxf::writeDrawing(db(), path, error, format);
}

ZQ_HOST_API bool writeDrawing(std::FILE* file, std::string& error, FileFormat format) {
  return dxf::writeDrawing(db(), file, error, format);
}

ZQ_HOST_API void abandonSaves() { dxf::abandonSaves(); }

}  // namespace zqsim
